/*
 * Exercises the pool-tour commands against a field stored in a temporary workspace: sizing the
 * pools, dealing participants into them, entering bout cells, totalling one group or all groups,
 * manual addition and the pool window. Each test calls open() first, which writes the field and
 * then opens the session that every helper uses. Commands run through runCommand with a
 * RecordingPrompter: its recorded infos, errors and confirms are compared with expected messages,
 * and its scripted answers reply to confirmations. Outcomes are read back from the database file
 * itself (file, rows, fileCount), so a refused command can be shown to have written nothing.
 */
#include "filevalue.h"
#include "poolfield.h"
#include "recordingprompter.h"
#include "tempworkspace.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/session.h"
#include "data/dm.h"
#include "pools/distribution.h"
#include "pools/grouptotals.h"
#include "pools/poolcontext.h"
#include "pools/poolcount.h"
#include "pools/poolsheet.h"

#include <gtest/gtest.h>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// A score row as filePoolRows() prints it, fresh from the distribution.
QString dealtRow(int group, int position, int person)
{
    // Nine empty cells, one per column F1 … F9, with the participant's own column marked as the
    // diagonal; for example, dealtRow(1, 2, 105) gives "1/2 105 |--|||||||".
    QStringList cells(9);
    cells[position - 1] = u"--"_s;
    return u"%1/%2 %3 %4"_s.arg(group).arg(position).arg(person).arg(cells.join(u'|'));
}

// Fixture whose helpers wrap one command each, so a test reads as a sequence of user actions on
// one session.
class PoolCommands : public ::testing::Test {
protected:
    // Writes the field through a Store that is destroyed at the end of the inner scope, before the
    // session opens the same database file; secondTourKol goes on to addPoolField and stays 0
    // unless a second-tour test passes a count.
    void open(const QList<FieldEntry> &entries, int secondTourKol = 0)
    {
        {
            Store store(ws.databaseFile());
            addPoolField(store, entries, secondTourKol);
        }
        session = ws.openSession();
        dm = &session->dm();
        context = &session->context();
    }
    bool recount(int groups)
    {
        return runCommand(prompter, [&] { return recountPools(*dm, *context, groups, prompter); });
    }
    bool distribute(bool byOrganization)
    {
        return runCommand(
            prompter, [&] { return distributeIntoPools(*dm, *context, byOrganization, prompter); });
    }
    // Commands act on the current group, so the group is selected first and the position is turned
    // into a table row; n is the cell column Fn, the opponent's position.
    bool cell(int group, int position, int n, const QString &value)
    {
        selectPoolGroup(*dm, group, nullptr);
        const int row = poolRowOfPosition(*dm, position);
        return runCommand(prompter,
                          [&] { return enterBoutCell(*dm, *context, row, n, value, prompter); });
    }
    // Totals only the group selected here; the other groups' rows are checked below to stay as
    // they were.
    bool totals(int group)
    {
        selectPoolGroup(*dm, group, nullptr);
        return runCommand(prompter, [&] { return totalCurrentGroup(*dm, *context, prompter); });
    }
    // Pools written straight into TOUR_PR, sizes the window would refuse included.
    void addPools(const QList<int> &sizes)
    {
        // Groups are numbered 1, 2, … in list order, in aspect 0 and tour 1. The table is
        // refreshed and moved to its first record so that the session sees rows written directly
        // to the store.
        for (int g = 0; g < sizes.size(); ++g)
            dm->store().exec(u"INSERT INTO TOUR_PR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, KOL) "
                             u"VALUES (0, 1, ?, ?)"_s,
                             {g + 1, sizes[g]});
        dm->tbl_TOUR_PR->refresh();
        dm->tbl_TOUR_PR->first();
    }
    QList<int> storedSizes() const
    {
        QList<int> sizes;
        // Also checks that the groups come back numbered 1, 2, … in row order, so a gap or a
        // leftover group fails the test instead of shifting the sizes.
        for (int r = 0; r < dm->tbl_TOUR_PR->recordCount(); ++r) {
            EXPECT_EQ(dm->tbl_TOUR_PR->cell(r, dm->tbl_TOUR_PR->fieldIndex(u"NUM_GROUP"_s)).toInt(),
                      r + 1);
            sizes << dm->tbl_TOUR_PR->cell(r, dm->tbl_TOUR_PR->fieldIndex(u"KOL"_s)).toInt();
        }
        return sizes;
    }
    // A participant entered after the pools were prepared.
    void enterLate(int person, int classification)
    {
        // The surname is built from the person number; refreshing tbl_PART makes the new row
        // visible to the next command.
        dm->store().exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, NUM_PERS, CLASSIFICATION) "
                         u"VALUES (0, ?, ?, ?)"_s,
                         {u"Поздний%1"_s.arg(person), person, classification});
        dm->tbl_PART->refresh();
    }
    // Both read the database file rather than the session's tables, so they show only what has
    // reached the file.
    QVariant file(const QString &sql) const { return fileValue(ws.databaseFile(), sql); }
    QStringList rows(int tour = 1, bool withTotals = false) const
    {
        return filePoolRows(ws.databaseFile(), tour, withTotals);
    }

    TempWorkspace ws;
    RecordingPrompter prompter;
    std::unique_ptr<Session> session;
    TDM *dm = nullptr;
    CurrentContext *context = nullptr;
};

