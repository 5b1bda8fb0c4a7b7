/*
 * Tests dealing fencers into pools and reading the filled pool sheet. The table of sizes given by
 * serpentineSizes is checked against a direct walk of the serpentine and against the pool counts
 * of dealSerpentine, with nine per pool as the limit. dealKeepingOrganizationsApart is checked on
 * hand-made cases and against a step-by-step reference dealing on thousands of random fields.
 * checkedBoutCellInput normalises or refuses a typed cell. Finally, computePoolTotals,
 * findMalformedCell, disagreeingBouts and boutCellsAgree are checked on small sheets built with
 * sheetRow.
 */
#include "pools/boutcell.h"
#include "pools/pooldealing.h"
#include "pools/poolsizes.h"
#include "pools/pooltotals.h"

#include "data/refusal.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// The sizes as the serpentine walk gives them, place by place.
QList<int> walkedSizes(int participants, int groups)
{
    // Each outer round is one pass from group 1 up and one pass back down. i keeps counting past
    // the participants so that a pass is never cut short. For 10 in 3, the passes give {1,1,1},
    // then {2,2,2}, then {3,3,3}, and the tenth fencer goes to group 3 on the way back, giving
    // {3,3,4}.
    QList<int> size(groups, 0);
    for (int i = 0; i < participants;) {
        for (int g = 0; g < groups; ++g, ++i)
            if (i < participants) ++size[g];
        for (int g = groups - 1; g >= 0; --g, ++i)
            if (i < participants) ++size[g];
    }
    return size;
}

} // namespace

struct SizesCase {
    int participants, groups;
    QList<int> sizes;
    bool allowed;
};

class SerpentineSizes : public ::testing::TestWithParam<SizesCase> {};

// poolSizesAllowed refuses {10,10}, {0,0} and {3,4,4}. It accepts pools of 4 to 9, as in {5,4,4}
// and {9,9,9,9}.
TEST_P(SerpentineSizes, GivesTheSizesOfTheLastIncompletePass)
{
    const SizesCase &c = GetParam();
    EXPECT_EQ(serpentineSizes(c.participants, c.groups), c.sizes);
    EXPECT_EQ(poolSizesAllowed(c.sizes), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerpentineSizes,
    ::testing::Values(SizesCase{8, 2, {4, 4}, true}, SizesCase{9, 2, {5, 4}, true},
                      SizesCase{13, 3, {5, 4, 4}, true}, SizesCase{14, 3, {5, 5, 4}, true},
                      SizesCase{16, 3, {5, 5, 6}, true}, SizesCase{20, 2, {10, 10}, false},
                      SizesCase{0, 2, {0, 0}, false}, SizesCase{11, 3, {3, 4, 4}, false},
                      SizesCase{36, 4, {9, 9, 9, 9}, true}));

// Every count up to nine per group, for 1 to 37 groups, must give the same sizes three ways: by
// formula, by walk, and by counting the groups that dealSerpentine hands out. group is counted
// from 1.
TEST(SerpentineSizes, AgreeWithTheWalkAndWithTheDealing)
{
    for (int groups = 1; groups <= 37; ++groups)
        for (int n = 0; n <= 9 * groups; ++n) {
            const QList<int> sizes = serpentineSizes(n, groups);
            ASSERT_EQ(sizes, walkedSizes(n, groups)) << n << " in " << groups;
            QList<int> dealt(groups, 0);
            for (const PoolPlace &p : dealSerpentine(n, groups))
                ++dealt[p.group - 1];
            ASSERT_EQ(dealt, sizes) << n << " in " << groups;
        }
}

// Each entry is {group, position} for seeds 1 to 10. The first pass runs through groups 1 to 3,
// the second comes back from 3 to 1, and seed 10 opens the fourth pass at group 3, position 4.
TEST(PlainDealing, TenInThreeGoesInSerpentinePasses)
{
    const QList<PoolPlace> places = dealSerpentine(10, 3);
    const QList<PoolPlace> expected{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2},
                                    {1, 2}, {1, 3}, {2, 3}, {3, 3}, {3, 4}};
    EXPECT_EQ(places, expected);
}

// 19 in 2 and 28 in 3 would each need a pool of 10, while 18 in 2 just fits. Zero groups is
// refused too.
TEST(PlainDealing, RefusesMoreThanNinePerPool)
{
    EXPECT_THROW(dealSerpentine(19, 2), RuleError);
    EXPECT_NO_THROW(dealSerpentine(18, 2));
    EXPECT_THROW(dealKeepingOrganizationsApart(QList<int>(28, 1), 3), RuleError);
    EXPECT_THROW(dealSerpentine(5, 0), RuleError);
}

