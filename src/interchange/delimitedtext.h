#pragma once

#include "readlimits.h"
#include "sheet.h"

#include <QByteArray>

namespace vintrel {

// A CSV or TXT file read as a sheet: the encoding and the separator (";", "," or a tab) are
// found from the content; quoted fields may hold separators, doubled quotes and line breaks
// (RFC 4180). Refused (RuleError) past the limits or on a quote left open.
Sheet readDelimitedText(const QByteArray &bytes, const ReadLimits &limits = {});

// The separator a text would be read with: the one that splits its first records into the
// same number of fields (two or more) most often; ";" before a tab before ",".
QChar detectSeparator(const QString &text);

} // namespace vintrel
