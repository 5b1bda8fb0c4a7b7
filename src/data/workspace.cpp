/*
 * Sets up and finds a workspace on disk: resolveRoot picks ROOT, shippedDataDir finds the shipped
 * Template/ and HELP/ folders, and create() builds the folders, copies those files and writes a
 * new database. The database gets its reference rows from fillReferenceRows, and a demo
 * competition when asked. Each failure is raised as a StoreError with a message for the user.
 */
#include "workspace.h"

#include "store.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

const QStringList kFolders{u"bd"_s,   u"Template"_s, u"Report"_s, u"HTML"_s,
                           u"HELP"_s, u"bd_old"_s,   u"sql"_s};

// Copies every file below `from` to the same relative path under `to`. `to` is made even when
// `from` is not a folder. The first failed copy throws, and files copied before it stay.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    if (!QFileInfo(from).isDir()) return;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so an existing target is removed first.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            throw StoreError(u"Не удалось скопировать файл %1 в %2."_s.arg(source, target));
    }
}

} // namespace

// The root is stored absolute, so path() keeps pointing at the same place if the working directory
// changes later.
Workspace::Workspace(const QString &root) : m_root(QDir(root).absolutePath()) {}

QString Workspace::resolveRoot(const QString &option)
{
    // An empty option or an empty VINTREL_ROOT counts as unset and falls through to the next
    // source.
    if (!option.isEmpty()) return option;
    const QString env = qEnvironmentVariable("VINTREL_ROOT");
    if (!env.isEmpty()) return env;
    return QDir::homePath() + u"/Vintrel"_s;
}

QString Workspace::path(const QString &relative) const
{
    return m_root + u'/' + relative;
}

bool Workspace::hasDatabase() const
{
    return QFileInfo::exists(databaseFile());
}

QString Workspace::shippedDataDir()
{
    // With no application object, the executable's folder is the /proc/self/exe link target with
    // its last path segment cut off.
    const QString executable =
        QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(u"/proc/self/exe"_s).symLinkTarget().section(u'/', 0, -2);
    return shippedDataDir(executable);
}

QString Workspace::shippedDataDir(const QString &executableDir)
{
    const QString env = qEnvironmentVariable("VINTREL_DATA_DIR");
    if (!env.isEmpty()) return env;
    // Installed: /usr/bin -> /usr/share/vintrel. In a build folder the executables sit one to three
    // folders below build/ (src/, scenario/, tests/<area>/ui/) and build/share/vintrel leads to
    // the sources' folders.
    QDir dir(executableDir);
    // Tries the executable's folder and up to three above it. For build/tests/x/ui that is ui, x,
    // tests, then build, where share/vintrel is found. cdUp fails at the filesystem root and ends
    // the search early.
    for (int up = 0; up < 4; ++up) {
        if (QFileInfo(dir.filePath(u"share/vintrel/Template"_s)).isDir())
            return QDir::cleanPath(dir.filePath(u"share/vintrel"_s));
        if (!dir.cdUp()) break;
    }
    return {};
}

void Workspace::create(bool demo) const
{
    if (hasDatabase())
        throw StoreError(
            u"В каталоге %1 уже есть база данных: новая рабочая папка не создана."_s.arg(
                path(u"bd"_s)));
    const QString shipped = shippedDataDir();
    // Checked before any folder is made, so a missing data folder leaves ROOT untouched.
    if (shipped.isEmpty() || !QFileInfo(shipped + u"/Template"_s).isDir())
        throw StoreError(u"Не найдены шаблоны протоколов и справка программы (папка "
                         u"share/vintrel рядом с программой): переустановите Vintrel или укажите "
                         u"папку в переменной окружения VINTREL_DATA_DIR."_s);
    for (const QString &folder : kFolders)
        if (!QDir().mkpath(path(folder)))
            throw StoreError(u"Не удалось создать каталог %1."_s.arg(path(folder)));
    copyTree(shipped + u"/Template"_s, path(u"Template"_s));
    copyTree(shipped + u"/HELP"_s, path(u"HELP"_s));

    // The database is written under a temporary name and renamed when complete, so a failed
    // init never leaves a half-filled database behind.
    const QString temporary = databaseFile() + u".new"_s;
    // Removes a .new file left by an earlier failed run.
    QFile::remove(temporary);
    try {
        Store::create(temporary);
        {
            Store store(temporary);
            fillReferenceRows(store);
            if (demo) fillDemoCompetition(store);
        }
        if (!QFile::rename(temporary, databaseFile()))
            throw StoreError(u"Не удалось записать базу данных %1."_s.arg(databaseFile()));
    } catch (...) {
        // Only the temporary database is removed; the folders and copied files made above stay.
        QFile::remove(temporary);
        throw;
    }
}

void fillReferenceRows(Store &store)
{
    // The rows take effect together, only once tx.commit() is reached.
    Transaction tx(store);
    const QStringList tourNames{u"1 предварительный тур"_s, u"2 предварительный тур"_s,
                                u"3 предварительный тур"_s, u"4 предварительный тур"_s,
                                u"5 предварительный тур"_s, u"6 предварительный тур"_s,
                                u"Тур прямого выбывания"_s, u"Тур прямого выбывания с утешением"_s};
    // NUM is the list position plus one, so the first name gets 1 and the last gets 8.
    for (int i = 0; i < tourNames.size(); ++i)
        store.exec(u"INSERT INTO NAME_TOUR (NUM, NAME) VALUES (?, ?)"_s, {i + 1, tourNames[i]});

    // Tours of each variant; variant 12 (team competition) is run as a pool tour followed by
    // direct elimination.
    const std::vector<std::vector<int>> variants{
        {1, 2, 7},          {1, 7},    {7},    {1, 2}, {1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4, 5},
        {1, 2, 3, 4, 5, 6}, {1, 2, 8}, {1, 8}, {8},    {1, 7}};
    // Each tour of a variant is one VARIANT row numbered v + 1; variant 1, for example, gets three
    // rows with tours 1, 2 and 7.
    for (size_t v = 0; v < variants.size(); ++v)
        for (int tour : variants[v])
            store.exec(u"INSERT INTO VARIANT (NUM, NUM_TOUR) VALUES (?, ?)"_s, {int(v) + 1, tour});

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    store.exec(u"INSERT INTO T_COMP (DATA1, DATA2) VALUES (?, ?)"_s, {today, today});
    tx.commit();
}

} // namespace vintrel