namespace {

// Seeds (from 1) of each pool in position order.
std::map<int, QList<int>> poolsOf(const QList<PoolPlace> &places)
{
    std::map<int, std::map<int, int>> byPosition;
    for (int s = 0; s < places.size(); ++s)
        byPosition[places[s].group][places[s].position] = s + 1;
    std::map<int, QList<int>> pools;
    for (const auto &[group, seeds] : byPosition)
        for (const auto &[position, seed] : seeds)
            pools[group] << seed;
    return pools;
}

// Each seed gets its own organisation number except seed b, which takes seed a's. For (12, 3, 4)
// this gives 1, 2, 3, 3, 5, ….
QList<int> organizationsWithShared(int count, int a, int b)
{
    QList<int> orgs;
    for (int s = 1; s <= count; ++s)
        orgs << s;
    orgs[b - 1] = orgs[a - 1];
    return orgs;
}

} // namespace

TEST(OrganizationDealing, SeedsThreeAndFourOfOneOrganizationAreKeptApart)
{
    const auto pools = poolsOf(dealKeepingOrganizationsApart(organizationsWithShared(12, 3, 4), 3));
    // Pass 2 scans downwards: seed 4 skips group 3 (seed 3), seed 5 takes group 3, seed 6 group 1.
    EXPECT_EQ(pools.at(1).mid(0, 2), (QList<int>{1, 6}));
    EXPECT_EQ(pools.at(2).mid(0, 2), (QList<int>{2, 4}));
    EXPECT_EQ(pools.at(3).mid(0, 2), (QList<int>{3, 5}));
    // Only the first two positions are checked by name, and the three pools still hold all 12
    // seeds.
    EXPECT_EQ(pools.at(1).size() + pools.at(2).size() + pools.at(3).size(), 12);
}

TEST(OrganizationDealing, ExchangeSeparatesSeedsOneAndSix)
{
    // Plain serpentine would deal seeds 4, 5 and 6 to groups 3, 2 and 1, putting seed 6 beside
    // seed 1. places[4] and places[5] show seeds 5 and 6 exchanged at position 2.
    const QList<PoolPlace> places =
        dealKeepingOrganizationsApart(organizationsWithShared(12, 1, 6), 3);
    const auto pools = poolsOf(places);
    // Seed 6 can only go to group 1; the exchange then swaps it with seed 5.
    EXPECT_EQ(pools.at(1).mid(0, 2), (QList<int>{1, 5}));
    EXPECT_EQ(pools.at(2).mid(0, 2), (QList<int>{2, 6}));
    EXPECT_EQ(pools.at(3).mid(0, 2), (QList<int>{3, 4}));
    EXPECT_EQ(places[4], (PoolPlace{1, 2}));
    EXPECT_EQ(places[5], (PoolPlace{2, 2}));
}

TEST(OrganizationDealing, ThirteenInThreeKeepsTheFifthPlaceInGroupOne)
{
    // Everybody of one organization: the exchange would like to move everyone.
    const QList<PoolPlace> places = dealKeepingOrganizationsApart(QList<int>(13, 7), 3);
    const auto pools = poolsOf(places);
    EXPECT_EQ(pools.at(1).size(), 5);
    EXPECT_EQ(pools.at(2).size(), 4);
    EXPECT_EQ(pools.at(3).size(), 4);
    EXPECT_EQ(places[12], (PoolPlace{1, 5}));
}

