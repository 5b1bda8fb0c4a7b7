/*
 * Tests the entry of pool bouts. parseBoutScore turns typed text into the two scores. boutCellsOf
 * turns a score and an optional winner into the two V/D cells or refuses, and its output must pass
 * boutCellsAgree, the check the totals apply. standardBoutOrder is checked for pools of 2 to 9.
 * The "bout" command writes both cells into REZ_TOUR or writes nothing, and group-totals then
 * reads what it wrote. rankPool and remainingPoolBouts rank a pool sheet that is still being
 * filled and count its open bouts. The pure functions are driven by parameter tables; the command
 * tests run against a workspace dealt into three groups.
 */
#include "clirun.h"
#include "filevalue.h"
#include "tempworkspace.h"

#include "pools/boutentry.h"
#include "pools/poolranking.h"
#include "pools/pooltotals.h"

#include "data/refusal.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

// score is std::nullopt where the text must be refused.
struct ScoreCase {
    QString typed;
    std::optional<std::pair<int, int>> score;
};

class ParseBoutScore : public ::testing::TestWithParam<ScoreCase> {};

// The first number is always A's: "3-5" gives (3, 5). The cases show that parsing checks only the
// shape of the text. "12 3" and "-1 3" parse, and their range is refused later. "53" is split into
// two single digits, while "531", a lone "5" and three numbers are refused.
TEST_P(ParseBoutScore, ReadsBothScoresAFirst)
{
    EXPECT_EQ(parseBoutScore(GetParam().typed), GetParam().score) << GetParam().typed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ParseBoutScore,
    ::testing::Values(ScoreCase{u"5 3"_s, std::pair{5, 3}}, ScoreCase{u"5:3"_s, std::pair{5, 3}},
                      ScoreCase{u"3-5"_s, std::pair{3, 5}}, ScoreCase{u" 0  5 "_s, std::pair{0, 5}},
                      ScoreCase{u"4 : 4"_s, std::pair{4, 4}},
                      ScoreCase{u"12 3"_s, std::pair{12, 3}}, // refused later, by its range
                      ScoreCase{u"-1 3"_s, std::pair{-1, 3}}, ScoreCase{u"53"_s, std::pair{5, 3}},
                      ScoreCase{u"531"_s, std::nullopt}, ScoreCase{u"5"_s, std::nullopt},
                      ScoreCase{u"V5 D3"_s, std::nullopt}, ScoreCase{u""_s, std::nullopt},
                      ScoreCase{u"5 3 1"_s, std::nullopt}));

// a and b are the touches of A and B, and winner says who won on priority when it is not Unnamed.
struct CellsCase {
    int a, b;
    PoolBoutWinner winner;
    QString cellA, cellB; // empty: refused
    QString refusal;      // the start of the refusal's message
};

class BoutCellsOf : public ::testing::TestWithParam<CellsCase> {};

// An empty expected cell means a refusal is expected. Only the start of the refusal's message is
// compared.
TEST_P(BoutCellsOf, WritesTheWinnerAsVOrRefuses)
{
    const CellsCase &c = GetParam();
    if (c.cellA.isEmpty()) {
        try {
            boutCellsOf(c.a, c.b, c.winner);
            ADD_FAILURE() << c.a << ":" << c.b << " was not refused";
        } catch (const RuleError &e) {
            EXPECT_TRUE(e.message().startsWith(c.refusal)) << e.message().toStdString();
        }
        return;
    }
    const auto [cellA, cellB] = boutCellsOf(c.a, c.b, c.winner);
    EXPECT_EQ(cellA, c.cellA);
    EXPECT_EQ(cellB, c.cellB);
    // Each pair produced must also be accepted by boutCellsAgree. This ties what the entry writes
    // to what the totals accept.
    EXPECT_TRUE(boutCellsAgree(cellA, cellB)); // what the totals accept
}

