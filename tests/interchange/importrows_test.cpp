// The header mapping and the rules every row of an entry list is read by.

#include "data/refusal.h"
#include "interchange/importrows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vintrel;

namespace {

Sheet sheetOf(const QList<QStringList> &rows)
{
    Sheet sheet;
    for (int i = 0; i < rows.size(); ++i)
        sheet.addRow(rows[i], i + 1);
    return sheet;
}

TEST(ColumnMap, HeadingsInAnyOrderCaseAndLanguage)
{
    // Headings match in either language and any case, despite spaces and a colon, so " Фамилия: "
    // lands on Surname at 3. A second heading for a field already found, such as "surname" at 8,
    // is reported as a repeat. Unknown headings are listed as ignored, and the blank heading at 9
    // appears in neither.
    const ColumnMap map = mapColumns(sheetOf({{u"№"_s, u"CLUB"_s, u"имя"_s, u" Фамилия: "_s,
                                              u"Дата рождения"_s, u"Звание"_s, u"Ranking"_s,
                                              u"Пол"_s, u"surname"_s, u""_s, u"Coach"_s,
                                              u"Отчество"_s, u"City"_s, u"Nation"_s}}));
    EXPECT_EQ(map.of(ImportField::Organization), 1);
    EXPECT_EQ(map.of(ImportField::Name), 2);
    EXPECT_EQ(map.of(ImportField::Surname), 3);
    EXPECT_EQ(map.of(ImportField::Birthday), 4);
    EXPECT_EQ(map.of(ImportField::Rank), 5);
    EXPECT_EQ(map.of(ImportField::Ranking), 6);
    EXPECT_EQ(map.of(ImportField::Coach), 10);
    EXPECT_EQ(map.of(ImportField::Patronymic), 11);
    EXPECT_EQ(map.of(ImportField::City), 12);
    EXPECT_EQ(map.of(ImportField::Nation), 13);
    EXPECT_EQ(map.ignored, (QStringList{u"№"_s, u"Пол"_s, u"surname (повтор)"_s}));

    // Russian heading words map as well: Классификация feeds Ranking and Разряд feeds Rank. A
    // field with no heading is reported absent by has().
    const ColumnMap russian = mapColumns(
        sheetOf({{u"Организация"_s, u"Классификация"_s, u"Разряд"_s, u"Тренер"_s, u"ФАМИЛИЯ"_s}}));
    EXPECT_EQ(russian.of(ImportField::Organization), 0);
    EXPECT_EQ(russian.of(ImportField::Ranking), 1);
    EXPECT_EQ(russian.of(ImportField::Rank), 2);
    EXPECT_EQ(russian.of(ImportField::Coach), 3);
    EXPECT_EQ(russian.of(ImportField::Surname), 4);
    EXPECT_FALSE(russian.has(ImportField::Birthday));
}

TEST(ColumnMap, AFileWithoutASurnameColumnIsRefused)
{
    // A header with no surname heading and a sheet with no rows at all must both throw RuleError
    // with a message.
    for (const QList<QStringList> &rows :
         {QList<QStringList>{{u"Иванов"_s, u"Пётр"_s}}, QList<QStringList>{}}) {
        try {
            mapColumns(sheetOf(rows));
            ADD_FAILURE() << "not refused";
        } catch (const RuleError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// An empty why means the text must parse, and error.contains("") then holds for any error text.
struct DateCase {
    const char *text;
    QDate date;      // invalid: refused
    const char *why; // a part of the refusal
};

TEST(Birthday, FormatsTheFilesWrite)
{
    // Two-digit years are judged against this fixed day. 12.05.26 stays in 2026 because it has
    // passed, while 12.07.26 and 12.05.45 fall back a century because they would still be to come.
    // 02.06.2026, one day later, is refused.
    const QDate today(2026, 6, 1);
    const QList<DateCase> cases{
        {"12.05.2008", QDate(2008, 5, 12), ""},
        {"12/05/2008", QDate(2008, 5, 12), ""},
        {"2008-05-12", QDate(2008, 5, 12), ""},
        {"2008-05-12T00:00:00", QDate(2008, 5, 12), ""},
        {"1.2.1999", QDate(1999, 2, 1), ""},
        {"39580", QDate(2008, 5, 12), ""},
        {"12.05.08", QDate(2008, 5, 12), ""},
        {"12.05.26", QDate(2026, 5, 12), ""},
        {"12.07.26", QDate(1926, 7, 12), ""}, // 2026-07-12 is still to come
        {"12.05.45", QDate(1945, 5, 12), ""},
        {"", QDate(), ""},
        {"31.02.2008", QDate(), "не дата"},
        {"весной", QDate(), "не дата"},
        {"05/13/2008", QDate(), "не дата"},
        {"02.06.2026", QDate(), "ещё не наступила"},
        {"2030-01-01", QDate(), "ещё не наступила"},
    };
    for (const DateCase &c : cases) {
        QDate date;
        QString error;
        const bool ok = parseBirthday(QString::fromUtf8(c.text), today, &date, &error);
        // Success is expected exactly when no refusal fragment is given. An empty text is accepted
        // and leaves the date invalid.
        EXPECT_EQ(ok, QByteArray(c.why).isEmpty()) << c.text;
        EXPECT_EQ(date, c.date) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << c.text << error.toStdString();
    }
}

TEST(FileFencers, EveryRowThatCannotBeImportedSaysWhy)
{
    const Sheet sheet = sheetOf({
        {u"Фамилия"_s, u"Имя"_s, u"Дата рождения"_s, u"Клуб"_s, u"Рейтинг"_s},
        {u"Иванов"_s, u"Пётр"_s, u"12.05.2008"_s, u"Динамо"_s, u"3"_s},
        {u""_s, u"Анна"_s, u""_s, u""_s, u""_s},
        {u"Оченьдлиннаяфамилиякотораянеуместится"_s, u""_s, u""_s, u""_s, u""_s},
        {u"Сидоров"_s, u""_s, u""_s, u"Очень длинный клуб"_s, u"первый"_s},
        {u"ИВАНОВ"_s, u"Петр"_s, u"12.05.2008"_s, u""_s, u""_s},
        {u"Иванов"_s, u"Пётр"_s, u"13.05.2008"_s, u""_s, u"2.0"_s},
        {u"Петров"_s, u""_s, u""_s, u""_s, u"0"_s},
    });
    const QList<FileFencer> fencers = readFencers(sheet, mapColumns(sheet), QDate(2026, 1, 1));
    ASSERT_EQ(fencers.size(), 7);
    EXPECT_EQ(fencers[0].error, QString());
    EXPECT_EQ(fencers[0].ranking, 3);
    EXPECT_EQ(fencers[0].organization, u"Динамо"_s);
    EXPECT_EQ(fencers[1].error, u"нет фамилии"_s);
    EXPECT_EQ(fencers[2].error, u"«Фамилия» длиннее 25 символов"_s);
    // Several faults in one row are joined with "; " into a single error.
    EXPECT_EQ(fencers[3].error,
              u"«Организация» длиннее 12 символов; рейтинг «первый» — не целое число больше нуля"_s);
    // Case and Ё do not make another fencer; another birthday does.
    EXPECT_EQ(fencers[4].error, u"повтор строки 2"_s);
    EXPECT_EQ(fencers[5].error, QString());
    EXPECT_EQ(fencers[5].ranking, 2);
    EXPECT_EQ(fencers[5].line, 7);
    // Zero is refused as a rating, since a rating must be a whole number above zero.
    EXPECT_TRUE(fencers[6].error.contains(u"рейтинг «0»"_s));
}

} // namespace
