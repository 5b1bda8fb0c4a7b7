/*
 * Checks the classification commands and the shuffle they rest on against a workspace of two
 * aspects, reading each result back from the database file rather than from the shown tables. Most
 * tests follow one path: rows are changed straight in the store with SQL, `refreshAll` reloads the
 * tables, the context selects an aspect or tour, and a command runs with a recording prompter and
 * a seeded generator. The fixture's `ws`, `dm`, `context` and `prompter` are shared by every step
 * of a test. The statistical tests compare chi-square sums with fixed bounds, and their fixed
 * seeds make each run give the same counts.
 */
#include "recordingprompter.h"
#include "twoaspectsfixture.h"
#include "tempworkspace.h"
#include "twoaspects.h"

#include "app/classificationcommands.h"
#include "app/command.h"
#include "app/currentcontext.h"

#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// A value of a column for every participant of an aspect, in the order of their rows, empty
// values as "-": "3,1,-,2".
QString columnOf(const QString &databaseFile, const QString &field, int aspect)
{
    // The field name is spliced into the SQL text by `arg`, while the aspect is bound as a
    // parameter. A NULL cell becomes "-" so it keeps its place in the list. An aspect with no rows
    // gives a NULL from `group_concat`, which `toString` turns into an empty text.
    return test::fileValue(
               databaseFile,
               u"SELECT group_concat(IFNULL(%1, '-'), ',') FROM "
               u"(SELECT %1 FROM T_PART WHERE NUM_ASPECT = ? ORDER BY NUM)"_s.arg(field),
               {aspect})
        .toString();
}

// Turns a column text into sorted numbers so that the checks do not depend on row order. A "-"
// becomes -1 and sorts first, so an unfilled value can never pass as one of 1..n. For example,
// "3,-,1" gives [-1, 1, 3], and an empty text gives an empty list.
QList<int> sortedNumbers(const QString &column)
{
    QList<int> numbers;
    for (const QString &n : column.split(u',', Qt::SkipEmptyParts))
        numbers << (n == u"-"_s ? -1 : n.toInt());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Judging by the tests, the fixture gives aspect 0 four participants and aspect 1 five, with
// aspect 0 current at the start.
class ClassificationTest : public test::TwoAspectsFixture {
protected:
    void SetUp() override
    {
        TwoAspectsFixture::SetUp();
        // Each test starts from the same sort order. The 128-participant test changes it on
        // purpose.
        context->setSortOrder(0);
    }

    QString column(const QString &field, int aspect) const
    {
        // Reads the file and not `tbl_PART`, so a check sees only what a command actually
        // committed.
        return columnOf(ws.databaseFile(), field, aspect);
    }
    QVariant fileValue(const QString &sql, const QVariantList &values = {}) const
    {
        return test::fileValue(ws.databaseFile(), sql, values);
    }
    // Everything of T_PART and T_VT, to show that a command wrote nothing.
    QString everything() const
    {
        // In SQLite a `||` with a NULL gives NULL, and `group_concat` skips NULL rows. Each
        // nullable field is therefore wrapped in IFNULL, or else one empty cell would hide its
        // whole row from the comparison. Ordering by the joined text makes two calls comparable
        // however the rows are stored.
        return fileValue(u"SELECT group_concat(r, ';') FROM (SELECT NUM || '/' || NUM_ASPECT || "
                         u"'/' || SURNAME || '/' || IFNULL(FIGHT, '') || '/' || "
                         u"IFNULL(VICTORY, '') || '/' || IFNULL(PRICK, '') || '/' || "
                         u"IFNULL(PRICK_PASS, '') || '/' || IFNULL(CLASSIFICATION, '') || '/' || "
                         u"IFNULL(PLACE, '') || '/' || IFNULL(START, '') AS r FROM T_PART "
                         u"UNION ALL SELECT NUM_ASPECT || '/' || NUM_TOUR || '/' || STATE FROM "
                         u"T_VT ORDER BY 1)"_s)
            .toString();
    }
    QVariant tourState(int aspect, int tour) const
    {
        // The held flag of one tour row. The tests read 1 as held and 0 as cleared.
        return fileValue(u"SELECT STATE FROM T_VT WHERE NUM_ASPECT = ? AND NUM_TOUR = ?"_s,
                         {aspect, tour});
    }

    // Replaces the participants of aspect 0 by ones with these classifications (an invalid
    // QVariant: none) and makes aspect 0 current again.
    void participantsOfAspect0(const QVariantList &classifications)
    {
        // The rows get NUM_PERS 100, 101, … and the surnames "Участник А", "Участник Б", …, so
        // later steps can find a row by 100 + i. The tests index `column` results by i, which
        // relies on NUM following the order of insertion.
        dm->store().exec(u"DELETE FROM T_PART WHERE NUM_ASPECT = 0"_s);
        for (int i = 0; i < classifications.size(); ++i)
            dm->store().exec(
                u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, NAME, NUM_PERS, "
                u"CLASSIFICATION) VALUES (0, ?, ?, ?, ?)"_s,
                {u"Участник %1"_s.arg(QChar(u'А' + i)), u"Имя"_s, 100 + i, classifications[i]});
        // The tables are reloaded before the aspect is selected, so the command starts from what
        // the file now holds.
        dm->store().refreshAll();
        context->selectAspect(0);
    }
};

// Classifications drawn for the same participants many times: counts[participant][number-1].
using Counts = std::vector<std::vector<int>>;

// Sums (observed − expected)² / expected over every cell, using one expected count for all of
// them. For example, with 3,000 expected, cells of 2,990 and 3,010 add 100/3000 each, which is
// about 0.067 in all.
double chiSquare(const Counts &counts, double expected)
{
    double sum = 0;
    for (const auto &row : counts)
        for (int observed : row)
            sum += (observed - expected) * (observed - expected) / expected;
    return sum;
}

} // namespace

