#pragma once

#include "readlimits.h"
#include "sheet.h"

#include <QByteArray>

namespace vintrel {

// True for a federation list: its first line starts with "FFF;".
bool looksLikeFff(const QByteArray &bytes);

// A federation entry or ranking list ("FFF;WIN|UTF8;…": WIN is ISO-8859-1) as a sheet whose
// first row names the columns the import knows (Surname, Name, Birthday, Sex, Nation, Licence,
// Region, Club, Ranking, Points); the date line is skipped. Refused past the limits.
Sheet readFff(const QByteArray &bytes, const ReadLimits &limits = {});

} // namespace vintrel