namespace {

// The dealing with the organization option written out as the rules read, on a list of who
// sits where, independent of the program's grid: used to check the program on random fields.
struct Seat {
    int seed, group, position, org;
};

// Follows the program's rules on a plain list of seats. Position 1 takes seeds 1 to g in order. At
// each later position, the groups are scanned downwards on even positions and upwards on odd ones.
// Each seed takes the first open group in the scan that has no earlier member of its organisation,
// or else the first group with the fewest such members. An exchange pass then follows.
// Organisation 0 is compared like any other number.
QList<PoolPlace> referenceOrganizationDealing(const QList<int> &orgs, int g)
{
    const int n = int(orgs.size());
    QList<Seat> seats;
    // A slot is open while its serpentine index is below N and nobody sits there.
    const auto serpentineIndex = [g](int group, int position) {
        // Returns the 0-based place of a slot in the serpentine walk. For g = 3, slot (3, 2) gives
        // 3 + 0 = 3, and slot (1, 2) gives 3 + 2 = 5.
        return (position - 1) * g + (position % 2 == 1 ? group - 1 : g - group);
    };
    const auto taken = [&seats](int group, int position) {
        for (const Seat &s : seats)
            if (s.group == group && s.position == position) return true;
        return false;
    };
    const auto open = [&](int group, int position) {
        return serpentineIndex(group, position) < n && !taken(group, position);
    };
    const auto earlierOf = [&seats](int group, int position, int org) {
        int count = 0;
        for (const Seat &s : seats)
            if (s.group == group && s.position < position && s.org == org) ++count;
        return count;
    };
    const auto at = [&seats](int group, int position) -> Seat * {
        for (Seat &s : seats)
            if (s.group == group && s.position == position) return &s;
        return nullptr;
    };

    // c counts serpentine slots whether or not a seed fills them, so c >= n marks the slots that
    // stay empty.
    int c = 0, seed = 0;
    for (int group = 1; group <= g; ++group, ++c)
        if (c < n) seats.append({seed, group, 1, orgs[seed]}), ++seed;
    for (int p = 2; p <= 9; ++p) {
        QList<int> scan;
        for (int k = 1; k <= g; ++k)
            scan << (p % 2 == 0 ? g + 1 - k : k);
        for (int step = 0; step < g; ++step, ++c) {
            if (c >= n) continue;
            const int org = orgs[seed];
            int best = -1, bestMates = 1 << 30;
            for (int group : scan) {
                if (!open(group, p)) continue;
                const int mates = earlierOf(group, p, org);
                if (mates < bestMates) best = group, bestMates = mates;
                if (mates == 0) break;
            }
            seats.append({seed, best, p, org});
            ++seed;
        }
        // For each group j whose new seat at this position already has an organisation mate higher
        // up, the pass looks for the first other group i where both seats would be free of mates
        // after a swap. It then trades only their groups, so positions and slot counts stay
        // unchanged.
        for (int j = 1; j <= g; ++j) {
            Seat *mine = at(j, p);
            if (!mine || earlierOf(j, p, mine->org) == 0) continue;
            for (int i = 1; i <= g; ++i) {
                Seat *theirs = i == j ? nullptr : at(i, p);
                if (!theirs) continue;
                if (earlierOf(i, p, mine->org) == 0 && earlierOf(j, p, theirs->org) == 0) {
                    std::swap(mine->group, theirs->group);
                    break;
                }
            }
        }
    }
    QList<PoolPlace> places(n);
    for (const Seat &s : seats)
        places[s.seed] = {s.group, s.position};
    return places;
}

} // namespace

TEST(OrganizationDealing, AgreesWithAStraightforwardDealingOnRandomFields)
{
    // The fixed seed makes each of the 3000 rounds repeat identically. Fields range over 1 to 37
    // groups, 0 to 9 per group, 1 to 11 organisations and 0 to 99 per cent of fencers without one.
    QRandomGenerator random(20260412);
    for (int round = 0; round < 3000; ++round) {
        const int groups = int(random.bounded(1, 38));
        const int n = int(random.bounded(0, 9 * groups + 1));
        const int organizations = int(random.bounded(1, 12));
        const int withoutOrg = int(random.bounded(0, 100)); // per cent with no organization
        QList<int> orgs;
        for (int i = 0; i < n; ++i)
            orgs << (int(random.bounded(100)) < withoutOrg
                         ? 0
                         : int(random.bounded(1, organizations + 1)));
        const QList<PoolPlace> places = dealKeepingOrganizationsApart(orgs, groups);
        ASSERT_EQ(places, referenceOrganizationDealing(orgs, groups))
            << "round " << round << ": " << n << " in " << groups;
        // Whatever the organizations, the pools have the serpentine sizes and no slot twice.
        QList<int> sizes(groups, 0);
        std::set<std::pair<int, int>> used;
        for (const PoolPlace &p : places) {
            ++sizes[p.group - 1];
            ASSERT_TRUE(used.insert({p.group, p.position}).second);
        }
        ASSERT_EQ(sizes, serpentineSizes(n, groups));
    }
}

struct TypedCell {
    QString typed;
    // refused marks input that must throw. messageStart is then the expected start of the message.
    QString stored; // empty with refused = false: the cell is emptied
    bool refused;
    QString messageStart;
};

class BoutCellInput : public ::testing::TestWithParam<TypedCell> {};

