#include "store.h"

#include "dataset.h"
#include "russiancollation.h"
#include "schema.h"
#include "schemaupgrade.h"
#include "storeerror.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Each Store gets its own name, so two Stores on the same file never share or replace a Qt
// connection.
QString newConnectionName()
{
    return u"vintrel-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// On failure the connection stays registered under its name; the constructor's catch removes it.
QSqlDatabase openConnection(const QString &connection, const QString &filePath)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
    db.setDatabaseName(filePath);
    if (!db.open())
        throw StoreError(
            u"Не удалось открыть базу данных «%1»: %2"_s.arg(filePath, db.lastError().text()));
    return db;
}

// The QSQLITE driver hands out its sqlite3* inside a QVariant; checking the type name returns null
// for any other driver or a missing handle, which the constructor reports.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The index is 1-based, as sqlite3_bind_* expects. Integers and booleans go in as 64-bit integers
// (true becomes 1), doubles as REAL, null or invalid values as NULL, and anything else as the
// UTF-8 text of toString.
void bindValue(sqlite3_stmt *statement, int index, const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, v.toDouble());
        return;
    default: {
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is gone when the
        // function returns.
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// Rollback journal and full sync, the same settings the schema upgrade sets before its
// transaction.
void runPragmas(Store &store)
{
    store.exec(u"PRAGMA journal_mode=DELETE"_s);
    store.exec(u"PRAGMA synchronous=FULL"_s);
}

} // namespace

