#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;

namespace vintrel {

// The order of names a Russian reader expects: letters in alphabet order with Ё beside Е,
// Cyrillic before Latin, marks and digits before letters, and only when the letters agree
// Е before Ё, then a small letter before its capital. Equal only for equal texts, so a sort
// by it is as stable as a sort by code point.
int russianCompare(QStringView a, QStringView b);

// The name of the same order in SQL: "ORDER BY SURNAME COLLATE RUSSIAN".
inline constexpr auto kRussianCollation = u"RUSSIAN";

// Registers the order with a connection; false when SQLite refuses it.
bool registerRussianCollation(sqlite3 *handle);

} // namespace vintrel
