/*
 * Turns the bytes of an XLSX book into a Sheet of text rows. readXlsx opens the ZIP package and
 * finds the wanted sheet's part through xl/workbook.xml and its relations. It then reads the
 * shared strings and the set of cell styles that show dates, and walks the sheet part row by row,
 * turning each cell into text by its type. Each XML part is read with QXmlStreamReader and checked
 * by refuseXml after its loop, and the refusals raised here, from the package, the limits or the
 * XML, are RuleErrors.
 */
#include "bookreaders.h"

#include "zippackage.h"

#include "data/refusal.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Called after a read loop: QXmlStreamReader leaves its loop at a parse error, so this is where a
// malformed part is refused, with the part, the parser's message and the line it reached.
void refuseXml(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw RuleError(u"Часть «%1» книги испорчена: %2 (строка %3)."_s.arg(
            part, xml.errorString(), QString::number(xml.lineNumber())));
}

// The text of every <t> inside the current element (a shared string or an inline one), the
// phonetic hints (<rPh>) left out.
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    // The element this call started inside; reading stops at its end tag, so the caller's reader
    // is left on that end.
    const QString end = xml.name().toString();
    // Depth of open rPh elements; a t met while it is above zero belongs to a phonetic hint and is
    // skipped.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh"_s) ++phonetic;
            else if (xml.name() == u"t"_s && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh"_s) --phonetic;
            else if (xml.name() == end) break;
        }
    }
    return text;
}

QStringList readSharedStrings(const QByteArray &data, const ReadLimits &limits)
{
    QStringList strings;
    if (data.isEmpty()) return strings; // a book of numbers only has no shared strings
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si"_s) {
            strings.append(readRichText(xml));
            // The strings are capped at maxRows times maxColumns, the most cells a sheet within
            // the limits can hold, so an oversized part is refused while it is read; the product
            // is taken in qsizetype so it does not overflow int.
            if (strings.size() > qsizetype(limits.maxRows) * limits.maxColumns)
                throw RuleError(u"В книге слишком много текстов — это не список участников."_s);
        }
    }
    refuseXml(xml, u"xl/sharedStrings.xml"_s);
    return strings;
}

// Whether a number format shows a date: the built-in date formats, or a format code with
// day, month or year letters outside quoted texts and [brackets].
bool isDateFormatCode(const QString &code)
{
    // A backslash makes the next character literal, a double quote toggles a quoted text, and
    // brackets hide their content such as [Red] or [h]. Only d and y are tested, so "dd.mm.yyyy"
    // is a date at its first d, while "mm:ss", "[h]:mm" and a quoted "d" are not.
    bool quoted = false, bracket = false, escaped = false;
    for (QChar ch : code) {
        if (escaped) {
            escaped = false;
            continue;
        }
        if (ch == u'\\') escaped = true;
        else if (ch == u'"') quoted = !quoted;
        else if (quoted) continue;
        else if (ch == u'[') bracket = true;
        else if (ch == u']') bracket = false;
        else if (!bracket && QStringView(u"dDyY").contains(ch)) return true;
    }
    return false;
}

// Which cell styles (the s attribute, an index into cellXfs) show a date.
QSet<int> readDateStyles(const QByteArray &data)
{
    // The ids taken as dates without any numFmt entry; a numFmt with the same id overrides this,
    // so a non-date code there removes it.
    QSet<int> builtinDates{14, 15, 16, 17, 22, 27, 30, 36, 50, 57};
    QSet<int> dateFormats = builtinDates;
    QSet<int> styles;
    // With no styles part no cell is read as a date, and numeric cells stay numbers.
    if (data.isEmpty()) return styles;
    QXmlStreamReader xml(data);
    bool inCellXfs = false;
    // Index of the next xf within cellXfs, matching a cell's s attribute: the third xf there is
    // style 2.
    int xf = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // A numFmt changes dateFormats only for xf elements read after it, so the styles found
            // depend on numFmts coming before cellXfs in the part.
            if (xml.name() == u"numFmt"_s) {
                const int id = xml.attributes().value(u"numFmtId"_s).toInt();
                if (isDateFormatCode(xml.attributes().value(u"formatCode"_s).toString()))
                    dateFormats.insert(id);
                else
                    dateFormats.remove(id);
            } else if (xml.name() == u"cellXfs"_s) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf"_s) {
                // Only xf elements inside cellXfs reach here; those of other lists such as
                // cellStyleXfs are kept out by inCellXfs and do not advance the index.
                if (dateFormats.contains(xml.attributes().value(u"numFmtId"_s).toInt()))
                    styles.insert(xf);
                ++xf;
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs"_s) {
            inCellXfs = false;
        }
    }
    refuseXml(xml, u"xl/styles.xml"_s);
    return styles;
}

