// The data module: looked-up and calculated fields, the person rules that keep T_TRAIN in
// step, and the tour change with the current context of the main window.

#include "datatestutil.h"

#include "app/currentcontext.h"

#include <QSignalSpy>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Adds a person and returns its NUM.
int addPerson(TDM &dm, FieldValues values)
{
    // NUM is not among the given values, so it is read back from the posted row, where the file
    // assigned it.
    addRow(*dm.tbl_PERSON, values);
    return dm.tbl_PERSON->postedValue(u"NUM"_s).toInt();
}

// Reads the database file directly rather than the table, so the tests see what a post stored. The
// field is spliced into the SQL unquoted, so it must be a column name.
QVariant personValue(const TempWorkspace &ws, int num, const QString &field)
{
    return fileValue(ws.databaseFile(),
                     u"SELECT %1 FROM T_PERSON WHERE NUM = %2"_s.arg(field).arg(num));
}

// ---------------------------------------------------------------- lookups and calculated

TEST_F(DmTest, LookupFollowsItsKeyAndIsEmptyWithoutARow)
{
    // Aspect 1's name is 25 characters, but the lookup shows only its first 20: "Рапира, юниорки
    // до 1". The third participant has no NUM_ASPECT and the fourth points at aspect 5, which does
    // not exist. Both show an empty text.
    addRow(*dm->tbl_ASPECT, {{u"NUM"_s, 0}, {u"NAME"_s, u"Шпага, мужчины"_s}, {u"VARIANT"_s, 2}});
    addRow(*dm->tbl_ASPECT,
           {{u"NUM"_s, 1}, {u"NAME"_s, u"Рапира, юниорки до 18 лет"_s}, {u"VARIANT"_s, 3}});
    Table &part = *dm->tbl_PART;
    // Ordering by START makes columnTexts list the rows in the order they are added below, 1 to 4.
    part.setIndexName(u"ind_start"_s);
    addRow(part, {{u"START"_s, 1}, {u"NUM_ASPECT"_s, 1}});
    addRow(part, {{u"START"_s, 2}, {u"NUM_ASPECT"_s, 0}});
    addRow(part, {{u"START"_s, 3}});
    addRow(part, {{u"START"_s, 4}, {u"NUM_ASPECT"_s, 5}});
    const QStringList expected{u"Рапира, юниорки до 1"_s, u"Шпага, мужчины"_s, u""_s, u""_s};
    EXPECT_EQ(columnTexts(part, u"aspect"_s), expected);

    // Once aspect 1 is removed and the participants are refreshed, the row that pointed at it
    // shows empty, just like a row whose key never matched.
    ASSERT_TRUE(dm->tbl_ASPECT->locate(u"NUM"_s, 1));
    dm->tbl_ASPECT->remove();
    part.refresh();
    EXPECT_EQ(columnTexts(part, u"aspect"_s),
              QStringList({u""_s, u"Шпага, мужчины"_s, u""_s, u""_s}));
}

