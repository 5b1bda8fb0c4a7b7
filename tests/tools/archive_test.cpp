/*
 * Tests saving a competition to a zip archive, unpacking it again, emptying the competition for a
 * new one, and restoring from an archive, both through the command functions with a
 * RecordingPrompter and through the command line via cli(). ArchiveTest builds on
 * TwoAspectsFixture, adds a person, an organisation, a judge and a result row, points T_COMP at
 * judge 1, and refreshes the open tables. dump() reads a database file through a connection of its
 * own and entriesOf() lists an archive with libzip, so that results are checked on disk and not
 * through the program's own objects. writeZip() builds hand-made archives for the cases that a
 * restore must refuse.
 */
#include "clirun.h"
#include "datatestutil.h"
#include "twoaspectsfixture.h"

#include "app/command.h"
#include "data/refusal.h"
#include "data/competitionarchive.h"
#include "data/schemaupgrade.h"
#include "data/store.h"
#include "tools/competitioncommands.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QUuid>

#include <zip.h>

#include <gtest/gtest.h>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Every table compared row for row after an unpack, including the lowercase num table.
const QStringList kAllTables{u"T_COMP"_s,    u"T_PERSON"_s,  u"T_ORG"_s,   u"T_ASPECT"_s,
                             u"T_PART"_s,    u"T_TRAIN"_s,   u"T_JUDGE"_s, u"REZ_TOUR"_s,
                             u"REZ_OLIMP"_s, u"NAME_TOUR"_s, u"TOUR_PR"_s, u"TOUR_OLIMP"_s,
                             u"T_VT"_s,      u"VARIANT"_s,   u"T_OBSL"_s,  u"num"_s};

// Every row of a table as text, read from the file through a connection of its own.
QStringList dump(const QString &databaseFile, const QString &table)
{
    // A fresh UUID gives each call its own connection name, so a dump never reuses a connection
    // the program or another dump already holds.
    const QString connection = QUuid::createUuid().toString();
    QStringList rows;
    {
        // The QSqlDatabase handle lives only inside these braces; removeDatabase below is called
        // after it has gone, which is when Qt lets a connection be removed cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(databaseFile);
        // A file that cannot be opened yields an empty list, just as an empty table does.
        if (db.open()) {
            QSqlQuery q(db);
            // ORDER BY rowid fixes the order, so two dumps are equal only when the same rows come
            // in the same order; the table name is pasted into the SQL, so only plain table names
            // are passed in.
            q.exec(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table));
            while (q.next()) {
                QStringList values;
                // Each column is turned into text and the values are joined with '|'; a NULL
                // becomes an empty string, so NULL and '' look the same in a dump.
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(u'|');
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// One archive entry: its stored name and its libzip compression method, where -1 means not read.
struct Entry {
    QString name;
    int method = -1;
};

QList<Entry> entriesOf(const QString &zipPath)
{
    QList<Entry> entries;
    int error = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency, so a damaged file makes
    // zip_open fail and an empty list is returned.
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!z) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // The compression method is kept as an int, so tests can compare it with ZIP_CM_DEFLATE.
        entries.append({QString::fromUtf8(st.name), int(st.comp_method)});
    }
    // The archive is open read-only, so it is discarded rather than closed, and nothing is written
    // back.
    zip_discard(z);
    return entries;
}

// An archive with the given entries and contents, as a stranger's archive might be.
void writeZip(const QString &zipPath, const QList<std::pair<QString, QByteArray>> &files)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, data] : files) {
        // libzip keeps the buffer until zip_close; the last argument 1 hands the malloc'd copy
        // over to libzip, which frees it, so the caller's QByteArray is not tied to the archive.
        void *copy = malloc(size_t(data.size()));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t *s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        // Names go in as given, so entries such as "../evil" that reach outside the target folder
        // can be built.
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), s, 0), 0);
    }
    // zip_close writes the archive; a failed ASSERT here only returns from this helper, while the
    // test itself is still marked failed.
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", so comparing it with a real file's bytes fails visibly
    // instead of matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ArchiveTest : public TwoAspectsFixture {
