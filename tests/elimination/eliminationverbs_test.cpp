/*
 * Drives the elimination-tour command-line verbs end to end against a temporary workspace
 * database, and checks both the exit status and the rows each run leaves behind. The fixture seeds
 * two aspects. Each test runs the verbs in the order the tour needs: prepare, then de-open or
 * de-first, then de-touches for every entrant. After that, each circle takes either de-totals,
 * de-add, de-places and de-next, or de-finish for all four at once. Status 0 is success, 1 a
 * refusal, 2 a malformed command line, and 3 a de-clear run without --yes.
 */
#include "clirun.h"
#include "eliminationaspects.h"
#include "filevalue.h"
#include "tempworkspace.h"

#include <gtest/gtest.h>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

class EliminationVerbs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store store(ws.databaseFile());
        // Aspect 0 has four participants, so its table has two circles: two semi-final pairs, then
        // the final and the bout for third place.
        addEliminationAspect(store, 0, 7, 4);
        // Aspect 1 is the repechage tour with 16 admitted; only RefusalsOfTheCommandLine uses it,
        // lowering its count below the allowed 16.
        addEliminationAspect(store, 1, 8, 16);
    }
    CliRun cli(QStringList args, bool yes = false)
    {
        // --yes goes ahead of the verb's own arguments; without it de-clear stops with status 3
        // and deletes nothing.
        if (yes) args.prepend(u"--yes"_s);
        // --root always comes first, so every run works on this test's workspace.
        return test::cli(QStringList{u"--root"_s, ws.root()} + args);
    }
    // Reads the database file directly, so each check sees what the previous command wrote.
    QVariant value(const QString &sql) { return fileValue(ws.databaseFile(), sql); }

    TempWorkspace ws;
};

} // namespace