// Aspect 1 has five participants, so a draw must hand out 1 to 5.
TEST_F(ClassificationTest, DrawOfFiveGivesOneToFiveEachOnce)
{
    context->selectAspect(1);
    QRandomGenerator random(515u);
    // Taken before the draw, to show that the other aspect's classifications stay as they were.
    const QString otherAspect = column(u"CLASSIFICATION"_s, 0);
    EXPECT_TRUE(drawClassification(*dm, *context, prompter, random));
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_TRUE(prompter.confirms.isEmpty()); // no question before a draw
    EXPECT_EQ(sortedNumbers(column(u"CLASSIFICATION"_s, 1)), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(column(u"CLASSIFICATION"_s, 0), otherAspect);
    // The table shows the file, is left browsing, and the command is closed.
    QList<int> shown;
    // Reads through the shown table rather than the file, to check that the table was reloaded
    // after the write.
    for (int r = 0; r < dm->tbl_PART->recordCount(); ++r)
        shown << dm->tbl_PART->cell(r, dm->tbl_PART->fieldIndex(u"CLASSIFICATION"_s)).toInt();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4, 5}));
    // Neither an open edit nor an unclosed nesting of the store may outlast the command.
    EXPECT_FALSE(dm->tbl_PART->isEditing());
    EXPECT_EQ(dm->store().depth(), 0);
}

TEST_F(ClassificationTest, DrawnOrderIsAPermutation)
{
    QRandomGenerator random(7u);
    // The sizes cover the empty case, a single item, a small list, and a count above 256.
    for (int n : {0, 1, 2, 9, 300}) {
        QList<int> order = drawnOrder(n, random);
        // This is an ASSERT so that the loop below never indexes past a list that is too short.
        ASSERT_EQ(order.size(), n);
        std::sort(order.begin(), order.end());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(order[i], i);
    }
}

// 12,000 draws of four: every position takes every item about 3,000 times, and each of the 24
// orders comes about 500 times. The bounds are the chi-square values that a fair draw exceeds
// once in a thousand (9 and 23 degrees of freedom). A shuffle that swaps each position with any
// position, or one that keeps the first items in front, is far outside them.
TEST(DrawnOrder, EveryOrderIsEquallyLikely)
{
    constexpr int kDraws = 12000;
    // Three seeds, so that a pass does not rest on one stream of numbers. The failure message
    // names the seed that broke.
    for (quint32 state : {1u, 2024u, 987654321u}) {
        QRandomGenerator random(state);
        // `positions[item][position]`: the four items by the four places, 16 cells with 3,000
        // expected in each.
        Counts positions(4, std::vector<int>(4, 0));
        std::map<QList<int>, int> orders;
        for (int d = 0; d < kDraws; ++d) {
            const QList<int> order = drawnOrder(4, random);
            for (int k = 0; k < 4; ++k)
                ++positions[order[k]][k];
            ++orders[order];
        }
        EXPECT_LT(chiSquare(positions, kDraws / 4.0), 27.88) << "generator state " << state;
        // This must hold before the per-order sum is taken, since a missing order would leave
        // fewer than 24 cells and understate the sum.
        ASSERT_EQ(orders.size(), 24u) << "generator state " << state;
        // A single row of 24 counts, so the same `chiSquare` works for it.
        Counts perOrder(1);
        for (const auto &[order, count] : orders)
            perOrder[0].push_back(count);
        EXPECT_LT(chiSquare(perOrder, kDraws / 24.0), 49.73) << "generator state " << state;
    }
}