protected:
    void SetUp() override
    {
        // The fixture's SetUp runs first, because it provides dm and the workspace that the rows
        // below are written into.
        TwoAspectsFixture::SetUp();
        dm->store().exec(u"INSERT INTO T_PERSON (SURNAME, NAME) VALUES ('Орлов', 'Олег')"_s);
        dm->store().exec(u"INSERT INTO T_ORG (ORG_SHORT) VALUES ('Клинок')"_s);
        dm->store().exec(u"INSERT INTO T_JUDGE (ORG) VALUES ('Клинок')"_s);
        dm->store().exec(u"INSERT INTO REZ_TOUR (NUM_ASPECT, NUM_TOUR) VALUES (1, 1)"_s);
        dm->store().exec(u"UPDATE T_COMP SET JUDGE_NUM = 1, SECR_NUM = 1"_s);
        // Rows written straight through the store are not yet in the open tables; refresh() makes
        // each table read them.
        for (Table *t : dm->tables()) // the tables show what was written behind them
            t->refresh();
    }
    // The folder that is packed into an archive, holding the database file.
    QString bd() const { return ws.root() + u"/bd"_s; }
    int count(const QString &table) const { return fileCount(ws.databaseFile(), table); }
    // Archives made by the tests are kept in the workspace's bd_old folder.
    QString zip(const QString &name) const { return ws.root() + u"/bd_old/"_s + name; }
};

} // namespace

