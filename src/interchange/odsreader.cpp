/*
 * Reads one table of an OpenDocument spreadsheet into a Sheet of text cells. readOds opens the zip
 * package, streams its content.xml and counts table:table elements until it reaches the requested
 * one, which it hands to OdsSheetReader. That reader walks the table's rows and cells; cellValue
 * prefers a cell's typed value attribute over its shown text, which readCellText gathers. Repeated
 * rows and cells are expanded, but empty rows and trailing empty cells are only counted, so the
 * stored rows keep their sheet row numbers. ReadLimits caps rows and columns, and any breach
 * throws RuleError.
 */
#include "bookreaders.h"

#include "zippackage.h"

#include "data/refusal.h"

#include <QXmlStreamReader>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// The text of a cell: its paragraphs joined by line breaks, <text:s> as spaces.
QString readCellText(QXmlStreamReader &xml)
{
    QString text;
    int paragraphs = 0;
    // Called just after the cell's start element, so the cell itself is depth 1; the loop ends at
    // the cell's own end element, leaving the reader there for the caller.
    int depth = 1;
    while (!xml.atEnd() && depth > 0) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QStringView name = xml.name();
            // The post-increment lets only the second and later paragraphs add a break: three
            // paragraphs "a", "b", "c" give "a\nb\nc".
            if (name == u"p"_s && paragraphs++ > 0) text += u'\n';
            else if (name == u"s"_s)
                text += QString(qBound(1, xml.attributes().value(u"text:c"_s).toInt(), 100), u' ');
            else if (name == u"tab"_s) text += u'\t';
            else if (name == u"line-break"_s) text += u'\n';
            else if (name == u"annotation"_s) {
                // skipCurrentElement consumes the annotation's end element, which the loop then
                // never sees, so depth is taken back here to undo the increment above.
                xml.skipCurrentElement(); // a comment is not the cell's value
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters()) {
            text += xml.text();
        }
    }
    return text;
}

// The count from a repeat attribute; absent, zero, negative or non-numeric all give 1.
int repeatOf(const QXmlStreamAttributes &a, const QString &name)
{
    const int n = a.value(name).toInt();
    return n > 0 ? n : 1;
}

class OdsSheetReader {
public:
    OdsSheetReader(Sheet &sheet, const ReadLimits &limits) : m_sheet(sheet), m_limits(limits) {}

    // Expects the reader just inside a table's start element; reads every table-row until that
    // table's end element.
    void readTable(QXmlStreamReader &xml)
    {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"table-row"_s)
                readRow(xml, repeatOf(xml.attributes(), u"table:number-rows-repeated"_s));
            else if (xml.isEndElement() && xml.name() == u"table"_s)
                return;
        }
    }

private:
    void readRow(QXmlStreamReader &xml, int repeat)
    {
        QStringList row;
        // Empty cells are appended only when a non-empty cell follows them, so trailing empties
        // never enter the row.
        int pendingEmpty = 0; // empty cells kept back: a sheet ends in thousands of them
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"table-row"_s) break;
            if (!xml.isStartElement()) continue;
            const QStringView name = xml.name();
            if (name != u"table-cell"_s && name != u"covered-table-cell"_s) continue;
            const QXmlStreamAttributes a = xml.attributes();
            const int cells = repeatOf(a, u"table:number-columns-repeated"_s);
            const QString text = cellValue(xml, a);
            if (text.isEmpty()) {
                // The cap keeps the sum inside int when huge repeated empty runs pile up.
                pendingEmpty = int(qMin<qint64>(qint64(pendingEmpty) + cells, 1 << 20));
                continue;
            }
            // The held-back empties count, since they are appended now: with maxColumns 200, a row
            // of 5 cells, 3 pending and a cell repeated 193 times totals 201 and is refused.
            if (row.size() + pendingEmpty + cells > m_limits.maxColumns)
                throw RuleError(u"Строка %1: больше %2 столбцов."_s.arg(m_row + 1).arg(
                    m_limits.maxColumns));
            for (; pendingEmpty > 0; --pendingEmpty)
                row.append(QString());
            for (int i = 0; i < cells; ++i)
                row.append(text);
        }
        // A row with no text is not stored but still moves m_row on by its repeat (capped), so
        // later rows keep their true row numbers.
        if (row.isEmpty()) {
            m_row = int(qMin<qint64>(qint64(m_row) + repeat, 1 << 30));
            return;
        }
        if (m_row + repeat > m_limits.maxRows)
            throw RuleError(u"На листе больше %1 строк — это не список участников."_s.arg(
                m_limits.maxRows));
        // Each repeat stores its own copy under the next 1-based row number.
        for (int i = 0; i < repeat; ++i)
            m_sheet.addRow(row, ++m_row);
    }

    static QString cellValue(QXmlStreamReader &xml, const QXmlStreamAttributes &a)
    {
        const QString type = a.value(u"office:value-type"_s).toString();
        // Read for every type, so the reader always reaches the cell's end.
        QString text = readCellText(xml); // reads to the cell's end
        // The first ten characters keep the date part of a date-time value.
        if (type == u"date"_s) return a.value(u"office:date-value"_s).left(10).toString();
        if (type == u"float"_s || type == u"percentage"_s || type == u"currency"_s) {
            const QString value = a.value(u"office:value"_s).toString();
            return value.isEmpty() ? text : value;
        }
        if (type == u"boolean"_s)
            return a.value(u"office:boolean-value"_s) == u"true"_s ? u"1"_s : u"0"_s;
        return text;
    }

    Sheet &m_sheet;
    const ReadLimits &m_limits;
    // The 1-based number of the last row passed; the next row's number is m_row + 1.
    int m_row = 0; // the sheet's rows so far, the empty ones counted
};

} // namespace

Sheet readOds(const QByteArray &bytes, int sheetNumber, const ReadLimits &limits)
{
    const ZipPackage book(bytes, limits);
    Sheet sheet;
    sheet.format = u"ODS"_s;
    QXmlStreamReader xml(book.read(u"content.xml"_s));
    int tables = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == u"table:table"_s) {
            if (++tables == sheetNumber) {
                OdsSheetReader(sheet, limits).readTable(xml);
                break;
            }
            // Earlier tables are skipped whole, so their rows are never read as the chosen
            // sheet's.
            xml.skipCurrentElement();
        }
    }
    // Checked before the sheet count, so a broken content.xml is reported as such, not as a
    // missing sheet.
    if (xml.hasError())
        throw RuleError(u"Часть «content.xml» книги испорчена: %1 (строка %2)."_s.arg(
            xml.errorString(), QString::number(xml.lineNumber())));
    // A sheetNumber below 1 never matches, so every table is counted and the number is then
    // refused.
    if (tables < sheetNumber || sheetNumber < 1)
        throw RuleError(u"В книге %1 листов, листа %2 нет."_s.arg(tables).arg(sheetNumber));
    return sheet;
}

} // namespace vintrel
