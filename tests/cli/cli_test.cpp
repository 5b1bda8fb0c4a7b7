/*
 * Runs the command-line tool end to end through test::cli, which returns a CliRun with status,
 * out, err and lines(). Status 0 is success, 1 is a refused action reported on err as a line
 * starting with "error: ", and 2 is a command line the tool rejects. Most tests first build a
 * workspace in a temporary folder with init or init --demo, then read tables back through list,
 * each call working on the same files on disk. The prompter test gives CliPrompter two string
 * streams directly, and the last test compares CliWorker on one open Session with separate tool
 * runs on a twin workspace.
 */
#include "tempworkspace.h"

#include "cli/cliprompter.h"
#include "clirun.h"

#include "app/session.h"
#include "cli/clitool.h"
#include "data/workspace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vintrel;
using namespace Qt::StringLiterals;

using test::cli;
using test::CliRun;

TEST(Cli, UsageErrorsExitWithTwo)
{
    // An empty folder is enough here: each command line must be refused with 2, covering no
    // arguments, an unknown verb, an unknown option, a non-number aspect, --root without its
    // folder and a bad init option.
    QTemporaryDir dir;
    EXPECT_EQ(cli({}).status, 2);
    EXPECT_EQ(cli({u"--root"_s, dir.path(), u"frobnicate"_s}).status, 2);
    EXPECT_EQ(cli({u"--bogus"_s, u"list"_s, u"tbl_PART"_s}).status, 2);
    EXPECT_EQ(cli({u"--aspect"_s, u"x"_s, u"list"_s, u"tbl_PART"_s}).status, 2);
    EXPECT_EQ(cli({u"--root"_s}).status, 2);
    EXPECT_EQ(cli({u"--root"_s, dir.path(), u"init"_s, u"--bogus"_s}).status, 2);
    // A refused init argument leaves no workspace behind.
    EXPECT_FALSE(QFile::exists(dir.path() + u"/bd/Nusk.sqlite"_s));
}

TEST(Cli, InitCreatesTheWorkspaceOnceOnly)
{
    QTemporaryDir dir;
    // The workspace goes in a subfolder that does not exist yet, so init must create the whole
    // tree.
    const QString root = dir.path() + u"/ws"_s;
    const CliRun first = cli({u"--root"_s, root, u"init"_s});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(QFile::exists(root + u"/bd/Nusk.sqlite"_s));
    for (const QString &folder :
         {u"Template"_s, u"Report"_s, u"HTML"_s, u"HELP"_s, u"bd_old"_s, u"sql"_s})
        EXPECT_TRUE(QFileInfo(root + u'/' + folder).isDir()) << folder.toStdString();

    // The command line is valid, so a second init fails with 1 rather than 2, even with --demo.
    const CliRun second = cli({u"--root"_s, root, u"init"_s, u"--demo"_s});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.err.startsWith(u"error: "_s));
    // The existing database was not touched: still no people in it.
    EXPECT_EQ(cli({u"--root"_s, root, u"list"_s, u"tbl_PERSON"_s}).lines().size(), 1);
}

TEST(Cli, ListWithoutDatabaseIsAnError)
{
    QTemporaryDir dir;
    const CliRun run = cli({u"--root"_s, dir.path(), u"list"_s, u"tbl_PART"_s});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(u"error: "_s));
    // Opening the workspace for list must not create the database.
    EXPECT_FALSE(QFile::exists(dir.path() + u"/bd/Nusk.sqlite"_s));
}

TEST(Cli, ListPrintsCaptionsThenRows)
{
    // TempWorkspace supplies a ready database; nine lines are the caption line plus tours 1 to 8,
    // with tab-separated cells.
    test::TempWorkspace ws;
    const CliRun run = cli({u"--root"_s, ws.root(), u"list"_s, u"tbl_NAME_TOUR"_s});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], u"NUM\tNAME"_s);
    EXPECT_EQ(lines[1], u"1\t1 предварительный тур"_s);
    EXPECT_EQ(lines[8], u"8\tТур прямого выбывания с утешением"_s);

    // An unknown table name is a usage error (2), and so is list with no table.
    const CliRun unknown = cli({u"--root"_s, ws.root(), u"list"_s, u"tbl_NOPE"_s});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(cli({u"--root"_s, ws.root(), u"list"_s}).status, 2);
}