TEST_F(DmTest, ChainedLookupsReachTheEndOfTheChainAndAreCut)
{
    // ORG_SHORT is written past its size on purpose: each lookup cuts to its own size.
    dm->store().exec(u"INSERT INTO T_ORG (NUM, ORG_SHORT) VALUES (1, 'Динамо'), "
                     u"(2, 'Локомотив-Санкт')"_s);
    // The organizations were inserted through the store, behind the table, so the table is
    // refreshed to read them.
    dm->tbl_ORG->refresh();
    // The first person added gets NUM 2 and the second gets 3 (see the assertion further down).
    // These numbers become the competition's secretary and judge references.
    const int other =
        addPerson(*dm, {{u"SURNAME"_s, u"Другой"_s}, {u"NAME"_s, u"Олег"_s}, {u"NUM_ORG"_s, 1}});
    const int judge =
        addPerson(*dm, {{u"SURNAME"_s, u"Сидоров"_s}, {u"NAME"_s, u"Пётр"_s}, {u"NUM_ORG"_s, 2}});
    // The person's organization lookup is 20 wide, so the 15-character name "Локомотив-Санкт"
    // shows in full.
    EXPECT_EQ(dm->tbl_PERSON->text(u"nameorg"_s), u"Локомотив-Санкт"_s); // 20 wide

    Table &comp = *dm->tbl_COMP;
    comp.edit();
    comp.setValue(u"JUDGE_NUM"_s, judge);
    comp.setValue(u"SECR_NUM"_s, other);
    comp.post();
    // Here the chain is competition → person → organization, and this lookup is 12 wide. The same
    // name is therefore cut to "Локомотив-Са" even though the person's own lookup showed it whole.
    EXPECT_EQ(comp.text(u"j_org"_s), u"Локомотив-Са"_s); // 12 wide
    EXPECT_EQ(comp.text(u"j_famname"_s), u"Сидоров Пётр"_s);
    EXPECT_EQ(comp.text(u"s_famname"_s), u"Другой Олег"_s);
    EXPECT_EQ(comp.text(u"s_org"_s), u"Динамо"_s);

    comp.edit();
    // Clearing the key empties both fields that depend on it: the person lookup and the
    // organization reached through it.
    comp.setValue(u"SECR_NUM"_s, QVariant());
    comp.post();
    EXPECT_EQ(comp.text(u"s_famname"_s), u""_s);
    EXPECT_EQ(comp.text(u"s_org"_s), u""_s);
}

TEST_F(DmTest, PoolJudgeIsLookedUpThroughTheJudgesTable)
{
    dm->store().exec(u"INSERT INTO T_ORG (NUM, ORG_SHORT) VALUES (4, 'ЦСКА')"_s);
    const int first = addPerson(*dm, {{u"SURNAME"_s, u"Первый"_s}, {u"NAME"_s, u"Судья"_s}});
    const int second = addPerson(*dm, {{u"SURNAME"_s, u"Кузнецова"_s}, {u"NAME"_s, u"Анна"_s}});
    // The first addPerson call in a fresh workspace yields 2. That makes second equal 3 here.
    ASSERT_EQ(first, 2); // person numbers start at 2: 1 means "no trainer"
    addRow(*dm->tbl_JUDGE,
           {{u"NUM_PERS"_s, second}, {u"SURNAME"_s, u"Кузнецова"_s}, {u"NUM_ORG"_s, 4}});
    // The judge gets NUM 1 while its person is 3, so famnamej must follow T_JUDGE.NUM_PERS to
    // reach the person. Matching the pool's JUDGE directly against person numbers would not find
    // this person.
    const int judgeNum = dm->tbl_JUDGE->intValue(u"NUM"_s);
    ASSERT_EQ(judgeNum, 1); // the judge's number differs from its person's number

    Table &pools = *dm->tbl_TOUR_PR;
    pools.setFiltered(false); // the tour change at start filtered it
    addRow(pools,
           {{u"NUM_ASPECT"_s, 0}, {u"NUM_TOUR"_s, 2}, {u"NUM_GROUP"_s, 1}, {u"JUDGE"_s, judgeNum}});
    // The second pool has no JUDGE, so both of its judge lookups are empty. The tour name comes
    // from NUM_TOUR alone and is the same for both pools.
    addRow(pools, {{u"NUM_ASPECT"_s, 0}, {u"NUM_TOUR"_s, 2}, {u"NUM_GROUP"_s, 2}});
    EXPECT_EQ(columnTexts(pools, u"famnamej"_s), QStringList({u"Кузнецова Анна"_s, u""_s}));
    EXPECT_EQ(columnTexts(pools, u"orgj"_s), QStringList({u"ЦСКА"_s, u""_s}));
    EXPECT_EQ(columnTexts(pools, u"name"_s),
              QStringList({u"2 предварительный тур"_s, u"2 предварительный тур"_s}));
}

