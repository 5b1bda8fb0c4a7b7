// The readers of the import: the files LibreOffice Calc writes, and files meant to hurt.

#include "bookfiles.h"

#include "data/refusal.h"
#include "interchange/bookreaders.h"
#include "interchange/delimitedtext.h"
#include "interchange/importfile.h"
#include "interchange/textdecoding.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vintrel;
using namespace vintrel::test;

namespace {

// The folder of sample files, given to the build as the VINTREL_INTERCHANGE_FILES macro.
QString filesDir()
{
    return QStringLiteral(VINTREL_INTERCHANGE_FILES);
}

QByteArray fileBytes(const QString &name)
{
    QFile file(filesDir() + u'/' + name);
    // A file that cannot be opened gives empty bytes, which the size assertion of the truncation
    // test then catches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message of the refusal `read` ends in; empty when it reads.
template <typename Read>
QString refusalOf(Read read)
{
    // Only RuleError is caught. Any other exception reaches the test, and a read that returns
    // normally yields an empty string.
    try {
        read();
    } catch (const RuleError &e) {
        return e.message();
    }
    return {};
}

struct CalcFile {
    const char *name;
    const char *format;
    const char *birthday; // of the first fencer, as the file holds it
};

class CalcFiles : public testing::TestWithParam<CalcFile> {};

// Every file Calc wrote from the same list reads to the same rows: header, names with Ё,
// a quoted separator, a line break and doubled quotes inside cells, an empty rating.
TEST_P(CalcFiles, ReadToTheSameRows)
{
    const CalcFile f = GetParam();
    const Sheet sheet = readImportFile(filesDir() + u'/' + QString::fromUtf8(f.name));
    EXPECT_TRUE(sheet.format.startsWith(QString::fromUtf8(f.format))) << sheet.format.toStdString();
    // Six rows: the header and five entries. An empty cell, such as the rating of Ёлкин, reads as
    // an empty QString, whether the cell is present or beyond the row's end.
    ASSERT_EQ(sheet.rows.size(), 6);
    EXPECT_EQ(sheet.rows[0].value(0), u"Фамилия"_s);
    EXPECT_EQ(sheet.rows[0].value(3), u"Дата рождения"_s);
    EXPECT_EQ(sheet.rows[0].value(9), u"Примечание"_s);
    EXPECT_EQ(sheet.rows[1].value(1), u"Пётр"_s);
    EXPECT_EQ(sheet.rows[1].value(3), QString::fromUtf8(f.birthday));
    EXPECT_EQ(sheet.rows[1].value(8), u"3"_s);
    EXPECT_EQ(sheet.rows[2].value(9), u"Заявка; подана поздно"_s);
    EXPECT_EQ(sheet.rows[3].value(0), u"Ёлкин"_s);
    EXPECT_EQ(sheet.rows[3].value(2), QString());
    EXPECT_EQ(sheet.rows[3].value(8), QString());
    EXPECT_EQ(sheet.rows[4].value(6), u"2 разряд"_s);
    EXPECT_EQ(sheet.rows[4].value(9), u"Две строки\nв одной ячейке"_s);
    EXPECT_EQ(sheet.rows[5].value(0), u"O'Нил"_s);
    EXPECT_EQ(sheet.rows[5].value(9), u"Кавычки \"внутри\""_s);
}

INSTANTIATE_TEST_SUITE_P(
    Calc, CalcFiles,
    testing::Values(CalcFile{"entries-calc.xlsx", "XLSX", "2008-05-12"},
                    CalcFile{"entries-calc.ods", "ODS", "2008-05-12"},
                    CalcFile{"entries-calc-utf8.csv", "CSV (UTF-8, разделитель «;»)", "12.05.08"},
                    CalcFile{"entries-calc-1251.csv", "CSV (Windows-1251, разделитель «,»)",
                             "12.05.08"},
                    CalcFile{"entries-source.csv", "CSV (UTF-8, разделитель «;»)", "12.05.2008"}),
    [](const testing::TestParamInfo<CalcFile> &info) {
        // Test names may hold only letters, digits and underscores, so entries-calc.xlsx becomes
        // entries_calc_xlsx.
        return QString::fromUtf8(info.param.name)
            .replace(u'.', u'_')
            .replace(u'-', u'_')
            .toStdString();
    });

struct Encoded {
    const char *name;
    QByteArray bytes;
    const char *encoding;
};

TEST(TextDecoding, FindsTheEncodingFromTheBytes)
{
    // The same text in five encodings. The two single-byte cases are fixed bytes, and the UTF-16
    // case writes the string's code units after an FF FE mark.
    const QString text = u"Фамилия;Имя\nИВАНОВ;ПЁТР\nЩукина;Ольга\n"_s;
    const QByteArray cp1251 = QByteArray::fromHex(
        "d4e0ece8ebe8ff3bc8ecff0ac8c2c0cdcec23bcfa8d2d00ad9f3eae8ede03bceebfce3e00a");
    const QByteArray koi8 = QByteArray::fromHex(
        "e6c1cdc9ccc9d13be9cdd10ae9f7e1eeeff73bf0b3f4f20afdd5cbc9cec13befccd8c7c10a");
    const QList<Encoded> cases{
        {"utf-8", text.toUtf8(), "UTF-8"},
        {"utf-8 with a byte order mark", "\xEF\xBB\xBF" + text.toUtf8(), "UTF-8 BOM"},
        {"utf-16", QByteArray("\xFF\xFE") +
                       QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
         "UTF-16"},
        {"windows-1251", cp1251, "Windows-1251"},
        {"koi8-r", koi8, "KOI8-R"},
    };
    for (const Encoded &c : cases) {
        const DecodedText decoded = decodeText(c.bytes);
        // decodeText must name the encoding it chose and give back the exact text, so a wrong
        // guess shows in either check.
        EXPECT_EQ(decoded.encoding, QString::fromUtf8(c.encoding)) << c.name;
        EXPECT_EQ(decoded.text, text) << c.name;
    }
}

TEST(TextDecoding, CapitalsOnlyStayWindows1251)
{
    // Upper-case Windows-1251 reads as lower-case KOI8-R; the letters decide, not the case.
    const QString text = u"ФАМИЛИЯ;ИМЯ;ОРГАНИЗАЦИЯ\nСЕРГЕЕВ;АЛЕКСАНДР;СПАРТАК\n"_s;
    QByteArray bytes;
    // Cyrillic capitals А to Я sit in order from 0xC0 in Windows-1251, so this offset encodes the
    // all-capital text byte by byte without a codec. ASCII passes through unchanged.
    for (QChar ch : text)
        bytes.append(ch.unicode() < 0x80 ? char(ch.unicode())
                                         : char(0xC0 + (ch.unicode() - 0x0410)));
    const DecodedText decoded = decodeText(bytes);
    EXPECT_EQ(decoded.encoding, u"Windows-1251"_s);
    EXPECT_EQ(decoded.text, text);
}

struct Delimited {
    const char *name;
    const char *text;
    QList<QStringList> rows;
};

TEST(DelimitedText, SeparatorsAndQuoting)
{
    // The separator is found from the text (tab, comma or semicolon), and separators inside quotes
    // are not counted. Blank lines give no row, and a quoted field keeps its line break and turns
    // doubled quotes into one. A quote inside an unquoted field stays literal.
    const QList<Delimited> cases{
        {"tab", "A\tB\tC\n1\t2\t3\n", {{u"A"_s, u"B"_s, u"C"_s}, {u"1"_s, u"2"_s, u"3"_s}}},
        {"comma with a semicolon inside quotes", "A,B\n\"x;y\",z\n\"p;q\",r\n",
         {{u"A"_s, u"B"_s}, {u"x;y"_s, u"z"_s}, {u"p;q"_s, u"r"_s}}},
        {"semicolon with commas inside quotes", "A;B\r\n\"1,5\";\"a,b\"\r\n",
         {{u"A"_s, u"B"_s}, {u"1,5"_s, u"a,b"_s}}},
        {"line break, doubled quote, blank lines", "A;B\n\n\"x\r\ny\";\"say \"\"hi\"\"\"\n\n",
         {{u"A"_s, u"B"_s}, {u"x\r\ny"_s, u"say \"hi\""_s}}},
        {"no line end at the end", "A;B\n1;2", {{u"A"_s, u"B"_s}, {u"1"_s, u"2"_s}}},
        {"a quote inside an unquoted field", "A;B\nO\"Neil;2\n",
         {{u"A"_s, u"B"_s}, {u"O\"Neil"_s, u"2"_s}}},
    };
    for (const Delimited &c : cases) {
        const Sheet sheet = readDelimitedText(QByteArray(c.text));
        EXPECT_EQ(sheet.rows, c.rows) << c.name;
    }
}

TEST(DelimitedText, LineNumbersCountBreaksInsideQuotes)
{
    const Sheet sheet = readDelimitedText("A;B\n\"1\n2\";x\n\ny;z\n");
    EXPECT_EQ(sheet.lines, (QList<int>{1, 2, 5}));
}

TEST(DelimitedText, HostileTextsAreRefused)
{
    // The refusal names the line where the unclosed quote opened.
    EXPECT_TRUE(refusalOf([] { readDelimitedText("A;B\n\"never closed;x\n1;2\n"); })
                    .contains(u"Строка 2: кавычка не закрыта"_s));
    // The length 10 keeps the three zero bytes at which a plain C string would end.
    EXPECT_TRUE(refusalOf([] { readDelimitedText(QByteArray("A;B\0\0\0;x\n", 10)); })
                    .contains(u"нулевые байты"_s));
    ReadLimits limits;
    // Four lines against a limit of three rows are refused.
    limits.maxRows = 3;
    EXPECT_TRUE(refusalOf([&] { readDelimitedText("a\nb\nc\nd\n", limits); })
                    .contains(u"больше 3 строк"_s));
    limits.maxColumns = 4;
    EXPECT_TRUE(refusalOf([&] { readDelimitedText("a;b\n1;2;3;4;5\n", limits); })
                    .contains(u"Строка 2: больше 4 столбцов"_s));
}

TEST(ImportFile, AHugeCsvIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.csv"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray line = "Иванов;Пётр;12.05.2008;Динамо;Москва;КМС;;1\n";
        QByteArray block;
        // About 1 MB of one repeated line, written 50 times, makes a file well past 20 MB, and the
        // refusal names that limit.
        while (block.size() < 1024 * 1024)
            block += line;
        for (int mb = 0; mb < 50; ++mb)
            ASSERT_EQ(file.write(block), block.size());
    }
    EXPECT_TRUE(refusalOf([&] { readImportFile(path); }).contains(u"больше 20 МБ"_s));
}

TEST(ImportFile, KindsAreFoundFromTheContent)
{
    QTemporaryDir dir;
    // The QFile closes when the lambda returns, so the bytes are on disk before the path is read.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A book named .csv is still read as a book, a list named .xlsx as text.
    EXPECT_EQ(readImportFile(write(u"book.csv"_s, fileBytes(u"entries-calc.xlsx"_s))).format,
              u"XLSX"_s);
    EXPECT_EQ(readImportFile(write(u"list.xlsx"_s, "A;B\n1;2\n")).rows.size(), 2);
    // Content decides refusals too: the leading bytes of the old XLS format, a zip holding only
    // readme.txt, XML text, and a path that does not exist each get their own message.
    EXPECT_TRUE(refusalOf([&] { readImportFile(write(u"old.xls"_s, "\xD0\xCF\x11\xE0rest")); })
                    .contains(u"старого формата XLS"_s));
    EXPECT_TRUE(refusalOf([&] {
                    readImportFile(write(u"a.zip"_s, zipBytes({{u"readme.txt"_s, "hello"}})));
                }).contains(u"не является книгой"_s));
    EXPECT_TRUE(refusalOf([&] { readImportFile(write(u"c.csv"_s, "<?xml version=\"1.0\"?><a/>")); })
                    .contains(u"XML"_s));
    EXPECT_TRUE(refusalOf([&] { readImportFile(dir.filePath(u"absent.csv"_s)); })
                    .contains(u"не найден"_s));
}

TEST(Xlsx, ATruncatedBookIsRefused)
{
    // Three cuts are tried: half the book, all but its last 30 bytes, and only its first 100. The
    // size check makes sure the sample was found and is big enough for them.
    const QByteArray whole = fileBytes(u"entries-calc.xlsx"_s);
    ASSERT_GT(whole.size(), 1000);
    for (const qsizetype keep : {whole.size() / 2, whole.size() - 30, qsizetype(100)})
        EXPECT_TRUE(refusalOf([&] { readImportBytes(whole.left(keep)); })
                        .contains(u"повреждена или обрезана"_s))
            << keep;
}

TEST(Xlsx, ABookWhoseSheetInflatesPastTheLimitIsRefused)
{
    // 40 MB of blanks zip into some 40 KB: the sheet is refused once it passes 8 MB.
    QByteArray sheet = "<?xml version=\"1.0\"?><worksheet><sheetData>";
    sheet += QByteArray(40 * 1024 * 1024, ' ');
    sheet += "</sheetData></worksheet>";
    // The assertion keeps the archive under 1 MB, so the refusal can only come from the inflated
    // size of the sheet, not from the size of the file.
    const QByteArray bomb = xlsxBytes({}, sheet);
    ASSERT_LT(bomb.size(), 1024 * 1024);
    ReadLimits limits;
    limits.maxEntryBytes = 8 * 1024 * 1024;
    // Sheet 1 is read with an 8 MB limit per archive entry.
    const QString refusal = refusalOf([&] { readXlsx(bomb, 1, limits); });
    EXPECT_TRUE(refusal.contains(u"больше чем в 8 МБ"_s)) << refusal.toStdString();
}

TEST(Xlsx, InlineStringsNumbersGapsAndSheets)
{
    // Row numbers jump from 1 to 4 to 5. Rich text runs are joined, a missing cell in the middle
    // reads as empty, and the number 2.0 reads as 2.
    const QByteArray sheetXml =
        "<worksheet><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Фамилия</t></is></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><r><t>Рей</t></r><r><t>тинг</t></r></is></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"str\"><v>Петров</v></c><c r=\"C4\"><v>2.0</v></c></row>"
        "<row r=\"5\"><c r=\"B5\"><v>12.5</v></c></row>"
        "</sheetData></worksheet>";
    const Sheet sheet = readXlsx(xlsxBytes({}, sheetXml));
    EXPECT_EQ(sheet.rows, (QList<QStringList>{{u"Фамилия"_s, QString(), u"Рейтинг"_s},
                                              {u"Петров"_s, QString(), u"2"_s},
                                              {QString(), u"12.5"_s}}));
    // lines keeps each row's r attribute, so rows skipped in the book are not filled in with empty
    // rows.
    EXPECT_EQ(sheet.lines, (QList<int>{1, 4, 5}));
    // A second sheet the book lacks, a shared string index with no such string, and XML cut off
    // mid-row are each refused.
    EXPECT_TRUE(refusalOf([&] { readXlsx(xlsxBytes({{u"a"_s}}), 2); })
                    .contains(u"листа 2 нет"_s));
    EXPECT_TRUE(refusalOf([&] {
                    readXlsx(xlsxBytes({}, "<worksheet><sheetData><row><c t=\"s\"><v>7</v></c>"
                                           "</row></sheetData></worksheet>"));
                }).contains(u"ссылается на текст"_s));
    EXPECT_TRUE(refusalOf([&] { readXlsx(xlsxBytes({}, "<worksheet><sheetData><row>")); })
                    .contains(u"испорчена"_s));
}

TEST(Xlsx, SerialDates)
{
    EXPECT_EQ(dateFromSerial(1), QDate(1900, 1, 1));
    // Serial 61 is 1 March 1900 while 59 is 28 February, so 60 is the day spreadsheets count as 29
    // February 1900. The time part of 39580.75 is dropped.
    EXPECT_EQ(dateFromSerial(59), QDate(1900, 2, 28));
    EXPECT_EQ(dateFromSerial(61), QDate(1900, 3, 1));
    EXPECT_EQ(dateFromSerial(39580), QDate(2008, 5, 12));
    EXPECT_EQ(dateFromSerial(39580.75), QDate(2008, 5, 12));
    // Zero, and a serial far past any real date, give an invalid QDate instead of a date.
    EXPECT_FALSE(dateFromSerial(0).isValid());
    EXPECT_FALSE(dateFromSerial(1e12).isValid());
}

TEST(Ods, RepeatedCellsAndRows)
{
    // Calc ends every row with a run of empty cells and the sheet with a million empty rows.
    const QByteArray table =
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Фамилия</text:p>"
        "</table:table-cell><table:table-cell table:number-columns-repeated=\"1000000\"/>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "office:value-type=\"string\"><text:p>Ли<text:s text:c=\"2\"/>Мин</text:p>"
        "</table:table-cell><table:table-cell table:number-columns-repeated=\"2\"/>"
        "<table:table-cell office:value-type=\"float\" office:value=\"3\"><text:p>3,0</text:p>"
        "</table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row>";
    // Trailing empty cells and trailing empty rows are dropped however many times they repeat, and
    // a row repeated twice gives two rows. text:s with c=2 gives two spaces, and a float cell
    // reads from office:value rather than the shown 3,0.
    const Sheet sheet = readOds(odsBytes(table));
    EXPECT_EQ(sheet.rows, (QList<QStringList>{{u"Фамилия"_s},
                                              {u"Ли  Мин"_s, QString(), QString(), u"3"_s},
                                              {u"Ли  Мин"_s, QString(), QString(), u"3"_s}}));
}

TEST(Ods, RepeatsPastTheLimitsAreRefused)
{
    const QByteArray wide =
        "<table:table-row><table:table-cell table:number-columns-repeated=\"100000\" "
        "office:value-type=\"string\"><text:p>x</text:p></table:table-cell></table:table-row>";
    // Repeats of a non-empty cell are expanded and counted, so 100000 copies of x exceed the
    // default limits of 200 columns and 20000 rows.
    EXPECT_TRUE(refusalOf([&] { readOds(odsBytes(wide)); }).contains(u"больше 200 столбцов"_s));
    const QByteArray tall =
        "<table:table-row table:number-rows-repeated=\"100000\"><table:table-cell "
        "office:value-type=\"string\"><text:p>x</text:p></table:table-cell></table:table-row>";
    EXPECT_TRUE(refusalOf([&] { readOds(odsBytes(tall)); }).contains(u"больше 20000 строк"_s));
}

TEST(Fff, TheFederationSampleAndItsEncodings)
{
    const Sheet sample = readImportFile(filesDir() + u"/entries-22-fencers.fff"_s);
    EXPECT_EQ(sample.format, u"FFF (ISO-8859-1)"_s);
    ASSERT_EQ(sample.rows.size(), 23); // the header the reader gives and 22 fencers
    EXPECT_EQ(sample.rows[0].value(0), u"Surname"_s);
    EXPECT_EQ(sample.rows[1], (QStringList{u"QUENTELON"_s, u"Anne"_s, u"23/11/1982"_s, u"F"_s,
                                           u"FRA"_s, u"626517308846"_s, QString(),
                                           u"LANNION PTT"_s, u"1074"_s, u"32.46"_s}));
    EXPECT_EQ(sample.rows[6].value(8), QString()); // unranked
    EXPECT_EQ(sample.lines.value(1), 3);

    // Under WIN the bytes decode as Latin-1 letters, and the sex letter H is given as M.
    const Sheet latin = readImportBytes("FFF;WIN;CLASSEMENT\r\n01/01/2010;;;\r\n"
                                        "M\xC9RIEL,H\xE9l\xE8ne,01/02/1990,H,FRA;,,;1,,CLUB,1,2;\r\n");
    EXPECT_EQ(latin.rows[1].value(0), u"MÉRIEL"_s);
    EXPECT_EQ(latin.rows[1].value(1), u"Hélène"_s);
    EXPECT_EQ(latin.rows[1].value(3), u"M"_s);
    const Sheet utf8 = readImportBytes("FFF;UTF8;X\n01/01/2010\nÉLIE,Zoé,,F,FRA;;,,CLUB,,;\n");
    EXPECT_EQ(utf8.rows[1].value(1), u"Zoé"_s);
    // An encoding other than WIN or UTF8 in the header is refused.
    EXPECT_TRUE(refusalOf([] { readImportBytes("FFF;EBCDIC;X\n"); }).contains(u"WIN или UTF8"_s));
}

} // namespace