Store::Store(const QString &filePath) : m_filePath(filePath), m_connection(newConnectionName())
{
    const QFileInfo info(filePath);
    if (!info.isFile()) throw StoreError(u"Файл базы данных не найден: %1"_s.arg(filePath));
    try {
        // The QSqlDatabase returned is a temporary, but the sqlite3 handle taken from its driver
        // belongs to the named connection and stays valid while it is open.
        m_handle = sqliteHandle(openConnection(m_connection, filePath));
        if (!m_handle) throw StoreError(u"Нет соединения SQLite с «%1»."_s.arg(filePath));
        // The collation is registered on the raw handle, so SQL on this connection can order
        // Russian text by it.
        if (!registerRussianCollation(m_handle))
            throw StoreError(u"Не удалось задать русский порядок строк для «%1»."_s.arg(filePath));
        runPragmas(*this);
        verifyVersion();
        verifySchema();
    } catch (...) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

Store::~Store()
{
    // Statements go before their connection.
    m_prepared.clear();
    // Kept statements are raw sqlite3 pointers that nothing else frees, so each is finalized by
    // hand.
    for (auto &[sql, kept] : m_kept)
        sqlite3_finalize(kept.statement);
    m_kept.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// Refuses an existing file. The tables and the version are written inside one BEGIN … COMMIT, so
// the file gets all of them together.
void Store::create(const QString &filePath)
{
    if (QFileInfo::exists(filePath))
        throw StoreError(u"База данных уже существует: %1"_s.arg(filePath));
    const QString connection = newConnectionName();
    {
        QSqlDatabase db = openConnection(connection, filePath);
        const auto run = [&db](const QString &sql) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                throw StoreError(u"Ошибка создания базы данных: %1"_s.arg(q.lastError().text()));
        };
        run(u"PRAGMA journal_mode=DELETE"_s);
        run(u"BEGIN"_s);
        for (const QString &statement : schemaCreateStatements())
            run(statement);
        run(u"PRAGMA user_version = %1"_s.arg(latestSchemaVersion()));
        run(u"COMMIT"_s);
        // The handle is closed and its scope ends before removeDatabase, which expects no live
        // copy of the connection.
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void Store::verifyVersion()
{
    QSqlQuery q = exec(u"PRAGMA user_version"_s);
    const int version = q.next() ? q.value(0).toInt() : 0;
    const int latest = latestSchemaVersion();
    if (version > latest) throw NewerSchemaError(version, latest);
    // Upgrades run when a workspace is opened (a copy is kept first); a bare file is not changed.
    if (version < latest)
        throw StoreError(u"База данных «%1» имеет схему %2 и должна быть обновлена до схемы %3: "
                         u"откройте ее рабочую папку программой."_s.arg(m_filePath)
                             .arg(version)
                             .arg(latest));
}

QSqlDatabase Store::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

// Values bind positionally in list order. The query comes back forward-only, positioned before its
// first row, so the caller steps it with next().
QSqlQuery Store::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw StoreError(u"Ошибка SQL: %1"_s.arg(q.lastError().databaseText()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) throw StoreError(u"Ошибка SQL: %1"_s.arg(q.lastError().databaseText()));
    return q;
}

void Store::execPrepared(const QString &sql, const QVariantList &values,
                         const std::function<void(QSqlQuery &)> &use)
{
    // A statement already running further up the stack gets a fresh one of its own.
    if (m_preparedInUse.contains(sql)) {
        QSqlQuery q = exec(sql, values);
        if (use) use(q);
        return;
    }
    // The reference refers into the hash; on first sight of the text it is a new empty entry, and
    // a failed prepare removes that entry again.
    std::shared_ptr<QSqlQuery> &slot = m_prepared[sql];
    if (!slot) {
        auto q = std::make_shared<QSqlQuery>(database());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            m_prepared.remove(sql);
            throw StoreError(u"Ошибка SQL: %1"_s.arg(q->lastError().databaseText()));
        }
        slot = q;
    }
    // A copy of the shared pointer keeps the query alive even if `use` runs statements that add
    // entries and rehash m_prepared, which would leave `slot` dangling.
    const std::shared_ptr<QSqlQuery> q = slot;
    m_preparedInUse.insert(sql);
    // On return or exception, finish() drops the result set so the statement does not keep the
    // database busy, and the text leaves the in-use set so the next call reuses the kept query.
    struct Finish {
        Store *store;
        QSqlQuery &q;
        const QString &sql;
        ~Finish()
        {
            q.finish();
            store->m_preparedInUse.remove(sql);
        }
    } finish{this, *q, sql};
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    if (!q->exec()) throw StoreError(u"Ошибка SQL: %1"_s.arg(q->lastError().databaseText()));
    if (use) use(*q);
}

void Store::readEach(const QString &sql, const QVariantList &values,
                     const std::function<void(sqlite3_stmt *)> &row)
{
    runKept(sql, values, row);
}

int Store::write(const QString &sql, const QVariantList &values)
{
    runKept(sql, values, {});
    // sqlite3_changes counts the rows changed by the last INSERT, UPDATE or DELETE on this
    // connection; for other statements, such as the savepoint commands, it still reports that
    // older count, which begin and commit ignore.
    return sqlite3_changes(m_handle);
}

qint64 Store::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

// Table and origin names come from SQLite's column metadata and are null for an expression column.
// E.g. a SELECT of a stored field and count(*) gives that field's type and nullopt. unique_ptr
// finalizes the statement even when a lookup throws.
std::vector<std::optional<FieldType>> Store::columnFieldTypes(const QString &sql)
{
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(prepareRaw(sql),
                                                                          sqlite3_finalize);
    sqlite3_stmt *raw = statement.get();
    std::vector<std::optional<FieldType>> types;
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
        const char *table = sqlite3_column_table_name(raw, i);
        const char *column = sqlite3_column_origin_name(raw, i);
        const TableDef *def = table ? schemaTable(QString::fromUtf8(table)) : nullptr;
        const FieldDef *field = def && column ? def->field(QString::fromUtf8(column)) : nullptr;
        types.push_back(field ? std::optional(field->type) : std::nullopt);
    }
    return types;
}

// Only the first statement of the text is prepared; the tail pointer is not asked for.
// sqlite3_finalize accepts null, so a failed prepare is cleaned up either way.
sqlite3_stmt *Store::prepareRaw(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        throwSqliteError();
    }
    return statement;
}

void Store::throwSqliteError() const
{
    throw StoreError(u"Ошибка SQL: %1"_s.arg(QString::fromUtf8(sqlite3_errmsg(m_handle))));
}