TEST_F(DmTest, CalculatedFieldsAreComputedOnEveryRead)
{
    Table &part = *dm->tbl_PART;
    addRow(part, {{u"SURNAME"_s, u"Александровская"_s}, {u"NAME"_s, u"Елизавета"_s}});
    // The participant's famname is SURNAME, a space and NAME, cut to 20 characters: 15 + 1 + 4
    // gives "Александровская Елиз". A short pair like "Ли Ян" is not padded.
    EXPECT_EQ(part.text(u"famname"_s), u"Александровская Елиз"_s);
    addRow(part, {{u"SURNAME"_s, u"Ли"_s}, {u"NAME"_s, u"Ян"_s}});
    EXPECT_EQ(part.text(u"famname"_s), u"Ли Ян"_s);

    addPerson(*dm, {{u"SURNAME"_s, u"Александровская"_s}, {u"NAME"_s, u"Елизавета"_s}});
    // The same names on a person row are not cut, so the person's calculated field is wider than
    // the participant's.
    EXPECT_EQ(dm->tbl_PERSON->text(u"famname"_s), u"Александровская Елизавета"_s);

    Table &rez = *dm->tbl_REZ_TOUR;
    const QVariant none;
    // nupu is PRICK minus PRICK_PASS, with an empty side counted as 0. Worked through: 5−3=2,
    // 0−4=−4, 3−0=3, 0−0=0 and 2−7=−5.
    const std::vector<std::pair<QVariant, QVariant>> touches{
        {5, 3}, {none, 4}, {3, none}, {none, none}, {2, 7}};
    for (const auto &[prick, pass] : touches)
        addRow(rez, {{u"PRICK"_s, prick}, {u"PRICK_PASS"_s, pass}});
    EXPECT_EQ(columnTexts(rez, u"nupu"_s), QStringList({u"2"_s, u"-4"_s, u"3"_s, u"0"_s, u"-5"_s}));
    rez.first();
    rez.edit();
    rez.setValue(u"PRICK_PASS"_s, 0);
    rez.post();
    // After PRICK_PASS on the first row is set to 0, the value is recomputed from the new input:
    // 5−0=5.
    EXPECT_EQ(rez.intValue(u"nupu"_s), 5);
}

// ---------------------------------------------------------------- person rules

class PersonRules : public DmTest {
protected:
    void SetUp() override
    {
        // These rows bypass the table too, so it is refreshed. That also makes Динамо the current
        // organization row.
        dm->store().exec(u"INSERT INTO T_ORG (NUM, ORG_SHORT) VALUES (1, 'Динамо'), (2, 'ЦСКА')"_s);
        dm->tbl_ORG->refresh(); // the current organization row is Динамо
        // This placeholder takes person number 2, so the persons each test adds start at 3.
        addPerson(*dm, {{u"SURNAME"_s, u"Заглушка"_s}});
    }
    int trainerRows(int person) const
    {
        // Counts T_TRAIN rows in the file itself, independent of what the trainers table shows.
        return fileValue(ws.databaseFile(),
                         u"SELECT COUNT(*) FROM T_TRAIN WHERE NUM_PERS = %1"_s.arg(person))
            .toInt();
    }
};

TEST_F(PersonRules, NonTrainerWithoutReferencesStoresOneAndNoNames)
{
    // The person is not a trainer and gives no trainer number. Both trainer numbers are stored as
    // 1 ("no trainer"), and every trainer name is cleared, including the SURNAME1 that was given.
    const int num = addPerson(*dm, {{u"SURNAME"_s, u"Иванов"_s}, {u"SURNAME1"_s, u"Чужой"_s}});
    EXPECT_EQ(personValue(ws, num, u"NUM_TRAIN1"_s), 1);
    EXPECT_EQ(personValue(ws, num, u"NUM_TRAIN2"_s), 1);
    for (const QString &f :
         {u"SURNAME1"_s, u"NAME1"_s, u"PATRONYMIC1"_s, u"SURNAME2"_s, u"NAME2"_s, u"PATRONYMIC2"_s})
        EXPECT_TRUE(personValue(ws, num, f).isNull()) << f.toStdString();
    EXPECT_EQ(count(u"T_TRAIN"_s), 0);
}

