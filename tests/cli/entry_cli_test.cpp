/*
 * Exercises the org, entry, part, aspect add and comp set verbs of the command-line tool on a
 * temporary workspace that addEntryPeople fills with people and organisations before each test.
 * Tests call the tool through run, which prefixes --root, then read the database file with SQL
 * through file, partRows and judgeRows, so the checks see what was stored and not only what was
 * printed. Refusals are tables of argument lists with the expected status and, for status 1, the
 * exact error line. The stored rows are then checked to be unchanged.
 */
#include "clirun.h"
#include "entrypeople.h"
#include "filevalue.h"
#include "tempworkspace.h"

#include <gtest/gtest.h>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

using test::cli;
using test::CliRun;

// Each test gets a fresh TempWorkspace filled in SetUp, so tests do not see each other's changes.
class EntryCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Store is a local, destroyed when SetUp returns, before any tool run.
        Store store(ws.databaseFile());
        test::addEntryPeople(store);
    }
    CliRun run(const QStringList &args) const
    {
        // --root comes first, so args may start with further options such as --aspect.
        return cli(QStringList{u"--root"_s, ws.root()} + args);
    }
    QVariant file(const QString &sql, const QVariantList &values = {}) const
    {
        // values bind to the ? placeholders in order.
        return test::fileValue(ws.databaseFile(), sql, values);
    }
    // Rows of a table as "NUM_PERS:NUM_ASPECT" in number order, empty aspect as "-".
    QString partRows() const
    {
        // The ordered subquery gives e.g. "2:1,1:-" for person 2 in aspect 1, then person 1 with
        // no aspect; an empty table gives a null that toString turns into an empty string.
        return file(u"SELECT group_concat(NUM_PERS || ':' || IFNULL(NUM_ASPECT, '-'), ',') FROM "
                    u"(SELECT * FROM T_PART ORDER BY NUM)"_s)
            .toString();
    }
    QString judgeRows() const
    {
        // Judges' person numbers in NUM order, joined by commas.
        return file(
                   u"SELECT group_concat(NUM_PERS, ',') FROM (SELECT * FROM T_JUDGE ORDER BY NUM)"_s)
            .toString();
    }

    test::TempWorkspace ws;
};

} // namespace