TEST(Cli, DemoPeopleCarryOrganizationAndName)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u"/demo"_s;
    ASSERT_EQ(cli({u"--root"_s, root, u"init"_s, u"--demo"_s}).status, 0);
    const CliRun run = cli({u"--root"_s, root, u"list"_s, u"tbl_PERSON"_s});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    // At least 30 demo people plus the caption line.
    ASSERT_GE(lines.size(), 31);
    const QStringList header = lines[0].split(u'\t');
    // Columns are found by caption, so the checks do not depend on the order in which list prints
    // them.
    const int surname = header.indexOf(u"Фамилия"_s), name = header.indexOf(u"Имя"_s),
              org = header.indexOf(u"Организация"_s), famname = header.indexOf(u"famname"_s);
    ASSERT_GE(surname, 0);
    ASSERT_GE(org, 0);
    ASSERT_GE(famname, 0);
    // previous starts empty, which is less than or equal to any surname, so the first row always
    // passes the order check.
    QString previous;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        ASSERT_EQ(cells.size(), header.size()) << lines[i].toStdString();
        EXPECT_FALSE(cells[org].isEmpty()) << lines[i].toStdString();
        // famname is surname and name joined by one space, e.g. "Ivanov" and "Ivan" give "Ivanov
        // Ivan".
        EXPECT_EQ(cells[famname], cells[surname] + u' ' + cells[name]);
        EXPECT_LE(previous, cells[surname]); // ordered by surname
        previous = cells[surname];
    }
}

TEST(Cli, ContextOptionsAreChecked)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u"/demo"_s;
    ASSERT_EQ(cli({u"--root"_s, root, u"init"_s, u"--demo"_s}).status, 0);
    // Only two aspects; the first one's variant has no tour 8.
    EXPECT_EQ(cli({u"--root"_s, root, u"--aspect"_s, u"2"_s, u"list"_s, u"tbl_PART"_s}).status, 2);
    // Context options are checked against the data: a well-formed number that names no aspect or
    // tour is still a usage error.
    EXPECT_EQ(cli({u"--root"_s, root, u"--tour"_s, u"8"_s, u"list"_s, u"tbl_VT"_s}).status, 2);

    // Without --aspect the list shows aspect 0, as the first loop below checks.
    const CliRun first = cli({u"--root"_s, root, u"list"_s, u"tbl_PART"_s});
    const CliRun second = cli({u"--root"_s, root, u"--aspect"_s, u"1"_s, u"list"_s, u"tbl_PART"_s});
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    EXPECT_GT(first.lines().size(), 1);
    EXPECT_GT(second.lines().size(), 1);
    // Each aspect shows only its own participants.
    const int aspectColumn = first.lines()[0].split(u'\t').indexOf(u"№ ASPECT"_s);
    ASSERT_GE(aspectColumn, 0);
    for (const QString &line : first.lines().mid(1))
        EXPECT_EQ(line.split(u'\t')[aspectColumn], u"0"_s);
    for (const QString &line : second.lines().mid(1))
        EXPECT_EQ(line.split(u'\t')[aspectColumn], u"1"_s);
}

