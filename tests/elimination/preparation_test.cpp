/*
 * Tests the step that prepares an elimination tour. That step writes one TOUR_OLIMP row per circle
 * for the selected aspect and tour kind. Each test seeds the store through open(...), runs a step
 * with run(...) and reads the test prompter's infos and errors. The tests check four things: how
 * the tour's participant count (T_VT.KOL) sets the number of circles and the message, that
 * preparing again replaces only that tour's circles, that opening the tour or building the first
 * circle refuses start numbers that do not run from 1 to the count, and that a pool tour is
 * refused.
 */
#include "eliminationfixture.h"
#include "filevalue.h"

#include "app/tourstrip.h"

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Refusal expected for kind 7 when KOL lies outside 2..128.
const QString kPlainRange =
    u"Количество участников должно лежать в диапазоне от 2 до 128! Проверьте "
    u"поле участников в туре!"_s;
// Refusal expected for kind 8, the tour with repechage, when KOL lies outside 16..128.
const QString kRepechageRange = u"Количество участников должно лежать в диапазоне от 16 до 128! "
                                u"Проверьте поле участников в туре!"_s;

class Preparation : public EliminationFixture {
protected:
    // Reads the circle numbers straight from the store rather than through the table model. It
    // returns them ordered by NUM and joined by spaces, so rows 1, 2, 3 give "1 2 3" and no rows
    // give "".
    QString circlesOf(int aspect, int kind)
    {
        QSqlQuery q = dm->store().exec(u"SELECT NUM_CIRCLE FROM TOUR_OLIMP WHERE NUM_ASPECT=? AND "
                                       u"NUM_TOUR=? ORDER BY NUM"_s,
                                       {aspect, kind});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(u' ');
    }
};

} // namespace

// The cases run in order against one database, so a refused case still shows the circles of the
// last accepted one. For example, KOL 1 after KOL 128 keeps "1 2 3 4 5 6 7", while aspect 1 shows
// "" until KOL 16 is first accepted. Plain counts expected: 2→1, 3→2, 16→4, 128→7. With repechage,
// 16→6, 17→7 and 128→9 are two more than the plain count for the same KOL.
TEST_F(Preparation, CircleCountsAtTheRangeLimitsAndTheirMessages)
{
    open([](Store &s) {
        addEliminationAspect(s, 0, 7, 2);
        addEliminationAspect(s, 1, 8, 2);
    });
    struct Case {
        int aspect, kind, kol;
        QString circles, message;
    };
    const QString plainDone = u"Все готово для проведения тура прямого выбывания!"_s;
    const QString repDone = u"Все готово для проведения тура прямого выбывания с утешением!"_s;
    for (const Case &c : {Case{0, 7, 2, u"1"_s, plainDone},
                          {0, 7, 3, u"1 2"_s, plainDone},
                          {0, 7, 16, u"1 2 3 4"_s, plainDone},
                          {0, 7, 128, u"1 2 3 4 5 6 7"_s, plainDone},
                          {0, 7, 1, u"1 2 3 4 5 6 7"_s, kPlainRange},
                          {0, 7, 129, u"1 2 3 4 5 6 7"_s, kPlainRange},
                          {1, 8, 0, u""_s, kRepechageRange},
                          {1, 8, 15, u""_s, kRepechageRange},
                          {1, 8, 16, u"1 2 3 4 5 6"_s, repDone},
                          {1, 8, 17, u"1 2 3 4 5 6 7"_s, repDone},
                          {1, 8, 128, u"1 2 3 4 5 6 7 8 9"_s, repDone},
                          {1, 8, 129, u"1 2 3 4 5 6 7 8 9"_s, kRepechageRange}}) {
        context->selectAspect(c.aspect);
        // KOL is written behind the models' backs, so tbl_VT must be refreshed before the step
        // reads it.
        dm->store().exec(u"UPDATE T_VT SET KOL=? WHERE NUM_ASPECT=?"_s, {c.kol, c.aspect});
        dm->tbl_VT->refresh();
        // Cleared per case so each case sees only its own single message.
        prompter.infos.clear();
        prompter.errors.clear();
        const bool ran = run(prepareEliminationTour);
        // A case must succeed exactly when its message is one of the two "all ready" texts.
        EXPECT_EQ(ran, c.message != kPlainRange && c.message != kRepechageRange) << c.kol;
        EXPECT_EQ(circlesOf(c.aspect, c.kind), c.circles) << "kind " << c.kind << " KOL " << c.kol;
        EXPECT_EQ((ran ? prompter.infos : prompter.errors), QStringList{c.message}) << c.kol;
        if (ran) { // the table shows the new circles, circle 1 current
            // One table row per circle: "1 2 3 4" has three spaces, so four rows.
            EXPECT_EQ(dm->tbl_TOUR_OLIMP->recordCount(), c.circles.count(u' ') + 1);
            EXPECT_EQ(dm->tbl_TOUR_OLIMP->intValue(u"NUM_CIRCLE"_s), 1);
        }
    }
}

