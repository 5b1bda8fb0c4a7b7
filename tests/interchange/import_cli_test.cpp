// `vintrel-cli import`: the preview lines, --dry-run, --skip-bad, --sheet and --yes.

#include "clirun.h"
#include "datatestutil.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Every test gets a fresh workspace whose store already holds aspect 0 and runs the command-line
// tool on it.
class ImportCli : public testing::Test {
protected:
    void SetUp() override
    {
        Store store(ws.databaseFile());
        store.exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Сабля', 2)"_s);
    }
    CliRun run(const QStringList &args) const
    {
        // --root points the tool at this test's workspace.
        return cli(QStringList{u"--root"_s, ws.root()} + args);
    }
    int count(const QString &table) const { return fileCount(ws.databaseFile(), table); }
    QString write(const QByteArray &bytes)
    {
        // Always the same file name, so a second write replaces the first list.
        QFile file(dir.filePath(u"list.csv"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    TempWorkspace ws;
    QTemporaryDir dir;
};

TEST_F(ImportCli, DryRunPrintsThePreviewAndWritesNothing)
{
    // The CSV includes a column that maps to nothing, and its second fencer has no club, so only
    // the first row brings a new organization.
    const QString file = write("Фамилия;Имя;Клуб;Пол;Рейтинг\nИванов;Пётр;Динамо;М;1\nПетров;;;М;2\n");
    const CliRun r = run({u"import"_s, file, u"--dry-run"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(),
              (QStringList{u"Файл: CSV (UTF-8, разделитель «;»); вид: Сабля; строк: 2, с ошибками: 0"_s,
                           u"Не используются столбцы: Пол"_s,
                           u"строка 2\tИванов Пётр\tновый человек; новая организация «Динамо»; "
                           u"заявка в вид; кл-ция 1"_s,
                           u"строка 3\tПетров\tновый человек; заявка в вид; кл-ция 2"_s,
                           u"info: Пробный просмотр: ничего не записано."_s}));
    EXPECT_EQ(count(u"T_PERSON"_s), 0);
    EXPECT_EQ(count(u"T_ORG"_s), 0);
}

TEST_F(ImportCli, RowsInErrorFailUnlessSkipped)
{
    // Row 3's date has month 13, so one row of two is in error.
    const QString file = write("Фамилия;Дата рождения\nИванов;01.01.2001\nПетров;01.13.2001\n");
    // Without --skip-bad a bad row refuses the whole import with status 1, yet the preview line
    // for it is still printed.
    const CliRun refused = run({u"import"_s, file});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(u"Строк с ошибками: 1"_s)) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.contains(u"строка 3\tПетров\tошибка: дата рождения «01.13.2001» — не дата"_s))
        << refused.out.toStdString();
    EXPECT_EQ(count(u"T_PERSON"_s), 0);

    const CliRun skipped = run({u"import"_s, file, u"--skip-bad"_s});
    EXPECT_EQ(skipped.status, 0) << skipped.err.toStdString();
    EXPECT_TRUE(skipped.out.contains(u"Пропущено строк с ошибками: 1."_s));
    EXPECT_EQ(count(u"T_PERSON"_s), 1);
    EXPECT_EQ(count(u"T_PART"_s), 1);

    // Re-importing the same file finds the good row already there and creates nobody.
    const CliRun again = run({u"import"_s, file, u"--skip-bad"_s});
    EXPECT_TRUE(again.out.contains(u"строка 2\tИванов\tбез изменений"_s)) << again.out.toStdString();
    EXPECT_EQ(count(u"T_PERSON"_s), 1);
}

TEST_F(ImportCli, TheNameMatchIsAnsweredByYes)
{
    // The registered person has the same surname and name but no birthday, which is what raises
    // the question.
    ASSERT_EQ(run({u"person"_s, u"add"_s, u"Иванов"_s, u"--name"_s, u"Пётр"_s}).status, 0);
    const QString file = write("Фамилия;Имя;Дата рождения\nИванов;Пётр;12.05.2008\n");
    const CliRun no = run({u"import"_s, file, u"--dry-run"_s});
    EXPECT_TRUE(no.out.contains(u"вопрос: Считать «Иванов Пётр» человеком №2?"_s))
        << no.out.toStdString();

    // --yes comes before the subcommand and answers the confirmation; the existing person is then
    // completed with the file's birthday instead of being duplicated.
    const CliRun yes = run({u"--yes"_s, u"import"_s, file});
    EXPECT_EQ(yes.status, 0) << yes.err.toStdString();
    EXPECT_TRUE(yes.out.contains(u"confirm: Считать «Иванов Пётр» человеком №2? -> yes"_s));
    EXPECT_EQ(count(u"T_PERSON"_s), 1);
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT BIRTHDAY FROM T_PERSON"_s).toString(),
              u"2008-05-12"_s);
}

TEST_F(ImportCli, NoMakesANewPersonAndIsNotAStop)
{
    ASSERT_EQ(run({u"person"_s, u"add"_s, u"Иванов"_s, u"--name"_s, u"Пётр"_s}).status, 0);
    // Without --yes the question is answered no: a second person is created and the import still
    // succeeds.
    const CliRun r = run({u"import"_s, write("Фамилия;Имя\nИванов;Пётр\n")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"-> no"_s));
    EXPECT_EQ(count(u"T_PERSON"_s), 2);
}

TEST_F(ImportCli, UsageAndSheets)
{
    // Status 2 is expected for a missing file argument, two file arguments and --sheet without a
    // number.
    EXPECT_EQ(run({u"import"_s}).status, 2);
    EXPECT_EQ(run({u"import"_s, u"a"_s, u"b"_s}).status, 2);
    EXPECT_EQ(run({u"import"_s, u"a"_s, u"--sheet"_s}).status, 2);
    const CliRun sheet2 = run({u"import"_s,
                               QStringLiteral(VINTREL_INTERCHANGE_FILES) + u"/entries-calc.ods"_s,
                               u"--sheet"_s, u"2"_s});
    // A sheet number the book lacks ends with status 1 and names the sheet.
    EXPECT_EQ(sheet2.status, 1);
    EXPECT_TRUE(sheet2.err.contains(u"листа 2 нет"_s)) << sheet2.err.toStdString();
    EXPECT_TRUE(run({u"--help"_s}).out.contains(u"import FILE [--dry-run] [--skip-bad] [--sheet N]"_s));
}

} // namespace
