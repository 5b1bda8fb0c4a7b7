/*
 * Opens a ZIP book held in memory with libzip and hands out single parts as bytes. The constructor
 * checks the file against maxFileBytes and opens the archive read-only with consistency checks;
 * read then finds a part by name and inflates it in chunks, checking maxEntryBytes against the
 * declared size and again while reading. Each libzip failure met here becomes a RuleError.
 */
#include "zippackage.h"

#include "data/refusal.h"

#include <zip.h>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

QString damaged()
{
    return u"Книга повреждена или обрезана: её не удаётся распаковать."_s;
}

// The limit is shown in whole megabytes, rounded down.
QString tooLarge(const QString &name, qint64 limit)
{
    return u"Часть «%1» книги распаковывается больше чем в %2 МБ — такой файл не читается."_s.arg(
        name, QString::number(limit / (1024 * 1024)));
}

} // namespace

bool ZipPackage::looksLikeZip(const QByteArray &bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

ZipPackage::ZipPackage(const QByteArray &bytes, const ReadLimits &limits)
    : m_bytes(bytes), m_limits(limits)
{
    if (m_bytes.size() > limits.maxFileBytes)
        throw RuleError(u"Файл больше %1 МБ — это не список участников."_s.arg(
            limits.maxFileBytes / (1024 * 1024)));
    zip_error_t error;
    zip_error_init(&error);
    // The flag 0 tells libzip not to free the buffer, which stays owned by m_bytes.
    zip_source_t *source =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw RuleError(damaged());
    }
    m_archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!m_archive) {
        // zip_open_from_source does not take over the source when it fails, so it is freed here;
        // on success the archive owns it.
        zip_source_free(source);
        throw RuleError(damaged());
    }
}

ZipPackage::~ZipPackage()
{
    // zip_discard closes the read-only archive without writing anything back.
    if (m_archive) zip_discard(m_archive);
}

bool ZipPackage::contains(const QString &name) const
{
    // Names match exactly as stored, case included.
    return zip_name_locate(m_archive, name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipPackage::read(const QString &name, bool optional) const
{
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_name_locate(m_archive, utf8.constData(), 0);
    if (index < 0) {
        if (optional) return {};
        throw RuleError(u"В книге нет части «%1»: это не книга XLSX или ODS или она повреждена."_s
                            .arg(name));
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) != 0) throw RuleError(damaged());
    // A declared size over the limit is refused before anything is inflated.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(m_limits.maxEntryBytes))
        throw RuleError(tooLarge(name, m_limits.maxEntryBytes));
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) throw RuleError(damaged());
    // The declared size may lie: the reading itself stops at the limit.
    QByteArray data;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            zip_fclose(file);
            throw RuleError(damaged());
        }
        if (got == 0) break;
        // Checked before each append, so data never grows past maxEntryBytes.
        if (data.size() + got > m_limits.maxEntryBytes) {
            zip_fclose(file);
            throw RuleError(tooLarge(name, m_limits.maxEntryBytes));
        }
        data.append(chunk, qsizetype(got));
    }
    // An error reported on closing is refused too, so such a part is not returned.
    if (zip_fclose(file) != 0) throw RuleError(damaged());
    return data;
}

} // namespace vintrel