// The command itself, drawn again and again for the four men of aspect 0: each of them gets
// each number about equally often (a draw that follows the walk order would not).
TEST_F(ClassificationTest, EachParticipantGetsEachNumberAboutEquallyOften)
{
    // With 400 draws each of the 16 participant-and-number cells expects 100.
    constexpr int kDraws = 400;
    QRandomGenerator random(31u);
    Counts counts(4, std::vector<int>(4, 0));
    for (int d = 0; d < kDraws; ++d) {
        ASSERT_TRUE(drawClassification(*dm, *context, prompter, random));
        // The numbers come in row order, so `numbers[p]` belongs to the same participant in every
        // draw.
        const QStringList numbers = column(u"CLASSIFICATION"_s, 0).split(u',');
        ASSERT_EQ(numbers.size(), 4);
        for (int p = 0; p < 4; ++p)
            ++counts[p][numbers[p].toInt() - 1];
    }
    // The same 4 × 4 table with 9 degrees of freedom, so the same bound applies.
    EXPECT_LT(chiSquare(counts, kDraws / 4.0), 27.88);
}

TEST_F(ClassificationTest, TheUnclassifiedFollowTheClassified)
{
    // 3 of 8 classified 1, 2, 3: the five others get 4 to 8, each once, in a random order.
    const QVariant none;
    // The participants at positions 1, 4 and 6 hold 2, 1 and 3, and the other five are empty.
    participantsOfAspect0({none, 2, none, none, 1, none, 3, none});
    QRandomGenerator random(88u);
    QSet<QString> arrangements;
    for (int d = 0; d < 50; ++d) {
        ASSERT_TRUE(drawMissingClassification(*dm, *context, prompter, random));
        const QStringList numbers = column(u"CLASSIFICATION"_s, 0).split(u',');
        ASSERT_EQ(numbers.size(), 8);
        EXPECT_EQ(numbers[1], u"2"_s);
        EXPECT_EQ(numbers[4], u"1"_s);
        EXPECT_EQ(numbers[6], u"3"_s);
        // The five drawn values, kept in row order to record the arrangement and then sorted to
        // check that each of 4 to 8 comes once.
        QStringList drawn{numbers[0], numbers[2], numbers[3], numbers[5], numbers[7]};
        arrangements << drawn.join(u',');
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (QStringList{u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s}));
        // Back to unclassified for the next draw.
        dm->store().exec(u"UPDATE T_PART SET CLASSIFICATION = NULL WHERE NUM_ASPECT = 0 AND "
                         u"CLASSIFICATION > 3"_s);
        // Only the numbers above 3 were set back to NULL. After the reload the fixed three stay
        // and the draw starts from the same state.
        dm->store().refreshAll();
    }
    // 120 arrangements are possible; fifty draws give many different ones.
    EXPECT_GT(arrangements.size(), 20);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ClassificationTest, TheUnclassifiedCountOnlyTheClassified)
{
    // Classified 1, 5, 7 and two without: c = 3, so the two get 4 and 5 (5 is then held twice).
    const QVariant none;
    participantsOfAspect0({1, none, 5, 7, none});
    QRandomGenerator random(3u);
    // Counting from the highest classification, 7, would give 8 and 9 instead. The command counts
    // the three classified rows, so the duplicate 5 is expected here.
    ASSERT_TRUE(drawMissingClassification(*dm, *context, prompter, random));
    const QStringList numbers = column(u"CLASSIFICATION"_s, 0).split(u',');
    EXPECT_EQ(numbers[0], u"1"_s);
    EXPECT_EQ(numbers[2], u"5"_s);
    EXPECT_EQ(numbers[3], u"7"_s);
    QStringList drawn{numbers[1], numbers[4]};
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (QStringList{u"4"_s, u"5"_s}));
}

// Zero is a value and not an absence: two participants are classified (0 and 1), so the two others
// get 3 and 4.
TEST_F(ClassificationTest, AClassificationOfZeroCountsAsPresent)
{
    const QVariant none;
    participantsOfAspect0({0, none, 1, none});
    QRandomGenerator random(12u);
    ASSERT_TRUE(drawMissingClassification(*dm, *context, prompter, random));
    const QStringList numbers = column(u"CLASSIFICATION"_s, 0).split(u',');
    EXPECT_EQ(numbers[0], u"0"_s);
    EXPECT_EQ(numbers[2], u"1"_s);
    QStringList drawn{numbers[1], numbers[3]};
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (QStringList{u"3"_s, u"4"_s}));
}

// In the fixture every participant of the current aspect is already classified. Nothing is
// written, not even to T_VT, and the command still reports success.
TEST_F(ClassificationTest, AllClassifiedLeavesEverythingAsItIs)
{
    const QString before = everything();
    QRandomGenerator random(5u);
    EXPECT_TRUE(drawMissingClassification(*dm, *context, prompter, random));
    EXPECT_EQ(everything(), before);
}

