#pragma once

#include "readlimits.h"
#include "sheet.h"

#include <QByteArray>
#include <QDate>

namespace vintrel {

// The sheets of an office book, read from the book's XML with no office suite: sheet
// `sheetNumber` (1 the first). Cells are text; a cell the book formats as a date becomes
// yyyy-MM-dd. Refused (RuleError) when the book is damaged, is past the limits or has no such
// sheet.
Sheet readXlsx(const QByteArray &bytes, int sheetNumber = 1, const ReadLimits &limits = {});
Sheet readOds(const QByteArray &bytes, int sheetNumber = 1, const ReadLimits &limits = {});

// The day a spreadsheet's serial number stands for (1 is 1900-01-01, as the books count);
// an invalid date outside 1..2958465.
QDate dateFromSerial(double serial);

} // namespace vintrel