// A named winner is needed only at a level score: 3:3 with B gives D3 and V3, and 0:0 with A gives
// V0 and D0. 9 is the highest accepted touch count, since 10:3 is refused. A named winner who
// scored fewer touches (5:3 with B) is refused.
INSTANTIATE_TEST_SUITE_P(
    Scores, BoutCellsOf,
    ::testing::Values(
        CellsCase{5, 3, PoolBoutWinner::Unnamed, u"V5"_s, u"D3"_s, {}},
        CellsCase{2, 5, PoolBoutWinner::Unnamed, u"D2"_s, u"V5"_s, {}},
        CellsCase{5, 3, PoolBoutWinner::A, u"V5"_s, u"D3"_s, {}}, // a winner that agrees
        CellsCase{3, 3, PoolBoutWinner::B, u"D3"_s, u"V3"_s, {}},
        CellsCase{0, 0, PoolBoutWinner::A, u"V0"_s, u"D0"_s, {}},
        CellsCase{9, 0, PoolBoutWinner::Unnamed, u"V9"_s, u"D0"_s, {}},
        CellsCase{3, 3, PoolBoutWinner::Unnamed, {}, {}, u"Счёт 3:3 равный: укажите"_s},
        CellsCase{10, 3, PoolBoutWinner::Unnamed, {}, {}, u"Счёт 10:3 не записать"_s},
        CellsCase{5, -1, PoolBoutWinner::Unnamed, {}, {}, u"Счёт 5:-1 не записать"_s},
        CellsCase{5, 3, PoolBoutWinner::B, {}, {}, u"При счёте 5:3 победителем не может"_s}));

// For each size the order has n(n-1)/2 bouts, for example 10 for a pool of 5 and 36 for a pool of
// 9. Every position from 1 to size appears, and no fencer meets himself.
TEST(StandardBoutOrder, EveryPairOnceAndNobodyTwiceInARowFromFive)
{
    for (int size = 2; size <= 9; ++size) {
        const QList<std::pair<int, int>> order = standardBoutOrder(size);
        ASSERT_EQ(order.size(), size * (size - 1) / 2) << size;
        QSet<int> pairs;
        for (const auto &[a, b] : order) {
            ASSERT_TRUE(a >= 1 && a <= size && b >= 1 && b <= size && a != b) << size;
            // Each pair is keyed as smaller*10 + larger, so (3, 1) and (1, 3) both give 13. The
            // key is unique because positions never exceed 9.
            pairs.insert(qMin(a, b) * 10 + qMax(a, b));
        }
        EXPECT_EQ(pairs.size(), order.size()) << "a pair twice in the pool of " << size;
        // Pools of 2 to 4 are exempt from the rule that no fencer fences twice in a row.
        if (size < 5) continue;
        for (int i = 1; i < order.size(); ++i) {
            const auto &[a, b] = order[i];
            const auto &[c, d] = order[i - 1];
            EXPECT_TRUE(a != c && a != d && b != c && b != d) << size << " bout " << i + 1;
        }
    }
    // Fixed points of the order: the first and last bouts of a pool of 7, and the fifth bout of a
    // pool of 6, in which position 3 is named first.
    EXPECT_EQ(standardBoutOrder(7).first(), std::pair(1, 4));
    EXPECT_EQ(standardBoutOrder(7).last(), std::pair(4, 7));
    EXPECT_EQ(standardBoutOrder(6)[4], std::pair(3, 1));
}

namespace {

// The demo competition dealt into three pools of 6.
class BoutVerb : public ::testing::Test {
protected:
    // Each test starts from the sample competition prepared into three groups and dealt. --yes
    // lets distribute run without asking.
    void SetUp() override
    {
        ASSERT_EQ(run({u"prepare"_s, u"--groups"_s, u"3"_s}).status, 0);
        ASSERT_EQ(run({u"--yes"_s, u"distribute"_s}).status, 0);
    }
    CliRun run(QStringList args) { return cli(QStringList{u"--root"_s, ws.root()} + args); }
    // Returns F1 to F6 of one REZ_TOUR row joined by '|', with NULL shown as empty. For position 1
    // the row reads "--|…", since F1 is its own diagonal.
    QString cells(int group, int position) const
    {
        return fileValue(ws.databaseFile(),
                         u"SELECT IFNULL(F1,'')||'|'||IFNULL(F2,'')||'|'||IFNULL(F3,'')||'|'||"
                         u"IFNULL(F4,'')||'|'||IFNULL(F5,'')||'|'||IFNULL(F6,'') FROM REZ_TOUR "
                         u"WHERE NUM_GROUP = %1 AND NUM_START = %2"_s.arg(group)
                             .arg(position))
            .toString();
    }
    TempWorkspace ws{true};
};

} // namespace