// The person numbers are removed in one aspect and shared in the other, so a command that found
// rows by NUM_PERS would miss or double some numbers.
TEST_F(ClassificationTest, RowsAreFoundByTheirOwnKeyNotThePersonNumber)
{
    // Participants typed in without a person number (or with the same one twice) still get a
    // number each.
    dm->store().exec(u"UPDATE T_PART SET NUM_PERS = NULL WHERE NUM_ASPECT = 1"_s);
    dm->store().exec(u"UPDATE T_PART SET NUM_PERS = 7 WHERE NUM_ASPECT = 0"_s);
    dm->store().refreshAll();
    QRandomGenerator random(99u);
    // This draw works on aspect 0, which is current from the fixture.
    ASSERT_TRUE(drawClassification(*dm, *context, prompter, random));
    EXPECT_EQ(sortedNumbers(column(u"CLASSIFICATION"_s, 0)), (QList<int>{1, 2, 3, 4}));
    context->selectAspect(1);
    ASSERT_TRUE(drawClassification(*dm, *context, prompter, random));
    EXPECT_EQ(sortedNumbers(column(u"CLASSIFICATION"_s, 1)), (QList<int>{1, 2, 3, 4, 5}));
}

// 300 participants, more than a byte can number, all unclassified.
TEST_F(ClassificationTest, MoreThan256ParticipantsAreDrawnToo)
{
    QVariantList none;
    for (int i = 0; i < 300; ++i)
        none << QVariant();
    participantsOfAspect0(none);
    QRandomGenerator random(300u);
    ASSERT_TRUE(drawMissingClassification(*dm, *context, prompter, random));
    QList<int> expected;
    for (int i = 1; i <= 300; ++i)
        expected << i;
    EXPECT_EQ(sortedNumbers(column(u"CLASSIFICATION"_s, 0)), expected);
    // A full draw over rows that already hold 1 to 300 must again give each number once.
    ASSERT_TRUE(drawClassification(*dm, *context, prompter, random));
    EXPECT_EQ(sortedNumbers(column(u"CLASSIFICATION"_s, 0)), expected);
}

TEST_F(ClassificationTest, ClassificationIsCopiedIntoStartNumbers)
{
    context->selectAspect(1);
    const QString otherAspect = column(u"START"_s, 0);
    // The command asks first, and the default answer of the recording prompter lets it go on.
    EXPECT_TRUE(copyClassificationToStart(*dm, *context, prompter));
    EXPECT_EQ(
        prompter.confirms,
        QStringList{u"Скопировать классификацию в поле стартового номера на следующий тур?"_s});
    // "3,1,5,2,4" is the fixture's classification of aspect 1, now in START row for row.
    EXPECT_EQ(column(u"START"_s, 1), u"3,1,5,2,4"_s);
    EXPECT_EQ(column(u"START"_s, 0), otherAspect);
    // The current row of the shown table follows the write.
    EXPECT_EQ(dm->tbl_PART->intValue(u"START"_s), dm->tbl_PART->intValue(u"CLASSIFICATION"_s));
}

TEST_F(ClassificationTest, PlaceIsCopiedIntoStartNumbersEmptyAsEmpty)
{
    // One participant of aspect 1 loses her place, to see an empty place give an empty start
    // number.
    dm->store().exec(u"UPDATE T_PART SET PLACE = NULL WHERE NUM_ASPECT = 1 AND SURNAME = ?"_s,
                     {u"Васильева"_s});
    dm->store().refreshAll();
    context->selectAspect(1);
    EXPECT_TRUE(copyPlaceToStart(*dm, *context, prompter));
    EXPECT_EQ(prompter.confirms,
              QStringList{u"Скопировать место в поле стартового номера на следующий тур?"_s});
    EXPECT_EQ(column(u"START"_s, 1), u"4,2,-,5,3"_s);
    // Aspect 0's start numbers keep the fixture's values.
    EXPECT_EQ(column(u"START"_s, 0), u"3,1,4,2"_s);
}