// Information shown when a pool size would fall outside 4 … 9; recountPools then returns false.
const QString kRangeMessage =
    u"Введите другое кол-во групп, т.к. кол-во участников д.б. в диапазоне от 4 до 9 !"_s;
// Confirmation asked before dealing; the prompter records it in confirms.
const QString kConfirm = u"Прежде чем разнести участников, необходимо их удалить с имеющимися "
                         u"результатами текущего тура (если они есть)! Вы согласны?"_s;

} // namespace

TEST_F(PoolCommands, RecountStoresSerpentineSizesAndTheFirstTourCount)
{
    open(distinctEntries(13));
    // KOL is cleared first, so the check below proves that recount itself writes the 13
    // participants of the first tour.
    dm->store().exec(u"UPDATE T_VT SET KOL = 0"_s);
    dm->tbl_VT->refresh();
    EXPECT_TRUE(recount(3));
    // 13 in 3 gives 4 each with 1 left over, and the first group takes it: 5, 4, 4.
    EXPECT_EQ(storedSizes(), (QList<int>{5, 4, 4}));
    EXPECT_EQ(file(u"SELECT group_concat(KOL) FROM TOUR_PR WHERE NUM_TOUR = 1"_s).toString(),
              u"5,4,4"_s);
    EXPECT_EQ(file(u"SELECT KOL FROM T_VT WHERE NUM_TOUR = 1"_s).toInt(), 13);
    EXPECT_TRUE(prompter.infos.isEmpty());
}

TEST_F(PoolCommands, RecountRefusesOutOfRangeSizesButStillWritesTheCount)
{
    open(distinctEntries(20));
    dm->store().exec(u"UPDATE T_VT SET KOL = 0"_s);
    dm->tbl_VT->refresh();
    EXPECT_FALSE(recount(2)); // 10 and 10
    EXPECT_EQ(prompter.infos, QStringList{kRangeMessage});
    // No pool is stored, yet T_VT already holds 20, so the count is written before the sizes are
    // checked.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"TOUR_PR"_s), 0);
    EXPECT_EQ(file(u"SELECT KOL FROM T_VT WHERE NUM_TOUR = 1"_s).toInt(), 20);

    prompter.infos.clear();
    // Zero groups gets its own message instead of the range one.
    EXPECT_FALSE(recount(0));
    EXPECT_EQ(prompter.infos, QStringList{u"Количество групп не может равняться нулю. "
                                          u"Проверьте правильность ввода.!"_s});
    EXPECT_EQ(fileCount(ws.databaseFile(), u"TOUR_PR"_s), 0);
}

