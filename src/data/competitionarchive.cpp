/*
 * Packs a competition folder into a ZIP archive and restores one into a folder. pack takes a
 * consistent SQLite backup of the database into a temporary folder, adds it with the folder's
 * other files to a .part file beside the target, forces that file to disk and renames it into
 * place. unpack checks every entry name, extracts everything into a hidden folder beside the
 * target folder and checks the database. Only then does it run the caller's hook and rename the
 * files over the folder's. Failures are thrown as RuleError through refuse.
 */
#include "competitionarchive.h"

#include "data/refusal.h"
#include "data/schemaupgrade.h"
#include "data/storeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void refuse(const QString &text)
{
    throw RuleError(text);
}

QString zipMessage(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString zipMessage(zip_t *archive)
{
    return zipMessage(zip_get_error(archive));
}

// A consistent copy of an open database: SQLite's online backup reads it page by page under
// its own read lock, so a copy never holds half of a command's writes.
void backupDatabase(const QString &from, const QString &to)
{
    sqlite3 *source = nullptr, *target = nullptr;
    // sqlite3_close ignores a null handle, so closeBoth works whichever open failed.
    const auto closeBoth = [&] {
        sqlite3_close(source);
        sqlite3_close(target);
    };
    const QByteArray fromName = QFile::encodeName(from), toName = QFile::encodeName(to);
    if (sqlite3_open_v2(fromName.constData(), &source, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK ||
        sqlite3_open_v2(toName.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // The message is read before closeBoth, which frees the handles it lives in.
        const QString message = QString::fromUtf8(sqlite3_errmsg(source ? source : target));
        closeBoth();
        refuse(u"Не удалось прочитать базу данных %1: %2"_s.arg(from, message));
    }
    // Waits up to 5000 ms for another connection's lock on the source instead of failing at once.
    sqlite3_busy_timeout(source, 5000);
    // The copy is a scratch file that lives until it is packed: no journal, no waiting for
    // the disk.
    sqlite3_exec(target, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF", nullptr, nullptr,
                 nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        // A step of -1 copies every page in one call; only SQLITE_DONE means the copy is complete.
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(target));
    closeBoth();
    if (rc != SQLITE_DONE)
        refuse(u"Не удалось скопировать базу данных %1: %2"_s.arg(from, message));
}

// Files SQLite keeps beside a database while it writes: never part of a copy.
bool isDatabaseCompanion(const QString &name, const QString &databaseName)
{
    return name == databaseName + u"-journal"_s || name == databaseName + u"-wal"_s ||
           name == databaseName + u"-shm"_s;
}

bool isBareFileName(const QString &name)
{
    // Only names that land directly inside one folder pass: no separators, no . or .., no NUL.
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

void replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    // rename replaces an existing target but works only within one file system, which is why the
    // partial archive and the restore folder sit beside their targets.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    if (error)
        refuse(
            u"Не удалось записать файл %1: %2"_s.arg(to, QString::fromLocal8Bit(error.message())));
}

void syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) refuse(u"Не удалось записать архив %1."_s.arg(path));
}

struct ZipCloser {
    // zip_discard frees the handle without writing anything; it covers every exit before zip_close
    // succeeds.
    void operator()(zip_t *z) const
    {
        if (z) zip_discard(z);
    }
};

} // namespace