// Places after the pools with ties: the next tour's start numbers run without repeat, the
// fencers of a tie taking the numbers of their shared places by lot.
TEST_F(ClassificationTest, SharedPlacesBecomeDistinctStartNumbersByLot)
{
    // Every participant is classified, so only the places below decide the start numbers.
    participantsOfAspect0({1, 2, 3, 4, 5, 6, 7, 8});
    // Participants А … З: places 1, 2, 2, 4, 5, 5, 5, empty.
    const QVariantList places{1, 2, 2, 4, 5, 5, 5, QVariant()};
    for (int i = 0; i < places.size(); ++i)
        dm->store().exec(u"UPDATE T_PART SET PLACE = ? WHERE NUM_ASPECT = 0 AND NUM_PERS = ?"_s,
                         {places[i], 100 + i});
    dm->store().refreshAll();
    context->selectAspect(0);
    std::set<QString> orders;
    for (int run = 0; run < 40; ++run) {
        // Cleared before each run, so the check that follows sees only this run's message.
        prompter.infos.clear();
        ASSERT_TRUE(copyPlaceToStart(*dm, *context, prompter));
        const QStringList starts = column(u"START"_s, 0).split(u',');
        ASSERT_EQ(starts.size(), 8);
        EXPECT_EQ(starts[0], u"1"_s);
        EXPECT_EQ(starts[3], u"4"_s);
        EXPECT_EQ(starts[7], u"-"_s); // no place, no start number
        // Compared as sets, because which fencer of a tie gets which number is left to the lot.
        EXPECT_EQ((std::set<QString>{starts[1], starts[2]}), (std::set<QString>{u"2"_s, u"3"_s}));
        EXPECT_EQ((std::set<QString>{starts[4], starts[5], starts[6]}),
                  (std::set<QString>{u"5"_s, u"6"_s, u"7"_s}));
        orders.insert(starts.join(u','));
        // The message lists each tie with the fencers in the order of their new numbers.
        const auto nameOf = [&](const QString &start) {
            return u"Участник %1"_s.arg(QChar(u'А' + int(starts.indexOf(start))));
        };
        ASSERT_EQ(prompter.infos.size(), 1);
        // Each tie is shown as the range of places it shares, for example 2–3 for two fencers
        // placed second.
        EXPECT_EQ(prompter.infos[0],
                  u"Равные места разыграны жребием: 2–3 (%1, %2); 5–7 (%3, %4, %5)."_s
                      .arg(nameOf(u"2"_s), nameOf(u"3"_s), nameOf(u"5"_s), nameOf(u"6"_s),
                           nameOf(u"7"_s)));
        EXPECT_EQ(column(u"PLACE"_s, 0), u"1,2,2,4,5,5,5,-"_s); // places stay
    }
    // Forty runs with the same places must not always give the same numbers.
    EXPECT_GT(orders.size(), 1u); // a lot, not a fixed order
}

TEST_F(ClassificationTest, TheLotComesFromTheDrawsGeneratorAndNamesakesAreToldApart)
{
    participantsOfAspect0({1, 2, 3});
    // Every participant gets place 1 and the same surname, so one tie spans all three and the
    // message must tell them apart.
    dm->store().exec(u"UPDATE T_PART SET PLACE = 1, SURNAME = 'Иванов' WHERE NUM_ASPECT = 0"_s);
    // Only the third participant (person number 102) gets a different first name.
    dm->store().exec(u"UPDATE T_PART SET NAME = 'Олег' WHERE NUM_PERS = 102"_s);
    dm->store().refreshAll();
    context->selectAspect(0);
    std::map<QString, int> seen;
    for (quint32 seed = 1; seed <= 60; ++seed) {
        // `same` starts in the same state as `random`, so `drawnOrder` on it repeats the lot the
        // command will make.
        QRandomGenerator random(seed), same(seed);
        prompter.infos.clear();
        ASSERT_TRUE(copyPlaceToStart(*dm, *context, prompter, random));
        // The numbers follow the draw: drawnOrder's k-th entry gets start number 1 + k.
        const QList<int> order = drawnOrder(3, same);
        QStringList expected(3);
        // Item `order[k]` gets start number k + 1. For example, an order of [2, 0, 1] gives the
        // start numbers "2,3,1".
        for (int k = 0; k < 3; ++k)
            expected[order[k]] = QString::number(1 + k);
        EXPECT_EQ(column(u"START"_s, 0), expected.join(u','));
        ++seen[expected.join(u',')];
        ASSERT_EQ(prompter.infos.size(), 1);
        // The surname alone would not tell the three apart, so the names follow it.
        EXPECT_TRUE(prompter.infos[0].startsWith(u"Равные места разыграны жребием: 1–3 (Иванов "_s))
            << prompter.infos[0].toStdString();
        EXPECT_TRUE(prompter.infos[0].contains(u"Иванов Олег"_s));
    }
    // Sixty seeds bring up all 3! = 6 orders.
    EXPECT_EQ(seen.size(), 6u); // every order of three came up
}

TEST_F(ClassificationTest, NoTieNoMessage)
{
    context->selectAspect(1);
    EXPECT_TRUE(copyPlaceToStart(*dm, *context, prompter));
    EXPECT_TRUE(prompter.infos.isEmpty());
    // Without ties the start numbers are just the places.
    EXPECT_EQ(column(u"START"_s, 1), column(u"PLACE"_s, 1));
}

