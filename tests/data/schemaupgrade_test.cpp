// Schema upgrades: an older database is saved, then brought to the latest schema in one
// transaction with every row kept; a newer one is refused and left as it is.

#include "clirun.h"
#include "datatestutil.h"

#include "app/currentcontext.h"
#include "data/competitionarchive.h"
#include "data/schema.h"
#include "data/schemaupgrade.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// A database written by the program before schema versions existed: a played competition
// (registers, pools, a table with repechage, places) of schema 0.
const QString kFixture =
    QStringLiteral(VINTREL_TESTS_DIR "/data/fixtures/competition-schema0.sqlite");

// A connection of the test's own, for reading a database of any version.
class Reader {
public:
    explicit Reader(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(file);
        db.open();
    }
    ~Reader()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlQuery run(const QString &sql) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q;
    }
    int version() const
    {
        QSqlQuery q = run(u"PRAGMA user_version"_s);
        return q.next() ? q.value(0).toInt() : -1;
    }
    QStringList columns(const QString &table) const
    {
        QStringList names;
        QSqlQuery q = run(u"PRAGMA table_info(%1)"_s.arg(table));
        while (q.next())
            names << q.value(1).toString();
        return names;
    }
    // Every row of every table of the schema, its stored columns of schema 0 only, in row order.
    QStringList rows() const
    {
        QStringList all;
        for (const TableDef &table : schemaTables()) {
            QStringList fields;
            for (const QString &name : columns(table.name))
                if (schema0Columns().contains(table.name + u'.' + name)) fields << name;
            QSqlQuery q =
                run(u"SELECT %1 FROM %2 ORDER BY rowid"_s.arg(fields.join(u", "_s), table.name));
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < fields.size(); ++i)
                    values << (q.isNull(i) ? u"∅"_s : q.value(i).toString());
                all << table.name + u": "_s + values.join(u" | "_s);
            }
        }
        return all;
    }
    // The columns the fixture has: what a database of schema 0 holds.
    static const QSet<QString> &schema0Columns()
    {
        static const QSet<QString> columns = [] {
            QSet<QString> names;
            const Reader fixture(kFixture);
            for (const TableDef &table : schemaTables())
                for (const QString &name : fixture.columns(table.name))
                    names.insert(table.name + u'.' + name);
            return names;
        }();
        return columns;
    }