TEST_F(ArchiveTest, SavingPacksEveryFileOfTheFolderDeflated)
{
    QFile extra(bd() + u"/заметки.txt"_s);
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("notes");
    extra.close();
    const QString path = zip(u"кубок.zip"_s);
    // Two files are reported packed: the database and the extra notes file written into bd just
    // above.
    EXPECT_TRUE(runCommand(prompter, [&] { return saveCompetition(*dm, prompter, path); }));
    EXPECT_EQ(prompter.infos,
              QStringList{u"Соревнование успешно сохранено! Упаковано: 2  файлов."_s});
    const QList<Entry> entries = entriesOf(path);
    ASSERT_EQ(entries.size(), 2);
    QStringList names;
    for (const Entry &e : entries) {
        names << e.name;
        // Each entry must be deflated; on a failure the message names the offending entry.
        EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name.toStdString();
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Nusk.sqlite"_s, u"заметки.txt"_s}));
    // No file with a .part suffix may remain beside the finished archive.
    EXPECT_FALSE(QFile::exists(path + u".part"_s));
}

// Unpacked into another workspace, the archive gives back every table row for row.
TEST_F(ArchiveTest, UnpackingBringsBackTheCompetitionRowForRow)
{
    const QString path = zip(u"a.zip"_s);
    // pack returns the number of files it packed, which is 1 here because bd holds only the
    // database.
    ASSERT_EQ(CompetitionArchive::pack(bd(), ws.databaseFile(), path), 1);
    TempWorkspace other;
    // Unpacked into the bd folder of a second workspace, under the database file name that unpack
    // is told to expect.
    ASSERT_EQ(CompetitionArchive::unpack(path, other.root() + u"/bd"_s, u"Nusk.sqlite"_s), 1);
    for (const QString &table : kAllTables)
        EXPECT_EQ(dump(other.databaseFile(), table), dump(ws.databaseFile(), table))
            << table.toStdString();
    // The fixture's 9 participant rows must be present, so the equality above cannot pass just
    // because both dumps are empty.
    EXPECT_EQ(dump(other.databaseFile(), u"T_PART"_s).size(), 9);
}

// The copy holds what was committed: a command still running is not half in the archive.
TEST_F(ArchiveTest, ACommandInProgressIsNotInTheArchive)
{
    const QString path = zip(u"b.zip"_s);
    {
        // The DELETE runs inside an open transaction and pack is called before that transaction
        // ends; the unpacked copy still having all 9 rows shows that only committed data went into
        // the archive.
        Transaction tx(dm->store());
        dm->store().exec(u"DELETE FROM T_PART"_s);
        CompetitionArchive::pack(bd(), ws.databaseFile(), path);
    }
    TempWorkspace other;
    CompetitionArchive::unpack(path, other.root() + u"/bd"_s, u"Nusk.sqlite"_s);
    EXPECT_EQ(dump(other.databaseFile(), u"T_PART"_s).size(), 9);
}

TEST_F(ArchiveTest, AnUnwritableTargetLeavesNoFileAndNoSuccess)
{
    // A plain file named "file" stands where a folder would have to be, so no archive can be
    // created beneath it.
    QFile blocker(ws.root() + u"/bd_old/file"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = ws.root() + u"/bd_old/file/a.zip"_s;
    EXPECT_FALSE(runCommand(prompter, [&] { return saveCompetition(*dm, prompter, path); }));
    EXPECT_TRUE(prompter.infos.isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    // Nothing exists at the target path afterwards, not even an empty archive.
    EXPECT_FALSE(QFile::exists(path));
}

// A folder that cannot be written to: libzip's message, no partial archive left.
TEST_F(ArchiveTest, AFolderWithoutWriteAccessLeavesNoPartialArchive)
{
    const QString locked = ws.root() + u"/locked"_s;
    ASSERT_TRUE(QDir().mkpath(locked));
    // The owner keeps read and list access but loses write access to the folder.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A user who can write here anyway, such as root, would make the test meaningless, so it is
    // skipped when this probe file can be created.
    if (QFile f(locked + u"/probe"_s); f.open(QIODevice::WriteOnly)) {
        f.remove();
        GTEST_SKIP() << "running as a user who writes anywhere";
    }
    EXPECT_FALSE(
        runCommand(prompter, [&] { return saveCompetition(*dm, prompter, locked + u"/a.zip"_s); }));
    EXPECT_EQ(prompter.errors.size(), 1);
    // Hidden files are counted as well, so a hidden temporary file left behind would also fail the
    // test.
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Write access is given back so that the temporary workspace can be removed afterwards.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ArchiveTest, AnExistingArchiveIsReplaced)
{
    const QString path = zip(u"c.zip"_s);
    // The existing archive has two entries; afterwards only the database entry may remain, so pack
    // replaced the file rather than adding to it.
    writeZip(path, {{u"old.txt"_s, "old"}, {u"older.txt"_s, "older"}});
    ASSERT_EQ(CompetitionArchive::pack(bd(), ws.databaseFile(), path), 1);
    const QList<Entry> entries = entriesOf(path);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, u"Nusk.sqlite"_s);
}

TEST_F(ArchiveTest, NewCompetitionEmptiesTheCompetitionAndKeepsTheRegisters)
{
    // The registers that a new competition must leave untouched, dumped before and compared row
    // for row after.
    const QStringList kept{u"T_PERSON"_s, u"T_ORG"_s,     u"T_JUDGE"_s, u"T_OBSL"_s,
                           u"T_TRAIN"_s,  u"NAME_TOUR"_s, u"VARIANT"_s};
    QHash<QString, QStringList> before;
    for (const QString &t : kept)
        before[t] = dump(ws.databaseFile(), t);
    // The single queued answer accepts the one confirmation that the command asks.
    prompter.answers = {true};
    EXPECT_TRUE(runCommand(prompter, [&] { return startNewCompetition(*dm, *context, prompter); }));
    ASSERT_EQ(prompter.confirms.size(), 1);
    EXPECT_TRUE(prompter.confirms[0].startsWith(u"Чтобы не потерять результаты"_s));
    // Every competition table, down to the aspects, must be empty in the file.
    for (const QString &t : {u"T_PART"_s, u"TOUR_PR"_s, u"TOUR_OLIMP"_s, u"REZ_TOUR"_s,
                             u"REZ_OLIMP"_s, u"T_VT"_s, u"T_ASPECT"_s})
        EXPECT_EQ(count(t), 0) << t.toStdString();
    for (const QString &t : kept)
        EXPECT_EQ(dump(ws.databaseFile(), t), before[t]) << t.toStdString();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // NAME and PLACE are cleared, both dates become today's date in ISO form, and the judge and
    // secretary numbers set in SetUp stay 1.
    EXPECT_TRUE(fileValue(ws.databaseFile(), u"SELECT NAME FROM T_COMP"_s).isNull());
    EXPECT_TRUE(fileValue(ws.databaseFile(), u"SELECT PLACE FROM T_COMP"_s).isNull());
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT DATA1 FROM T_COMP"_s).toString(), today);
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT DATA2 FROM T_COMP"_s).toString(), today);
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT JUDGE_NUM FROM T_COMP"_s).toInt(), 1);
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT SECR_NUM FROM T_COMP"_s).toInt(), 1);
    // The in-memory side has to follow as well: no aspect names, no current aspect, and empty open
    // tables.
    EXPECT_TRUE(context->aspectNames().isEmpty());
    EXPECT_FALSE(context->hasAspect());
    EXPECT_EQ(dm->tbl_PART->recordCount(), 0);
    EXPECT_EQ(dm->tbl_ASPECT->recordCount(), 0);
    EXPECT_EQ(dm->tbl_VT->recordCount(), 0);
}

TEST_F(ArchiveTest, NewCompetitionDeclinedOrFailingHalfwayChangesNothing)
{
    const QStringList comp = dump(ws.databaseFile(), u"T_COMP"_s);
    // Declining the confirmation must change nothing: all 9 participants and the same T_COMP row.
    prompter.answers = {false};
    EXPECT_FALSE(
        runCommand(prompter, [&] { return startNewCompetition(*dm, *context, prompter); }));
    EXPECT_EQ(count(u"T_PART"_s), 9);
    EXPECT_EQ(dump(ws.databaseFile(), u"T_COMP"_s), comp);

    // The tour rows refuse to go: the participants emptied before them come back.
    dm->store().exec(u"CREATE TRIGGER keep_tours BEFORE DELETE ON T_VT BEGIN "
                     u"SELECT RAISE(ABORT, 'туры заняты'); END"_s);
    prompter.answers = {true};
    EXPECT_FALSE(
        runCommand(prompter, [&] { return startNewCompetition(*dm, *context, prompter); }));
    EXPECT_EQ(prompter.errors.size(), 1);
    // The participants, tours and aspects are all back, so the whole emptying was undone and not
    // only the step that failed.
    EXPECT_EQ(count(u"T_PART"_s), 9);
    EXPECT_EQ(count(u"TOUR_PR"_s), 6);
    EXPECT_EQ(count(u"T_ASPECT"_s), 2);
    EXPECT_EQ(dump(ws.databaseFile(), u"T_COMP"_s), comp);
    EXPECT_EQ(context->aspectNames().size(), 2);
    // The open participants table still shows its 4 records instead of an emptied view.
    EXPECT_EQ(dm->tbl_PART->recordCount(), 4);
}

TEST(CompetitionNotices, TextsAsTheOperatorReadsThem)
{
    RecordingPrompter prompter;
    showPublicationNotice(prompter);
    showArchiveNotice(prompter);
    EXPECT_EQ(prompter.infos,
              (QStringList{u"Эта функция находится в стадии разработки."_s,
                           u"В следующей форме, необходимо дать имя файлу архива, в котором "
                           u"будет сохранено текущее соревнование."_s}));
    showRestoreNotice(prompter);
    ASSERT_EQ(prompter.errors.size(), 1);
    // The text is split on "\n\r" in that order.
    const QStringList lines = prompter.errors[0].split(u"\n\r"_s);
    // Six lines that each end in the break give seven pieces, the last one empty.
    ASSERT_EQ(lines.size(), 7); // each of the six lines ends with its break
    EXPECT_EQ(lines[0],
              u"Для того чтобы восстановить соревнование необходимо проделать следующее :"_s);
    EXPECT_EQ(lines[2],
              u"2) В каталоге ..\\bd_old найти нужный архив с необходимым соревнованием,"_s);
    EXPECT_EQ(
        lines[5],
        u"Таблицы: T_COMP, T_PART, TOUR_PR, TOUR_OLIMP, REZ_TOUR, REZ_OLIMP, T_VT, T_ASPECT."_s);
    EXPECT_TRUE(lines[6].isEmpty());
}

// The command line: save, start anew, restore; the current database is kept first.
TEST(ArchiveVerbs, RestoreRoundTripKeepsTheCurrentDatabase)
{
    // The workspace is built with demo set to true, and its participants table must not be empty
    // for the restore check to mean anything.
    TempWorkspace ws(true);
    const QString root = ws.root();
    const QStringList people = dump(ws.databaseFile(), u"T_PERSON"_s);
    const QStringList parts = dump(ws.databaseFile(), u"T_PART"_s);
    ASSERT_FALSE(parts.isEmpty());
    const QString saved = root + u"/bd_old/демо.zip"_s;
    const CliRun archive = cli({u"--root"_s, root, u"archive"_s, saved});
    EXPECT_EQ(archive.status, 0) << archive.err.toStdString();
    EXPECT_EQ(archive.lines().size(), 2);
    // The second of the two output lines is the info message, with the prompter's kind as a prefix
    // and a count of 1 file.
    EXPECT_EQ(archive.lines().value(1),
              u"info: Соревнование успешно сохранено! Упаковано: 1  файлов."_s);

    // Without --yes the confirmation is not given: status 3, and the participants stay as they
    // were.
    EXPECT_EQ(cli({u"--root"_s, root, u"new-competition"_s}).status, 3);
    EXPECT_EQ(dump(ws.databaseFile(), u"T_PART"_s), parts);
    EXPECT_EQ(cli({u"--root"_s, root, u"--yes"_s, u"new-competition"_s}).status, 0);
    EXPECT_TRUE(dump(ws.databaseFile(), u"T_PART"_s).isEmpty());
    const QStringList afterNew = dump(ws.databaseFile(), u"T_COMP"_s);

    // The restore brings back the participants and the registers as they were saved.
    const CliRun restore = cli({u"--root"_s, root, u"restore"_s, saved});
    EXPECT_EQ(restore.status, 0) << restore.err.toStdString();
    EXPECT_EQ(dump(ws.databaseFile(), u"T_PART"_s), parts);
    EXPECT_EQ(dump(ws.databaseFile(), u"T_PERSON"_s), people);
    // The restore first keeps the current database as an archive in bd_old whose name matches this
    // pattern, and exactly one such archive must exist.
    const QStringList kept =
        QDir(root + u"/bd_old"_s).entryList({u"перед-восстановлением-*.zip"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    TempWorkspace other;
    CompetitionArchive::unpack(root + u"/bd_old/"_s + kept[0], other.root() + u"/bd"_s,
                               u"Nusk.sqlite"_s);
    // That kept archive holds the state just before the restore, which is the freshly emptied
    // competition.
    EXPECT_EQ(dump(other.databaseFile(), u"T_COMP"_s), afterNew);
    // A restore with no archive named ends with status 2.
    EXPECT_EQ(cli({u"--root"_s, root, u"restore"_s}).status, 2);
}

TEST(ArchiveVerbs, RestoreRefusesWhileOpenAndForeignArchivesChangingNothing)
{
    TempWorkspace ws(true);
    const QString root = ws.root();
    const QString saved = root + u"/saved.zip"_s;
    ASSERT_EQ(cli({u"--root"_s, root, u"archive"_s, saved}).status, 0);
    const QByteArray database = fileBytes(ws.databaseFile());

    // Every refusal must give status 1 and an "error: " message and must leave the database bytes
    // unchanged, bd_old without files and bd holding only the database.
    const auto refused = [&](const QString &zipPath, const QString &what) {
        const CliRun run = cli({u"--root"_s, root, u"restore"_s, zipPath});
        EXPECT_EQ(run.status, 1) << what.toStdString();
        EXPECT_TRUE(run.err.startsWith(u"error: "_s)) << what.toStdString();
        EXPECT_EQ(fileBytes(ws.databaseFile()), database) << what.toStdString();
        EXPECT_TRUE(QDir(root + u"/bd_old"_s).entryList(QDir::Files).isEmpty())
            << what.toStdString();
        EXPECT_EQ(QDir(root + u"/bd"_s).entryList(QDir::Files), QStringList{u"Nusk.sqlite"_s});
    };
    {
        // While the session object lives the workspace counts as open, and a restore is refused
        // even with a good archive.
        const auto session = ws.openSession(); // the program has the workspace open
        refused(saved, u"open"_s);
    }
    const QString climbing = root + u"/climbing.zip"_s;
    // An entry named "../evil" would land outside the target folder; the last check shows that no
    // file reached the root.
    writeZip(climbing, {{u"Nusk.sqlite"_s, fileBytes(ws.databaseFile())}, {u"../evil"_s, "x"}});
    refused(climbing, u"folder part"_s);
    const QString noDatabase = root + u"/nodb.zip"_s;
    // An archive without the database entry.
    writeZip(noDatabase, {{u"T_PART.db"_s, "x"}});
    refused(noDatabase, u"no database"_s);
    const QString garbage = root + u"/garbage.zip"_s;
    // A database entry whose contents are not SQLite.
    writeZip(garbage, {{u"Nusk.sqlite"_s, QByteArray(4096, 'x')}});
    refused(garbage, u"not a database"_s);
    QFile notZip(root + u"/not.zip"_s);
    ASSERT_TRUE(notZip.open(QIODevice::WriteOnly));
    notZip.write("not a zip at all");
    notZip.close();
    refused(notZip.fileName(), u"not a zip"_s);
    // The named archive does not exist.
    refused(root + u"/missing.zip"_s, u"missing"_s);
    EXPECT_FALSE(QFile::exists(root + u"/evil"_s));
}

// As the save dialog does, a name without an extension is given ".zip"; one with its own
// extension is kept.
TEST(ArchiveVerbs, ANameWithoutExtensionBecomesAZipFile)
{
    TempWorkspace ws(true);
    const QString root = ws.root();
    // A bare name gets ".zip" added, and no file under the bare name is created.
    const CliRun bare = cli({u"--root"_s, root, u"archive"_s, root + u"/bd_old/финал"_s});
    EXPECT_EQ(bare.status, 0) << bare.err.toStdString();
    EXPECT_TRUE(QFile::exists(root + u"/bd_old/финал.zip"_s));
    EXPECT_FALSE(QFile::exists(root + u"/bd_old/финал"_s));
    // A name with its own extension is kept as given, even though it is not ".zip".
    ASSERT_EQ(cli({u"--root"_s, root, u"archive"_s, root + u"/копия.архив"_s}).status, 0);
    EXPECT_TRUE(QFile::exists(root + u"/копия.архив"_s));
}

// Restore takes an archive of an older schema (upgraded when next opened) and refuses a newer one.
TEST(ArchiveVerbs, RestoreTakesAnOlderSchemaAndRefusesANewerOne)
{
    TempWorkspace ws(true);
    const QString root = ws.root();
    const QByteArray database = fileBytes(ws.databaseFile());

    TempWorkspace newer(true);
    {
        Store store(newer.databaseFile());
        // The newer workspace's database is marked one version above the program's, then packed on
        // its own into newer.zip.
        store.exec(u"PRAGMA user_version = %1"_s.arg(latestSchemaVersion() + 1));
    }
    const QString newerZip = root + u"/newer.zip"_s;
    writeZip(newerZip, {{u"Nusk.sqlite"_s, fileBytes(newer.databaseFile())}});
    const CliRun refused = cli({u"--root"_s, root, u"restore"_s, newerZip});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.trimmed(),
              u"error: База данных создана более новой версией Vintrel (схема %1, программа "
              u"знает %2)."_s.arg(latestSchemaVersion() + 1)
                  .arg(latestSchemaVersion()));
    EXPECT_EQ(fileBytes(ws.databaseFile()), database);

    // The fixture file is a database at schema 0, stored in the tests' data folder.
    QFile fixture(QStringLiteral(VINTREL_TESTS_DIR "/data/fixtures/competition-schema0.sqlite"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString olderZip = root + u"/older.zip"_s;
    writeZip(olderZip, {{u"Nusk.sqlite"_s, fixture.readAll()}});
    const CliRun restored = cli({u"--root"_s, root, u"restore"_s, olderZip});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    // The restored file stays at version 0: restoring does not upgrade it.
    EXPECT_EQ(schemaVersionOf(ws.databaseFile()), 0);
    // The next command that opens the workspace reads the participants, and after it the file is
    // at the latest schema version.
    const CliRun listed = cli({u"--root"_s, root, u"list"_s, u"tbl_PART"_s});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_GT(listed.lines().size(), 10);
    EXPECT_EQ(schemaVersionOf(ws.databaseFile()), latestSchemaVersion());
}