TEST_F(EntryCliTest, OrgAddPrintsTheNumberAndStoresTheFields)
{
    // The only output line is the new organisation's number, used to read its row back.
    const CliRun r = run({u"org"_s, u"add"_s, u"ЦСКА"_s, u"--city"_s, u"Самара"_s, u"--full"_s,
                          u"Центральный клуб"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines().size(), 1);
    const int num = r.lines()[0].toInt();
    EXPECT_EQ(file(u"SELECT ORG_SHORT || '/' || CITY || '/' || ORG_FULL FROM T_ORG WHERE NUM = ?"_s,
                   {num})
                  .toString(),
              u"ЦСКА/Самара/Центральный клуб"_s);

    // Without --city, CITY stays NULL, not an empty string.
    const CliRun plain = run({u"org"_s, u"add"_s, u"Локомотив"_s});
    EXPECT_EQ(plain.status, 0);
    EXPECT_TRUE(file(u"SELECT CITY FROM T_ORG WHERE ORG_SHORT = 'Локомотив'"_s).isNull());
}

TEST_F(EntryCliTest, OrgRefusalsChangeNothing)
{
    struct Case {
        QStringList args;
        int status;
        QString err;
    };
    // Status 2 marks a malformed command line: a missing name, an unknown option, FIELD without =,
    // or an unknown sub-verb. Status 1 marks well-formed input that the data rules reject, e.g. a
    // 15-character name against the limit of 12.
    const QList<Case> cases{
        {{u"org"_s, u"add"_s, QString()}, 1, u"error: Поле «Название» должно быть заполнено.\n"_s},
        {{u"org"_s, u"add"_s, u"Слишком длинное"_s},
         1,
         u"error: Значение поля «Название» длиннее 12 символов.\n"_s},
        {{u"org"_s, u"add"_s}, 2, {}},
        {{u"org"_s, u"add"_s, u"А"_s, u"--town"_s, u"Б"_s}, 2, {}},
        {{u"org"_s, u"set"_s, u"9"_s, u"CITY=Омск"_s},
         1,
         u"error: Нет организации с номером 9.\n"_s},
        {{u"org"_s, u"set"_s, u"1"_s, u"COLOUR=красный"_s},
         1,
         u"error: У организации нет изменяемого поля COLOUR.\n"_s},
        {{u"org"_s, u"set"_s, u"1"_s, u"CITY"_s}, 2, {}},
        {{u"org"_s, u"set"_s, u"1"_s, u"ORG_SHORT="_s},
         1,
         u"error: Поле «Название» должно быть заполнено.\n"_s},
        {{u"org"_s, u"drop"_s, u"1"_s}, 2, {}},
    };
    for (const Case &c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString();
        // Cases with no expected message are checked for status only.
        if (!c.err.isEmpty()) {
            EXPECT_EQ(r.err, c.err) << c.args.join(u' ').toStdString();
        }
    }
    // After all cases there must still be exactly two organisations, and organisation 1 must keep
    // its short name and city.
    EXPECT_EQ(test::fileCount(ws.databaseFile(), u"T_ORG"_s), 2);
    EXPECT_EQ(file(u"SELECT ORG_SHORT || '/' || CITY FROM T_ORG WHERE NUM = 1"_s).toString(),
              u"Динамо/Москва"_s);
}

TEST_F(EntryCliTest, OrgSetEditsAndEmptiesFields)
{
    // An empty value after = sets the field to NULL, and a value with spaces and quotes arrives as
    // one argument.
    const CliRun r =
        run({u"org"_s, u"set"_s, u"2"_s, u"CITY="_s, u"ORG_FULL=Общество «Спартак»"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(file(u"SELECT CITY FROM T_ORG WHERE NUM = 2"_s).isNull());
    EXPECT_EQ(file(u"SELECT ORG_FULL FROM T_ORG WHERE NUM = 2"_s).toString(),
              u"Общество «Спартак»"_s);
}

TEST_F(EntryCliTest, EntryVerbsAddChooseAnAspectAndRemove)
{
    // Adds person 2 to the entry of organisation 1; the new row has no aspect, shown as 2:-.
    CliRun r = run({u"entry"_s, u"add"_s, u"1"_s, u"2"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The closing entry window tells that the new participant has no aspect yet.
    EXPECT_EQ(r.lines(), QStringList{u"info: Участников этой организации без выбранного вида "
                                     u"(категории): 1.\\nОни не войдут в список ни одного вида, "
                                     u"пока вид не выбран."_s});
    EXPECT_EQ(partRows(), u"2:-"_s);
    // The row also gets ORG, NUM_PERS1 and SURNAME1 filled in by the add.
    EXPECT_EQ(file(u"SELECT ORG || '/' || NUM_PERS1 || '/' || SURNAME1 FROM T_PART"_s).toString(),
              u"Динамо/4/Тренеров"_s);
    // Adding the same person again still ends with 0 but makes no second row.
    EXPECT_EQ(run({u"entry"_s, u"add"_s, u"1"_s, u"2"_s}).status, 0);
    EXPECT_EQ(partRows(), u"2:-"_s);

    // entry aspect ORG PERSON ASPECT sets the aspect of that row and prints nothing on success.
    r = run({u"entry"_s, u"aspect"_s, u"1"_s, u"2"_s, u"1"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(partRows(), u"2:1"_s);
    EXPECT_EQ(run({u"entry"_s, u"add"_s, u"1"_s, u"1"_s}).status, 0);
    // New rows come after existing ones in NUM order, so person 1 follows person 2.
    EXPECT_EQ(partRows(), u"2:1,1:-"_s);
    // The participant now shows in the list of aspect 1.
    const CliRun list = run({u"--aspect"_s, u"1"_s, u"list"_s, u"tbl_PART"_s});
    // The caption line plus the one participant of aspect 1; person 1, with no aspect, is not
    // listed.
    EXPECT_EQ(list.lines().size(), 2);

    EXPECT_EQ(run({u"entry"_s, u"remove"_s, u"1"_s, u"2"_s}).status, 0);
    EXPECT_EQ(partRows(), u"1:-"_s);

    // judge is idempotent like add: the repeat adds no row, and judges keep the order in which
    // they were added, 4 then 1.
    EXPECT_EQ(run({u"entry"_s, u"judge"_s, u"1"_s, u"4"_s}).status, 0);
    EXPECT_EQ(run({u"entry"_s, u"judge"_s, u"1"_s, u"4"_s}).status, 0);
    EXPECT_EQ(run({u"entry"_s, u"judge"_s, u"1"_s, u"1"_s}).status, 0);
    EXPECT_EQ(judgeRows(), u"4,1"_s);
    EXPECT_EQ(run({u"entry"_s, u"unjudge"_s, u"1"_s, u"4"_s}).status, 0);
    EXPECT_EQ(judgeRows(), u"1"_s);
}

TEST_F(EntryCliTest, EntryRefusalsChangeNothing)
{
    // One participant is stored first, so the aspect and remove cases have a row to act on.
    ASSERT_EQ(run({u"entry"_s, u"add"_s, u"1"_s, u"1"_s}).status, 0);
    struct Case {
        QStringList args;
        int status;
        QString err;
    };
    // The cases cover a person from another organisation, an unknown organisation, person or
    // aspect, a person missing from the list, and usage errors: missing arguments, a non-number
    // organisation and an unknown sub-verb.
    const QList<Case> cases{
        {{u"entry"_s, u"add"_s, u"1"_s, u"3"_s},
         1,
         u"error: Сидоров Семён (№ 3) не из организации «Динамо»: в её заявку его внести "
         u"нельзя.\n"_s},
        {{u"entry"_s, u"judge"_s, u"2"_s, u"1"_s},
         1,
         u"error: Белов Борис (№ 1) не из организации «Спартак»: в её заявку его внести "
         u"нельзя.\n"_s},
        {{u"entry"_s, u"add"_s, u"5"_s, u"1"_s}, 1, u"error: Нет организации с номером 5.\n"_s},
        {{u"entry"_s, u"add"_s, u"1"_s, u"50"_s}, 1, u"error: Нет человека с номером 50.\n"_s},
        {{u"entry"_s, u"aspect"_s, u"1"_s, u"1"_s, u"4"_s}, 1, u"error: Нет вида с номером 4.\n"_s},
        {{u"entry"_s, u"aspect"_s, u"1"_s, u"2"_s, u"0"_s},
         1,
         u"error: Человека с номером 2 нет в списке участников заявки организации «Динамо».\n"_s},
        {{u"entry"_s, u"remove"_s, u"2"_s, u"1"_s},
         1,
         u"error: Человека с номером 1 нет в списке участников заявки организации «Спартак».\n"_s},
        {{u"entry"_s, u"unjudge"_s, u"1"_s, u"1"_s},
         1,
         u"error: Человека с номером 1 нет в списке судей заявки организации «Динамо».\n"_s},
        {{u"entry"_s, u"add"_s, u"1"_s}, 2, {}},
        {{u"entry"_s, u"aspect"_s, u"1"_s, u"1"_s}, 2, {}},
        {{u"entry"_s, u"add"_s, u"x"_s, u"1"_s}, 2, {}},
        {{u"entry"_s, u"trainer"_s, u"1"_s, u"4"_s}, 2, {}},
    };
    for (const Case &c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString();
        if (!c.err.isEmpty()) {
            EXPECT_EQ(r.err, c.err) << c.args.join(u' ').toStdString();
        }
    }
    EXPECT_EQ(partRows(), u"1:-"_s);
    EXPECT_EQ(judgeRows(), QString());
}

TEST_F(EntryCliTest, PartVerbsWorkOnTheChosenAspect)
{
    // part add takes the aspect from --aspect, or aspect 0 without it, and the organisation from
    // the person, as the ORG check below shows.
    CliRun r = run({u"--aspect"_s, u"1"_s, u"part"_s, u"add"_s, u"3"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(run({u"--aspect"_s, u"1"_s, u"part"_s, u"add"_s, u"3"_s}).status, 0);
    EXPECT_EQ(run({u"part"_s, u"add"_s, u"3"_s}).status, 0);
    EXPECT_EQ(run({u"part"_s, u"add"_s, u"2"_s}).status, 0);
    // The repeated add to aspect 1 made no row, while person 3 in aspect 0 is a row of its own:
    // 3:1,3:0,2:0.
    EXPECT_EQ(partRows(), u"3:1,3:0,2:0"_s);
    EXPECT_EQ(file(u"SELECT group_concat(ORG, ',') FROM (SELECT ORG FROM T_PART ORDER BY NUM)"_s)
                  .toString(),
              u"Спартак,Спартак,Динамо"_s);

    // Person 2 is a participant of aspect 0 only, so removal from aspect 1 fails with 1 and
    // changes nothing.
    r = run({u"--aspect"_s, u"1"_s, u"part"_s, u"remove"_s, u"2"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, u"error: Человек с номером 2 не участник текущего вида.\n"_s);
    EXPECT_EQ(run({u"part"_s, u"add"_s, u"77"_s}).err, u"error: Нет человека с номером 77.\n"_s);
    EXPECT_EQ(run({u"part"_s, u"add"_s}).status, 2);
    EXPECT_EQ(run({u"part"_s, u"move"_s, u"2"_s}).status, 2);
    EXPECT_EQ(partRows(), u"3:1,3:0,2:0"_s);

    // Only the aspect 1 row of person 3 goes; the aspect 0 row stays.
    EXPECT_EQ(run({u"--aspect"_s, u"1"_s, u"part"_s, u"remove"_s, u"3"_s}).status, 0);
    EXPECT_EQ(partRows(), u"3:0,2:0"_s);
}

TEST_F(EntryCliTest, HelpListsTheVerbs)
{
    const CliRun help = cli({u"--help"_s});
    // Each verb must stand on a line of its own, between a newline with two spaces and a newline,
    // so a longer line that merely starts with it does not count.
    for (const QString &verb :
         {u"org add SHORT [--city C] [--full F]"_s, u"org set ORG FIELD=VALUE..."_s,
          u"entry add ORG PERSON"_s, u"entry aspect ORG PERSON ASPECT"_s,
          u"entry remove ORG PERSON"_s, u"entry judge ORG PERSON"_s, u"entry unjudge ORG PERSON"_s,
          u"part add PERSON"_s, u"part remove PERSON"_s})
        EXPECT_TRUE(help.out.contains(u"\n  "_s + verb + u'\n')) << verb.toStdString();
}

TEST_F(EntryCliTest, AspectAddNumbersAfterTheLastAndWritesItsTours)
{
    // The new aspect's number must be one past the current maximum, e.g. 2 when the highest is 1.
    const int last = file(u"SELECT MAX(NUM) FROM T_ASPECT"_s).toInt();
    const CliRun r = run({u"aspect"_s, u"add"_s, u"Сабля, юниоры"_s, u"10"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // value(0) gives an empty string when nothing was printed, and toInt turns that into 0 instead
    // of reading past the list.
    const int num = r.lines().value(0).toInt();
    EXPECT_EQ(num, last + 1);
    // The name keeps its comma, and VARIANT stores the given number.
    EXPECT_EQ(
        file(u"SELECT NAME || '/' || VARIANT FROM T_ASPECT WHERE NUM = ?"_s, {num}).toString(),
        u"Сабля, юниоры/10"_s);
    // Variant 10: a pool tour, then a table with repechage.
    EXPECT_EQ(file(u"SELECT group_concat(NUM_TOUR, ',') FROM (SELECT NUM_TOUR FROM T_VT "
                   u"WHERE NUM_ASPECT = ? ORDER BY NUM_TOUR)"_s,
                   {num})
                  .toString(),
              u"1,8"_s);
    // The new aspect is at once an item of the aspect list.
    const CliRun listed = run({u"--aspect"_s, QString::number(num), u"list"_s, u"tbl_VT"_s});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();

    struct Case {
        QStringList args;
        int status;
        QString err;
    };
    // Refused cases: a blank name, variant 13 that is not listed, an 81-character name against the
    // limit of 80, a missing variant and an unknown sub-verb.
    const QList<Case> refused{
        {{u"aspect"_s, u"add"_s, u"  "_s, u"10"_s}, 1, u"error: Введите название вида.\n"_s},
        {{u"aspect"_s, u"add"_s, u"Шпага"_s, u"13"_s},
         1,
         u"error: Варианта проведения 13 нет в справочнике вариантов.\n"_s},
        {{u"aspect"_s, u"add"_s, QString(81, u'ы'), u"1"_s},
         1,
         u"error: «Название вида»: не более 80 символов.\n"_s},
        {{u"aspect"_s, u"add"_s, u"Шпага"_s}, 2, {}},
        {{u"aspect"_s, u"remove"_s, u"0"_s, u"1"_s}, 2, {}},
    };
    // Both counts are taken once; each refusal must leave T_ASPECT and T_VT as they were, so no
    // tours are written for an aspect that was refused.
    const int aspects = file(u"SELECT COUNT(*) FROM T_ASPECT"_s).toInt();
    const int tours = file(u"SELECT COUNT(*) FROM T_VT"_s).toInt();
    for (const Case &c : refused) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString();
        if (c.status == 1) {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_EQ(file(u"SELECT COUNT(*) FROM T_ASPECT"_s).toInt(), aspects);
        EXPECT_EQ(file(u"SELECT COUNT(*) FROM T_VT"_s).toInt(), tours);
    }
}

TEST_F(EntryCliTest, CompSetPostsAllFieldsOrNone)
{
    // The lowest person number gives a judge that surely exists.
    const int judge = file(u"SELECT MIN(NUM) FROM T_PERSON"_s).toInt();
    // Lower-case judge_num is accepted and lands in JUDGE_NUM, and PLACE= empties PLACE to NULL,
    // shown as - by IFNULL.
    const CliRun r = run({u"comp"_s, u"set"_s, u"NAME1=Кубок области"_s, u"DATA1=2026-05-02"_s,
                          u"judge_num="_s + QString::number(judge), u"PLACE="_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(file(u"SELECT NAME1 || '/' || DATA1 || '/' || JUDGE_NUM || '/' || "
                   u"IFNULL(PLACE, '-') FROM T_COMP"_s)
                  .toString(),
              u"Кубок области/2026-05-02/%1/-"_s.arg(judge));

    struct Case {
        QStringList args;
        int status;
        QString err;
    };
    // Each refused case also sets NAME1 alongside the bad field, and NAME1 must keep the value set
    // above, so one bad field cancels the whole command: a day-first date, an unknown or
    // non-number person, and a field that cannot be set.
    const QList<Case> refused{
        {{u"comp"_s, u"set"_s, u"NAME1=Другое"_s, u"DATA2=02.05.2026"_s},
         1,
         u"error: DATA2: ожидалась дата вида ГГГГ-ММ-ДД, получено «02.05.2026».\n"_s},
        {{u"comp"_s, u"set"_s, u"NAME1=Другое"_s, u"SECR_NUM=99999"_s},
         1,
         u"error: Человека № 99999 нет в справочнике людей.\n"_s},
        {{u"comp"_s, u"set"_s, u"NAME1=Другое"_s, u"SECR_NUM=один"_s},
         1,
         u"error: SECR_NUM: ожидался номер человека, получено «один».\n"_s},
        {{u"comp"_s, u"set"_s, u"j_famname=Иванов"_s},
         1,
         u"error: У соревнования нет изменяемого поля j_famname.\n"_s},
        {{u"comp"_s, u"set"_s, u"NAME1"_s}, 2, {}},
        {{u"comp"_s, u"set"_s}, 2, {}},
    };
    for (const Case &c : refused) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString();
        if (c.status == 1) {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_EQ(file(u"SELECT NAME1 FROM T_COMP"_s).toString(), u"Кубок области"_s);
    }
}