void Store::runKept(const QString &sql, const QVariantList &values,
                    const std::function<void(sqlite3_stmt *)> &row)
{
    // Preparing costs more than running a short statement: every text is prepared once.
    KeptStatement &kept = m_kept[sql];
    // `running` means a caller up the stack is still stepping this text's kept statement.
    // Resetting or rebinding it would break that caller's loop, so the nested run prepares a
    // statement of its own, which the guard finalizes at the end.
    const bool nested = kept.running;
    sqlite3_stmt *statement = nested ? prepareRaw(sql) : kept.statement;
    // On the first use of a text its statement is prepared and stored in the map entry.
    if (!statement) statement = kept.statement = prepareRaw(sql);
    if (!nested) kept.running = true;
    // Reset however the run ends, so that the statement never holds the database busy.
    struct Finish {
        sqlite3_stmt *statement;
        KeptStatement *kept; // null for a statement of its own
        ~Finish()
        {
            sqlite3_reset(statement);
            if (kept)
                kept->running = false;
            else
                sqlite3_finalize(statement);
        }
    } finish{statement, nested ? nullptr : &kept};
    for (int i = 0; i < values.size(); ++i)
        bindValue(statement, i + 1, values[i]);
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) return;
        // SQLITE_BUSY or any error throws; the guard still resets the statement on the way out.
        if (step != SQLITE_ROW) throwSqliteError();
        if (row) row(statement);
    }
}

// Compares each table's column names, in order, with its stored fields: the same names in another
// order fail too. table_info returns no rows for a table that does not exist, and its column 1 is
// the name.
void Store::verifySchema()
{
    for (const TableDef &t : schemaTables()) {
        QSqlQuery q = exec(u"PRAGMA table_info(%1)"_s.arg(t.name));
        QStringList columns;
        while (q.next())
            columns << q.value(1).toString();
        QStringList expected;
        for (const FieldDef *f : t.storedFields())
            expected << f->name;
        if (columns.isEmpty()) throw StoreError(u"В базе данных нет таблицы %1."_s.arg(t.name));
        if (columns != expected)
            throw StoreError(
                u"Таблица %1 не соответствует описанию: ожидались поля %2, а найдены %3."_s.arg(
                    t.name, expected.join(u", "_s), columns.join(u", "_s)));
    }
}

void Store::registerDataSet(DataSet *set)
{
    m_sets.push_back(set);
}

void Store::unregisterDataSet(DataSet *set)
{
    m_sets.erase(std::remove(m_sets.begin(), m_sets.end(), set), m_sets.end());
}

// The loop runs over a copy, because reloading can register or unregister sets. m_rereading stays
// true for the whole pass, so Table::checkBrowseMode posts nothing; only the outermost call clears
// it, even when a set throws.
void Store::refreshAll()
{
    const bool outer = !m_rereading;
    m_rereading = true;
    try {
        for (DataSet *set : std::vector<DataSet *>(m_sets))
            set->reloadAfterRollback();
    } catch (...) {
        if (outer) m_rereading = false;
        throw;
    }
    if (outer) m_rereading = false;
}

// The savepoint is named by the new depth: at depth 0 it is cmd1, and a nested begin makes cmd2.
// The depth rises only once the savepoint exists.
void Store::begin()
{
    write(u"SAVEPOINT cmd%1"_s.arg(m_depth + 1), {});
    ++m_depth;
}

// RELEASE merges the innermost savepoint into the one around it; releasing cmd1, the outermost,
// commits to the file.
void Store::commit()
{
    write(u"RELEASE cmd%1"_s.arg(m_depth), {});
    --m_depth;
}

void Store::rollback()
{
    // Never throws: it runs from a guard's destructor while an error is on its way up.
    for (const QString &sql : {u"ROLLBACK TO cmd%1"_s, u"RELEASE cmd%1"_s}) {
        try {
            write(sql.arg(m_depth), {});
        } catch (...) {
        }
    }
    // The depth drops even when both statements failed, so it stays matched with the guards that
    // called begin.
    --m_depth;
    try {
        refreshAll();
    } catch (...) {
    }
}

} // namespace vintrel
