#pragma once

#include "readlimits.h"
#include "sheet.h"

#include <QByteArray>
#include <QString>

namespace vintrel {

// A file of entries read as a sheet, its kind found from the content and not from its name:
// a ZIP book holding an XLSX workbook or an ODS spreadsheet, a federation FFF list, else a
// delimited text. `sheetNumber` picks a book's sheet (1 the first). Refused (RuleError) for
// a file that is missing, too large, damaged or of a kind the import does not read.
Sheet readImportFile(const QString &path, int sheetNumber = 1, const ReadLimits &limits = {});
Sheet readImportBytes(const QByteArray &bytes, int sheetNumber = 1,
                      const ReadLimits &limits = {});

} // namespace vintrel