// Accepted input comes back trimmed with its letter in upper case, and empty input stays empty.
// Cyrillic в, В and Д are refused with kLayout. Any other shape is refused with a message starting
// «, including a missing digit, a digit before the letter, "--", another letter and two digits.
TEST_P(BoutCellInput, StoresOnlyALetterAndADigit)
{
    const TypedCell &c = GetParam();
    if (!c.refused) {
        EXPECT_EQ(checkedBoutCellInput(c.typed), c.stored);
        return;
    }
    try {
        checkedBoutCellInput(c.typed);
        FAIL() << "accepted " << c.typed.toStdString();
    } catch (const RuleError &e) {
        EXPECT_TRUE(e.message().startsWith(c.messageStart)) << e.message().toStdString();
    }
}

const QString kLayout = u"Введите V или D латинскими буквами"_s;
const QString kNotABout = u"«"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, BoutCellInput,
    ::testing::Values(
        TypedCell{u"V5"_s, u"V5"_s, false, {}}, TypedCell{u"v5"_s, u"V5"_s, false, {}},
        TypedCell{u"d0"_s, u"D0"_s, false, {}}, TypedCell{u"D9"_s, u"D9"_s, false, {}},
        TypedCell{u""_s, u""_s, false, {}}, TypedCell{u" V3 "_s, u"V3"_s, false, {}},
        TypedCell{u"в5"_s, {}, true, kLayout}, TypedCell{u"В5"_s, {}, true, kLayout},
        TypedCell{u"Д3"_s, {}, true, kLayout}, TypedCell{u"V"_s, {}, true, kNotABout},
        TypedCell{u"Vx"_s, {}, true, kNotABout}, TypedCell{u"5V"_s, {}, true, kNotABout},
        TypedCell{u"--"_s, {}, true, kNotABout}, TypedCell{u"X3"_s, {}, true, kNotABout},
        TypedCell{u"V12"_s, {}, true, kNotABout}));

namespace {

// The key is 1000 + position, and cells are filled from F1 onwards, so an unlisted cell stays as
// PoolSheetRow leaves it.
PoolSheetRow sheetRow(int position, const QStringList &cells)
{
    PoolSheetRow row;
    row.key = 1000 + position;
    row.position = position;
    for (int n = 0; n < cells.size(); ++n)
        row.cells[size_t(n)] = cells[n];
    return row;
}

} // namespace

// Position 1 won two bouts 5 each and lost one scoring 2: 12 scored, 2 victories from 3 fights, a
// ratio of 2/3. Each row's received total is read from its opponents' cells. Row 1 has received 0
// because rows 2 to 4 are empty, while rows 2, 3 and 4 have received 5, 2 and 5 from row 1's
// cells.
TEST(PoolTotals, GroupOfFourExample)
{
    const QList<PoolSheetRow> rows{
        sheetRow(1, {u"--"_s, u"V5"_s, u"D2"_s, u"V5"_s}), sheetRow(2, {u""_s, u"--"_s}),
        sheetRow(3, {u""_s, u""_s, u"--"_s}), sheetRow(4, {u""_s, u""_s, u""_s, u"--"_s})};
    const QList<PoolRowTotals> t = computePoolTotals(rows, 4);
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0].key, 1001);
    EXPECT_EQ(t[0].scored, 12);
    EXPECT_EQ(t[0].victories, 2);
    EXPECT_EQ(t[0].fights, 3);
    EXPECT_DOUBLE_EQ(t[0].ratio, 2.0 / 3.0);
    EXPECT_EQ(t[0].received, 0);
    EXPECT_EQ(t[1].received, 5);
    EXPECT_EQ(t[2].received, 2);
    EXPECT_EQ(t[3].received, 5);
    EXPECT_EQ(t[3].scored, 0);
}

