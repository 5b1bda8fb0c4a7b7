#pragma once

#include "importplan.h"
#include "readlimits.h"

#include <QString>

#include <functional>

namespace vintrel {

class CurrentContext;
class Prompter;
class TDM;

// The preview of importing file `path` into the registers and the current aspect: read, mapped
// and matched, nothing written. Refused (RuleError) without a current aspect or for a file
// that cannot be read.
ImportPlan previewImport(TDM &dm, CurrentContext &context, const QString &path, int sheet = 1,
                         const ReadLimits &limits = {});

struct ImportOutcome {
    int newPeople = 0, linkedPeople = 0, filledPeople = 0, newOrganizations = 0,
        newEntries = 0, classified = 0, unchanged = 0, skipped = 0;
    QString summary() const; // one Russian paragraph, as the import reports it
};

// Writes `plan` in one transaction: every row lands or none. Each row matched by names only
// asks the operator first («Считать «Иванов Пётр» человеком №12?»: Yes links the person, No
// makes a new one). Refused as a whole while a row is in error, unless `skipBad`, and when no
// row is left. `progress(done, total)` is told as rows are written; returning false from it
// before the end cancels the import and nothing is written. Returns false when cancelled.
bool applyImport(TDM &dm, Prompter &prompter, ImportPlan &plan, bool skipBad,
                 ImportOutcome *outcome = nullptr,
                 const std::function<bool(int, int)> &progress = {});

} // namespace vintrel