TEST_F(PoolCommands, LoweringAndRaisingTheCountKeepsTheJudgesOfKeptGroups)
{
    open(distinctEntries(20));
    ASSERT_TRUE(recount(5));
    EXPECT_EQ(storedSizes(), (QList<int>{4, 4, 4, 4, 4}));
    Table &pools = *dm->tbl_TOUR_PR;
    // Judges 41 and 45 mark groups 1 and 5; group 5 is removed once the count drops to 3.
    for (int group : {1, 5}) {
        ASSERT_TRUE(pools.locate(u"NUM_GROUP"_s, group));
        pools.edit();
        pools.setValue(u"JUDGE"_s, 40 + group);
        pools.post();
    }
    ASSERT_TRUE(recount(3));
    // 20 in 3 gives 7, 7, 6 (two left over, for the first two groups); group 1 keeps its judge and
    // groups 4 and 5 are gone.
    EXPECT_EQ(storedSizes(), (QList<int>{7, 7, 6}));
    EXPECT_EQ(file(u"SELECT JUDGE FROM TOUR_PR WHERE NUM_GROUP = 1"_s).toInt(), 41);
    EXPECT_EQ(file(u"SELECT COUNT(*) FROM TOUR_PR WHERE NUM_GROUP > 3"_s).toInt(), 0);
    // Raising the count to 4 adds group 4 again, with no judge.
    ASSERT_TRUE(recount(4));
    EXPECT_EQ(storedSizes(), (QList<int>{5, 5, 5, 5}));
    EXPECT_EQ(file(u"SELECT JUDGE FROM TOUR_PR WHERE NUM_GROUP = 1"_s).toInt(), 41);
    EXPECT_TRUE(file(u"SELECT JUDGE FROM TOUR_PR WHERE NUM_GROUP = 4"_s).isNull());
}

TEST_F(PoolCommands, PlainDealingOfTenInThree)
{
    open(distinctEntries(10));
    addPools({4, 3, 3}); // below the window's 4 per pool: the dealing does not mind
    ASSERT_TRUE(distribute(false));
    EXPECT_EQ(prompter.confirms, QStringList{kConfirm});
    // Seeds 1 … 10 are persons 100 … 109.
    const QStringList expected{dealtRow(1, 1, 100), dealtRow(2, 1, 101), dealtRow(3, 1, 102),
                               dealtRow(3, 2, 103), dealtRow(2, 2, 104), dealtRow(1, 2, 105),
                               dealtRow(1, 3, 106), dealtRow(2, 3, 107), dealtRow(3, 3, 108),
                               dealtRow(3, 4, 109)};
    // The dealing snakes across the groups. Seeds 1–3 go to groups 1, 2, 3; seeds 4–6 go back
    // through 3, 2, 1; seeds 7–9 go forward again; seed 10 opens the next backward pass in group
    // 3. Group 3 thus gets four places while group 1, stored with 4, gets three.
    EXPECT_EQ(rows(), expected);
    // A successful dealing leaves the participants ordered by classification.
    EXPECT_EQ(dm->tbl_PART->indexName(), u"ind_classification"_s);

    // A second run replaces the rows, bouts included.
    ASSERT_TRUE(cell(1, 1, 2, u"V5"_s));
    ASSERT_TRUE(distribute(false));
    EXPECT_EQ(rows(), expected);
}