// The part path of sheet `sheetNumber`, through the workbook and its relations.
QString sheetPart(const ZipPackage &book, int sheetNumber)
{
    // The r:id of each sheet in the order the workbook lists them; sheet numbers count from 1 in
    // that order.
    QStringList ids;
    {
        QXmlStreamReader xml(book.read(u"xl/workbook.xml"_s));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet"_s) {
                const QXmlStreamAttributes a = xml.attributes();
                QString id;
                // attr.name() is the local name, so the r:id attribute is found without resolving
                // its prefix; any attribute named id counts.
                for (const QXmlStreamAttribute &attr : a)
                    if (attr.name() == u"id"_s) id = attr.value().toString(); // r:id
                ids.append(id);
            }
        }
        refuseXml(xml, u"xl/workbook.xml"_s);
    }
    // Example: a book of 3 sheets asked for sheet 4 is refused here with both counts.
    if (sheetNumber < 1 || sheetNumber > ids.size())
        throw RuleError(u"В книге %1 листов, листа %2 нет."_s.arg(ids.size()).arg(sheetNumber));
    const QString wanted = ids.at(sheetNumber - 1);
    QXmlStreamReader xml(book.read(u"xl/_rels/workbook.xml.rels"_s));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship"_s &&
            xml.attributes().value(u"Id"_s) == wanted) {
            QString target = xml.attributes().value(u"Target"_s).toString();
            // A target beginning with / is a path from the package root; any other is taken
            // relative to xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
            if (target.startsWith(u'/')) return target.mid(1);
            return u"xl/"_s + target;
        }
    }
    refuseXml(xml, u"xl/_rels/workbook.xml.rels"_s);
    // Reached when the relations part ends without the wanted Id.
    throw RuleError(u"Лист %1 книги не найден среди её частей."_s.arg(sheetNumber));
}