TEST_F(BoutVerb, WritesBothCellsOrRefusesWritingNothing)
{
    // The arguments are group 2, positions 1 and 4, and the score 3:5, so position 4 wins. Row 1
    // gets D3 in F4 and row 4 gets V5 in F1, and nothing is printed.
    const CliRun won = run({u"bout"_s, u"2"_s, u"1"_s, u"4"_s, u"3"_s, u"5"_s});
    EXPECT_EQ(won.status, 0) << won.err.toStdString();
    EXPECT_TRUE(won.lines().isEmpty());
    EXPECT_EQ(cells(2, 1), u"--|||D3||"_s);
    EXPECT_EQ(cells(2, 4), u"V5|||--||"_s);
    // Retyped: the bout is replaced, won on priority by position 1 at 4:4.
    EXPECT_EQ(
        run({u"bout"_s, u"2"_s, u"4"_s, u"1"_s, u"4"_s, u"4"_s, u"--winner"_s, u"B"_s}).status, 0);
    EXPECT_EQ(cells(2, 1), u"--|||V4||"_s);
    EXPECT_EQ(cells(2, 4), u"D4|||--||"_s);

    struct Refused {
        QStringList args;
        int status;
        QString error;
    };
    // Rule refusals end with status 1 and an exact message. Malformed command lines end with
    // status 2, and their text is not checked: a missing score, winner "C", or a score in words.
    const QList<Refused> refused{
        {{u"2"_s, u"1"_s, u"2"_s, u"10"_s, u"3"_s},
         1,
         u"error: Счёт 10:3 не записать: уколов в бою — от 0 до 9 у каждого участника."_s},
        {{u"2"_s, u"1"_s, u"2"_s, u"-1"_s, u"3"_s},
         1,
         u"error: Счёт -1:3 не записать: уколов в бою — от 0 до 9 у каждого участника."_s},
        {{u"2"_s, u"1"_s, u"2"_s, u"3"_s, u"3"_s},
         1,
         u"error: Счёт 3:3 равный: укажите, кто из участников победил по приоритету."_s},
        {{u"2"_s, u"1"_s, u"2"_s, u"5"_s, u"3"_s, u"--winner"_s, u"B"_s},
         1,
         u"error: При счёте 5:3 победителем не может быть участник, нанёсший меньше уколов."_s},
        {{u"2"_s, u"1"_s, u"7"_s, u"5"_s, u"3"_s},
         1,
         u"error: В группе 2 нет участника под номером 7."_s},
        {{u"2"_s, u"3"_s, u"3"_s, u"5"_s, u"3"_s},
         1,
         u"error: Участник под номером 3 не фехтует сам с собой."_s},
        {{u"4"_s, u"1"_s, u"2"_s, u"5"_s, u"3"_s}, 1, u"error: В текущем туре нет группы 4."_s},
        {{u"2"_s, u"1"_s, u"2"_s, u"5"_s}, 2, {}},
        {{u"2"_s, u"1"_s, u"2"_s, u"5"_s, u"3"_s, u"--winner"_s, u"C"_s}, 2, {}},
        {{u"2"_s, u"1"_s, u"2"_s, u"пять"_s, u"3"_s}, 2, {}},
    };
    for (const Refused &r : refused) {
        const CliRun result = run(QStringList{u"bout"_s} + r.args);
        EXPECT_EQ(result.status, r.status) << r.args.join(u' ').toStdString();
        if (!r.error.isEmpty()) {
            EXPECT_EQ(result.err.trimmed(), r.error);
        }
    }
    // Each refusal left the cells as they were. Row 2 is still untouched. No row holds a V or D in
    // F2 or F3, the columns a refused bout with position 2 or 3 would have filled in the
    // opponent's row.
    EXPECT_EQ(cells(2, 1), u"--|||V4||"_s); // nothing written by a refusal
    EXPECT_EQ(cells(2, 2), u"|--||||"_s);
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT COUNT(*) FROM REZ_TOUR WHERE F2 LIKE 'V%' OR "
                                           u"F2 LIKE 'D%' OR F3 LIKE 'V%' OR F3 LIKE 'D%'"_s)
                  .toInt(),
              0);

    // The totals take what the bout wrote.
    const CliRun totals = run({u"group-totals"_s, u"2"_s});
    EXPECT_EQ(totals.status, 0) << totals.err.toStdString();
    // From V4 against D4, position 1 gets 4 in PRICK and 4 in PRICK_PASS, which are read from
    // position 4's cell. VICTORY is 1 for the priority win.
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT PRICK||' '||PRICK_PASS||' '||VICTORY FROM "
                                           u"REZ_TOUR WHERE NUM_GROUP = 2 AND NUM_START = 1"_s)
                  .toString(),
              u"4 4 1"_s);
}

