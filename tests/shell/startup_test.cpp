/*
 * Checks how the program starts against workspaces prepared by TempWorkspace, with every message
 * captured by RecordingPrompter instead of shown. A refused start must give a nonzero status,
 * exactly one error equal to startupFailureMessage() and no info message; a good workspace must
 * give 0 and no error. One test enters the real message loop with VINTREL_QUIT_AFTER_FIRST_PAINT
 * set, under a guard timer, and then checks that the workspace lock can be taken again. main
 * builds the QApplication before gtest runs, so the tests' widgets and timers have an application
 * object.
 */
#include "recordingprompter.h"
#include "tempworkspace.h"

#include "shell/program.h"
#include "data/schemaupgrade.h"
#include "data/store.h"
#include "data/workspacelock.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// Starts the program without its message loop; returns the status and the messages shown.
int start(const QString &root, test::RecordingPrompter &prompter)
{
    return runProgram(root, prompter, /*runLoop=*/false);
}

// Shared check for every refused start: a nonzero status, a single error that is exactly the
// start-up failure message, and no info message.
void expectStartupFailure(const QString &root)
{
    test::RecordingPrompter prompter;
    EXPECT_NE(start(root, prompter), 0);
    // ASSERT rather than EXPECT, so front() is never read from an empty list.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.front(), startupFailureMessage());
    EXPECT_TRUE(prompter.infos.isEmpty());
}

} // namespace

TEST(Startup, MessageHasTheFiveLines)
{
    // The message must split on '\n' into exactly five lines; only the first line, the fourth line
    // and the end of the fifth are pinned.
    const QStringList lines = startupFailureMessage().split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], u"Проверьте настройки BDE и наличие базы данных в указанном месте!"_s);
    EXPECT_EQ(
        lines[3],
        u"Databases: nusk; Type: STANDART; DEFAULT DRIVER: PARADOX; PATH: где находится ../BD"_s);
    EXPECT_TRUE(lines[4].endsWith(u"дальнейшая работе невозможна!!!"_s));
}

TEST(Startup, MissingDatabaseShowsTheMessageAndFails)
{
    QTemporaryDir dir;
    // The path lies inside a fresh temporary folder and does not exist; the next check shows that
    // starting did not create bd/Nusk.sqlite there.
    expectStartupFailure(dir.path() + u"/nothing-here"_s);
    // Starting never creates a database on its own.
    EXPECT_FALSE(QFile::exists(dir.path() + u"/nothing-here/bd/Nusk.sqlite"_s));
}

TEST(Startup, FileThatIsNoDatabaseFails)
{
    test::TempWorkspace ws;
    QFile file(ws.databaseFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' do not form an SQLite file, so the database is there but cannot be used.
    file.write(QByteArray(4096, 'x'));
    file.close();
    expectStartupFailure(ws.root());
}

TEST(Startup, MissingTableOrColumnFails)
{
    {
        test::TempWorkspace ws;
        {
            // The Store lives in its own scope, so its connection is closed before start() opens
            // the same file.
            Store store(ws.databaseFile());
            store.exec(u"DROP TABLE T_OBSL"_s);
        }
        expectStartupFailure(ws.root());
    }
    {
        test::TempWorkspace ws;
        {
            Store store(ws.databaseFile());
            // Start-up must also refuse a database that has all of its tables but lacks one
            // expected column.
            store.exec(u"ALTER TABLE T_PART RENAME COLUMN START TO START_NO"_s);
        }
        expectStartupFailure(ws.root());
    }
}

TEST(Startup, GoodWorkspaceOpensTheMainWindow)
{
    test::TempWorkspace ws;
    test::RecordingPrompter prompter;
    // runLoop is false, so status 0 here means the start succeeded without entering the message
    // loop.
    EXPECT_EQ(start(ws.root(), prompter), 0);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The start-up benchmark's mode: the message loop runs, the main window is painted, and the
// program then ends as when the operator closes it: status 0, the workspace free again.
TEST(Startup, QuitAfterFirstPaintEndsTheProgramNormally)
{
    test::TempWorkspace ws(/*demo=*/true);
    // The variable is set only around runProgram and is cleared right after, so the tests that
    // follow start normally.
    qputenv("VINTREL_QUIT_AFTER_FIRST_PAINT", "1");
    // Should the window never be painted or never close, the loop ends with a refused status.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit status 99 makes the status check below fail; the single shot fires only if the loop is
    // still running after 60 seconds.
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(99); });
    guard.start(60000);
    test::RecordingPrompter prompter;
    const int status = runProgram(ws.root(), prompter);
    qunsetenv("VINTREL_QUIT_AFTER_FIRST_PAINT");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(prompter.errors.isEmpty());
    // tryLock succeeding shows that the ended program released its hold on the workspace.
    WorkspaceLock lock(ws.workspace());
    EXPECT_TRUE(lock.tryLock());
}

int main(int argc, char **argv)
{
    // QApplication takes argc and argv first; InitGoogleTest then reads its own flags from
    // whatever is left.
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Vintrel"_s);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST(Startup, ADatabaseOfANewerProgramIsNamedAsSuchAndLeftAlone)
{
    test::TempWorkspace ws(true);
    // user_version one above latestSchemaVersion() marks the file as written by a newer program;
    // the temporary Store is destroyed at the end of the statement, which releases the file.
    Store(ws.databaseFile()).exec(u"PRAGMA user_version = %1"_s.arg(latestSchemaVersion() + 1));
    QFile file(ws.databaseFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are read before the start and compared after it, to show that the refused file was
    // neither upgraded nor written.
    const QByteArray before = file.readAll();
    file.close();

    test::RecordingPrompter prompter;
    EXPECT_NE(start(ws.root(), prompter), 0);
    ASSERT_EQ(prompter.errors.size(), 1);
    // %1 is the file's version and %2 the program's: with latestSchemaVersion() at 3 the message
    // names schema 4 and a program that knows 3.
    EXPECT_EQ(prompter.errors.front(),
              u"База данных создана более новой версией Vintrel (схема %1, программа знает %2)."_s
                  .arg(latestSchemaVersion() + 1)
                  .arg(latestSchemaVersion()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
