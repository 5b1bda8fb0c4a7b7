/*
 * Builds spreadsheet files as bytes for tests. zipBytes writes the given named parts into a libzip
 * archive in a temporary directory and returns the file read back. xlsxBytes and odsBytes assemble
 * the few XML parts of a one-sheet book and pass them to zipBytes. If any step fails, the result
 * is an empty array instead of an exception.
 */
#pragma once

// Books written in the tests themselves: a few XML parts zipped with libzip, for the hostile
// cases LibreOffice never writes.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <utility>

namespace vintrel::test {

using BookParts = QList<std::pair<QString, QByteArray>>;

// The parts zipped (deflated) into a ZIP file's bytes.
inline QByteArray zipBytes(const BookParts &parts)
{
    // The directory and the archive in it are deleted when the function returns, after the bytes
    // have been read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.zip"));
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the path exists.
    zip_t *archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return {};
    for (const auto &[name, data] : parts) {
        // With freep 0, libzip does not take the buffer and reads it only at zip_close, so `parts`
        // must stay alive until then; it does, as the caller holds it across the call.
        zip_source_t *source = zip_source_buffer(archive, data.constData(), data.size(), 0);
        // ZIP_FL_OVERWRITE makes a repeated part name replace the earlier entry.
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    // The archive is written at zip_close; a nonzero result means the file on disk may not be a
    // valid zip.
    if (zip_close(archive) != 0) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A workbook of one sheet whose cells are inline strings; `sheetXml` replaces the sheet part
// when given.
inline QByteArray xlsxBytes(const QList<QStringList> &rows, const QByteArray &sheetXml = {})
{
    // A given sheet part is used as is, and `rows` is ignored.
    QByteArray sheet = sheetXml;
    if (sheet.isEmpty()) {
        sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                "spreadsheetml/2006/main\"><sheetData>";
        for (int r = 0; r < rows.size(); ++r) {
            // Row numbers are 1-based: rows[0] becomes r="1".
            sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
            for (const QString &cell : rows[r])
                sheet += "<c t=\"inlineStr\"><is><t>" + cell.toHtmlEscaped().toUtf8() +
                         "</t></is></c>";
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
    }
    // The workbook names one sheet "A" and links it through rId1 to worksheets/sheet1.xml, the
    // part added last.
    return zipBytes(
        {{QStringLiteral("xl/workbook.xml"),
          "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
          "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
          "2006/relationships\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>"
          "</sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
          "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"x\" "
          "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}

// A spreadsheet of one table whose content is `tableXml` (rows of table:table-row).
inline QByteArray odsBytes(const QByteArray &tableXml)
{
    // The mimetype part comes first, followed by content.xml with `tableXml` inside a table named
    // "A".
    return zipBytes(
        {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
         {QStringLiteral("content.xml"),
          "<?xml version=\"1.0\"?><office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
          "<office:spreadsheet><table:table table:name=\"A\">" +
              tableXml +
              "</table:table></office:spreadsheet></office:body></office:document-content>"}});
}

} // namespace vintrel::test
