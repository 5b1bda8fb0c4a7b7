/*
 * Turns a text file's bytes into characters. decodeText tries a byte order mark, then strict
 * UTF-8, and only when UTF-8 fails decodes the bytes both as Windows-1251 and as KOI8-R, keeping
 * the reading with the higher russianScore. Both single-byte decoders pass bytes below 0x80
 * through unchanged, so the two readings differ only in their high bytes.
 */
#include "textdecoding.h"

#include "reports/rtf/cp1251.h"

#include <QHash>
#include <QStringDecoder>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// KOI8-R bytes 0x80..0xFF.
constexpr char16_t kKoi8rHigh[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C,
    0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219,
    0x221A, 0x2248, 0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550,
    0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A,
    0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564,
    0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E, 0x0430,
    0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411,
    0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412, 0x042C,
    0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A};

// How often each letter а..я comes in Russian text, per mille. The two code pages give the
// same bytes different letters, so the reading whose letters are the usual ones wins.
constexpr int kLetterFrequency[32] = {80, 16, 45, 17, 30, 85, 9,  16, 74, 12, 35,
                                      44, 32, 67, 110, 28, 47, 55, 63, 26, 3,  10,
                                      5,  14, 7,  4,  1,  19, 17, 3,  6,  20};

// Sums the per-mille frequency of every Cyrillic letter after lowering case, so "Да" scores 30 +
// 80 = 110; any other character adds nothing.
qint64 russianScore(const QString &text)
{
    qint64 score = 0;
    for (QChar ch : text) {
        const char16_t lower = ch.toLower().unicode();
        if (lower >= 0x0430 && lower <= 0x044F) score += kLetterFrequency[lower - 0x0430];
        else if (lower == 0x0451) score += 2; // ё
    }
    return score;
}

bool startsWith(const QByteArray &bytes, const char *prefix, int size)
{
    // A too-short array gives false instead of being read past its end.
    return bytes.size() >= size && memcmp(bytes.constData(), prefix, size) == 0;
}

} // namespace

// The result has one character per byte.
QString decodeWindows1251(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const QChar ch = byte < 0x80 ? QChar(char16_t(byte)) : Cp1251::toUnicode(byte);
        // A nonzero byte the code page does not map becomes U+FFFD; a zero byte stays NUL.
        text.append(ch.isNull() && byte != 0 ? QChar::ReplacementCharacter : ch);
    }
    return text;
}

QString decodeKoi8r(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // byte − 0x80 is 0..127 for every high byte, always inside the table.
        text.append(byte < 0x80 ? QChar(char16_t(byte)) : QChar(kKoi8rHigh[byte - 0x80]));
    }
    return text;
}

DecodedText decodeText(const QByteArray &bytes)
{
    // The mark is cut off before decoding, so it does not reach the text.
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return {QString::fromUtf8(bytes.mid(3)), u"UTF-8 BOM"_s};
    if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2)) {
        QStringDecoder utf16(QStringDecoder::Utf16); // reads the mark and drops it
        return {utf16(bytes), u"UTF-16"_s};
    }
    // Stateless keeps no state beyond this call, so hasError judges this one buffer.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return {text, u"UTF-8"_s};
    QString cp1251 = decodeWindows1251(bytes);
    QString koi8r = decodeKoi8r(bytes);
    // Windows-1251 is far more common: it wins a tie.
    if (russianScore(koi8r) > russianScore(cp1251)) return {koi8r, u"KOI8-R"_s};
    return {cp1251, u"Windows-1251"_s};
}

} // namespace vintrel