// Plays the four-entrant table one verb at a time, checking that bad input and out-of-order use
// are refused.
TEST_F(EliminationVerbs, APlainTablePlayedFromTheCommandLine)
{
    CliRun r = cli({u"prepare"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(), QStringList{u"info: Все готово для проведения тура прямого выбывания!"_s});
    EXPECT_EQ(cli({u"prepare"_s, u"--groups"_s, u"2"_s}).status, 2);
    EXPECT_EQ(cli({u"de-open"_s}).status, 0);
    EXPECT_EQ(cli({u"de-first"_s}).status, 0);
    // Two pairs of two entrants give four rows for circle 1.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_OLIMP"_s), 4);

    // The pairs are 1 against 4 and 2 against 3, so 1 wins 5:3 and 2 wins 5:1.
    for (const auto &[start, touches] : {std::pair{1, 5}, {4, 3}, {3, 1}, {2, 5}})
        ASSERT_EQ(
            cli({u"de-touches"_s, u"1"_s, QString::number(start), QString::number(touches)}).status,
            0);
    // 100 is outside 0 to 99, so the verb refuses with status 1 and start 1 keeps its 5 touches; a
    // non-numeric start number is a usage error (2) instead.
    r = cli({u"de-touches"_s, u"1"_s, u"1"_s, u"100"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"от 0 до 99"_s)) << r.err.toStdString();
    EXPECT_EQ(value(u"SELECT PRICK FROM REZ_OLIMP WHERE NUM_START=1"_s).toInt(), 5);
    EXPECT_EQ(cli({u"de-touches"_s, u"1"_s, u"x"_s, u"1"_s}).status, 2);

    // de-next refuses until the circle's totals have been run.
    EXPECT_EQ(cli({u"de-next"_s, u"1"_s}).status, 1); // totals not yet run
    r = cli({u"de-totals"_s, u"1"_s});
    EXPECT_EQ(r.lines(), QStringList{u"info: Итоги круга успешно подведены!"_s});
    EXPECT_EQ(cli({u"de-add"_s, u"1"_s}).status, 0);
    EXPECT_EQ(cli({u"de-places"_s, u"1"_s}).status, 0);
    r = cli({u"de-next"_s, u"1"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.isEmpty());
    // Circle 2 holds the final and the bout for third place, again four rows.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM REZ_OLIMP WHERE NUM_CIRCLE=2"_s).toInt(), 4);
    // Start 4 lost its semi-final, so it already holds place 3 before the bout for third place.
    EXPECT_EQ(value(u"SELECT PLACE FROM T_PART WHERE NUM_ASPECT=0 AND START=4"_s).toInt(), 3);

    ASSERT_EQ(cli({u"de-touches"_s, u"2"_s, u"1"_s, u"5"_s}).status, 0);
    ASSERT_EQ(cli({u"de-touches"_s, u"2"_s, u"2"_s, u"2"_s}).status, 0);
    ASSERT_EQ(cli({u"de-touches"_s, u"2"_s, u"4"_s, u"5"_s}).status, 0);
    // An empty touches value is accepted and leaves start 3 with no touches.
    ASSERT_EQ(cli({u"de-touches"_s, u"2"_s, u"3"_s, u""_s}).status, 0);
    ASSERT_EQ(cli({u"de-totals"_s, u"2"_s}).status, 0);
    ASSERT_EQ(cli({u"de-places"_s, u"2"_s}).status, 0);
    QStringList places;
    for (int s = 1; s <= 4; ++s)
        places << value(u"SELECT PLACE FROM T_PART WHERE NUM_ASPECT=0 AND START=%1"_s.arg(s))
                      .toString();
    EXPECT_EQ(places.join(u' '), u"1 2 3 3"_s); // 3 had no touches in the bout for third place
    EXPECT_EQ(cli({u"de-next"_s, u"2"_s}).status, 0); // the last circle: nothing to build
    // Four rows per circle; de-next after the last circle adds none.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_OLIMP"_s), 8);

    EXPECT_EQ(cli({u"de-totals"_s, u"3"_s}).status, 1); // the tour has two circles
    r = cli({u"de-clear"_s, u"2"_s});
    // Unconfirmed, the clear is not done and all eight rows stay.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_OLIMP"_s), 8);
    r = cli({u"de-clear"_s, u"2"_s}, true);
    EXPECT_EQ(r.status, 0);
    // Only circle 2's four rows go; circle 1 remains.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_OLIMP"_s), 4);
}

// A final 14:14 is no result until its winner on priority is marked; a circle is added to the
// totals once.
TEST_F(EliminationVerbs, ALevelFinalWonOnPriorityAndACircleAddedOnce)
{
    ASSERT_EQ(cli({u"prepare"_s}).status, 0);
    ASSERT_EQ(cli({u"de-first"_s}).status, 0);
    for (const auto &[start, touches] : {std::pair{1, 5}, {4, 3}, {3, 1}, {2, 5}})
        ASSERT_EQ(
            cli({u"de-touches"_s, u"1"_s, QString::number(start), QString::number(touches)}).status,
            0);
    ASSERT_EQ(cli({u"de-totals"_s, u"1"_s}).status, 0);
    ASSERT_EQ(cli({u"de-add"_s, u"1"_s}).status, 0);
    // A second de-add of the same circle is refused, and start 1 still shows one bout and 5
    // touches, so nothing was counted twice.
    CliRun r = cli({u"de-add"_s, u"1"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), u"error: Результаты круга 1 уже добавлены к итоговым."_s);
    EXPECT_EQ(value(u"SELECT FIGHT || ' ' || PRICK FROM T_PART WHERE NUM_ASPECT=0 AND START=1"_s)
                  .toString(),
              u"1 5"_s);
    ASSERT_EQ(cli({u"de-next"_s, u"1"_s}).status, 0);

    // The final pairs 1 against 2, both given 14.
    ASSERT_EQ(cli({u"de-touches"_s, u"2"_s, u"1"_s, u"14"_s}).status, 0); // the final, 1 - 2
    ASSERT_EQ(cli({u"de-touches"_s, u"2"_s, u"2"_s, u"14"_s}).status, 0);
    r = cli({u"de-totals"_s, u"2"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), u"error: В паре 1 круга 2 равный счёт 14:14: исправьте уколы или "
                               u"отметьте победителя по приоритету."_s);
    // The refused totals set no VICTORY in circle 2.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM REZ_OLIMP WHERE NUM_CIRCLE=2 AND VICTORY IS NOT NULL"_s)
                  .toInt(),
              0);
    // --priority marks start 2 as the winner of the level bout; given without a touches value, it
    // is a usage error.
    EXPECT_EQ(cli({u"de-touches"_s, u"2"_s, u"2"_s, u"14"_s, u"--priority"_s}).status, 0);
    EXPECT_EQ(cli({u"de-touches"_s, u"2"_s, u"2"_s, u"--priority"_s}).status, 2);
    r = cli({u"de-totals"_s, u"2"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(cli({u"de-places"_s, u"2"_s}).status, 0);
    // Start 2, the winner on priority, gets place 1 and start 1 gets place 2.
    EXPECT_EQ(value(u"SELECT group_concat(PLACE) FROM (SELECT PLACE FROM T_PART WHERE "
                    u"NUM_ASPECT=0 AND START IN (1, 2) ORDER BY START)"_s)
                  .toString(),
              u"2,1"_s);
    // Typed again without --priority, the mark goes and the final is level again.
    EXPECT_EQ(cli({u"de-touches"_s, u"2"_s, u"2"_s, u"14"_s}).status, 0);
    // Once the mark is gone, the level final is refused again.
    EXPECT_EQ(cli({u"de-totals"_s, u"2"_s}).status, 1);
}

TEST_F(EliminationVerbs, RefusalsOfTheCommandLine)
{
    // The repechage tour of aspect 1 with 15 admitted is refused.
    Store(ws.databaseFile()).exec(u"UPDATE T_VT SET KOL=15 WHERE NUM_ASPECT=1"_s);
    CliRun r = cli({u"--aspect"_s, u"1"_s, u"prepare"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"от 16 до 128"_s));
    // The refused prepare writes no tour row.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"TOUR_OLIMP"_s), 0);
    // Start numbers 1, 2, 4, 5 for 4 admitted.
    Store(ws.databaseFile()).exec(u"UPDATE T_PART SET START=5 WHERE NUM_ASPECT=0 AND START=3"_s);
    r = cli({u"de-open"_s});
    EXPECT_EQ(r.status, 1);
    // A message of several lines comes on one line, its breaks written as \n.
    EXPECT_EQ(r.err.trimmed(), u"error: Проверьте порядок стартовых номеров !!! Номер: 4.\\nНомер "
                               u"3 не присвоен ни одному участнику."_s);
    // de-totals without a circle number and de-first with an extra argument are both usage errors.
    EXPECT_EQ(cli({u"de-totals"_s}).status, 2);
    EXPECT_EQ(cli({u"de-first"_s, u"1"_s}).status, 2);
}

// "Завершить круг": every step of a circle at once, or none of them.
TEST_F(EliminationVerbs, FinishingACircleDoesEveryStepOrNone)
{
    ASSERT_EQ(cli({u"prepare"_s}).status, 0);
    ASSERT_EQ(cli({u"de-first"_s}).status, 0);
    // ASSERT_EQ inside the lambda returns only from the lambda, so a failed entry is reported but
    // the test goes on.
    const auto touches = [&](int circle, int start, const QString &p) {
        ASSERT_EQ(cli({u"de-touches"_s, QString::number(circle), QString::number(start), p}).status,
                  0);
    };
    // A refused de-finish must have written nothing: no victory, no added flag, no circle 2 rows,
    // no bout counted in T_PART, and no place below 100.
    const auto unchanged = [&] {
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM REZ_OLIMP WHERE VICTORY IS NOT NULL OR ADDED = 1 "
                        u"OR NUM_CIRCLE = 2"_s)
                      .toInt(),
                  0);
        EXPECT_EQ(
            value(u"SELECT COUNT(*) FROM T_PART WHERE FIGHT IS NOT NULL OR PLACE < 100"_s).toInt(),
            0);
    };
    touches(1, 1, u"5"_s);
    touches(1, 4, u"3"_s);
    touches(1, 2, u"4"_s); // 2-3 not complete yet
    CliRun r = cli({u"de-finish"_s, u"1"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), u"error: В паре 2 круга 1 не введены уколы."_s);
    unchanged();
    // Pair 2 is now 2 against 3 at 4:4, with no winner marked.
    touches(1, 3, u"4"_s); // level, nobody marked
    r = cli({u"de-finish"_s, u"1"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), u"error: В паре 2 круга 1 равный счёт 4:4: исправьте уколы или "
                               u"отметьте победителя по приоритету."_s);
    unchanged();

    ASSERT_EQ(cli({u"de-touches"_s, u"1"_s, u"3"_s, u"4"_s, u"--priority"_s}).status, 0);
    r = cli({u"de-finish"_s, u"1"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{u"info: Круг 1 завершён: итоги подведены, добавлены к "
                                     u"итоговым, места выведены, сформирован круг 2."_s});
    // Each entry is start:VICTORY followed by ADDED; for example, "2:01" means start 2 lost and
    // the circle was added.
    EXPECT_EQ(value(u"SELECT group_concat(NUM_START || ':' || VICTORY || ADDED) FROM (SELECT * "
                    u"FROM REZ_OLIMP WHERE NUM_CIRCLE = 1 ORDER BY NUM_START)"_s)
                  .toString(),
              u"1:11,2:01,3:11,4:01"_s);
    // Circle 2 pairs winners 1 and 3 in the final, and losers 2 and 4 for third place.
    EXPECT_EQ(value(u"SELECT group_concat(NUM_PAIR || '/' || NUM_START) FROM (SELECT * FROM "
                    u"REZ_OLIMP WHERE NUM_CIRCLE = 2 ORDER BY NUM_PAIR, NUM_START)"_s)
                  .toString(),
              u"1/1,1/3,2/2,2/4"_s);
    // Start 1's "1/1/5/3" is one bout, one win, 5 touches given and 3 received from start 4.
    EXPECT_EQ(
        value(u"SELECT group_concat(FIGHT || '/' || VICTORY || '/' || PRICK || '/' || "
              u"PRICK_PASS) FROM (SELECT * FROM T_PART WHERE NUM_ASPECT = 0 ORDER BY START)"_s)
            .toString(),
        u"1/1/5/3,1/0/4/4,1/1/4/4,1/0/3/5"_s);
    r = cli({u"de-finish"_s, u"1"_s}); // the same circle again
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), u"error: Результаты круга 1 уже добавлены к итоговым."_s);
    // Four entrants with one bout each give 4; a second add would raise the sum.
    EXPECT_EQ(value(u"SELECT SUM(FIGHT) FROM T_PART WHERE NUM_ASPECT = 0"_s).toInt(), 4);

    // The last circle: the final and the bout for third place, left unfenced.
    touches(2, 1, u"5"_s);
    // Start 1 beats 3 in the final; pair 2 (2 against 4) is left unfenced, so both keep place 3.
    touches(2, 3, u"2"_s);
    r = cli({u"de-finish"_s, u"2"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // No next circle is built, because circle 2 is the last.
    EXPECT_EQ(r.lines(), QStringList{u"info: Круг 2 завершён: итоги подведены, добавлены к "
                                     u"итоговым, места выведены."_s});
    EXPECT_EQ(value(u"SELECT group_concat(PLACE) FROM (SELECT PLACE FROM T_PART WHERE "
                    u"NUM_ASPECT = 0 ORDER BY START)"_s)
                  .toString(),
              u"1,3,2,3"_s);
    EXPECT_EQ(cli({u"de-finish"_s}).status, 2);
    // With no circle number the verb is a usage error; circle 3 does not exist, so it is refused.
    EXPECT_EQ(cli({u"de-finish"_s, u"3"_s}).status, 1);
}
