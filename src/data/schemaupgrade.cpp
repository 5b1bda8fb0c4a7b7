#include "schemaupgrade.h"

#include "competitionarchive.h"
#include "store.h"
#include "workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace vintrel {

using namespace Qt::StringLiterals;

// Built once on the first call and kept for the program's life; lastVersion reads the back
// element, so versions must rise along the vector.
const std::vector<SchemaStep> &schemaSteps()
{
    // Append new steps at the end, with the next version; never change a step that shipped.
    static const std::vector<SchemaStep> steps{
        {1, u"Победа по приоритету в таблице прямого выбывания"_s,
         [](QSqlDatabase &db) {
             // Empty, as in a new database: no entrant marked.
             execSchemaStatement(db, u"ALTER TABLE REZ_OLIMP ADD COLUMN PRIORITY INTEGER"_s);
         }},
        {2, u"Отметка круга, добавленного к итоговым"_s,
         [](QSqlDatabase &db) {
             // Empty: the circles of an older database count as not yet added.
             execSchemaStatement(db, u"ALTER TABLE REZ_OLIMP ADD COLUMN ADDED INTEGER"_s);
         }},
        {3, u"Страна человека (T_PERSON.NATION) из списков федераций"_s,
         [](QSqlDatabase &db) {
             // Empty: nobody has a nation until a list gives one.
             execSchemaStatement(db, u"ALTER TABLE T_PERSON ADD COLUMN NATION TEXT"_s);
         }},
    };
    return steps;
}

namespace {

// Takes the last step's version, e.g. steps 1, 2, 3 give 3; an empty list gives 0, the version of
// a database that never set user_version.
int lastVersion(const std::vector<SchemaStep> &steps)
{
    return steps.empty() ? 0 : steps.back().version;
}

// A connection of its own for the upgrade, closed and removed when it goes.
class RawConnection {
public:
    // The name carries a fresh UUID, so several raw connections, or a Store's connection to the
    // same file, never clash in Qt's registry of named connections.
    explicit RawConnection(const QString &filePath)
        : m_name(u"vintrel-upgrade-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(filePath);
        if (!db.open()) {
            const QString message = db.lastError().text();
            // The local handle is released before removeDatabase, because Qt expects no
            // QSqlDatabase copy of the connection to be alive when it is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw StoreError(u"Не удалось открыть базу данных «%1»: %2"_s.arg(filePath, message));
        }
    }
    // The inner braces end the handle's copy before removeDatabase, for the same reason as in the
    // constructor.
    ~RawConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    // Passing false returns the connection the constructor opened, without trying to open it
    // again.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

int readVersion(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(u"PRAGMA user_version"_s) || !q.next())
        throw StoreError(u"Не удалось прочитать версию схемы базы данных «%1»: %2"_s.arg(
            db.databaseName(), q.lastError().text()));
    return q.value(0).toInt();
}

void applySteps(QSqlDatabase &db, const std::vector<SchemaStep> &steps)
{
    // The same journal and sync settings that Store sets on its own connections.
    execSchemaStatement(db, u"PRAGMA journal_mode=DELETE"_s);
    execSchemaStatement(db, u"PRAGMA synchronous=FULL"_s);
    // IMMEDIATE takes the write lock at once, so no other writer can slip in between the version
    // read below and the steps chosen from it.
    execSchemaStatement(db, u"BEGIN IMMEDIATE"_s);
    try {
        // Read again under the write lock: another program may have upgraded it meanwhile.
        const int from = readVersion(db);
        // Runs in list order only the steps above the stored version; e.g. a database at 1 with
        // steps 1 to 3 runs steps 2 and 3.
        for (const SchemaStep &step : steps) {
            if (step.version <= from) continue;
            try {
                step.apply(db);
            } catch (const StoreError &e) {
                // Wraps the step's error with its version and its line of description, so the
                // message names the step that failed.
                throw StoreError(
                    u"Не удалось обновить базу данных до схемы %1 (%2): %3"_s.arg(step.version)
                        .arg(step.what, e.message()));
            }
        }
        // The version is part of the database's header: it lands with the steps or not at all.
        execSchemaStatement(db, u"PRAGMA user_version = %1"_s.arg(lastVersion(steps)));
        execSchemaStatement(db, u"COMMIT"_s);
    } catch (...) {
        // The ROLLBACK's own result is ignored; the original error is rethrown, and the stored
        // version stays where it was.
        QSqlQuery(db).exec(u"ROLLBACK"_s);
        throw;
    }
}

} // namespace

int latestSchemaVersion()
{
    return lastVersion(schemaSteps());
}

void execSchemaStatement(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw StoreError(u"Ошибка SQL: %1"_s.arg(q.lastError().databaseText()));
}

NewerSchemaError::NewerSchemaError(int databaseVersion, int programVersion)
    : StoreError(
          u"База данных создана более новой версией Vintrel (схема %1, программа знает %2)."_s
              .arg(databaseVersion)
              .arg(programVersion))
{
}

// The existence check comes first, so a missing path is reported instead of being opened by SQLite
// as a new empty database.
int schemaVersionOf(const QString &databaseFile)
{
    if (!QFileInfo(databaseFile).isFile())
        throw StoreError(u"Файл базы данных не найден: %1"_s.arg(databaseFile));
    // The connection closes when the function returns, before the caller opens any other.
    RawConnection connection(databaseFile);
    QSqlDatabase db = connection.database();
    return readVersion(db);
}

void checkDatabaseFile(const QString &databaseFile)
{
    const int latest = latestSchemaVersion();
    const int version = schemaVersionOf(databaseFile);
    if (version > latest) throw NewerSchemaError(version, latest);
    // The Store is the whole body of the if, so it is built, runs its version and column checks
    // (throwing StoreError on a mismatch) and closes again before the raw connection below opens.
    if (version == latest) Store verified(databaseFile); // its tables are checked on opening
    RawConnection connection(databaseFile);
    QSqlQuery q(connection.database());
    // quick_check returns a single row "ok" when it finds no damage; a failed query, no row, or
    // any other text counts as damage. Older files get this check too.
    if (!q.exec(u"PRAGMA quick_check"_s) || !q.next() || q.value(0).toString() != u"ok"_s)
        throw StoreError(u"база данных повреждена"_s);
}

QString upgradeWorkspaceDatabase(const Workspace &workspace, const std::vector<SchemaStep> &steps)
{
    const QString database = workspace.databaseFile();
    const int latest = lastVersion(steps);
    const int version = schemaVersionOf(database);
    if (version > latest) throw NewerSchemaError(version, latest);
    // Up to date: no copy is made, and the empty path tells the caller so.
    if (version == latest) return {};

    // The name carries the time to the second, so copies from earlier upgrades are kept beside
    // this one.
    const QString kept = workspace.path(u"bd_old/перед-обновлением-%1.zip"_s.arg(
        QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss"_s)));
    if (!QDir().mkpath(QFileInfo(kept).absolutePath()))
        throw StoreError(u"Не удалось создать каталог %1."_s.arg(QFileInfo(kept).absolutePath()));
    try {
        // A Refusal from packing becomes a StoreError, and the database is never opened for
        // writing without its copy.
        CompetitionArchive::pack(QFileInfo(database).absolutePath(), database, kept);
    } catch (const Refusal &e) {
        throw StoreError(
            u"База данных не обновлена: не удалось сохранить ее копию. %1"_s.arg(e.message()));
    }
    // applySteps reads the version again under the write lock; the value read above only chose
    // whether to copy.
    RawConnection connection(database);
    QSqlDatabase db = connection.database();
    applySteps(db, steps);
    return kept;
}

} // namespace vintrel