TEST(Cli, MessagesAreOneLineEach)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    CliPrompter no(o, e, false);
    // CliPrompter's third argument is the answer confirm gives. Line breaks in a message become
    // the two characters \n, so each message stays on one output line; \n\r collapses to a single
    // \n, and so does \r\n in the error below.
    EXPECT_FALSE(no.confirm(u"Первая строка\nвторая\n\rтретья"_s));
    no.error(u"Ошибка\r\nдальше"_s);
    no.info(u"Готово"_s);
    // QTextStream buffers, so both streams are flushed before the strings are compared.
    o.flush();
    e.flush();
    // confirm and info go to out, each prefixed by its kind, with confirm followed by the answer;
    // error goes to err.
    EXPECT_EQ(out, u"confirm: Первая строка\\nвторая\\nтретья -> no\ninfo: Готово\n"_s);
    EXPECT_EQ(err, u"error: Ошибка\\nдальше\n"_s);
    // The prompter records a refused confirm and a printed error, so a caller can learn of them
    // afterwards.
    EXPECT_TRUE(no.declined());
    EXPECT_TRUE(no.errorShown());

    // The same streams are reused; only the new prompter's answer and flags are checked.
    CliPrompter yes(o, e, true);
    EXPECT_TRUE(yes.confirm(u"Да?"_s));
    EXPECT_FALSE(yes.declined());
}

// The worker on one open session answers each command line as vintrel-cli does on its own,
// and follows the aspect and tour each line asks for, also after a command moved them.
TEST(CliWorker, AnswersAsTheToolDoesOnEveryLine)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u"/ws"_s;
    ASSERT_EQ(cli({u"--root"_s, root, u"init"_s, u"--demo"_s}).status, 0);
    // The lines move the context on purpose: a command that reselects aspect 0, aspects out of
    // range, an unknown verb, a --root the worker must refuse and a bad set-kol argument.
    const QList<QStringList> lines{
        {u"--aspect"_s, u"1"_s, u"list"_s, u"tbl_PART"_s},
        {u"list"_s, u"tbl_PART"_s},
        {u"--tour"_s, u"7"_s, u"list"_s, u"tbl_VT"_s},
        // Closing the competition window selects aspect 0 and its first tour.
        {u"--tour"_s, u"7"_s, u"aspect"_s, u"add"_s, u"Сабля"_s, u"3"_s},
        {u"--tour"_s, u"7"_s, u"list"_s, u"tbl_VT"_s},
        {u"--aspect"_s, u"2"_s, u"list"_s, u"tbl_VT"_s},
        {u"--aspect"_s, u"9"_s, u"list"_s, u"tbl_PART"_s},
        {u"frobnicate"_s},
        {u"--root"_s, root, u"list"_s, u"tbl_PART"_s},
        {u"set-kol"_s, u"abc"_s},
    };
    // What each line gives through the tool, a run of its own each time.
    QList<CliRun> alone;
    {
        // The twin is built the same way and the lines run on it in order, so the aspect added by
        // the fourth line exists there for the later lines too.
        QTemporaryDir copyDir;
        const QString copy = copyDir.path() + u"/ws"_s;
        ASSERT_EQ(cli({u"--root"_s, copy, u"init"_s, u"--demo"_s}).status, 0);
        for (const QStringList &line : lines) {
            const bool hasRoot = line.contains(u"--root"_s);
            // Lines with their own --root are passed as they are; the others get --root to the
            // twin prepended.
            alone << cli(hasRoot ? line : QStringList{u"--root"_s, copy} + line);
        }
    }
    // One Session stays open across all lines, so each line's options must override whatever
    // context an earlier line left behind for the outputs to match.
    Session session{Workspace(root)};
    CliWorker worker(session);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].join(u' ').toStdString());
        CliRun run;
        QTextStream out(&run.out), err(&run.err);
        run.status = worker.run(lines[i], out, err);
        out.flush();
        err.flush();
        if (lines[i].contains(u"--root"_s)) {
            EXPECT_EQ(run.status, 2); // the worker's workspace is the open one
            continue;
        }
        EXPECT_EQ(run.status, alone[i].status);
        EXPECT_EQ(run.out, alone[i].out);
        // Only whether err is empty is compared, not its text.
        EXPECT_EQ(run.err.isEmpty(), alone[i].err.isEmpty());
    }
}
