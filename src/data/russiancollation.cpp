#include "russiancollation.h"

#include <sqlite3.h>

namespace vintrel {

namespace {

// What a character weighs before case and the dots of Ё are looked at: a group (marks,
// digits, Russian letters, other Cyrillic, Latin, everything else) and a place in it.
struct Weight {
    int primary;
    bool yo;    // Ё or ё: after Е when nothing else differs
    bool upper; // a capital: after its small letter when nothing else differs
};

constexpr int kGroupSize = 0x20000;
enum Group { Marks, Digits, Russian, OtherCyrillic, Latin, Others };

constexpr int in(Group g, int place)
{
    return g * kGroupSize + place;
}

Weight weigh(char16_t c)
{
    // Russian letters: а…я are one run in alphabet order; Ё stands outside it.
    if (c >= u'а' && c <= u'я') return {in(Russian, c - u'а'), false, false};
    if (c >= u'А' && c <= u'Я') return {in(Russian, c - u'А'), false, true};
    if (c == u'ё') return {in(Russian, u'е' - u'а'), true, false};
    if (c == u'Ё') return {in(Russian, u'е' - u'а'), true, true};
    if (c >= u'a' && c <= u'z') return {in(Latin, c - u'a'), false, false};
    if (c >= u'A' && c <= u'Z') return {in(Latin, c - u'A'), false, true};
    if (c >= u'0' && c <= u'9') return {in(Digits, c - u'0'), false, false};
    const QChar q(c);
    if (q.isLetter()) {
        const char16_t lower = q.toLower().unicode();
        const bool upper = lower != c;
        if (lower >= 0x0400 && lower <= 0x052F) return {in(OtherCyrillic, lower), false, upper};
        // A Latin letter with a mark sorts with its bare letter.
        const QString base = QChar(lower).decomposition();
        if (!base.isEmpty() && base[0] >= u'a' && base[0] <= u'z')
            return {in(Latin, base[0].unicode() - u'a'), false, upper};
        return {in(Others, lower), false, upper};
    }
    if (q.isDigit()) return {in(Digits, 10 + c), false, false};
    return {in(Marks, c), false, false};
}

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int collate(void *, int aBytes, const void *a, int bBytes, const void *b)
{
    return russianCompare(QStringView(static_cast<const char16_t *>(a), qsizetype(aBytes) / 2),
                          QStringView(static_cast<const char16_t *>(b), qsizetype(bBytes) / 2));
}

} // namespace

int russianCompare(QStringView a, QStringView b)
{
    // The weights are one per character, so the three levels can be read in one pass: the
    // first differences of the lower levels count only when every letter agrees.
    int yoDifference = 0, caseDifference = 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        const Weight wx = weigh(x), wy = weigh(y);
        if (wx.primary != wy.primary) return wx.primary < wy.primary ? -1 : 1;
        if (!yoDifference && wx.yo != wy.yo) yoDifference = wx.yo ? 1 : -1;
        if (!caseDifference && wx.upper != wy.upper) caseDifference = wx.upper ? 1 : -1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (yoDifference) return yoDifference;
    if (caseDifference) return caseDifference;
    return sign(a.compare(b)); // characters that weigh the same and still differ
}

bool registerRussianCollation(sqlite3 *handle)
{
    const QByteArray name = QString::fromUtf16(kRussianCollation).toUtf8();
    return sqlite3_create_collation_v2(handle, name.constData(), SQLITE_UTF16_ALIGNED, nullptr,
                                       collate, nullptr) == SQLITE_OK;
}

} // namespace vintrel
