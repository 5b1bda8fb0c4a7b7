/*
 * Tests the tour summary against a throwaway database. The fixture writes an aspect, three tours
 * and score rows for each participant directly through a Store. Each test then opens a fresh
 * session, selects a tour kind and runs summarizeTour with a recording prompter, whose queued
 * answers decide its confirmations. Results are read back from the database file: T_PART columns
 * in start-number order, and the tour's STATE, which finishTourSummary or the command-line summary
 * verb sets to 1. The tests cover how places are ranked and shared, the size limit of a later
 * tour, a score row with no participant, declining, an elimination tour and a contradictory bout.
 */
#include "clirun.h"
#include "filevalue.h"
#include "recordingprompter.h"
#include "tempworkspace.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "data/dm.h"
#include "data/store.h"
#include "pools/toursummary.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// Pool totals of one participant: bouts, victories, touches scored, touches received.
struct Totals {
    // QVariant lets a total be left empty, as it is for the participant without bouts in the
    // second test.
    QVariant fight, victory, prick, pass;
};

// Each test writes its data through `store` before calling summarize, which opens a new session on
// the same file, so that session sees every row written before it.
class TourSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tour 1 has KOL 0 and tour 2 has KOL 8. The later-tour test shows that KOL is the number
        // of start numbers a tour takes. Tour 7 is the kind the summary refuses as an elimination
        // tour.
        store = std::make_unique<Store>(ws.databaseFile());
        store->exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага', 1)"_s);
        store->exec(u"INSERT INTO T_VT (NUM_ASPECT, NUM_TOUR, NAME_TOUR, KOL, STATE) VALUES "
                    u"(0, 1, 'Первый', 0, 0), (0, 2, 'Второй', 8, 0), (0, 7, 'Прямое', 4, 0)"_s);
    }

    // Participant P<n> (person 100 + n) with start number n and pool totals in tour `tour`.
    void participant(int n, const Totals &t, int tour = 1, const QVariant &place = {},
                     bool dealt = true)
    {
        // The person number is 100 + n, and the same value goes into PART of the score row below;
        // that is how a score row is matched to its participant.
        store->exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, NAME, NUM_PERS, START, PLACE) "
                    u"VALUES (0, ?, 'X', ?, ?, ?)"_s,
                    {u"P%1"_s.arg(n), 100 + n, n, place});
        // With dealt false the participant has no score row in the tour, like start numbers 9 and
        // 10 in the later-tour test.
        if (!dealt) return;
        store->exec(u"INSERT INTO REZ_TOUR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, NUM_START, PART, "
                    u"FIGHT, VICTORY, PRICK, PRICK_PASS) VALUES (0, ?, 1, ?, ?, ?, ?, ?, ?)"_s,
                    {tour, n, 100 + n, t.fight, t.victory, t.prick, t.pass});
    }

    // Runs the summary on the tour of that kind, declining the recalculation.
    bool summarize(int tour, QList<bool> answers = {true, false})
    {
        // A new session on each call, so a second summarize in the same test starts from the
        // database as it stands.
        session = ws.openSession();
        EXPECT_TRUE(session->context().selectTourKind(tour));
        // Answers are used in order. The first confirms that all results are in; the second
        // answers the recalculation question, and the default declines it.
        prompter.answers = answers;
        return runCommand(
            prompter, [&] { return summarizeTour(session->dm(), session->context(), prompter); });
    }
    QString column(const QString &field) const
    {
        // NULL shows as '-', so "-,-" means neither participant got a value.
        return test::fileValue(ws.databaseFile(),
                               u"SELECT group_concat(IFNULL(%1, '-'), ',') FROM (SELECT %1 FROM "
                               u"T_PART ORDER BY START)"_s.arg(field))
            .toString();
    }
    int held(int tour) const
    {
        return test::fileValue(ws.databaseFile(), u"SELECT STATE FROM T_VT WHERE NUM_TOUR = ?"_s,
                               {tour})
            .toInt();
    }

    test::TempWorkspace ws;
    std::unique_ptr<Store> store;
    std::unique_ptr<Session> session;
    test::RecordingPrompter prompter;
};

} // namespace

