/*
 * Reads a federation FFF list into a Sheet. The first line names the encoding and the second line
 * is skipped. Every later non-blank line becomes one row of ten columns under a fixed header row.
 * looksLikeFff and readFff both ignore a UTF-8 byte order mark at the start.
 */
#include "fffreader.h"

#include "data/refusal.h"

namespace vintrel {

using namespace Qt::StringLiterals;

bool looksLikeFff(const QByteArray &bytes)
{
    // Compares the four bytes after an optional BOM without regard to case, so "fff;" also
    // matches.
    const QByteArray start = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3, 4) : bytes.left(4);
    return start.toUpper() == "FFF;";
}

Sheet readFff(const QByteArray &bytes, const ReadLimits &limits)
{
    if (bytes.size() > limits.maxFileBytes)
        throw RuleError(u"Файл больше %1 МБ — это не список участников."_s.arg(
            limits.maxFileBytes / (1024 * 1024)));
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QList<QByteArray> lines = body.split('\n');
    // The encoding is the second field of the first line. Anything other than WIN, UTF8 or UTF-8,
    // in any case, is refused before a row is read.
    const QList<QByteArray> head = lines.value(0).trimmed().split(';');
    const QByteArray encoding = head.value(1).trimmed().toUpper();
    const bool utf8 = encoding == "UTF8" || encoding == "UTF-8";
    if (!utf8 && encoding != "WIN")
        throw RuleError(u"Первая строка списка FFF должна называть кодировку WIN или UTF8, а не «%1»."_s
                            .arg(QString::fromLatin1(encoding)));

    Sheet sheet;
    sheet.format = utf8 ? u"FFF (UTF-8)"_s : u"FFF (ISO-8859-1)"_s;
    sheet.addRow({u"Surname"_s, u"Name"_s, u"Birthday"_s, u"Sex"_s, u"Nation"_s, u"Licence"_s,
                  u"Region"_s, u"Club"_s, u"Ranking"_s, u"Points"_s},
                 1);
    // Index 0 is the head and index 1 the date line, so records start at index 2.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray raw = lines.at(i).trimmed();
        if (raw.isEmpty()) continue;
        // The count includes the header row, so the sheet holds at most maxRows rows in all.
        if (sheet.rows.size() >= limits.maxRows)
            throw RuleError(u"В файле больше %1 строк — это не список участников."_s.arg(
                limits.maxRows));
        const QString line = utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        // Three groups: the person, the international fields, the national ones.
        const QStringList groups = line.split(u';');
        // The second group, the international fields, is never read. Fields missing from a group
        // come out empty through value().
        const QStringList person = groups.value(0).split(u',');
        const QStringList national = groups.value(2).split(u',');
        QStringList row;
        for (int f = 0; f < 5; ++f)
            row.append(person.value(f).trimmed());
        for (int f = 0; f < 5; ++f)
            row.append(national.value(f).trimmed());
        // The date as dd/mm/yyyy is read by the import's date rule; 'H' is the old 'M'.
        if (row[3].compare(u"H"_s, Qt::CaseInsensitive) == 0) row[3] = u"M"_s;
        // Blank lines are skipped, but each row keeps its 1-based line in the file, so error
        // messages point at the right line.
        sheet.addRow(row, int(i) + 1);
    }
    return sheet;
}

} // namespace vintrel