TEST_F(PoolCommands, DealingWithOrganizationsSeparatesSeedsOneAndSix)
{
    QList<FieldEntry> entries = distinctEntries(12);
    // Seed 6 now shares seed 1's organization. Plain snake dealing would put both in group 1 at
    // positions 1 and 2, so seed 6 trades places with seed 5 from group 2.
    entries[5].org = entries[0].org;
    entries[11].org = 0; // no organization
    open(entries);
    ASSERT_TRUE(recount(3));
    ASSERT_TRUE(distribute(true));
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r[4], dealtRow(1, 2, 104)); // seed 5 went to group 1 in the exchange
    EXPECT_EQ(r[5], dealtRow(2, 2, 105)); // seed 6 to group 2
    // Seed 4 keeps its snake place in group 3.
    EXPECT_EQ(r[3], dealtRow(3, 2, 103));
}

TEST_F(PoolCommands, SeedingOutOfOrderIsRefusedBeforeAnythingIsDeleted)
{
    // The second values run 1, 2, 4 … 9, so no one holds 3, the number the error names.
    open({{1, 1, 0}, {2, 2, 0}, {3, 4, 0}, {4, 5, 0}, {5, 6, 0}, {6, 7, 0}, {7, 8, 0}, {8, 9, 0}});
    ASSERT_TRUE(recount(2));
    // A result row already exists; it survives below, which shows the check runs before old
    // results are deleted and before the confirmation is asked.
    dm->store().exec(u"INSERT INTO REZ_TOUR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, NUM_START, F1) "
                     u"VALUES (0, 1, 1, 1, '--')"_s);
    EXPECT_FALSE(distribute(false));
    EXPECT_EQ(prompter.errors, QStringList{u"Проверьте порядок классификации !!! \nНомер 3 не "
                                           u"присвоен ни одному участнику."_s});
    EXPECT_TRUE(prompter.confirms.isEmpty());
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_TOUR"_s), 1);
    // The refusal does not switch the participants to classification order.
    EXPECT_EQ(dm->tbl_PART->indexName(), u"ind_surname"_s);
}

TEST_F(PoolCommands, SecondTourDealsTheFirstKolByStartNumber)
{
    // Starts 1 … 8 in a shuffled order, one participant without a start, two above KOL.
    const QList<int> starts{5, 0, 2, 9, 8, 1, 7, 3, 10, 6, 4};
    QList<FieldEntry> entries;
    for (int i = 0; i < starts.size(); ++i)
        entries.append({i + 1, i + 1, starts[i]});
    open(entries, 8);
    ASSERT_TRUE(context->selectTourKind(2));
    ASSERT_TRUE(recount(2));
    // The pools are sized from the count 8 given to open(), not from all 11 entries: 4 and 4.
    EXPECT_EQ(storedSizes(), (QList<int>{4, 4}));
    ASSERT_TRUE(distribute(true)); // the option does not exist after the first tour
    const auto person = [&starts](int start) { return 100 + int(starts.indexOf(start)); };
    // Starts are dealt like seeds: 1, 2 forward; 3, 4 back; 5, 6 forward; 7, 8 back.
    const QStringList expected{dealtRow(1, 1, person(1)), dealtRow(2, 1, person(2)),
                               dealtRow(2, 2, person(3)), dealtRow(1, 2, person(4)),
                               dealtRow(1, 3, person(5)), dealtRow(2, 3, person(6)),
                               dealtRow(2, 4, person(7)), dealtRow(1, 4, person(8))};
    EXPECT_EQ(rows(2), expected);

    // Moving start 5 to 12 leaves a gap within 1 … 8, so the dealing is refused and the rows from
    // the earlier dealing stay.
    dm->store().exec(u"UPDATE T_PART SET START = 12 WHERE START = 5"_s);
    dm->tbl_PART->refresh();
    EXPECT_FALSE(distribute(false));
    EXPECT_EQ(prompter.errors, QStringList{u"Проверьте порядок стартовых номеров !!! \nНомер 5 не "
                                           u"присвоен ни одному участнику."_s});
    EXPECT_EQ(rows(2), expected);
}