TEST_F(PersonRules, TrainerNamesAreCopiedFromTheTrainersTable)
{
    const int trainer = addPerson(*dm, {{u"SURNAME"_s, u"Мидлер"_s},
                                        {u"NAME"_s, u"Марк"_s},
                                        {u"PATRONYMIC"_s, u"Петрович"_s},
                                        {u"TRAINER"_s, true}});
    ASSERT_EQ(trainer, 3);
    // A later change of the person is not carried into T_TRAIN, so the pupil keeps the
    // trainer's name as T_TRAIN holds it.
    ASSERT_TRUE(dm->tbl_PERSON->locate(u"NUM"_s, trainer));
    dm->tbl_PERSON->edit();
    dm->tbl_PERSON->setValue(u"NAME"_s, u"Марат"_s);
    dm->tbl_PERSON->post();

    // NUM_TRAIN1 points at a row in T_TRAIN, so its names are copied from there ("Марк", not the
    // later "Марат"). NUM_TRAIN2 = 999 matches no trainer: the number is kept, but its names are
    // stored empty and the given SURNAME2 is dropped.
    const int pupil = addPerson(*dm, {{u"SURNAME"_s, u"Пупкин"_s},
                                      {u"NUM_TRAIN1"_s, trainer},
                                      {u"NUM_TRAIN2"_s, 999},
                                      {u"SURNAME2"_s, u"Устаревший"_s}});
    EXPECT_EQ(personValue(ws, pupil, u"NUM_TRAIN1"_s), trainer);
    EXPECT_EQ(personValue(ws, pupil, u"SURNAME1"_s), u"Мидлер"_s);
    EXPECT_EQ(personValue(ws, pupil, u"NAME1"_s), u"Марк"_s);
    EXPECT_EQ(personValue(ws, pupil, u"PATRONYMIC1"_s), u"Петрович"_s);
    EXPECT_EQ(personValue(ws, pupil, u"NUM_TRAIN2"_s), 999);
    EXPECT_TRUE(personValue(ws, pupil, u"SURNAME2"_s).isNull());
    EXPECT_TRUE(personValue(ws, pupil, u"NAME2"_s).isNull());
}

TEST_F(PersonRules, TrainerKeepsItsOwnTrainerFieldsAsTheyWere)
{
    // For a person flagged as a trainer, the trainer fields are stored as given. NUM_TRAIN2 stays
    // null rather than being set to 1.
    const int num = addPerson(*dm, {{u"SURNAME"_s, u"Тренеров"_s},
                                    {u"TRAINER"_s, true},
                                    {u"NUM_TRAIN1"_s, 57},
                                    {u"SURNAME1"_s, u"Старый"_s}});
    EXPECT_EQ(personValue(ws, num, u"NUM_TRAIN1"_s), 57);
    EXPECT_EQ(personValue(ws, num, u"SURNAME1"_s), u"Старый"_s);
    EXPECT_TRUE(personValue(ws, num, u"NUM_TRAIN2"_s).isNull());
}