TEST(PoolTotals, EmptyGroupPoolOfOneAndCellsBeyondKol)
{
    const QList<PoolSheetRow> empty{sheetRow(1, {u"--"_s}), sheetRow(2, {u""_s, u"--"_s}),
                                    sheetRow(3, {u""_s, u""_s, u"--"_s}),
                                    sheetRow(4, {u""_s, u""_s, u""_s, u"--"_s})};
    // fights is the pool size minus one even before any bout is entered. With no victory the ratio
    // is 0, and a pool of one has 0 fights without any division.
    for (const PoolRowTotals &t : computePoolTotals(empty, 4)) {
        EXPECT_EQ(t.scored, 0);
        EXPECT_EQ(t.received, 0);
        EXPECT_EQ(t.victories, 0);
        EXPECT_EQ(t.fights, 3);
        EXPECT_EQ(t.ratio, 0.0);
    }
    const QList<PoolRowTotals> one = computePoolTotals({sheetRow(1, {u"--"_s})}, 1);
    EXPECT_EQ(one[0].fights, 0);
    EXPECT_EQ(one[0].ratio, 0.0);

    // F6 of a group of 5, a lower-case v and a "V" cell beyond KOL count for nothing.
    const QList<PoolSheetRow> five{
        sheetRow(1, {u"--"_s, u"v5"_s, u""_s, u""_s, u"V3"_s, u"V5"_s, u"Vx"_s}),
        sheetRow(5, {u"D1"_s, u""_s, u""_s, u""_s, u"--"_s})};
    // Only row 1's "V3" against position 5 counts, which gives 3 scored and 1 victory. Its
    // received 1 comes from position 5's "D1" in F1.
    const QList<PoolRowTotals> t = computePoolTotals(five, 5);
    EXPECT_EQ(t[0].scored, 3);
    EXPECT_EQ(t[0].victories, 1);
    EXPECT_EQ(t[0].received, 1);
    EXPECT_EQ(t[1].received, 3);
    EXPECT_FALSE(findMalformedCell(five, 5).has_value()); // F7 is beyond KOL
    // The "Vx" in F7 is reported only when the pool size reaches 7. The lower-case "v5" is never
    // reported.
    EXPECT_TRUE(findMalformedCell(five, 7).has_value());
}

TEST(PoolTotals, MalformedCellNamesPositionAndCell)
{
    const QList<PoolSheetRow> rows{sheetRow(1, {u"--"_s, u"V4"_s}), sheetRow(2, {u"D"_s, u"--"_s}),
                                   sheetRow(3, {u"Vx"_s, u""_s, u"--"_s})};
    // Row 2's "D" is reported ahead of row 3's "Vx". cell 1 names F1.
    const auto bad = findMalformedCell(rows, 3);
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->position, 2);
    EXPECT_EQ(bad->cell, 1);
    EXPECT_EQ(bad->text, u"D"_s);
}

TEST(PoolTotals, DisagreeingBoutsAreFound)
{
    const QList<PoolSheetRow> rows{//           1         2         3         4         5
                                   sheetRow(1, {u"--"_s, u"V5"_s, u"V5"_s, u"V5"_s, u"V3"_s}),
                                   sheetRow(2, {u"D3"_s, u"--"_s, u"D2"_s, u""_s, u"V5"_s}),
                                   sheetRow(3, {u"V4"_s, u"V5"_s, u"--"_s, u""_s, u""_s}),
                                   sheetRow(4, {u""_s, u""_s, u""_s, u"--"_s, u"D4"_s}),
                                   sheetRow(5, {u"D4"_s, u"D1"_s, u""_s, u"V4"_s, u"--"_s})};
    // 1-2 agrees; 1-3 both V; 1-4 one side only; 1-5 the winner has fewer touches;
    // 2-3 agrees; 2-5 agrees; 4-5 agrees with equal touches (priority).
    const QList<std::pair<int, int>> expected{{1, 3}, {1, 4}, {1, 5}};
    // Each disagreeing pair is given as (lower, higher) position.
    EXPECT_EQ(disagreeingBouts(rows, 5), expected);
}

// The two cells of one bout, and whether they are in order.
TEST(PoolTotals, WhenTheTwoCellsOfABoutAgree)
{
    struct Case {
        QString mine, theirs;
        bool agree;
    };
    const Case cases[] = {
        {u""_s, u""_s, true},      // not fought yet
        {u"V5"_s, u"D3"_s, true},  // the usual bout
        {u"D3"_s, u"V5"_s, true},  // seen from the other side
        {u"V4"_s, u"D4"_s, true},  // level, won on priority
        {u"V5"_s, u""_s, false},   // one side entered
        {u""_s, u"D0"_s, false},   //
        {u"V5"_s, u"V4"_s, false}, // both won
        {u"D2"_s, u"D3"_s, false}, // both lost
        {u"V1"_s, u"D4"_s, false}, // the winner with fewer touches
        {u"D4"_s, u"V1"_s, false}, //
        {u"v5"_s, u""_s, true},    // a lower-case letter is no bout, as the totals read it
        {u"--"_s, u"--"_s, true},  // the diagonal
    };
    for (const Case &c : cases)
        EXPECT_EQ(boutCellsAgree(c.mine, c.theirs), c.agree)
            << c.mine.toStdString() << " / " << c.theirs.toStdString();
}
