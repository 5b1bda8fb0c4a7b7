/*
 * Reads a participant list saved as delimited text into a Sheet. The bytes are first checked for
 * size and for NUL bytes, then decoded. detectSeparator tries a semicolon, a tab and a comma on
 * the first records, and RecordReader splits the whole text with the separator that wins. Quoted
 * fields may hold separators, doubled quotes and line breaks. Blank records are dropped, and each
 * record that is kept is checked against the row and column limits and stored with the line it
 * starts on.
 */
#include "delimitedtext.h"

#include "textdecoding.h"

#include "data/refusal.h"

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Reads records one at a time from the decoded text.
class RecordReader {
public:
    // Holds a reference to the text, so the text must outlive the reader.
    RecordReader(const QString &text, QChar separator) : m_text(text), m_separator(separator) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // The next record's fields; `startLine` gets the line it begins on. Throws RuleError on
    // a quoted field that never closes.
    QStringList next(int *startLine)
    {
        *startLine = m_line;
        QStringList fields;
        QString field;
        bool quoted = false;     // inside a quoted field
        bool wasQuoted = false;  // the field began with a quote
        const qsizetype size = m_text.size();
        while (m_pos < size) {
            const QChar ch = m_text.at(m_pos++);
            if (quoted) {
                if (ch == u'"') {
                    // Inside quotes, a doubled quote is one literal quote and a single quote
                    // closes the field. Characters after the closing quote are still appended, so
                    // "ab"c gives abc.
                    if (m_pos < size && m_text.at(m_pos) == u'"') {
                        field.append(u'"');
                        ++m_pos;
                    } else {
                        quoted = false;
                    }
                } else {
                    // Line breaks inside quotes still advance the line count, so the next record
                    // reports the right starting line.
                    if (ch == u'\n') ++m_line;
                    field.append(ch);
                }
                continue;
            }
            if (ch == m_separator) {
                fields.append(finish(field, wasQuoted));
                wasQuoted = false;
                continue;
            }
            if (ch == u'\r' || ch == u'\n') {
                // CR LF counts as one line end, and a lone CR also ends a record.
                if (ch == u'\r' && m_pos < size && m_text.at(m_pos) == u'\n') ++m_pos;
                ++m_line;
                fields.append(finish(field, wasQuoted));
                return fields;
            }
            // A quote opens a quoted field only as the very first character of the field; after
            // leading spaces it is kept as ordinary text.
            if (ch == u'"' && field.isEmpty() && !wasQuoted) {
                quoted = wasQuoted = true;
                continue;
            }
            field.append(ch); // a quote inside an unquoted field is kept as it is
        }
        if (quoted)
            throw RuleError(
                u"Строка %1: кавычка не закрыта до конца файла — файл обрезан или испорчен."_s.arg(
                    *startLine));
        // A last record with no line end after it is still returned. Text that ends with a line
        // break reaches atEnd and yields no empty extra record.
        fields.append(finish(field, wasQuoted));
        return fields;
    }

private:
    static QString finish(QString &field, bool quoted)
    {
        // Unquoted fields lose their surrounding spaces; quoted fields keep their text exactly as
        // written.
        QString done = quoted ? field : field.trimmed();
        field.clear();
        return done;
    }

    const QString &m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
};

bool isBlank(const QStringList &fields)
{
    for (const QString &f : fields)
        if (!f.trimmed().isEmpty()) return false;
    return true;
}

QString separatorName(QChar separator)
{
    return separator == u'\t' ? u"табуляция"_s : u"«%1»"_s.arg(separator);
}

} // namespace

QChar detectSeparator(const QString &text)
{
    constexpr int kSampleRecords = 20;
    QChar best = u';';
    int bestScore = -1, bestFields = 0;
    // Each candidate reads up to 20 non-blank records, and its score counts the records with as
    // many fields as the first one. Example: for the line a;b,c, the semicolon and the comma both
    // give 2 fields, while the tab gives 1 and is skipped. Scores and field counts tie, so the
    // semicolon, tried first, stays.
    for (const QChar candidate : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        RecordReader reader(text, candidate);
        int first = 0, score = 0, seen = 0;
        try {
            while (!reader.atEnd() && seen < kSampleRecords) {
                int line = 0;
                const QStringList fields = reader.next(&line);
                if (isBlank(fields)) continue;
                ++seen;
                if (first == 0) first = int(fields.size());
                if (fields.size() == first) ++score;
            }
        } catch (const RuleError &) {
            // an open quote under this separator says nothing against the others
        }
        // A first record with fewer than two fields means this separator never split it; if no
        // candidate qualifies, the semicolon is kept.
        if (first < 2) continue;
        if (score > bestScore || (score == bestScore && first > bestFields)) {
            best = candidate;
            bestScore = score;
            bestFields = first;
        }
    }
    return best;
}

Sheet readDelimitedText(const QByteArray &bytes, const ReadLimits &limits)
{
    // The size is checked before decoding, so an oversized file is never decoded.
    if (bytes.size() > limits.maxFileBytes)
        throw RuleError(u"Файл больше %1 МБ — это не список участников."_s.arg(
            limits.maxFileBytes / (1024 * 1024)));
    // NUL bytes are accepted only after a UTF-16 byte-order mark, where they are part of ordinary
    // characters.
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        throw RuleError(u"Файл не текстовый: в нём есть нулевые байты."_s);
    const DecodedText decoded = decodeText(bytes);
    const QChar separator = detectSeparator(decoded.text);
    Sheet sheet;
    sheet.format = u"CSV (%1, разделитель %2)"_s.arg(decoded.encoding, separatorName(separator));
    RecordReader reader(decoded.text, separator);
    while (!reader.atEnd()) {
        int line = 0;
        QStringList fields = reader.next(&line);
        if (isBlank(fields)) continue;
        // Checked before the row is added, so exactly maxRows rows are accepted and the next one
        // is refused; blank records do not count.
        if (sheet.rows.size() >= limits.maxRows)
            throw RuleError(u"В файле больше %1 строк — это не список участников."_s.arg(
                limits.maxRows));
        if (fields.size() > limits.maxColumns)
            throw RuleError(u"Строка %1: больше %2 столбцов."_s.arg(line).arg(limits.maxColumns));
        sheet.addRow(std::move(fields), line);
    }
    return sheet;
}

} // namespace vintrel