TEST_F(PersonRules, TrainerFlagKeepsExactlyOneTrainerRow)
{
    // The person is created without the trainer flag, so nothing is written to T_TRAIN yet.
    const int num = addPerson(*dm, {{u"SURNAME"_s, u"Мидлер"_s},
                                    {u"NAME"_s, u"Марк"_s},
                                    {u"PATRONYMIC"_s, u"Петрович"_s},
                                    {u"NUM_ORG"_s, 2}});
    EXPECT_EQ(count(u"T_TRAIN"_s), 0);
    Table &person = *dm->tbl_PERSON;
    Table &train = *dm->tbl_TRAIN;
    // Each toggle locates the person first, so the edit lands on this person whatever row is
    // current after the previous post.
    const auto setTrainer = [&](bool on) {
        ASSERT_TRUE(person.locate(u"NUM"_s, num));
        person.edit();
        person.setValue(u"TRAINER"_s, on);
        person.post();
    };

    setTrainer(true);
    EXPECT_EQ(count(u"T_TRAIN"_s), 1);
    ASSERT_EQ(train.recordCount(), 1);
    train.first();
    EXPECT_EQ(train.intValue(u"NUM_PERS"_s), num);
    EXPECT_EQ(train.intValue(u"NUM_ORG"_s), 2);
    // The trainer row takes its organization from the person's NUM_ORG (2, ЦСКА), not from the
    // current organization row, which is Динамо.
    EXPECT_EQ(train.text(u"ORG"_s), u"ЦСКА"_s); // by the person's organization
    EXPECT_EQ(train.text(u"SURNAME"_s), u"Мидлер"_s);
    EXPECT_EQ(train.text(u"NAME"_s), u"Марк"_s);
    EXPECT_EQ(train.text(u"PATRONYMIC"_s), u"Петрович"_s);
    EXPECT_EQ(train.text(u"famname"_s), u"Мидлер Марк"_s);
    const int firstRow = train.intValue(u"NUM"_s);

    ASSERT_TRUE(person.locate(u"NUM"_s, num));
    person.edit();
    person.setValue(u"NAME"_s, u"Максим"_s);
    // Editing a trainer's person row neither adds a second T_TRAIN row nor updates the names
    // already copied there.
    person.post();
    EXPECT_EQ(trainerRows(num), 1);
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT NAME FROM T_TRAIN"_s), u"Марк"_s);

    // Clearing the flag deletes the trainer row from both the file and the table.
    setTrainer(false);
    EXPECT_EQ(trainerRows(num), 0);
    EXPECT_EQ(train.recordCount(), 0);

    setTrainer(true);
    EXPECT_EQ(trainerRows(num), 1);
    ASSERT_EQ(train.recordCount(), 1);
    train.first();
    // Setting the flag again inserts a new row, with a larger NUM and the person's current name.
    // The old row is not revived.
    EXPECT_GT(train.intValue(u"NUM"_s), firstRow);
    EXPECT_EQ(train.text(u"NAME"_s), u"Максим"_s);
}

// ---------------------------------------------------------------- tour change