private:
    QString m_name = u"reader-"_s + QString::number(quintptr(this));
};

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A workspace whose database is a copy of the fixture.
struct OldWorkspace {
    TempWorkspace ws;
    OldWorkspace()
    {
        QFile::remove(ws.databaseFile());
        EXPECT_TRUE(QFile::copy(kFixture, ws.databaseFile()));
        QFile(ws.databaseFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QStringList keptCopies() const
    {
        return QDir(ws.workspace().path(u"bd_old"_s))
            .entryList({u"перед-обновлением-*.zip"_s}, QDir::Files);
    }
};

void addFlag(QSqlDatabase &db)
{
    execSchemaStatement(db,
                        u"ALTER TABLE T_PART ADD COLUMN TEST_FLAG INTEGER NOT NULL DEFAULT 0"_s);
}
void addJournal(QSqlDatabase &db)
{
    execSchemaStatement(db, u"CREATE TABLE TEST_JOURNAL (NUM INTEGER PRIMARY KEY, WHAT TEXT)"_s);
}
void fail(QSqlDatabase &db)
{
    execSchemaStatement(db, u"ALTER TABLE NO_SUCH_TABLE ADD COLUMN X INTEGER"_s);
}

} // namespace

TEST(SchemaUpgrade, TheFixtureIsADatabaseOfSchemaZeroWithAPlayedCompetition)
{
    const Reader fixture(kFixture);
    EXPECT_EQ(fixture.version(), 0);
    // A real competition, not an empty file: every table that a played competition fills.
    const QStringList rows = fixture.rows();
    for (const QString table :
         {u"T_PERSON"_s, u"T_ORG"_s, u"T_PART"_s, u"T_JUDGE"_s, u"T_OBSL"_s, u"T_TRAIN"_s,
          u"TOUR_PR"_s, u"REZ_TOUR"_s, u"TOUR_OLIMP"_s, u"REZ_OLIMP"_s, u"T_VT"_s})
        EXPECT_FALSE(rows.filter(QRegularExpression(u"^%1: "_s.arg(table))).isEmpty())
            << table.toStdString();
}

TEST(SchemaUpgrade, AnOlderDatabaseIsSavedThenUpgradedWithEveryRowKept)
{
    OldWorkspace old;
    const QStringList before = Reader(old.ws.databaseFile()).rows();
    const std::vector<SchemaStep> steps{{1, u"флажок"_s, addFlag}, {2, u"журнал"_s, addJournal}};

    const QString kept = upgradeWorkspaceDatabase(old.ws.workspace(), steps);

    const Reader upgraded(old.ws.databaseFile());
    EXPECT_EQ(upgraded.version(), 2);
    EXPECT_EQ(upgraded.rows(), before);
    EXPECT_TRUE(upgraded.columns(u"T_PART"_s).endsWith(u"TEST_FLAG"_s));
    QSqlQuery flags = upgraded.run(u"SELECT COUNT(*), SUM(TEST_FLAG) FROM T_PART"_s);
    ASSERT_TRUE(flags.next());
    EXPECT_GT(flags.value(0).toInt(), 0);
    EXPECT_EQ(flags.value(1).toInt(), 0);
    EXPECT_EQ(upgraded.columns(u"TEST_JOURNAL"_s), (QStringList{u"NUM"_s, u"WHAT"_s}));

    // The copy taken before is the old database, whole, restorable as any archive.
    ASSERT_EQ(old.keptCopies().size(), 1);
    EXPECT_EQ(QFileInfo(kept).fileName(), old.keptCopies().first());
    QTemporaryDir unpacked;
    EXPECT_GE(CompetitionArchive::unpack(kept, unpacked.path(), u"Nusk.sqlite"_s), 1);
    const Reader copy(unpacked.filePath(u"Nusk.sqlite"_s));
    EXPECT_EQ(copy.version(), 0);
    EXPECT_EQ(copy.rows(), before);

    // Up to date now: nothing is done and nothing more is kept.
    EXPECT_TRUE(upgradeWorkspaceDatabase(old.ws.workspace(), steps).isEmpty());
    EXPECT_EQ(old.keptCopies().size(), 1);
}

TEST(SchemaUpgrade, AFailingStepLeavesTheDatabaseAsItWas)
{
    OldWorkspace old;
    const QByteArray before = fileHash(old.ws.databaseFile());
    const std::vector<SchemaStep> steps{{1, u"флажок"_s, addFlag}, {2, u"сломанный шаг"_s, fail}};
    try {
        upgradeWorkspaceDatabase(old.ws.workspace(), steps);
        ADD_FAILURE() << "upgraded";
    } catch (const StoreError &e) {
        EXPECT_TRUE(e.message().contains(u"схемы 2 (сломанный шаг)"_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(fileHash(old.ws.databaseFile()), before); // the first step went back too
    EXPECT_FALSE(QFile::exists(old.ws.databaseFile() + u"-journal"_s));
}

TEST(SchemaUpgrade, ANewerDatabaseIsRefusedAndLeftUntouched)
{
    TempWorkspace ws(true);
    Reader(ws.databaseFile()).run(u"PRAGMA user_version = %1"_s.arg(latestSchemaVersion() + 3));
    const QByteArray before = fileHash(ws.databaseFile());
    const QString message = u"База данных создана более новой версией Vintrel (схема %1, программа "
                            u"знает %2)."_s.arg(latestSchemaVersion() + 3)
                                .arg(latestSchemaVersion());

    try {
        Session session(ws.workspace());
        ADD_FAILURE() << "opened";
    } catch (const NewerSchemaError &e) {
        EXPECT_EQ(e.message(), message);
    }
    const CliRun run = cli({u"--root"_s, ws.root(), u"list"_s, u"tbl_ASPECT"_s});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(message) || run.out.contains(message)) << run.err.toStdString();

    EXPECT_EQ(fileHash(ws.databaseFile()), before);
    EXPECT_TRUE(QDir(ws.workspace().path(u"bd_old"_s)).entryList(QDir::Files).isEmpty());
}

TEST(SchemaUpgrade, OpeningTheOldFixtureBringsItToTheLatestSchema)
{
    OldWorkspace old;
    const QStringList before = Reader(old.ws.databaseFile()).rows();
    {
        const Session session(old.ws.workspace()); // as the program and vintrel-cli open it
        EXPECT_FALSE(session.context().aspectNames().isEmpty());
    }
    const Reader upgraded(old.ws.databaseFile());
    EXPECT_EQ(upgraded.version(), latestSchemaVersion());
    EXPECT_EQ(upgraded.rows(), before);
    EXPECT_EQ(old.keptCopies().size(), latestSchemaVersion() > 0 ? 1 : 0);
    for (const TableDef &table : schemaTables()) {
        QStringList expected;
        for (const FieldDef *field : table.storedFields())
            expected << field->name;
        EXPECT_EQ(upgraded.columns(table.name), expected) << table.name.toStdString();
    }
}

TEST(SchemaUpgrade, ANewDatabaseHasTheLatestSchema)
{
    TempWorkspace ws;
    EXPECT_EQ(schemaVersionOf(ws.databaseFile()), latestSchemaVersion());
}

// The marks of the elimination table («Победа по приоритету», a circle added to the totals)
// reach an older database empty on every row: nobody marked, no circle added yet.
TEST(SchemaUpgrade, TheEliminationMarksComeEmptyIntoAnOlderTable)
{
    OldWorkspace old;
    int rows = 0;
    {
        const Reader before(old.ws.databaseFile());
        QSqlQuery q = before.run(u"SELECT COUNT(*) FROM REZ_OLIMP"_s);
        if (q.next()) rows = q.value(0).toInt();
    }
    {
        const Session session(old.ws.workspace());
    }
    const Reader upgraded(old.ws.databaseFile());
    EXPECT_EQ(upgraded.columns(u"REZ_OLIMP"_s).mid(upgraded.columns(u"REZ_OLIMP"_s).size() - 2),
              (QStringList{u"PRIORITY"_s, u"ADDED"_s}));
    QSqlQuery q = upgraded.run(u"SELECT COUNT(*), COUNT(PRIORITY), COUNT(ADDED) FROM REZ_OLIMP"_s);
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0); // the fixture's table was played
    EXPECT_EQ(q.value(0).toInt(), rows);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 0);
}

TEST(SchemaUpgrade, TheNationComesEmptyToEveryPersonOfAnOlderDatabase)
{
    OldWorkspace old;
    ASSERT_FALSE(Reader(old.ws.databaseFile()).columns(u"T_PERSON"_s).contains(u"NATION"_s));
    const int people = [&] {
        QSqlQuery q = Reader(old.ws.databaseFile()).run(u"SELECT COUNT(*) FROM T_PERSON"_s);
        return q.next() ? q.value(0).toInt() : -1;
    }();
    ASSERT_GT(people, 0);
    { const Session session(old.ws.workspace()); }
    const Reader upgraded(old.ws.databaseFile());
    EXPECT_GE(upgraded.version(), 3);
    EXPECT_EQ(upgraded.columns(u"T_PERSON"_s).last(), u"NATION"_s);
    QSqlQuery q = upgraded.run(u"SELECT COUNT(*), COUNT(NATION) FROM T_PERSON"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), people);
    EXPECT_EQ(q.value(1).toInt(), 0); // nobody has a nation until a list gives one
}
