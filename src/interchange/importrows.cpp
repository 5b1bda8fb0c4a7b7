/*
 * Turns a sheet into FileFencer records. mapColumns finds the known columns by their folded
 * headings in the first row. readFencers reads each later row through that map, checks text
 * lengths against the schema, parses birthday and ranking, and marks repeats of an earlier row.
 * Each problem is collected into the row's error text instead of stopping the read, so one bad row
 * never hides the others. foldedName is the shared key for comparing names and headings.
 */
#include "importrows.h"

#include "bookreaders.h"

#include "data/refusal.h"
#include "data/schema.h"

#include <QHash>
#include <QRegularExpression>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

struct Heading {
    ImportField field;
    QStringList names; // folded
};

// The accepted heading names for each field, already in folded, upper-case form.
const QList<Heading> &headings()
{
    static const QList<Heading> list{
        {ImportField::Surname, {u"ФАМИЛИЯ"_s, u"SURNAME"_s, u"LAST NAME"_s}},
        {ImportField::Name, {u"ИМЯ"_s, u"NAME"_s, u"FIRST NAME"_s}},
        {ImportField::Patronymic, {u"ОТЧЕСТВО"_s, u"PATRONYMIC"_s}},
        {ImportField::Birthday, {u"ДАТА РОЖДЕНИЯ"_s, u"BIRTHDAY"_s, u"DATE OF BIRTH"_s}},
        {ImportField::Organization, {u"ОРГАНИЗАЦИЯ"_s, u"КЛУБ"_s, u"CLUB"_s}},
        {ImportField::City, {u"ГОРОД"_s, u"CITY"_s}},
        {ImportField::Rank, {u"РАЗРЯД"_s, u"ЗВАНИЕ"_s, u"RANK"_s}},
        {ImportField::Coach, {u"ТРЕНЕР"_s, u"COACH"_s}},
        {ImportField::Ranking, {u"РЕЙТИНГ"_s, u"КЛАССИФИКАЦИЯ"_s, u"RANKING"_s}},
        {ImportField::Nation, {u"СТРАНА"_s, u"NATION"_s}},
    };
    return list;
}

// A heading as it is compared: folded, a trailing colon or dot dropped.
QString foldedHeading(const QString &text)
{
    // Asterisks are dropped too, and repeatedly, so "Фамилия*:" folds to ФАМИЛИЯ.
    QString folded = foldedName(text);
    while (folded.endsWith(u':') || folded.endsWith(u'.') || folded.endsWith(u'*'))
        folded.chop(1);
    return folded.trimmed();
}

int fieldSize(const QString &table, const QString &field)
{
    const FieldDef *def = schemaTable(table)->field(field);
    // Returns zero when the schema has no such field, which turns the length check off.
    return def ? def->size : 0;
}

struct TextRule {
    // A pointer to the FileFencer member whose text is checked.
    QString FileFencer::*value;
    const char16_t *caption;
    const char16_t *table;
    const char16_t *field;
};

// Texts that go into a stored field: none may be longer than the field.
const QList<TextRule> &textRules()
{
    static const QList<TextRule> rules{
        {&FileFencer::surname, u"Фамилия", u"T_PERSON", u"SURNAME"},
        {&FileFencer::name, u"Имя", u"T_PERSON", u"NAME"},
        {&FileFencer::patronymic, u"Отчество", u"T_PERSON", u"PATRONYMIC"},
        {&FileFencer::rank, u"Разряд", u"T_PERSON", u"STATE"},
        {&FileFencer::organization, u"Организация", u"T_ORG", u"ORG_SHORT"},
        {&FileFencer::city, u"Город", u"T_ORG", u"CITY"},
        {&FileFencer::nation, u"Страна", u"T_PERSON", u"NATION"},
    };
    return rules;
}

bool parseRanking(const QString &text, int *ranking)
{
    // Accepts up to nine digits, optionally followed by a decimal part of zeros only. "12" and
    // "12,00" give 12; "12.5" and "0" are refused.
    static const QRegularExpression whole(u"^(\\d{1,9})(?:[.,]0+)?$"_s);
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch()) return false;
    *ranking = m.captured(1).toInt();
    return *ranking > 0;
}

} // namespace

QString foldedName(const QString &text)
{
    // Spaces are trimmed and collapsed before upper-casing, and Ё becomes Е, so " пётр  Иванов"
    // and "ПЕТР ИВАНОВ" fold to the same key.
    QString folded = text.simplified().toUpper();
    folded.replace(u'Ё', u'Е');
    return folded;
}