TEST_F(TourSummaryTest, PlacesAreSharedOnlyWhenAllFourNumbersAreEqual)
{
    participant(1, {3, 1, 8, 12});
    participant(2, {3, 2, 12, 9});
    participant(3, {3, 3, 15, 5});
    participant(4, {3, 2, 12, 9});
    // Same ratio and index as P2, fewer touches scored.
    participant(5, {3, 2, 10, 7});
    // Same ratio, index and touches as P2, but twice the bouts: the next place, not a share.
    participant(6, {6, 4, 12, 9});
    // Worked order: P3, with 3 victories in 3 bouts, is first. P2 and P4 have identical totals and
    // share 2, which uses up places 2 and 3. P6 therefore takes 4, P5 with 10 touches scored takes
    // 5, and P1 with one victory is sixth.
    ASSERT_TRUE(summarize(1));
    EXPECT_EQ(column(u"PLACE"_s), u"6,2,1,2,5,4"_s);
    // The totals were copied from the score rows.
    EXPECT_EQ(column(u"VICTORY"_s), u"1,2,3,2,2,4"_s);
    EXPECT_EQ(column(u"PRICK_PASS"_s), u"12,9,5,9,7,9"_s);
    EXPECT_EQ(
        prompter.confirms,
        (QStringList{u"Вы уверены, что имеются все результаты боев?"_s,
                     u"Перед подведением итогов пересчитать еще раз результаты в группах?"_s}));

    // The preview lists the tour by place; the tour is held once it has been shown.
    const Query &preview = *session->dm().qr_Temp;
    // qr_Temp holds the preview. Row 0 is place 1, so its second cell is P3.
    ASSERT_EQ(preview.recordCount(), 6);
    EXPECT_EQ(preview.fieldTitle(0), u"Место"_s);
    EXPECT_EQ(preview.cell(0, 1).toString(), u"P3"_s);
    // Summarizing alone leaves STATE at 0; finishTourSummary sets it to 1.
    EXPECT_EQ(held(1), 0);
    ASSERT_TRUE(finishTourSummary(session->dm(), session->context(), prompter));
    EXPECT_EQ(held(1), 1);
}

TEST_F(TourSummaryTest, ParticipantsWithoutBoutsComeLastAndShareTheirPlace)
{
    // P1 has NULL totals and P3 has zeros. Both count as having no bouts, come after the two who
    // fenced, and share place 3.
    participant(1, {{}, {}, {}, {}});
    participant(2, {4, 1, 10, 18});
    participant(3, {0, 0, 0, 0});
    participant(4, {4, 3, 18, 9});
    ASSERT_TRUE(summarize(1));
    EXPECT_EQ(column(u"PLACE"_s), u"3,2,3,1"_s);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(TourSummaryTest, ALaterTourTakesOnlyTheStartNumbersWithinItsSize)
{
    // Victories for n = 1..8 are 1,2,3,4,0,1,2,3 and the index (10 + n - 10) equals n. So P4 is
    // first, P8 beats P3 on index 8 against 3, and P5 with no victory is eighth. Starts 9 and 10
    // have no score rows and earlier places of 59 and 60.
    for (int n = 1; n <= 10; ++n)
        participant(n, {5, n % 5, 10 + n, 10}, 2, 50 + n, n <= 8);
    ASSERT_TRUE(summarize(2));
    // Start numbers 9 and 10 keep the places earlier tours gave them.
    EXPECT_EQ(column(u"PLACE"_s), u"7,5,3,1,8,6,4,2,59,60"_s);
    // Only the 8 start numbers within KOL appear in the preview.
    EXPECT_EQ(session->dm().qr_Temp->recordCount(), 8);
}

TEST_F(TourSummaryTest, AScoreRowWithoutParticipantIsReportedAndTheRestGoesOn)
{
    participant(1, {3, 2, 12, 9});
    participant(2, {3, 1, 9, 12});
    // PART 999 matches no T_PART row.
    store->exec(u"INSERT INTO REZ_TOUR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, NUM_START, PART, FIGHT, "
                u"VICTORY) VALUES (0, 1, 1, 3, 999, 3, 3)"_s);
    ASSERT_TRUE(summarize(1));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(u"Возможна ошибка!"_s));
    // The two real participants are still ranked despite the error.
    EXPECT_EQ(column(u"PLACE"_s), u"1,2"_s);
}