TEST_F(ClassificationTest, ZeroingClearsResultsAndTheCurrentTourOnly)
{
    // Results and held flags are set everywhere, so the check can show what zeroing clears and
    // what it leaves alone.
    dm->store().exec(u"UPDATE T_PART SET FIGHT = 4, VICTORY = 2, PRICK = 15, PRICK_PASS = 11"_s);
    dm->store().exec(u"UPDATE T_VT SET STATE = 1"_s);
    dm->store().refreshAll();
    context->selectAspect(1);
    // Tour 2 of aspect 1 becomes current, and it is the only tour whose flag must drop.
    ASSERT_TRUE(context->selectTourKind(2));
    const QString classification = column(u"CLASSIFICATION"_s, 1);
    const QString start = column(u"START"_s, 1);

    EXPECT_TRUE(zeroResults(*dm, *context, prompter));
    EXPECT_EQ(
        prompter.confirms,
        QStringList{u"Вы действительно хотите обнулить результаты соревнований текущего вида?"_s});
    // PLACE is zeroed along with the bout counts, while CLASSIFICATION and START keep their
    // values.
    for (const QString &field : {u"FIGHT"_s, u"VICTORY"_s, u"PRICK"_s, u"PRICK_PASS"_s, u"PLACE"_s})
        EXPECT_EQ(column(field, 1), u"0,0,0,0,0"_s) << field.toStdString();
    EXPECT_EQ(column(u"CLASSIFICATION"_s, 1), classification);
    EXPECT_EQ(column(u"START"_s, 1), start);
    // Only the current tour is no longer held.
    EXPECT_EQ(tourState(1, 2).toInt(), 0);
    EXPECT_EQ(tourState(1, 1).toInt(), 1);
    EXPECT_EQ(tourState(1, 7).toInt(), 1);
    EXPECT_EQ(tourState(0, 1).toInt(), 1);
    // The other aspect keeps its results.
    EXPECT_EQ(column(u"FIGHT"_s, 0), u"4,4,4,4"_s);
    EXPECT_EQ(column(u"PLACE"_s, 0), u"1,3,2,4"_s);
    // What is shown follows.
    EXPECT_FALSE(dm->tbl_VT->value(u"STATE"_s).toBool());
    EXPECT_EQ(dm->tbl_PART->intValue(u"FIGHT"_s), 0);
    EXPECT_FALSE(dm->tbl_VT->isEditing());
}

TEST_F(ClassificationTest, ZeroingWithoutATourRowChangesTheParticipantsOnly)
{
    dm->store().exec(u"UPDATE T_VT SET STATE = 1"_s);
    // The current tour's row is removed, so zeroing finds no tour to clear.
    dm->store().exec(u"DELETE FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 2"_s);
    dm->store().refreshAll();
    context->selectAspect(1);
    ASSERT_TRUE(context->selectTourKind(2));
    // The tour strip has nothing to show for the selected tour.
    ASSERT_TRUE(dm->tbl_VT->isEmpty());
    EXPECT_TRUE(zeroResults(*dm, *context, prompter));
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(column(u"PLACE"_s, 1), u"0,0,0,0,0"_s);
    // The four tour rows that are left all keep STATE 1.
    EXPECT_EQ(fileValue(u"SELECT SUM(STATE) FROM T_VT"_s).toInt(), 4);
}

TEST_F(ClassificationTest, NoChangesNothing)
{
    context->selectAspect(1);
    // Every question is answered "no", and each command must then stop without writing.
    prompter.defaultAnswer = false;
    const QString before = everything();
    EXPECT_FALSE(copyClassificationToStart(*dm, *context, prompter));
    EXPECT_FALSE(copyPlaceToStart(*dm, *context, prompter));
    EXPECT_FALSE(zeroResults(*dm, *context, prompter));
    // Each of the three commands asked exactly once.
    EXPECT_EQ(prompter.confirms.size(), 3);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(everything(), before);
}

TEST_F(ClassificationTest, AnAspectWithoutParticipants)
{
    // A third aspect with one tour but no participants.
    dm->store().exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (2, ?, 2)"_s,
                     {u"Сабля, юниоры"_s});
    dm->store().exec(
        u"INSERT INTO T_VT (NUM_ASPECT, NUM_TOUR, NAME_TOUR, STATE) VALUES (2, 1, ?, 1)"_s,
        {u"1 предварительный тур"_s});
    dm->store().refreshAll();
    // Reloading the aspects lets the context select the new one.
    context->loadAspects();
    context->selectAspect(2);
    ASSERT_TRUE(dm->tbl_PART->isEmpty());
    const QString before = everything();
    QRandomGenerator random(1u);
    EXPECT_TRUE(drawClassification(*dm, *context, prompter, random));
    EXPECT_TRUE(drawMissingClassification(*dm, *context, prompter, random));
    EXPECT_TRUE(copyClassificationToStart(*dm, *context, prompter));
    EXPECT_TRUE(copyPlaceToStart(*dm, *context, prompter));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // With no participants, none of the four commands writes anything, and none reports an error.
    EXPECT_EQ(everything(), before);
    // Zeroing still clears the tour's held flag.
    EXPECT_TRUE(zeroResults(*dm, *context, prompter));
    EXPECT_EQ(tourState(2, 1).toInt(), 0);
    EXPECT_EQ(fileValue(u"SELECT SUM(STATE) FROM T_VT"_s).toInt(), 1);
}