namespace {

// A pool sheet from rows of cells "F1|F2|…", position r + 1 for row r, key 10 + position.
QList<PoolSheetRow> sheet(const QStringList &rows)
{
    // Cells beyond the ninth are dropped, and the keys run 11, 12, … in row order.
    QList<PoolSheetRow> result;
    for (int r = 0; r < rows.size(); ++r) {
        PoolSheetRow row;
        row.key = 11 + r;
        row.position = r + 1;
        const QStringList cells = rows[r].split(u'|');
        for (int n = 0; n < cells.size() && n < 9; ++n)
            row.cells[size_t(n)] = cells[n];
        result << row;
    }
    return result;
}

// Renders each standing as "position:victories/bouts scored-received i index p place", joined by
// ", ". A whole ranking can then be compared as one string.
QString standingsOf(const QList<PoolStanding> &standings)
{
    QStringList lines;
    for (const PoolStanding &s : standings)
        lines << u"%1:%2/%3 %4-%5 i%6 p%7"_s.arg(s.position)
                     .arg(s.victories)
                     .arg(s.bouts)
                     .arg(s.scored)
                     .arg(s.received)
                     .arg(s.index())
                     .arg(s.place);
    return lines.join(u", "_s);
}

} // namespace

struct RankingCase {
    const char *what;
    QStringList rows;
    QString standings;
    int remaining;
};

class LivePoolRanking : public ::testing::TestWithParam<RankingCase> {};

// The pool size passed is the number of rows, and a pool of n has n(n-1)/2 bouts in all.
TEST_P(LivePoolRanking, RanksByRatioIndexAndTouchesAndCountsWhatRemains)
{
    const RankingCase &c = GetParam();
    const QList<PoolSheetRow> rows = sheet(c.rows);
    EXPECT_EQ(standingsOf(rankPool(rows, int(c.rows.size()))), c.standings) << c.what;
    EXPECT_EQ(remainingPoolBouts(rows, int(c.rows.size())), c.remaining) << c.what;
}

// Tied records share a place and the next place is skipped, so two fencers in first are followed
// by third. In the last case every bout is one-sided, so all 6 remain. Still, position 2 has
// received 5 + 3 = 8, what rows 1 and 4 wrote against it, while its own V5 against 3 counts as a
// bout won.
INSTANTIATE_TEST_SUITE_P(
    Pools, LivePoolRanking,
    ::testing::Values(
        RankingCase{"nothing fenced: everyone level",
                    {u"--|||"_s, u"|--||"_s, u"||--|"_s, u"|||--"_s},
                    u"1:0/0 0-0 i0 p1, 2:0/0 0-0 i0 p1, 3:0/0 0-0 i0 p1, 4:0/0 0-0 i0 p1"_s,
                    6},
        // 1 beat 2 5:3; 3 beat 4 5:3: the same record shares first place; 2 and 4 share third.
        RankingCase{"equal records share a place",
                    {u"--|V5||"_s, u"D3|--||"_s, u"||--|V5"_s, u"||D3|--"_s},
                    u"1:1/1 5-3 i2 p1, 2:0/1 3-5 i-2 p3, 3:1/1 5-3 i2 p1, 4:0/1 3-5 i-2 p3"_s,
                    4},
        // 1 beat 2 5:0 and 3 beat 4 5:4: same V/M, the index decides; a fencer without a
        // bout (5) comes after one who lost (V/M 0 but fenced).
        RankingCase{"index, then no bouts last",
                    {u"--|V5|||"_s, u"D0|--|||"_s, u"||--|V5|"_s, u"||D4|--|"_s, u"||||--"_s},
                    u"1:1/1 5-0 i5 p1, 2:0/1 0-5 i-5 p4, 3:1/1 5-4 i1 p2, 4:0/1 4-5 i-1 p3, "
                    u"5:0/0 0-0 i0 p5"_s,
                    8},
        // Equal ratio and index: touches scored decide (1: 5:4, 3: 4:3).
        RankingCase{"touches scored last",
                    {u"--|V5||"_s, u"D4|--||"_s, u"||--|V4"_s, u"||D3|--"_s},
                    u"1:1/1 5-4 i1 p1, 2:0/1 4-5 i-1 p3, 3:1/1 4-3 i1 p2, 4:0/1 3-4 i-1 p4"_s,
                    4},
        // A bout typed on one side only, or both sides won, is not entered yet, though each
        // cell counts as the totals would read it; a malformed cell counts for nothing.
        RankingCase{"one-sided and disagreeing bouts remain",
                    {u"--|V5|V|"_s, u"|--|V5|"_s, u"||--|"_s, u"|V3||--"_s},
                    u"1:1/1 5-0 i5 p1, 2:1/1 5-8 i-3 p3, 3:0/0 0-5 i-5 p4, 4:1/1 3-0 i3 p2"_s,
                    6}));