// A fencer entered after "Подготовка к туру" has no place in the stored pool sizes.
TEST_F(PoolCommands, ALateEntryIsRefusedUntilThePoolsArePreparedAgain)
{
    open(distinctEntries(18));
    ASSERT_TRUE(recount(3)); // 6, 6, 6
    ASSERT_TRUE(distribute(false));
    const QStringList before = rows();
    // Person 300 with classification 19 brings the field to 19, while the stored sizes still add
    // up to 18.
    enterLate(300, 19);
    // Cleared so the check below shows the mismatch stops the command before any confirmation.
    prompter.confirms.clear();
    EXPECT_FALSE(distribute(false));
    EXPECT_EQ(prompter.errors, QStringList{u"Число участников тура (19) не совпадает с размерами "
                                           u"групп (18). Повторите «Подготовку к туру»."_s});
    EXPECT_TRUE(prompter.confirms.isEmpty());
    EXPECT_EQ(rows(), before);

    // Prepared again, the pools hold 7, 6 and 6 and the late entry is dealt.
    prompter.errors.clear();
    ASSERT_TRUE(recount(3));
    // If the dealing fails, the recorded errors are printed with the assertion.
    ASSERT_TRUE(distribute(false)) << prompter.errors.join(u'\n').toStdString();
    EXPECT_EQ(rows().size(), 19);
    // The late entry's person number appears in exactly one result row.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_TOUR WHERE PART = 300"_s), 1);
}

TEST_F(PoolCommands, DeclinedOrOverfullDistributionChangesNothing)
{
    open(distinctEntries(20));
    ASSERT_TRUE(recount(3));
    ASSERT_TRUE(distribute(false));
    const QStringList before = rows();

    // The scripted false answers the confirmation, so the dealing stops and the earlier rows stay.
    prompter.answers = {false};
    EXPECT_FALSE(distribute(false));
    EXPECT_EQ(rows(), before);

    // Eight more entries: the pools were sized for 20.
    for (int i = 21; i <= 28; ++i)
        enterLate(200 + i, i);
    // T_VT is raised to 28 as well, and the error compares the 28 participants with the stored
    // sizes' total of 20.
    dm->store().exec(u"UPDATE T_VT SET KOL = 28 WHERE NUM_TOUR = 1"_s);
    dm->tbl_VT->refresh();
    prompter.confirms.clear();
    EXPECT_FALSE(distribute(false));
    EXPECT_EQ(prompter.errors, QStringList{u"Число участников тура (28) не совпадает с размерами "
                                           u"групп (20). Повторите «Подготовку к туру»."_s});
    EXPECT_TRUE(prompter.confirms.isEmpty());
    EXPECT_EQ(rows(), before);

    // Sizes written by hand to hold 28 in 3 pools would need a tenth position.
    dm->store().exec(u"UPDATE TOUR_PR SET KOL = CASE NUM_GROUP WHEN 1 THEN 10 ELSE 9 END "
                     u"WHERE NUM_TOUR = 1"_s);
    dm->tbl_TOUR_PR->refresh();
    prompter.errors.clear();
    // Now 10 + 9 + 9 = 28 matches the count, so this refusal comes from the limit of 9 per group,
    // again before any confirmation.
    EXPECT_FALSE(distribute(false));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(u"В группе может быть не больше 9 участников"_s))
        << prompter.errors[0].toStdString();
    EXPECT_TRUE(prompter.confirms.isEmpty());
    EXPECT_EQ(rows(), before);
}