TEST(ClassificationWithoutAspects, NothingIsTouched)
{
    test::TempWorkspace ws;
    auto dm = ws.openDm();
    // A participant whose aspect has no T_ASPECT row, so the context ends up without a current
    // aspect.
    dm->store().exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME) VALUES (5, ?)"_s, {u"Орлов"_s});
    dm->store().refreshAll();
    CurrentContext context(*dm);
    context.loadAspects();
    ASSERT_FALSE(context.hasAspect());
    test::RecordingPrompter prompter;
    QRandomGenerator random(1u);
    EXPECT_FALSE(drawClassification(*dm, context, prompter, random));
    EXPECT_FALSE(drawMissingClassification(*dm, context, prompter, random));
    EXPECT_FALSE(copyClassificationToStart(*dm, context, prompter));
    EXPECT_FALSE(copyPlaceToStart(*dm, context, prompter));
    EXPECT_FALSE(zeroResults(*dm, context, prompter));
    // Each of the five commands reports one error and asks nothing.
    EXPECT_EQ(prompter.errors.size(), 5);
    EXPECT_TRUE(prompter.confirms.isEmpty());
    // The orphan row was never given a classification.
    EXPECT_TRUE(
        test::fileValue(ws.databaseFile(), u"SELECT CLASSIFICATION FROM T_PART"_s).isNull());
}

TEST_F(ClassificationTest, APendingEditLandsBeforeTheCommand)
{
    // Typed into the grid but not yet posted: the command stores it first, and does not write
    // the row's old values back over its own afterwards.
    context->selectAspect(1);
    Table &part = *dm->tbl_PART;
    part.first(); // Абрамова
    part.edit();
    // These values are typed but not posted. The start number must become 9, the pending
    // classification, and not the stored 3.
    part.setValue(u"CLASSIFICATION"_s, 9);
    part.setValue(u"FIGHT"_s, 6);
    EXPECT_TRUE(copyClassificationToStart(*dm, *context, prompter));
    EXPECT_EQ(column(u"START"_s, 1), u"9,1,5,2,4"_s);
    // Only the edited first row had FIGHT set, and its typed 6 survives the command.
    EXPECT_EQ(column(u"FIGHT"_s, 1), u"6,-,-,-,-"_s);

    // The same for the tour strip: its typing lands, and the held flag is still cleared.
    part.first();
    part.edit();
    part.setValue(u"PLACE"_s, 2);
    // A pending change to the tour row. Zeroing must post it and still clear that row's STATE.
    dm->tbl_VT->edit();
    dm->tbl_VT->setValue(u"KOL"_s, 6);
    EXPECT_TRUE(zeroResults(*dm, *context, prompter));
    EXPECT_EQ(column(u"FIGHT"_s, 1), u"0,0,0,0,0"_s);
    EXPECT_EQ(column(u"PLACE"_s, 1), u"0,0,0,0,0"_s);
    EXPECT_EQ(tourState(1, 1).toInt(), 0);
    EXPECT_EQ(fileValue(u"SELECT KOL FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 1"_s).toInt(),
              6);
    // Both tables leave edit mode after the command.
    EXPECT_FALSE(part.isEditing());
    EXPECT_FALSE(dm->tbl_VT->isEditing());
}

TEST_F(ClassificationTest, AStoreRefusalLeavesTheFileAsItWas)
{
    // The database refuses any new classification of one participant.
    dm->store().exec(
        u"CREATE TRIGGER refuse_class BEFORE UPDATE OF CLASSIFICATION ON T_PART "
        u"WHEN NEW.SURNAME = 'Дмитриева' BEGIN SELECT RAISE(ABORT, 'запрещено'); END"_s);
    context->selectAspect(1);
    Table &part = *dm->tbl_PART;
    // The operator's current row, which must be current again after the failure.
    part.setRecNo(2);
    const Bookmark operatorRow = part.bookmark();
    const QString before = everything();
    QRandomGenerator random(2u);
    EXPECT_FALSE(
        runCommand(prompter, [&] { return drawClassification(*dm, *context, prompter, random); }));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(u"запрещено"_s))
        << prompter.errors.front().toStdString();
    EXPECT_EQ(everything(), before);
    // All five classifications are as before, not only the refused one.
    EXPECT_EQ(column(u"CLASSIFICATION"_s, 1), u"3,1,5,2,4"_s);
    EXPECT_FALSE(part.isEditing());
    EXPECT_EQ(part.bookmark(), operatorRow);
    EXPECT_EQ(dm->store().depth(), 0);
    // The data source is attached again even when the command fails.
    EXPECT_TRUE(dm->DS_PART->isEnabled());
}

