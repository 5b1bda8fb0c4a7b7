// The export to XLSX: a book read back by the import's own reader, the lists and results of
// vintrel-cli export-xlsx, and a write that fails leaving nothing.

#include "clirun.h"
#include "tempworkspace.h"

#include "data/refusal.h"
#include "interchange/bookreaders.h"
#include "interchange/xlsxexport.h"
#include "interchange/zippackage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing book shows up as a failed
// read-back rather than here.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each cell type round-trips as text: the int 1 reads back as "1", the QDate as "2008-05-12", true
// and false as "Да" and "Нет", 12.5 as "12.5", the qlonglong 7 as "7", and the null QVariant as an
// empty cell. The text with "<" and "&" comes back unchanged.
TEST(XlsxExport, ABookReadsBackWithDatesNumbersAndAFrozenHeading)
{
    QTemporaryDir dir;
    // The folder "out" does not exist yet, so writeXlsxBook has to create it.
    const QString path = dir.filePath(u"out/book.xlsx"_s);
    ExportSheet sheet{u"Рапира: дети/юноши"_s,
                      {u"Фамилия"_s, u"Место"_s, u"Дата рождения"_s, u"Тренер"_s, u"Рейтинг"_s},
                      {{u"Иванов <Ё & Co>"_s, 1, QDate(2008, 5, 12), true, 12.5},
                       {u"Петров"_s, QVariant(), u"2009-01-31"_s, false, qlonglong(7)}}};
    writeXlsxBook(path, sheet);
    const QByteArray bytes = fileBytes(path);
    const Sheet read = readXlsx(bytes);
    EXPECT_EQ(read.rows,
              (QList<QStringList>{sheet.headings,
                                  {u"Иванов <Ё & Co>"_s, u"1"_s, u"2008-05-12"_s, u"Да"_s, u"12.5"_s},
                                  {u"Петров"_s, QString(), u"2009-01-31"_s, u"Нет"_s, u"7"_s}}));
    const ZipPackage book(bytes, {});
    const QByteArray xml = book.read(u"xl/worksheets/sheet1.xml"_s);
    EXPECT_TRUE(xml.contains("ySplit=\"1\"")) << "the first row is not frozen";
    // Cell B2 passes with either style 0 or no style attribute. What matters is a plain <v> with
    // no string type, that is, a number.
    EXPECT_TRUE(xml.contains("<c r=\"B2\" s=\"0\"><v>1</v>") || xml.contains("<c r=\"B2\"><v>1</v>"))
        << "the place is not a number";
    // The sheet name "Рапира: дети/юноши" appears in workbook.xml as "Рапира_ дети_юноши", with
    // ':' and '/' each replaced by '_'.
    EXPECT_TRUE(book.read(u"xl/workbook.xml"_s).contains("name=\"Рапира_ дети_юноши\""));
    // Hidden files are listed too, so no temporary file may remain next to the finished book.
    EXPECT_EQ(QDir(dir.filePath(u"out"_s)).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"book.xlsx"_s});
}

// A folder stands where the book should go, so writing throws RuleError. The folder and its "kept"
// subfolder must survive, and no other entry may appear beside them.
TEST(XlsxExport, AFailedWriteLeavesNothingBehind)
{
    QTemporaryDir dir;
    // The book's place is taken by a folder: the finished book cannot be put there.
    const QString path = dir.filePath(u"book.xlsx"_s);
    ASSERT_TRUE(QDir().mkpath(path + u"/kept"_s));
    EXPECT_THROW(writeXlsxBook(path, {u"A"_s, {u"X"_s}, {{2}}}), RuleError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"book.xlsx"_s});
    EXPECT_TRUE(QFileInfo(path + u"/kept"_s).isDir());
}

// Each test gets a fresh workspace holding the sample competition, plus an empty temporary folder
// for the books.
class ExportCli : public testing::Test {
protected:
    // Prefixes every command with --root of the test's workspace.
    CliRun run(const QStringList &args) const
    {
        return cli(QStringList{u"--root"_s, ws.root()} + args);
    }
    TempWorkspace ws{true}; // the sample competition
    QTemporaryDir dir;
};

TEST_F(ExportCli, ListsAndResultsWithRussianHeadings)
{
    const QString list = dir.filePath(u"list.xlsx"_s);
    const CliRun r = run({u"export-xlsx"_s, u"list-surname"_s, list});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // On success, standard output is the one line with the written path.
    EXPECT_EQ(r.lines(), QStringList{list});
    const Sheet sheet = readXlsx(fileBytes(list));
    ASSERT_FALSE(sheet.rows.isEmpty());
    EXPECT_EQ(sheet.rows[0], (QStringList{u"Фамилия"_s, u"Имя"_s, u"Организация"_s, u"Боев"_s,
                                          u"Побед"_s, u"НУ"_s, u"ПУ"_s, u"Кл-ция"_s, u"Место"_s,
                                          u"№ старт"_s}));
    const CliRun parts = run({u"list"_s, u"tbl_PART"_s});
    // The row count must match the lines printed by "list tbl_PART", which also start with a
    // heading. This makes one sheet row per participant.
    EXPECT_EQ(sheet.rows.size(), parts.lines().size()) // the heading and one row each
        << parts.out.toStdString();
    // The first surname must not sort after the last one under the locale's comparison, which
    // checks that list-surname orders by surname.
    EXPECT_LE(QString::localeAwareCompare(sheet.rows[1][0], sheet.rows.last()[0]), 0);

    const QString results = dir.filePath(u"results.xlsx"_s);
    ASSERT_EQ(run({u"export-xlsx"_s, u"final-results"_s, results}).status, 0);
    const Sheet final = readXlsx(fileBytes(results));
    ASSERT_FALSE(final.rows.isEmpty());
    EXPECT_EQ(final.rows[0], (QStringList{u"Место"_s, u"Фамилия Имя"_s, u"Организация"_s,
                                          u"Город"_s, u"Разряд"_s, u"Дата рождения"_s,
                                          u"Тренер"_s, u"Боев"_s, u"Побед"_s,
                                          u"НУ-ПУ"_s, u"Кл-ция"_s}));
}

// An unknown kind ("pool-sheet") and a missing path are command-line errors, status 2. A path that
// cannot be written is a runtime failure, status 1, with a message starting "error: Не удалось".
TEST_F(ExportCli, WrongKindsAndPaths)
{
    EXPECT_EQ(run({u"export-xlsx"_s, u"pool-sheet"_s, dir.filePath(u"a.xlsx"_s)}).status, 2);
    EXPECT_EQ(run({u"export-xlsx"_s, u"list-org"_s}).status, 2);
    const CliRun r = run({u"export-xlsx"_s, u"list-org"_s, u"/proc/nowhere/a.xlsx"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(u"error: Не удалось"_s)) << r.err.toStdString();
}

} // namespace