TEST_F(PoolCommands, TotalsOfTheGroupOfFourRefusedWhileABoutDisagrees)
{
    open(distinctEntries(12));
    ASSERT_TRUE(recount(3));
    ASSERT_TRUE(distribute(false));
    // Group 1 holds seeds 1, 6, 7, 12 (persons 100, 105, 106, 111) at positions 1 … 4.
    ASSERT_TRUE(cell(1, 1, 2, u"V5"_s));
    ASSERT_TRUE(cell(1, 1, 3, u"d2"_s));
    ASSERT_TRUE(cell(1, 1, 4, u"V5"_s));
    ASSERT_TRUE(cell(1, 3, 1, u"V5"_s)); // agrees with 1-3
    ASSERT_TRUE(cell(1, 2, 4, u"V4"_s)); // 2-4: both V
    ASSERT_TRUE(cell(1, 4, 2, u"V3"_s));
    // Captured with the totals columns, so that the comparison after the refusal covers them too.
    const QStringList dealt = rows(1, true);
    EXPECT_FALSE(totals(1));
    // All three disagreements come in one message: the one-sided 1-2 and 1-4, and 2-4 with two
    // winners.
    EXPECT_EQ(prompter.errors, QStringList{u"Несогласованные результаты боёв: 1-2, 1-4, 2-4."_s});
    EXPECT_TRUE(prompter.infos.isEmpty());
    EXPECT_EQ(rows(1, true), dealt); // nothing written

    // Mended: 1-2 and 1-4 lost with no touches, 2-4 won 4:4 on priority by position 2.
    prompter.errors.clear();
    ASSERT_TRUE(cell(1, 2, 1, u"D0"_s));
    ASSERT_TRUE(cell(1, 4, 1, u"D0"_s));
    ASSERT_TRUE(cell(1, 4, 2, u"D4"_s));
    ASSERT_TRUE(totals(1));
    EXPECT_TRUE(prompter.errors.isEmpty() && prompter.infos.isEmpty());
    // r follows seed order, so group 1's seeds 1, 6, 7, 12 are r[0], r[5], r[6] and r[11].
    const QStringList r = rows(1, true);
    // Position 1 scored 5 + 2 + 5 = 12, received 0 + 5 + 0 = 5 from positions 2, 3 and 4, and won
    // 2 of 3 bouts; the tail reads touches scored, touches received, victories, bouts.
    EXPECT_TRUE(r[0].endsWith(u"--|V5|D2|V5||||| 12 5 2 3"_s)) << r[0].toStdString();
    EXPECT_TRUE(r[5].endsWith(u" 4 9 1 3"_s)) << r[5].toStdString();   // position 2
    EXPECT_TRUE(r[6].endsWith(u" 5 2 1 3"_s)) << r[6].toStdString();   // position 3
    EXPECT_TRUE(r[11].endsWith(u" 4 9 0 3"_s)) << r[11].toStdString(); // position 4
    // Victories over bouts: 2 / 3 for person 100.
    EXPECT_NEAR(file(u"SELECT VIC_FIGHT_A FROM REZ_TOUR WHERE PART = 100"_s).toDouble(), 2.0 / 3.0,
                1e-9);
    EXPECT_TRUE(r[1].endsWith(u"  "_s)); // other groups untouched
}

TEST_F(PoolCommands, MalformedStoredCellStopsTheTotalsBeforeAnyRowChanges)
{
    open(distinctEntries(12));
    ASSERT_TRUE(recount(3));
    ASSERT_TRUE(distribute(false));
    ASSERT_TRUE(cell(1, 1, 2, u"V5"_s));
    // A letter with no touches, written straight to the store, where enterBoutCell would refuse
    // it.
    dm->store().exec(u"UPDATE REZ_TOUR SET F1 = 'V' WHERE PART = 106"_s); // position 3
    EXPECT_FALSE(totals(1));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(
        u"Итоги группы 1 не подведены: у участника под номером 3 в клетке F1 записано «V»"_s))
        << prompter.errors[0].toStdString();
    // Person 100's totals stay empty even though its own row is well formed.
    EXPECT_TRUE(file(u"SELECT PRICK FROM REZ_TOUR WHERE PART = 100"_s).isNull());
}

