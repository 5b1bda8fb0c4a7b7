#pragma once

#include <QByteArray>
#include <QString>

namespace vintrel {

// A text file's bytes as characters, the encoding found from the bytes themselves: a byte
// order mark (UTF-8, UTF-16), else valid UTF-8, else the Cyrillic code page (Windows-1251 or
// KOI8-R) whose reading looks more like Russian.
struct DecodedText {
    QString text;
    QString encoding; // "UTF-8", "UTF-8 BOM", "UTF-16", "Windows-1251", "KOI8-R"
};

DecodedText decodeText(const QByteArray &bytes);

QString decodeWindows1251(const QByteArray &bytes);
QString decodeKoi8r(const QByteArray &bytes);

} // namespace vintrel