// "B7" -> column 1 (from 0); -1 when the reference has no letters.
int columnOfReference(QStringView ref)
{
    // Letters are read in base 26 with A as 1: "AA3" gives 1*26+1 = 27, returned as 26. Reading
    // stops at the first character outside A-Z, so lowercase letters or a leading digit give -1,
    // and so does a fourth letter.
    int column = 0, letters = 0;
    for (QChar ch : ref) {
        if (ch < u'A' || ch > u'Z') break;
        column = column * 26 + (ch.unicode() - u'A' + 1);
        if (++letters > 3) return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// Text of a numeric cell value; text that does not parse as a number is returned as it stands.
QString numberText(const QString &raw)
{
    bool ok = false;
    const double value = raw.toDouble(&ok);
    if (!ok) return raw;
    // Whole values below 1e15 in magnitude print without fraction or exponent, so "42" and "4.2E1"
    // both give "42"; others keep 15 significant digits, so "0.1" stays "0.1".
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

} // namespace

QDate dateFromSerial(double serial)
{
    // The negated test also returns an invalid date for NaN. Example: serial 1 gives 1900-01-01
    // and 61 gives 1900-03-01; a fraction of a day is dropped by the floor below.
    if (!(serial >= 1 && serial < 2958466)) return {};
    // Day 60 is the 29 February 1900 the books count though it never was; from day 61 on,
    // counting from 1899-12-30 gives the right day.
    const auto day = qint64(std::floor(serial));
    if (day < 61) return QDate(1899, 12, 31).addDays(day);
    return QDate(1899, 12, 30).addDays(day);
}

// A bad sheet number or a missing sheet part is refused before the optional parts are read.
Sheet readXlsx(const QByteArray &bytes, int sheetNumber, const ReadLimits &limits)
{
    const ZipPackage book(bytes, limits);
    const QString part = sheetPart(book, sheetNumber);
    // Both parts are optional: without shared strings a cell of type s is refused as pointing at a
    // missing text, and without styles no cell is a date.
    const QStringList shared =
        readSharedStrings(book.read(u"xl/sharedStrings.xml"_s, true), limits);
    const QSet<int> dateStyles = readDateStyles(book.read(u"xl/styles.xml"_s, true));

    Sheet sheet;
    sheet.format = u"XLSX"_s;
    QXmlStreamReader xml(book.read(part));
    QStringList row;
    int rowNumber = 0;
    bool inRow = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row"_s) {
            const int r = xml.attributes().value(u"r"_s).toInt();
            // A row's own r is used when positive; otherwise it follows the previous row, so
            // rowNumber stays the sheet's row number when blank rows are left out of the file. The
            // limit is checked on that number, not on the count of rows read.
            rowNumber = r > 0 ? r : rowNumber + 1;
            if (rowNumber > limits.maxRows)
                throw RuleError(u"На листе больше %1 строк — это не список участников."_s.arg(
                    limits.maxRows));
            row.clear();
            inRow = true;
        } else if (xml.isEndElement() && xml.name() == u"row"_s) {
            inRow = false;
            // A row whose cells are all empty or whitespace is not added, though its number still
            // counts for the rows after it.
            bool blank = true;
            for (const QString &cell : row)
                blank = blank && cell.trimmed().isEmpty();
            if (!blank) sheet.addRow(row, rowNumber);
        } else if (inRow && xml.isStartElement() && xml.name() == u"c"_s) {
            const QXmlStreamAttributes a = xml.attributes();
            // A cell without a usable reference goes after the last cell of the row so far;
            // columns count from 0, so the limit is reached at column maxColumns.
            int column = columnOfReference(a.value(u"r"_s));
            if (column < 0) column = int(row.size());
            if (column >= limits.maxColumns)
                throw RuleError(u"Строка %1: больше %2 столбцов."_s.arg(rowNumber).arg(
                    limits.maxColumns));
            const QString type = a.value(u"t"_s).toString();
            const int style = a.value(u"s"_s).toInt();
            QString value, inlineText;
            bool hasInline = false;
            // Reads to the cell's end tag, keeping the last v and the inline text; other elements
            // such as a formula f are passed over, so a formula cell yields its stored value.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v"_s) value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == u"is"_s) {
                    inlineText = readRichText(xml);
                    hasInline = true;
                } else if (xml.isEndElement() && xml.name() == u"c"_s) break;
            }
            QString text;
            // A shared-string cell must hold an integer index inside the list read earlier;
            // anything else refuses the whole sheet, naming the row.
            if (type == u"s"_s) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (!ok || index < 0 || index >= shared.size())
                    throw RuleError(u"Строка %1: ячейка ссылается на текст, которого нет в книге."_s
                                        .arg(rowNumber));
                text = shared.at(index);
            } else if (type == u"inlineStr"_s || hasInline) {
                text = inlineText;
            } else if (type == u"str"_s || type == u"e"_s) {
                text = value;
            } else if (type == u"b"_s) {
                // Booleans become "1" for a 1 and "0" for any other value.
                text = value == u"1"_s ? u"1"_s : u"0"_s;
            } else if (!value.isEmpty() && dateStyles.contains(style)) {
                const QDate date = dateFromSerial(value.toDouble());
                text = date.isValid() ? date.toString(Qt::ISODate) : numberText(value);
            } else {
                text = numberText(value);
            }
            // Cells missing before this column become empty strings; a later cell naming an
            // earlier column overwrites that slot.
            while (row.size() <= column)
                row.append(QString());
            row[column] = text;
        }
    }
    // A parse error inside the loops ends them early, so a part broken midway is refused here
    // instead of returning the rows read so far.
    refuseXml(xml, part);
    return sheet;
}

} // namespace vintrel
