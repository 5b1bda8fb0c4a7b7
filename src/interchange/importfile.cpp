/*
 * Picks a reader from the leading bytes of a file. ZIP books go to the ODS or XLSX reader, old XLS
 * books and XML files are refused, and any other content is read as an FFF list or as delimited
 * text. readImportFile checks that the file exists and is within the size limit before handing its
 * bytes to readImportBytes.
 */
#include "importfile.h"

#include "bookreaders.h"
#include "delimitedtext.h"
#include "fffreader.h"
#include "zippackage.h"

#include "data/refusal.h"

#include <QFile>
#include <QFileInfo>

namespace vintrel {

using namespace Qt::StringLiterals;

Sheet readImportBytes(const QByteArray &bytes, int sheetNumber, const ReadLimits &limits)
{
    if (ZipPackage::looksLikeZip(bytes)) {
        const ZipPackage book(bytes, limits);
        // An ODS book is recognized by its mimetype entry and an XLSX book by its workbook part;
        // ODS is tried first.
        const QByteArray mimetype = book.read(u"mimetype"_s, true).trimmed();
        if (mimetype == "application/vnd.oasis.opendocument.spreadsheet")
            return readOds(bytes, sheetNumber, limits);
        if (book.contains(u"xl/workbook.xml"_s)) return readXlsx(bytes, sheetNumber, limits);
        throw RuleError(u"Архив ZIP не является книгой XLSX или ODS."_s);
    }
    // Content starting with these bytes is refused as an old XLS book.
    if (bytes.startsWith("\xD0\xCF\x11\xE0"))
        throw RuleError(u"Книги старого формата XLS не читаются: сохраните её как XLSX или ODS."_s);
    // XML is detected in the first 64 bytes, with or without a UTF-8 BOM.
    const QByteArray start = bytes.left(64).trimmed();
    if (start.startsWith("<?xml") || start.startsWith("\xEF\xBB\xBF<?xml"))
        throw RuleError(u"Файлы XML соревнований этот импорт не читает: нужен XLSX, ODS, CSV или "
                        u"список FFF."_s);
    if (sheetNumber != 1)
        throw RuleError(u"В текстовом файле один лист, листа %1 нет."_s.arg(sheetNumber));
    // FFF is tested first; everything else falls through to the delimited-text reader.
    if (looksLikeFff(bytes)) return readFff(bytes, limits);
    return readDelimitedText(bytes, limits);
}

Sheet readImportFile(const QString &path, int sheetNumber, const ReadLimits &limits)
{
    const QFileInfo info(path);
    if (!info.isFile()) throw RuleError(u"Файл «%1» не найден."_s.arg(path));
    // Refused before a byte is read: a huge file never reaches the memory.
    if (info.size() > limits.maxFileBytes)
        throw RuleError(u"Файл больше %1 МБ — это не список участников."_s.arg(
            limits.maxFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuleError(u"Файл «%1» не открывается: %2"_s.arg(path, file.errorString()));
    // At most one byte past the limit is read, so a file that grew since the size check still
    // arrives over the limit, where readFff's own size check refuses it.
    const QByteArray bytes = file.read(limits.maxFileBytes + 1);
    return readImportBytes(bytes, sheetNumber, limits);
}

} // namespace vintrel