int CompetitionArchive::pack(const QString &folder, const QString &databaseFile,
                             const QString &zipPath)
{
    const QFileInfo target(zipPath);
    if (!QDir().mkpath(target.absolutePath()))
        refuse(u"Не удалось создать каталог %1."_s.arg(target.absolutePath()));
    QTemporaryDir scratch;
    if (!scratch.isValid())
        refuse(u"Не удалось создать временный каталог: %1"_s.arg(scratch.errorString()));
    const QString databaseName = QFileInfo(databaseFile).fileName();
    const QString snapshot = scratch.filePath(databaseName);
    const bool hasDatabase = QFileInfo(databaseFile).isFile();
    // Without a database file no snapshot is made, and no listed file is swapped for one.
    if (hasDatabase) backupDatabase(databaseFile, snapshot);

    // Written beside the target, so the last step is a rename on one file system.
    const QString partial = target.absoluteFilePath() + u".part"_s;
    QFile::remove(partial);
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString message = zipMessage(&e);
        zip_error_fini(&e);
        refuse(u"Не удалось создать архив %1: %2"_s.arg(zipPath, message));
    }
    int count = 0;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (isDatabaseCompanion(name, databaseName)) continue;
        const QString source =
            hasDatabase && name == databaseName ? snapshot : file.absoluteFilePath();
        // libzip reads the source file when zip_close writes the archive, so the snapshot in
        // scratch must outlive that call; it does, until the function returns.
        zip_source_t *data =
            zip_source_file(archive.get(), QFile::encodeName(source).constData(), 0, -1);
        if (!data)
            refuse(u"Не удалось упаковать файл %1: %2"_s.arg(name, zipMessage(archive.get())));
        const zip_int64_t index = zip_file_add(archive.get(), name.toUtf8().constData(), data,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // Only a source that zip_file_add did not take is freed here; once added, the archive
            // owns it.
            zip_source_free(data);
            refuse(u"Не удалось упаковать файл %1: %2"_s.arg(name, zipMessage(archive.get())));
        }
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0)
            refuse(u"Не удалось упаковать файл %1: %2"_s.arg(name, zipMessage(archive.get())));
        ++count;
    }
    // Closing writes the archive; a failure there (a full disk) leaves the partial file only.
    if (zip_close(archive.get()) < 0) {
        const QString message = zipMessage(archive.get());
        QFile::remove(partial);
        refuse(u"Не удалось записать архив %1: %2"_s.arg(zipPath, message));
    }
    // A successful zip_close already freed the handle, so it is released rather than discarded.
    archive.release();
    if (count == 0) {
        // libzip writes no file for an empty archive; an empty folder still gets one.
        QFile empty(partial);
        if (!empty.open(QIODevice::WriteOnly) ||
            empty.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) != 22)
            refuse(u"Не удалось записать архив %1: %2"_s.arg(zipPath, empty.errorString()));
    }
    try {
        // On the disk before it takes the archive's name, so that a power cut never leaves an
        // empty file under that name.
        syncToDisk(partial);
        replaceFile(partial, target.absoluteFilePath());
    } catch (...) {
        // A failure in syncing or renaming leaves no .part file behind.
        QFile::remove(partial);
        throw;
    }
    return count;
}

int CompetitionArchive::unpack(const QString &zipPath, const QString &folder,
                               const QString &databaseName,
                               const std::function<void()> &beforeReplace)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString message = zipMessage(&e);
        zip_error_fini(&e);
        refuse(u"Не удалось открыть архив %1: %2"_s.arg(zipPath, message));
    }
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    QStringList names;
    // Every name is checked before anything is written, so an archive holding a path such as sub/x
    // or ../x is refused whole.
    for (zip_int64_t i = 0; i < entries; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(i), 0));
        if (!isBareFileName(name))
            refuse(u"Архив %1 не является архивом соревнования: в нем есть «%2», а не файл "
                   u"базы данных."_s.arg(zipPath, name));
        names << name;
    }
    if (!names.contains(databaseName))
        refuse(u"Архив %1 не является архивом соревнования: в нем нет файла %2."_s.arg(
            zipPath, databaseName));

    // Everything is unpacked and checked beside the folder before anything in it changes.
    QTemporaryDir scratch(QFileInfo(folder).absolutePath() + u"/.restore-XXXXXX"_s);
    if (!scratch.isValid())
        refuse(u"Не удалось создать временный каталог: %1"_s.arg(scratch.errorString()));
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_file_t *entry = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
        if (!entry)
            refuse(u"Не удалось прочитать архив %1: %2"_s.arg(zipPath, zipMessage(archive.get())));
        QFile out(scratch.filePath(names[int(i)]));
        bool ok = out.open(QIODevice::WriteOnly);
        char buffer[65536];
        zip_int64_t n = 0;
        // Copies in 64 KiB chunks until zip_fread returns 0. A short write stops the loop, and a
        // negative return fails the n == 0 check below.
        while (ok && (n = zip_fread(entry, buffer, sizeof buffer)) > 0)
            ok = out.write(buffer, n) == n;
        ok = ok && n == 0;
        // The libzip error is preferred; when it is empty, the file's own error explains the
        // failure.
        const QString message = ok ? QString() : zipMessage(zip_file_get_error(entry));
        zip_fclose(entry);
        if (!ok)
            refuse(u"Не удалось распаковать файл %1 из архива %2: %3"_s.arg(
                names[int(i)], zipPath, message.isEmpty() ? out.errorString() : message));
    }
    try {
        checkDatabaseFile(scratch.filePath(databaseName));
    } catch (const NewerSchemaError &) {
        throw; // its own words say why
    } catch (const Refusal &e) {
        refuse(u"Архив %1 не является архивом соревнования: %2"_s.arg(zipPath, e.message()));
    }
    // The hook runs only after every entry was extracted and the database checked, and before any
    // file in folder is touched.
    if (beforeReplace) beforeReplace();
    QFile::remove(QDir(folder).filePath(databaseName + u"-journal"_s)); // it belongs to the old
    // Files in folder that the archive lacks are left as they are.
    for (const QString &name : names)
        replaceFile(scratch.filePath(name), QDir(folder).filePath(name));
    return int(names.size());
}

} // namespace vintrel
