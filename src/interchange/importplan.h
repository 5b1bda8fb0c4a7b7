#pragma once

#include "importrows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vintrel {

class TDM;

// What the import will do with each row of the file, worked out before anything is written:
// the preview the window shows and `import --dry-run` prints, and what the import then writes.
struct PlannedRow {
    FileFencer fencer;

    enum class Person {
        New,      // a new person of the register
        Existing, // the person `person`: same surname, name and birthday
        Ask,      // the person `person` has the same names but a birthday is missing on one
                  // side: the operator is asked; `linked` holds the answer (Yes until asked)
    };
    Person personMatch = Person::New;
    int person = 0;
    bool linked = true;
    QStringList fills; // the existing person's empty fields the file fills ("Отчество", …)

    enum class Organization { None, New, Existing };
    Organization orgMatch = Organization::None;
    int org = 0;         // the existing organization's number
    int orgFirstRow = -1; // a new organization is made by the first row naming it

    int trainer = 0;  // the coach found among the trainers (their person number), 0: none
    QString note;     // what the operator should know, not an error

    int participant = 0;    // the existing entry into the aspect (T_PART.NUM), 0: a new one
    int oldClassification = 0;
    int classification = 0; // what the import writes
    quint32 drawKey = 0;    // the place of an unranked newcomer in the random order

    bool isError() const { return !fencer.error.isEmpty(); }
    bool isNewPerson() const { return personMatch == Person::New || !linked; }
    bool changesNothing() const;
};

struct ImportPlan {
    QString format;
    QStringList ignoredColumns;
    QList<PlannedRow> rows;
    int aspect = 0; // T_ASPECT.NUM
    QString aspectName;
    // The aspect's participants the file does not name: they follow the file's fencers in
    // the classification, in their order (T_PART.NUM -> old classification).
    QList<std::pair<int, int>> others;
    QHash<int, std::pair<int, int>> entries; // person -> (T_PART.NUM, classification)

    int errorCount() const;
    // Which rows ask the operator, in file order.
    QList<int> questions() const;
    // «Считать «Иванов Пётр» человеком №12?»
    QString question(int row) const;
    // What row `row` will do, in one line: «новый человек; организация «X» новая; …».
    QString describe(int row) const;

    // The entry and the classification of every row again, after an answer changed who a
    // row's fencer is: ranked fencers first (in ranking order, equal rankings in file order),
    // then the unranked ones already classified (in their order), then the unranked
    // newcomers in their drawn order, then the aspect's other participants.
    void settle();
};

// The plan of importing `sheet` into the registers and aspect `aspect` (T_ASPECT.NUM),
// matched against what the database holds now. Reads only. Refused (RuleError) when the
// sheet has no surname column. `seed` draws the order of the unranked newcomers.
ImportPlan planImport(TDM &dm, int aspect, const Sheet &sheet, quint32 seed);

} // namespace vintrel