// Re-preparing aspect 0 after its count drops from 20 to 10 must cut its kind-7 circles from 5 to
// 4. Aspect 1's circles and aspect 0's kind-8 row must stay as they were.
TEST_F(Preparation, ALowerNumberReplacesTheCirclesOfThisTourOnly)
{
    open([](Store &s) {
        addEliminationAspect(s, 0, 7, 20);
        addEliminationAspect(s, 1, 7, 20);
        // A circle row of a tour with repechage of the same aspect, and a first-circle row.
        s.exec(u"INSERT INTO TOUR_OLIMP (NUM_ASPECT, NUM_TOUR, NUM_CIRCLE) VALUES (0, 8, 1)"_s);
        // A first-circle results row of the tour being re-prepared; its count is checked at the
        // end.
        s.exec(u"INSERT INTO REZ_OLIMP (NUM_ASPECT, NUM_TOUR, NUM_CIRCLE, NUM_PAIR, NUM_START) "
               u"VALUES (0, 7, 1, 1, 1)"_s);
    });
    // Aspect 1 is prepared first, so a replacement that ignored the aspect would show up as
    // changed circles for it.
    context->selectAspect(1);
    ASSERT_TRUE(run(prepareEliminationTour));
    context->selectAspect(0);
    ASSERT_TRUE(run(prepareEliminationTour));
    EXPECT_EQ(circlesOf(0, 7), u"1 2 3 4 5"_s);
    // setTourParticipants applies 10 to the currently selected aspect, which is aspect 0 here.
    ASSERT_TRUE(
        runCommand(prompter, [&] { return setTourParticipants(*dm, *context, 10, prompter); }));
    ASSERT_TRUE(run(prepareEliminationTour));
    EXPECT_EQ(circlesOf(0, 7), u"1 2 3 4"_s);
    EXPECT_EQ(circlesOf(1, 7), u"1 2 3 4 5"_s);
    EXPECT_EQ(circlesOf(0, 8), u"1"_s);
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_OLIMP"_s), 1); // the table itself stays
}

// Runs one sequence on one store. A valid start order opens cleanly; shifting numbers 3 and up
// makes the first four read 1, 2, 4, 5; shifting them back and raising KOL to 7 leaves numbers 6
// and 7 unassigned.
TEST_F(Preparation, StartNumbersMustRunFromOneToTheNumberOfParticipants)
{
    open([](Store &s) { addEliminationAspect(s, 0, 7, 5, 4); });
    ASSERT_TRUE(run(prepareEliminationTour));
    EXPECT_TRUE(run(openEliminationTour));
    EXPECT_TRUE(prompter.errors.isEmpty());

    // 1, 2, 4, 5: the last position whose number differs is named.
    dm->store().exec(u"UPDATE T_PART SET START=START+1 WHERE NUM_ASPECT=0 AND START>=3"_s);
    // The start numbers were changed in the store directly; the model must reload them before the
    // check.
    dm->tbl_PART->refresh();
    EXPECT_FALSE(run(openEliminationTour));
    const QString missing3 = u"\nНомер 3 не присвоен ни одному участнику."_s;
    // The open step ends the first sentence with a period; the first-circle build at 115 produces
    // the same text without it.
    EXPECT_EQ(prompter.errors,
              QStringList{u"Проверьте порядок стартовых номеров !!! Номер: 4."_s + missing3});
    prompter.errors.clear();
    EXPECT_FALSE(onCircle(1, buildFirstCircle));
    EXPECT_EQ(prompter.errors,
              QStringList{u"Проверьте порядок стартовых номеров !!! Номер: 4"_s + missing3});
    // A refused first circle writes no REZ_OLIMP rows.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_OLIMP"_s), 0);

    // Fewer participants than admitted: the missing numbers differ too.
    dm->store().exec(u"UPDATE T_PART SET START=START-1 WHERE NUM_ASPECT=0 AND START>=4"_s);
    // Five numbers 1..5 against KOL 7: positions 6 and 7 have no fencer, so 7 is the last
    // differing position.
    dm->store().exec(u"UPDATE T_VT SET KOL=7 WHERE NUM_ASPECT=0"_s);
    dm->tbl_VT->refresh();
    prompter.errors.clear();
    EXPECT_FALSE(run(openEliminationTour));
    EXPECT_EQ(prompter.errors, QStringList{u"Проверьте порядок стартовых номеров !!! Номер: 7.\n"
                                           u"Номера 6, 7 не присвоены ни одному участнику."_s});
}