TEST_F(PoolCommands, RecalculationTotalsEveryGroupOrNone)
{
    open(distinctEntries(12));
    ASSERT_TRUE(recount(3));
    ASSERT_TRUE(distribute(false));
    // Group 2, positions 1 and 2: V4 against D1, a consistent pair.
    ASSERT_TRUE(cell(2, 1, 2, u"V4"_s));
    ASSERT_TRUE(cell(2, 2, 1, u"D1"_s));
    // Group 1 is current when the recalculation starts.
    ASSERT_TRUE(selectPoolGroup(*dm, 1, nullptr));
    ASSERT_TRUE(
        runCommand(prompter, [&] { return recalculateAllGroups(*dm, *context, prompter); }));
    EXPECT_TRUE(prompter.infos.isEmpty());
    // All 12 rows get FIGHT 3, the number of bouts in a pool of 4, including groups with no
    // results entered.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_TOUR WHERE FIGHT = 3"_s), 12);
    // Person 101 is position 1 of group 2: 4 touches scored, 1 received.
    EXPECT_EQ(
        file(u"SELECT PRICK || ' ' || PRICK_PASS FROM REZ_TOUR WHERE PART = 101"_s).toString(),
        u"4 1"_s);
    // The last group processed, 3, is left as the table's filter.
    EXPECT_EQ(dm->tbl_REZ_TOUR->filterText(), u"NUM_ASPECT=0 AND NUM_TOUR=1 AND NUM_GROUP=3"_s);

    // A malformed cell in the last group keeps every group's old totals.
    ASSERT_TRUE(cell(2, 1, 3, u"V5"_s));
    // Person 102 is seed 3, at position 1 of group 3.
    dm->store().exec(u"UPDATE REZ_TOUR SET F2 = 'Dx' WHERE PART = 102"_s);
    EXPECT_FALSE(
        runCommand(prompter, [&] { return recalculateAllGroups(*dm, *context, prompter); }));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(u"Итоги группы 3 не подведены"_s));
    EXPECT_EQ(file(u"SELECT PRICK FROM REZ_TOUR WHERE PART = 101"_s).toInt(), 4);
}

TEST_F(PoolCommands, RecalculationStopsOnADisagreementInAnyGroupWritingNothing)
{
    open(distinctEntries(12));
    ASSERT_TRUE(recount(3));
    ASSERT_TRUE(distribute(false));
    ASSERT_TRUE(cell(1, 1, 2, u"V5"_s)); // 1-2 of group 1: one side only
    ASSERT_TRUE(cell(3, 2, 3, u"V1"_s)); // 2-3 of group 3: the winner has fewer touches
    ASSERT_TRUE(cell(3, 3, 2, u"D4"_s));
    ASSERT_TRUE(cell(2, 1, 2, u"V4"_s)); // group 2 in order
    ASSERT_TRUE(cell(2, 2, 1, u"D1"_s));
    // Group 2 agrees, yet nothing is written for it either; the message lists each failing group
    // with its bouts.
    EXPECT_FALSE(
        runCommand(prompter, [&] { return recalculateAllGroups(*dm, *context, prompter); }));
    EXPECT_EQ(prompter.errors, QStringList{u"Несогласованные результаты боёв: группа 1: 1-2; "
                                           u"группа 3: 2-3."_s});
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_TOUR WHERE PRICK IS NOT NULL"_s), 0);
}