bool parseBirthday(const QString &text, const QDate &today, QDate *date, QString *error)
{
    // An ISO date may carry a time after T or a space; the time is ignored.
    static const QRegularExpression iso(u"^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ].*)?$"_s);
    static const QRegularExpression dayFirst(u"^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"_s);
    // Any other bare number is taken as a date serial and converted by dateFromSerial, with a
    // comma read as the decimal point.
    static const QRegularExpression serial(u"^\\d{1,7}(?:[.,]\\d+)?$"_s);
    const QString t = text.trimmed();
    *date = {};
    // An empty cell is not an error: the date stays invalid and the call succeeds.
    if (t.isEmpty()) return true;
    QRegularExpressionMatch m;
    if ((m = iso.match(t)).hasMatch()) {
        *date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if ((m = dayFirst.match(t)).hasMatch()) {
        const int year = m.captured(3).toInt();
        *date = QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
        // A birthday is never in the future: "08" is 2008 as long as that day has come.
        if (m.captured(3).size() == 2) {
            *date = QDate(2000 + year, m.captured(2).toInt(), m.captured(1).toInt());
            // Otherwise the year moves back a century, to 19yy.
            if (date->isValid() && *date > today) *date = date->addYears(-100);
        }
    } else if (serial.match(t).hasMatch()) {
        *date = dateFromSerial(QString(t).replace(u',', u'.').toDouble());
    }
    // Covers text that matches no form as well as impossible parts, such as month 13.
    if (!date->isValid()) {
        *error = u"дата рождения «%1» — не дата"_s.arg(t);
        return false;
    }
    // A future date is refused and cleared, so the caller never keeps it.
    if (*date > today) {
        *error = u"дата рождения %1 ещё не наступила"_s.arg(date->toString(u"dd.MM.yyyy"_s));
        *date = {};
        return false;
    }
    return true;
}

ColumnMap mapColumns(const Sheet &sheet)
{
    if (sheet.rows.isEmpty()) throw RuleError(u"В файле нет ни одной строки."_s);
    ColumnMap map;
    // -1 marks a field with no column.
    map.column.fill(-1);
    const QStringList &header = sheet.rows.first();
    for (int c = 0; c < header.size(); ++c) {
        const QString folded = foldedHeading(header[c]);
        if (folded.isEmpty()) continue;
        bool known = false;
        for (const Heading &h : headings()) {
            if (!h.names.contains(folded)) continue;
            known = true;
            int &column = map.column[size_t(h.field)];
            // The first column with a heading wins; a later duplicate is listed as ignored with
            // «(повтор)».
            if (column < 0) column = c;
            else map.ignored << header[c].trimmed() + u" (повтор)"_s;
        }
        // Unknown non-empty headings are reported as ignored; empty ones are skipped silently.
        if (!known) map.ignored << header[c].trimmed();
    }
    if (!map.has(ImportField::Surname))
        throw RuleError(u"В первой строке файла нет столбца «Фамилия» (Surname): первая строка "
                        u"должна называть столбцы."_s);
    return map;
}

QList<FileFencer> readFencers(const Sheet &sheet, const ColumnMap &columns, const QDate &today)
{
    QList<FileFencer> fencers;
    // Name key -> the fencers read under it so far, to find the same fencer twice.
    QHash<QString, QList<int>> byName;
    for (int r = columns.headerRow + 1; r < sheet.rows.size(); ++r) {
        const QStringList &cells = sheet.rows[r];
        const auto cell = [&](ImportField field) {
            return columns.has(field) ? cells.value(columns.of(field)).trimmed() : QString();
        };
        FileFencer f;
        // Uses the row's line in the file when the reader recorded one, else its 1-based position
        // in the sheet.
        f.line = sheet.lines.value(r, r + 1);
        f.surname = cell(ImportField::Surname);
        f.name = cell(ImportField::Name);
        f.patronymic = cell(ImportField::Patronymic);
        f.organization = cell(ImportField::Organization);
        f.city = cell(ImportField::City);
        f.rank = cell(ImportField::Rank);
        f.coach = cell(ImportField::Coach);
        f.nation = cell(ImportField::Nation);
        QStringList errors;
        if (f.surname.isEmpty()) errors << u"нет фамилии"_s;
        for (const TextRule &rule : textRules()) {
            // Each text is checked against the width of the column it will be stored in. An
            // over-long value is an error; it is not cut short.
            const int size = fieldSize(QString::fromUtf16(rule.table), QString::fromUtf16(rule.field));
            const QString &value = f.*rule.value;
            if (size > 0 && value.size() > size)
                errors << u"«%1» длиннее %2 символов"_s.arg(QString::fromUtf16(rule.caption))
                              .arg(size);
        }
        QString dateError;
        if (!parseBirthday(cell(ImportField::Birthday), today, &f.birthday, &dateError))
            errors << dateError;
        const QString ranking = cell(ImportField::Ranking);
        if (!ranking.isEmpty() && !parseRanking(ranking, &f.ranking))
            errors << u"рейтинг «%1» — не целое число больше нуля"_s.arg(ranking);
        // Rows are compared by the same rule matchPerson uses: equal birthdays, or a birthday
        // missing on either side, make a repeat. Only the later row gets the error, naming the
        // first clashing earlier line. Rows with other errors still take part in this check.
        if (!f.surname.isEmpty()) {
            // The same names with the same birthday, or with a birthday on one side only.
            QList<int> &same = byName[foldedName(f.surname) + u'|' + foldedName(f.name)];
            for (int earlier : same) {
                const FileFencer &e = fencers[earlier];
                if (!e.birthday.isValid() || !f.birthday.isValid() || e.birthday == f.birthday) {
                    errors << u"повтор строки %1"_s.arg(e.line);
                    break;
                }
            }
            // Stores indices into fencers, so the earlier row is found by its position.
            same.append(int(fencers.size()));
        }
        // All problems of the row are kept, joined by semicolons; an empty text means the row is
        // valid.
        f.error = errors.join(u"; "_s);
        fencers.append(f);
    }
    return fencers;
}

} // namespace vintrel