// Aspect 0 runs variant 1 (tours 1, 2, 7), aspect 1 variant 3 (tour 7 only), aspect 2 a
// variant with no VARIANT rows.
class TourChange : public DmTest {
protected:
    void SetUp() override
    {
        Store &s = dm->store();
        s.exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага', 1), "
               u"(1, 'Рапира', 3), (2, 'Сабля', 13)"_s);
        s.exec(u"INSERT INTO T_VT (NUM_ASPECT, NUM_TOUR, NAME_TOUR) VALUES "
               u"(0, 1, 'тур 0-1'), (0, 2, 'тур 0-2'), (0, 7, 'тур 0-7'), (1, 7, 'тур 1-7')"_s);
        // Groups (0,1,2) and (0,1,1) are inserted out of order, yet the tour's pools are later
        // listed as 1, 2. Pool (1,1,1) and elimination circle (0,8,5) belong to tours that the
        // aspect's variant does not select.
        s.exec(u"INSERT INTO TOUR_PR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, KOL) VALUES "
               u"(0, 1, 2, 6), (0, 2, 1, 8), (0, 1, 1, 7), (1, 1, 1, 5)"_s);
        s.exec(u"INSERT INTO TOUR_OLIMP (NUM_ASPECT, NUM_TOUR, NUM_CIRCLE) VALUES "
               u"(0, 7, 1), (1, 7, 1), (0, 7, 2), (0, 8, 5)"_s);
        s.exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME) VALUES "
               u"(0, 'А'), (1, 'Б'), (0, 'В')"_s);
        // Every table is refreshed because all of these rows were written through the store.
        for (Table *t : dm->tables())
            t->refresh();
    }
    // Checks the filters that follow the aspect and tour, and that VARIANT is filtered as well.
    // VARIANT's filter text depends on the aspect's variant, so each test checks it separately.
    void expectFilters(const QString &aspect, const QString &tour)
    {
        EXPECT_EQ(dm->tbl_ASPECT->filterText(), u"NUM="_s + aspect);
        EXPECT_EQ(dm->tbl_PART->filterText(), u"NUM_ASPECT="_s + aspect);
        EXPECT_EQ(dm->tbl_VT->filterText(), u"NUM_ASPECT=%1 AND NUM_TOUR=%2"_s.arg(aspect, tour));
        for (Table *t : {dm->tbl_ASPECT, dm->tbl_PART, dm->tbl_VARIANT, dm->tbl_VT})
            EXPECT_TRUE(t->isFiltered()) << t->objectName().toStdString();
    }
    QString tourName() const { return dm->tbl_VT->text(u"NAME_TOUR"_s); }
};