// Start numbers typed by hand: the check names the fencers of a repeated number and the
// numbers nobody carries after its own text.
TEST_F(Preparation, TheStartNumberCheckNamesTheFencersAndTheProblem)
{
    // Four fencers numbered 1..4, then fencer 3 renumbered to 2.
    open([](Store &s) { addEliminationAspect(s, 0, 7, 4); });
    ASSERT_TRUE(run(prepareEliminationTour));
    // 1, 2, 2, 4: Фехтовальщик3 was given number 2.
    dm->store().exec(u"UPDATE T_PART SET START=2 WHERE NUM_ASPECT=0 AND START=3"_s);
    dm->tbl_PART->refresh();
    // With numbers 1, 2, 2, 4, position 3 holds 2 and position 4 holds 4. The last differing
    // position is therefore 3, and the duplicate 2 and the missing 3 are both listed.
    const QString problems = u"Номер 2 повторяется: Фехтовальщик2 Вид0, Фехтовальщик3 Вид0.\n"
                             u"Номер 3 не присвоен ни одному участнику."_s;
    EXPECT_FALSE(run(openEliminationTour));
    EXPECT_EQ(prompter.errors,
              QStringList{u"Проверьте порядок стартовых номеров !!! Номер: 3.\n"_s + problems});
    prompter.errors.clear();
    EXPECT_FALSE(onCircle(1, buildFirstCircle));
    EXPECT_EQ(prompter.errors,
              QStringList{u"Проверьте порядок стартовых номеров !!! Номер: 3\n"_s + problems});
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_OLIMP"_s), 0);

    // Numbers 1, 2, 4, 5 for an admitted four: number 3 missing, none repeated.
    dm->store().exec(u"UPDATE T_PART SET START=5 WHERE NUM_ASPECT=0 AND PLACE=104"_s);
    // The fencers keyed by PLACE 104 and 103 get 5 and 4.
    dm->store().exec(u"UPDATE T_PART SET START=4 WHERE NUM_ASPECT=0 AND PLACE=103"_s);
    dm->tbl_PART->refresh();
    prompter.errors.clear();
    EXPECT_FALSE(run(openEliminationTour));
    EXPECT_EQ(prompter.errors, QStringList{u"Проверьте порядок стартовых номеров !!! Номер: 4.\n"
                                           u"Номер 3 не присвоен ни одному участнику."_s});
}

// An aspect with variant 4 and only a tour of kind 1 has no elimination tour to prepare.
TEST_F(Preparation, APoolTourIsNotAnEliminationTour)
{
    open([](Store &s) {
        s.exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага', 4)"_s);
        s.exec(u"INSERT INTO T_VT (NUM_ASPECT, NUM_TOUR, KOL) VALUES (0, 1, 8)"_s);
    });
    EXPECT_FALSE(run(prepareEliminationTour));
    EXPECT_EQ(prompter.errors, QStringList{u"Текущий тур не является туром прямого выбывания."_s});
    // The refusal must leave TOUR_OLIMP empty.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"TOUR_OLIMP"_s), 0);
}