TEST_F(PoolCommands, RefusedCellsKeepTheirValue)
{
    open(distinctEntries(12));
    ASSERT_TRUE(recount(3)); // 4, 4, 4
    ASSERT_TRUE(distribute(false));
    // Lower-case v is accepted and stored in upper case.
    ASSERT_TRUE(cell(2, 1, 2, u"v3"_s));
    EXPECT_EQ(file(u"SELECT F2 FROM REZ_TOUR WHERE PART = 101"_s).toString(), u"V3"_s);
    struct Refused {
        int position, n;
        QString value, start;
    };
    // Each refusal must produce exactly one error, and the start of that error is matched: a
    // Cyrillic letter, a letter without touches, touches without a letter, the diagonal even when
    // emptied, and a column beyond the group's 4.
    for (const Refused &r :
         {Refused{1, 2, u"в3"_s, u"Введите V или D латинскими буквами"_s},
          Refused{1, 2, u"V"_s, u"«V» — не результат боя"_s},
          Refused{1, 2, u"3"_s, u"«3» — не результат боя"_s},
          Refused{1, 1, u""_s, u"Клетка F1 участника под номером 1 — диагональ"_s},
          Refused{1, 5, u"V5"_s, u"В группе 4 участников"_s}}) {
        prompter.errors.clear();
        EXPECT_FALSE(cell(2, r.position, r.n, r.value));
        ASSERT_EQ(prompter.errors.size(), 1) << r.value.toStdString();
        EXPECT_TRUE(prompter.errors[0].startsWith(r.start)) << prompter.errors[0].toStdString();
    }
    // After every refusal, F2 keeps V3 and the diagonal F1 keeps its mark.
    EXPECT_EQ(file(u"SELECT F2 || F1 FROM REZ_TOUR WHERE PART = 101"_s).toString(), u"V3--"_s);
    ASSERT_TRUE(cell(2, 1, 2, u""_s)); // emptying a cell is allowed
    EXPECT_TRUE(file(u"SELECT F2 FROM REZ_TOUR WHERE PART = 101"_s).isNull());
}

TEST_F(PoolCommands, ManualAdditionFillsTheGroupUpToItsSize)
{
    open(distinctEntries(8));
    ASSERT_TRUE(recount(2)); // 4 and 4
    ASSERT_TRUE(selectPoolGroup(*dm, 2, nullptr));
    Table &parts = *dm->tbl_PART;
    // Participants 3 … 7 are found by surname prefix regardless of case. The fifth addition fails
    // because group 2 already holds its 4, and that failure records no error.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(locateSurnamePrefix(*dm, u"участник00%1"_s.arg(i + 3)));
        const bool added =
            runCommand(prompter, [&] { return addParticipantToGroup(*dm, *context, prompter); });
        EXPECT_EQ(added, i < 4) << i;
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(rows(), (QStringList{dealtRow(2, 1, 102), dealtRow(2, 2, 103), dealtRow(2, 3, 104),
                                   dealtRow(2, 4, 105)}));
    EXPECT_FALSE(locateSurnamePrefix(*dm, u"Я"_s));
    EXPECT_EQ(parts.text(u"SURNAME"_s), u"Участник007"_s); // the cursor stays
}

TEST_F(PoolCommands, PoolWindowNeedsGroupsAndRestoresTheParticipantOrder)
{
    open(distinctEntries(8));
    // Before any recount no groups exist, so the window refuses to open.
    EXPECT_FALSE(runCommand(prompter, [&] { return poolGroupsDefined(*dm, *context, prompter); }));
    EXPECT_EQ(prompter.errors, QStringList{u"Группы не заданы! Задайте кол-во групп в виде!"_s});
    ASSERT_TRUE(recount(2));
    EXPECT_TRUE(runCommand(prompter, [&] { return poolGroupsDefined(*dm, *context, prompter); }));
    // While the sheet is open the participants are in surname order; closing it restores the order
    // chosen by sort order 2.
    context->setSortOrder(2);
    const PoolSheetView view = activatePoolSheet(*dm, prompter);
    EXPECT_EQ(view.group, 1);
    EXPECT_EQ(view.kol, 4);
    EXPECT_EQ(view.lastGroup, 2);
    EXPECT_TRUE(view.firstTour);
    EXPECT_EQ(dm->tbl_PART->indexName(), u"ind_surname"_s);
    closePoolSheet(*dm, *context);
    EXPECT_EQ(dm->tbl_PART->indexName(), u"ind_classification"_s);

    // The recount that passed above is refused once tour kind 7 is selected.
    ASSERT_TRUE(context->selectTourKind(7));
    EXPECT_FALSE(runCommand(prompter, [&] { return recountPools(*dm, *context, 2, prompter); }));
}