TEST_F(TourChange, AspectChangeSetsTheContextAndTourClicksFollow)
{
    CurrentContext ctx(*dm);
    QSignalSpy grid(dm.get(), &TDM::tourGridChanged);
    // Loading the aspects selects the first one, aspect 0. Its variant 1 yields tour 1 as the
    // first tour, and every dependent table is filtered to it.
    ctx.loadAspects();
    EXPECT_EQ(ctx.aspectNames(), QStringList({u"Шпага"_s, u"Рапира"_s, u"Сабля"_s}));
    EXPECT_EQ(ctx.currentAspect(), 0);
    expectFilters(u"0"_s, u"1"_s);
    EXPECT_EQ(dm->tbl_VARIANT->filterText(), u"NUM=1"_s);
    EXPECT_EQ(dm->tbl_TOUR_PR->filterText(), u"NUM_ASPECT=0 AND NUM_TOUR=1"_s);
    EXPECT_EQ(columnTexts(*dm->tbl_VARIANT, u"name"_s),
              QStringList({u"1 предварительный тур"_s, u"2 предварительный тур"_s,
                           u"Тур прямого выбывания"_s}));
    EXPECT_EQ(ctx.currentTourKind(), 1);
    EXPECT_EQ(tourName(), u"тур 0-1"_s);
    EXPECT_EQ(dm->tbl_VT->recordCount(), 1);
    EXPECT_EQ(columnTexts(*dm->tbl_TOUR_PR, u"NUM_GROUP"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(columnTexts(*dm->tbl_PART, u"SURNAME"_s), QStringList({u"А"_s, u"В"_s}));
    EXPECT_EQ(ctx.countText(), u"Участников в виде : 2"_s);
    ASSERT_FALSE(grid.isEmpty());
    // The grid signal carries true for a pool tour (1 or 2) and false for the elimination tour 7.
    EXPECT_TRUE(grid.last().at(0).toBool());

    grid.clear();
    // The tour row index counts VARIANT rows, so row 1 is tour 2, which has the single pool with
    // KOL 8.
    ctx.selectTourRow(1);
    EXPECT_EQ(dm->tbl_TOUR_PR->filterText(), u"NUM_ASPECT=0 AND NUM_TOUR=2"_s);
    EXPECT_EQ(columnTexts(*dm->tbl_TOUR_PR, u"KOL"_s), QStringList({u"8"_s}));
    EXPECT_EQ(tourName(), u"тур 0-2"_s);
    ASSERT_FALSE(grid.isEmpty());
    EXPECT_TRUE(grid.last().at(0).toBool());

    grid.clear();
    dm->tbl_VARIANT->next(); // any step over VARIANT runs the tour change
    EXPECT_EQ(ctx.currentTourKind(), 7);
    EXPECT_EQ(dm->tbl_TOUR_OLIMP->filterText(), u"NUM_ASPECT=0 AND NUM_TOUR=7"_s);
    EXPECT_EQ(columnTexts(*dm->tbl_TOUR_OLIMP, u"NUM_CIRCLE"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(dm->tbl_VT->filterText(), u"NUM_ASPECT=0 AND NUM_TOUR=7"_s);
    EXPECT_EQ(tourName(), u"тур 0-7"_s);
    ASSERT_FALSE(grid.isEmpty());
    EXPECT_FALSE(grid.last().at(0).toBool());

    grid.clear();
    ASSERT_TRUE(ctx.selectTourKind(1));
    EXPECT_EQ(dm->tbl_TOUR_PR->filterText(), u"NUM_ASPECT=0 AND NUM_TOUR=1"_s);
    ASSERT_FALSE(grid.isEmpty());
    EXPECT_TRUE(grid.last().at(0).toBool());
    // Tour 8 has an elimination row, but variant 1 has no tour 8. The selection is refused and
    // tour 1 stays current.
    EXPECT_FALSE(ctx.selectTourKind(8)); // not a tour of variant 1
    EXPECT_EQ(ctx.currentTourKind(), 1);
}

TEST_F(TourChange, EliminationOnlyAspectAndAspectWithoutTours)
{
    CurrentContext ctx(*dm);
    QSignalSpy grid(dm.get(), &TDM::tourGridChanged);
    ctx.loadAspects();
    grid.clear();
    // Aspect 1's variant 3 has only tour 7. The pool table is filtered to tour 7 as well and is
    // empty there, because its only aspect-1 row is in tour 1.
    ctx.selectAspect(1);
    expectFilters(u"1"_s, u"7"_s);
    EXPECT_EQ(dm->tbl_VARIANT->filterText(), u"NUM=3"_s);
    EXPECT_EQ(dm->tbl_TOUR_OLIMP->filterText(), u"NUM_ASPECT=1 AND NUM_TOUR=7"_s);
    EXPECT_EQ(dm->tbl_TOUR_PR->filterText(), u"NUM_ASPECT=1 AND NUM_TOUR=7"_s);
    EXPECT_EQ(dm->tbl_TOUR_OLIMP->recordCount(), 1);
    EXPECT_EQ(dm->tbl_TOUR_PR->recordCount(), 0);
    EXPECT_EQ(tourName(), u"тур 1-7"_s);
    EXPECT_EQ(ctx.countText(), u"Участников в виде : 1"_s);
    ASSERT_FALSE(grid.isEmpty());
    EXPECT_FALSE(grid.last().at(0).toBool());

    // Aspect 2's variant 13 has no VARIANT rows. The tour kind falls to 0, there is no tour, and
    // every tour-dependent table is empty.
    ctx.selectAspect(2);
    EXPECT_EQ(ctx.currentAspect(), 2);
    EXPECT_EQ(dm->tbl_VARIANT->filterText(), u"NUM=13"_s);
    EXPECT_EQ(dm->tbl_VARIANT->recordCount(), 0);
    EXPECT_EQ(ctx.currentTourKind(), 0);
    EXPECT_FALSE(ctx.hasTour());
    EXPECT_EQ(dm->tbl_VT->recordCount(), 0);
    EXPECT_EQ(dm->tbl_TOUR_PR->recordCount(), 0);
    EXPECT_EQ(tourName(), u""_s);
    EXPECT_EQ(ctx.countText(), u"Участников в виде : 0"_s);

    ctx.selectAspect(3); // outside the list: nothing changes
    EXPECT_EQ(ctx.currentAspect(), 2);
    EXPECT_EQ(dm->tbl_ASPECT->filterText(), u"NUM=2"_s);
}

TEST_F(DmTest, WithoutAspectsNothingIsSelected)
{
    CurrentContext ctx(*dm);
    ctx.loadAspects();
    EXPECT_TRUE(ctx.aspectNames().isEmpty());
    EXPECT_FALSE(ctx.hasAspect());
    // With no aspects loaded, selecting index 0 selects nothing and no table is filtered. The
    // count text then carries no number.
    ctx.selectAspect(0);
    EXPECT_FALSE(ctx.hasAspect());
    EXPECT_FALSE(dm->tbl_PART->isFiltered());
    EXPECT_FALSE(dm->tbl_ASPECT->isFiltered());
    EXPECT_EQ(ctx.countText(), u"Участников в виде :"_s);
}

TEST_F(DmTest, FirstItemShowsAspectZeroOnly)
{
    // The only aspect is numbered 1: the first list item filters NUM=0 and shows nothing.
    dm->store().exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (1, 'Шпага', 2)"_s);
    dm->store().exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME) VALUES (1, 'А')"_s);
    dm->tbl_ASPECT->refresh();
    CurrentContext ctx(*dm);
    ctx.loadAspects();
    EXPECT_EQ(ctx.aspectNames(), QStringList({u"Шпага"_s}));
    // The participant of aspect 1 is hidden too, because the participants are filtered by aspect
    // 0.
    EXPECT_EQ(dm->tbl_ASPECT->recordCount(), 0);
    EXPECT_EQ(dm->tbl_PART->recordCount(), 0);
    EXPECT_FALSE(ctx.hasTour());
}

} // namespace

namespace {

// Person number 1 means "no trainer": the sample competition gives it to nobody, so no
// participant, judge or official of it reads as "no trainer" and no pupil as someone's.
TEST(DemoCompetition, UsesNoPersonNumberOne)
{
    // A demo workspace starts filled with the sample competition, unlike the empty workspaces of
    // the other tests.
    TempWorkspace ws(/*demo=*/true);
    const auto value = [&](const QString &sql) { return fileValue(ws.databaseFile(), sql); };
    ASSERT_GT(value(u"SELECT COUNT(*) FROM T_PERSON"_s).toInt(), 10);
    EXPECT_EQ(value(u"SELECT MIN(NUM) FROM T_PERSON"_s).toInt(), 2);
    for (const QString &table : {u"T_PART"_s, u"T_TRAIN"_s, u"T_JUDGE"_s, u"T_OBSL"_s})
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1 WHERE NUM_PERS = 1"_s.arg(table)).toInt(), 0)
            << table.toStdString();
    // The competition's four official references are checked for 1 as well, since they are person
    // numbers too.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM T_COMP WHERE 1 IN (JUDGE_NUM, SECR_NUM, JUD1_NUM, "
                    u"JUD2_NUM)"_s)
                  .toInt(),
              0);
    // Every reference 1 is "no trainer", with no trainer's name beside it.
    EXPECT_EQ(
        value(u"SELECT COUNT(*) FROM T_PERSON WHERE NUM_TRAIN1 = 1 AND SURNAME1 <> ''"_s).toInt(),
        0);
    // The program's next person follows the sample's.
    auto dm = ws.openDm();
    Table &people = *dm->tbl_PERSON;
    // A new person takes the largest number in the file, which lies beyond the sample's, so the
    // check against MAX(NUM) after the post finds it.
    people.append();
    people.setValue(u"SURNAME"_s, u"Новиков"_s);
    people.post();
    EXPECT_EQ(people.intValue(u"NUM"_s), value(u"SELECT MAX(NUM) FROM T_PERSON"_s).toInt());
    EXPECT_GT(people.intValue(u"NUM"_s), 2);
}

} // namespace