TEST_F(ClassificationTest, ZeroingIsUndoneWhenTheTourCannotBeWritten)
{
    // The participants are zeroed first; when the tour row is then refused, that is undone too.
    dm->store().exec(u"UPDATE T_PART SET FIGHT = 4"_s);
    // Every write to T_VT is refused, so the tour step fails after the participants were already
    // written.
    dm->store().exec(u"CREATE TRIGGER refuse_state BEFORE UPDATE ON T_VT "
                     u"BEGIN SELECT RAISE(ABORT, 'тур закрыт'); END"_s);
    dm->store().refreshAll();
    context->selectAspect(1);
    const QString before = everything();
    EXPECT_FALSE(runCommand(prompter, [&] { return zeroResults(*dm, *context, prompter); }));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(u"тур закрыт"_s));
    EXPECT_EQ(everything(), before);
    // The participants' FIGHT values are back to 4 in the file.
    EXPECT_EQ(column(u"FIGHT"_s, 1), u"4,4,4,4,4"_s);
    // What is shown is what the file holds.
    EXPECT_EQ(dm->tbl_PART->intValue(u"FIGHT"_s), 4);
    EXPECT_TRUE(dm->tbl_VT->value(u"STATE"_s).toBool());
    EXPECT_FALSE(dm->tbl_VT->isEditing());
}

TEST_F(ClassificationTest, ClassificationBeyondTheFieldIsRefused)
{
    // 32,767 classified and one more: the next number would not fit the field.
    dm->store().exec(u"DELETE FROM T_PART WHERE NUM_ASPECT = 0"_s);
    // A recursive CTE fills aspect 0 with 32,767 participants classified 1 to 32,767.
    dm->store().exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, CLASSIFICATION) "
                     u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                     u"32767) SELECT 0, 'Участник', x FROM n"_s);
    // One more participant without a classification, who would need the number 32,768.
    dm->store().exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME) VALUES (0, ?)"_s, {u"Последний"_s});
    dm->store().refreshAll();
    context->selectAspect(0);
    QRandomGenerator random(6u);
    EXPECT_FALSE(runCommand(
        prompter, [&] { return drawMissingClassification(*dm, *context, prompter, random); }));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.front(),
              u"Классификация не может быть больше 32767, а участников для неё 32768."_s);
    // The refused command leaves the unclassified row empty.
    EXPECT_EQ(fileValue(u"SELECT COUNT(*) FROM T_PART WHERE CLASSIFICATION IS NULL"_s).toInt(), 1);
}

TEST_F(ClassificationTest, TheGridIsDetachedWhileTheDrawWrites)
{
    context->selectAspect(1);
    DataSource &source = *dm->DS_PART;
    Table &part = *dm->tbl_PART;
    // A row other than the first, so restoring it is visible.
    part.setRecNo(3);
    const Bookmark operatorRow = part.bookmark();
    QSignalSpy changed(&source, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&source, &QAbstractItemModel::modelReset);
    // Besides data changes, resets and row moves of the model are counted.
    QSignalSpy moved(&source, &DataSource::currentRowChanged);
    QRandomGenerator random(4u);
    ASSERT_TRUE(drawClassification(*dm, *context, prompter, random));
    // One reset when it is attached again, no step of the walk in between.
    EXPECT_EQ(changed.count(), 0);
    // The grid sees the draw as a single reset, with no per-row change signals.
    EXPECT_EQ(reset.count(), 1);
    // One move of the current row, as the operator's row is made current again.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_TRUE(source.isEnabled());
    // The operator's row is current again, and the source shows what the file holds.
    EXPECT_EQ(part.bookmark(), operatorRow);
    // Read through the model the grid uses, not through the table.
    const int column = source.fieldColumn(u"CLASSIFICATION"_s);
    QList<int> shown;
    for (int r = 0; r < source.rowCount(); ++r)
        shown << source.index(r, column).data().toInt();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4, 5}));
}

// A full table of 128, shown by classification so that every write moves rows (their times
// are measured in bench/).
TEST_F(ClassificationTest, CommandsOn128ParticipantsGiveEveryNumberOnce)
{
    QVariantList none;
    for (int i = 0; i < 128; ++i)
        none << QVariant();
    participantsOfAspect0(none);
    // With this order every new classification moves its row within the table during the walk.
    context->setSortOrder(2);
    QList<int> all(128);
    // The numbers 1 to 128 in order, to compare with the sorted columns.
    std::iota(all.begin(), all.end(), 1);
    QRandomGenerator random(128u);
    ASSERT_TRUE(drawMissingClassification(*dm, *context, prompter, random));
    EXPECT_EQ(sortedNumbers(column(u"CLASSIFICATION"_s, 0)), all);
    ASSERT_TRUE(drawClassification(*dm, *context, prompter, random));
    EXPECT_EQ(sortedNumbers(column(u"CLASSIFICATION"_s, 0)), all);
    ASSERT_TRUE(copyClassificationToStart(*dm, *context, prompter));
    // Copied row for row.
    EXPECT_EQ(column(u"START"_s, 0), column(u"CLASSIFICATION"_s, 0));
    ASSERT_TRUE(zeroResults(*dm, *context, prompter));
    // Zeroing leaves the start numbers as they were copied.
    EXPECT_EQ(sortedNumbers(column(u"START"_s, 0)), all);
    EXPECT_TRUE(prompter.errors.isEmpty());
}