TEST_F(TourSummaryTest, DecliningOrAnEliminationTourChangesNothing)
{
    participant(1, {3, 2, 12, 9});
    participant(2, {3, 1, 9, 12});
    // Declining the first question ends the summary before the recalculation question is asked.
    EXPECT_FALSE(summarize(1, {false}));
    EXPECT_EQ(prompter.confirms.size(), 1);
    // Tour 7 is refused with an info message even though the confirmation would be accepted.
    EXPECT_FALSE(summarize(7, {true}));
    EXPECT_EQ(prompter.infos,
              QStringList{u"Результаты подводятся в форме проведения тура прямого выбывания!"_s});
    EXPECT_EQ(column(u"PLACE"_s), u"-,-"_s);
    EXPECT_EQ(column(u"FIGHT"_s), u"-,-"_s);
    EXPECT_EQ(held(1) + held(7), 0);
}

// The summary's recalculation of every group stops on a bout typed two ways.
TEST_F(TourSummaryTest, ARecalculationMeetingAContradictoryBoutWritesNothing)
{
    // A TOUR_PR row for group 1 with two places gives the recalculation a group to go through.
    store->exec(u"INSERT INTO TOUR_PR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, KOL) VALUES (0, 1, 1, 2)"_s);
    participant(1, {1, 1, 5, 4});
    participant(2, {1, 0, 4, 5});
    // Start 1 records a win over 2 in F2 and start 2 a win over 1 in F1, so each claims the same
    // bout.
    store->exec(u"UPDATE REZ_TOUR SET F1 = '--', F2 = 'V5' WHERE NUM_START = 1"_s);
    store->exec(u"UPDATE REZ_TOUR SET F1 = 'V4', F2 = '--' WHERE NUM_START = 2"_s); // both won
    // Both answers are yes, so the recalculation runs and meets the contradiction.
    EXPECT_FALSE(summarize(1, {true, true}));
    EXPECT_EQ(prompter.errors,
              QStringList{u"Несогласованные результаты боёв: группа 1: 1-2."_s});
    EXPECT_EQ(column(u"PLACE"_s), u"-,-"_s);
    EXPECT_EQ(column(u"FIGHT"_s), u"-,-"_s);
    // The PRICK values set by participant() are untouched: the recalculation wrote nothing back to
    // the score rows.
    EXPECT_EQ(test::fileValue(ws.databaseFile(),
                              u"SELECT group_concat(PRICK) FROM REZ_TOUR ORDER BY NUM_START"_s)
                  .toString(),
              u"5,4"_s);
    EXPECT_EQ(held(1), 0);
}

// vintrel-cli summary: the preview rows on stdout, the tour held afterwards; --no-recalc answers
// the recalculation question No.
TEST_F(TourSummaryTest, TheVerbPrintsThePreviewAndHoldsTheTour)
{
    participant(1, {3, 1, 9, 12});
    participant(2, {3, 2, 12, 9});
    // The fixture's Store is destroyed before the command-line run works on the same database.
    store.reset();
    const test::CliRun r =
        test::cli({u"--root"_s, ws.root(), u"--yes"_s, u"summary"_s, u"--no-recalc"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    EXPECT_EQ(lines[0], u"confirm: Вы уверены, что имеются все результаты боев? -> yes"_s);
    EXPECT_EQ(lines[1], u"confirm: Перед подведением итогов пересчитать еще раз результаты в "
                        u"группах? -> no"_s);
    EXPECT_TRUE(lines[2].startsWith(u"Место\tФамилия\tИмя\t"_s)) << lines[2].toStdString();
    // P2, with 2 victories, heads the preview and P1 follows.
    EXPECT_TRUE(lines[3].startsWith(u"1\tP2\tX\t"_s)) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(u"2\tP1\tX\t"_s)) << lines[4].toStdString();
    EXPECT_EQ(held(1), 1);
    // An unknown option gives exit status 2.
    EXPECT_EQ(test::cli({u"--root"_s, ws.root(), u"summary"_s, u"--bogus"_s}).status, 2);
}
