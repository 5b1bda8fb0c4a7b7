// The import into the registers and the current aspect: what the preview says, what lands,
// and that importing again changes nothing.

#include "importfixture.h"

#include "data/refusal.h"
#include "registry/people.h"

using namespace Qt::StringLiterals;
using namespace vintrel;
using namespace vintrel::test;

namespace {

class Import : public ImportFixture {};

// Seven columns shared by the CSV tests; an empty last field leaves a fencer unranked.
const QByteArray kHeader = "Фамилия;Имя;Дата рождения;Клуб;Город;Разряд;Рейтинг\n";

TEST_F(Import, TheCalcBookFillsTheRegistersAndTheClassification)
{
    const ImportOutcome outcome = import(testFile(u"entries-calc.xlsx"_s));
    EXPECT_EQ(outcome.newPeople, 5);
    EXPECT_EQ(outcome.newOrganizations, 3);
    EXPECT_EQ(outcome.newEntries, 5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_ORG"_s), 3);
    // Five entries, all in aspect 0.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PART WHERE NUM_ASPECT = 0"_s), 5);
    // Ranked by the file's ratings (the two 3s in file order), the unranked one last.
    EXPECT_EQ(classification(), (QStringList{u"Смирнова:1"_s, u"O'Нил:2"_s, u"Иванов:3"_s,
                                             u"Кузнецов:4"_s, u"Ёлкин:5"_s}));
    // Follows one fencer from the person through the organization to the entry to check each
    // copied field.
    QSqlQuery q = dm().store().exec(
        u"SELECT P.PATRONYMIC, P.BIRTHDAY, P.STATE, O.ORG_SHORT, O.CITY, T.ORG, T.NUM_PERS1 "
        u"FROM T_PERSON P JOIN T_ORG O ON O.NUM = P.NUM_ORG JOIN T_PART T ON T.NUM_PERS = P.NUM "
        u"WHERE P.SURNAME = 'Кузнецов'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"Андреевич"_s);
    EXPECT_EQ(q.value(1).toString(), u"2010-01-01"_s);
    EXPECT_EQ(q.value(2).toString(), u"2 разряд"_s);
    EXPECT_EQ(q.value(3).toString(), u"Спартак"_s);
    EXPECT_EQ(q.value(4).toString(), u"Санкт-Петербург"_s);
    EXPECT_EQ(q.value(5).toString(), u"Спартак"_s);
    EXPECT_EQ(q.value(6).toInt(), 1); // no trainer
    EXPECT_TRUE(prompter.infos.value(0).startsWith(u"Импорт выполнен. Новых людей: 5"_s));
}

TEST_F(Import, EveryCalcFileGivesTheSameRegisters)
{
    QStringList first;
    for (const QString &name : {u"entries-calc.xlsx"_s, u"entries-calc.ods"_s,
                                u"entries-calc-utf8.csv"_s, u"entries-calc-1251.csv"_s}) {
        // preview only reads, so all four files are compared against the same empty registers.
        const ImportPlan plan = preview(testFile(name));
        QStringList seen;
        for (const PlannedRow &r : plan.rows)
            seen << u"%1 %2 %3 %4 %5"_s.arg(r.fencer.surname, r.fencer.name,
                                            r.fencer.birthday.toString(Qt::ISODate),
                                            r.fencer.organization)
                        .arg(r.classification);
        EXPECT_EQ(plan.errorCount(), 0) << name.toStdString();
        // The note column is the only one each format leaves unused.
        EXPECT_EQ(plan.ignoredColumns, QStringList{u"Примечание"_s}) << name.toStdString();
        // The first file's rows become the reference for the other three.
        if (first.isEmpty()) first = seen;
        EXPECT_EQ(seen, first) << name.toStdString();
    }
    EXPECT_EQ(first.value(0), u"Иванов Пётр 2008-05-12 Динамо 3"_s);
}

TEST_F(Import, ImportingAgainChangesNothing)
{
    import(testFile(u"entries-calc.xlsx"_s));
    const QStringList before = classification();
    // A different format of the same list must also match everything imported from the xlsx.
    const ImportPlan again = preview(testFile(u"entries-calc-1251.csv"_s));
    for (int i = 0; i < again.rows.size(); ++i)
        EXPECT_EQ(again.describe(i), u"без изменений"_s) << i;
    const ImportOutcome outcome = import(testFile(u"entries-calc.ods"_s));
    // Nothing new is created and no ranking changes; all five rows count as unchanged.
    EXPECT_EQ(outcome.newPeople + outcome.newOrganizations + outcome.newEntries, 0);
    EXPECT_EQ(outcome.classified, 0);
    EXPECT_EQ(outcome.unchanged, 5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_ORG"_s), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PART"_s), 5);
    EXPECT_EQ(classification(), before);
}

TEST_F(Import, AChangedRankingUpdatesTheClassification)
{
    import(writeFile(u"a.csv"_s, kHeader + "Иванов;Пётр;12.05.2008;Динамо;;;1\n"
                                           "Петров;Олег;01.02.2007;Динамо;;;2\n"
                                           "Сидоров;Ян;03.04.2006;ЦСКА;;;3\n"));
    EXPECT_EQ(classification(),
              (QStringList{u"Иванов:1"_s, u"Петров:2"_s, u"Сидоров:3"_s}));
    // The first and third rows swap ratings 1 and 3; the second keeps 2.
    const QString changed = writeFile(u"b.csv"_s, kHeader + "Иванов;Пётр;12.05.2008;Динамо;;;3\n"
                                                            "Петров;Олег;01.02.2007;Динамо;;;2\n"
                                                            "Сидоров;Ян;03.04.2006;ЦСКА;;;1\n");
    const ImportPlan plan = preview(changed);
    EXPECT_EQ(plan.describe(0), u"человек №2; уже в виде; кл-ция 3 вместо 1"_s);
    EXPECT_EQ(plan.describe(1), u"без изменений"_s);
    const ImportOutcome outcome = import(changed);
    // Only the two rows whose ranking changed count as classified.
    EXPECT_EQ(outcome.classified, 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 3);
    EXPECT_EQ(classification(),
              (QStringList{u"Сидоров:1"_s, u"Петров:2"_s, u"Иванов:3"_s}));
}

TEST_F(Import, ANameMatchWithoutABirthdayIsAskedAbout)
{
    const int known = addPerson(dm(), {{u"SURNAME"_s, u"Иванов"_s}, {u"NAME"_s, u"Пётр"_s}});
    const QString file =
        writeFile(u"a.csv"_s, kHeader + "ИВАНОВ;Петр;12.05.2008;Динамо;;КМС;\n");
    ImportPlan plan = preview(file);
    // Only row 0 needs an answer; the question text carries the matched person's number.
    ASSERT_EQ(plan.questions(), QList<int>{0});
    EXPECT_EQ(plan.question(0), u"Считать «ИВАНОВ Петр» человеком №%1?"_s.arg(known));

    // No: a new person.
    prompter.answers = {false};
    // The scripted "no" is consumed by the single confirmation, and the row becomes a new person.
    ImportOutcome outcome;
    ASSERT_TRUE(applyImport(dm(), prompter, plan, false, &outcome));
    EXPECT_EQ(prompter.confirms, QStringList{plan.question(0)});
    EXPECT_EQ(outcome.newPeople, 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 2);
}

TEST_F(Import, YesLinksTheKnownPersonAndFillsWhatTheRegisterLacks)
{
    const int known = addPerson(dm(), {{u"SURNAME"_s, u"Иванов"_s}, {u"NAME"_s, u"Пётр"_s},
                                       {u"STATE"_s, u"1 разряд"_s}});
    ImportPlan plan = preview(writeFile(
        u"a.csv"_s, "Фамилия;Имя;Дата рождения;Клуб;Разряд;Страна\n"
                    "ИВАНОВ;Петр;12.05.2008;Динамо;КМС;RUS\n"));
    // The description lists only the fields the register lacks: birthday, organization and
    // country, not the rank.
    EXPECT_EQ(plan.describe(0), u"человек №%1, если подтвердить (иначе новый); дополнить: "
                                u"Дата рождения, Организация, Страна; новая организация «Динамо»; "
                                u"заявка в вид; кл-ция 1"_s.arg(known));
    prompter.answers = {true};
    ImportOutcome outcome;
    ASSERT_TRUE(applyImport(dm(), prompter, plan, false, &outcome));
    EXPECT_EQ(outcome.linkedPeople, 1);
    EXPECT_EQ(outcome.filledPeople, 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 1);
    QSqlQuery q = dm().store().exec(
        u"SELECT BIRTHDAY, STATE, NUM_ORG, SURNAME, NATION FROM T_PERSON WHERE NUM = ?"_s,
        {known});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"2008-05-12"_s);
    EXPECT_EQ(q.value(1).toString(), u"1 разряд"_s); // typed by an operator: kept
    // count(...) returns the query's single value here: the NUM of the only organization, the one
    // created for the club.
    EXPECT_EQ(q.value(2).toInt(), count(u"SELECT NUM FROM T_ORG"_s));
    EXPECT_EQ(q.value(3).toString(), u"Иванов"_s);
    EXPECT_EQ(q.value(4).toString(), u"RUS"_s);
    // The entry points at the linked person, not at a new one.
    EXPECT_EQ(count(u"SELECT NUM_PERS FROM T_PART"_s), known);
}

TEST_F(Import, TheCoachIsFoundAmongTheTrainersBySurname)
{
    // Only a person flagged as a trainer can be matched as a coach.
    const int trainer = addPerson(dm(), {{u"SURNAME"_s, u"Петров"_s}, {u"NAME"_s, u"Андрей"_s},
                                         {u"TRAINER"_s, true}});
    addPerson(dm(), {{u"SURNAME"_s, u"Орлов"_s}}); // a person, not a trainer
    ImportPlan plan = preview(writeFile(u"a.csv"_s, "Фамилия;Тренер;Рейтинг\n"
                                                    "Иванов;ПЕТРОВ А.В.;1\n"
                                                    "Сидоров;Орлов;2\n"));
    // "ПЕТРОВ А.В." matches the trainer by surname despite the case and the initials.
    EXPECT_EQ(plan.rows[0].trainer, trainer);
    EXPECT_EQ(plan.describe(1), u"новый человек; заявка в вид; кл-ция 2; тренера «Орлов» нет в "
                                u"списке тренеров — тренер не указан"_s);
    ASSERT_TRUE(applyImport(dm(), prompter, plan, false));
    // Ordered by classification: the first row is the ranked-1 fencer with a coach, the second the
    // one without.
    QSqlQuery q = dm().store().exec(u"SELECT P.NUM_TRAIN1, P.SURNAME1, T.NUM_PERS1, T.SURNAME1 "
                                    u"FROM T_PERSON P JOIN T_PART T ON T.NUM_PERS = P.NUM "
                                    u"ORDER BY T.CLASSIFICATION"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), trainer);
    EXPECT_EQ(q.value(1).toString(), u"Петров"_s);
    EXPECT_EQ(q.value(2).toInt(), trainer);
    EXPECT_EQ(q.value(3).toString(), u"Петров"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1); // no trainer
}

TEST_F(Import, RowsInErrorStopTheWholeImportUnlessSkipped)
{
    const QString file = writeFile(u"a.csv"_s, kHeader + "Иванов;Пётр;12.05.2008;Динамо;;;\n"
                                                         ";Анна;;;;;\n"
                                                         "Петров;Ян;31.02.2008;ЦСКА;;;\n");
    ImportPlan plan = preview(file);
    EXPECT_EQ(plan.errorCount(), 2);
    EXPECT_EQ(plan.describe(1), u"ошибка: нет фамилии"_s);
    try {
        // Any row in error is expected to make applyImport throw before writing.
        applyImport(dm(), prompter, plan, false);
        ADD_FAILURE() << "not refused";
    } catch (const RuleError &e) {
        EXPECT_TRUE(e.message().contains(u"Строк с ошибками: 2"_s));
        EXPECT_TRUE(e.message().contains(u"строка 3: нет фамилии"_s));
        EXPECT_TRUE(e.message().contains(u"строка 4: дата рождения «31.02.2008» — не дата"_s));
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_ORG"_s), 0);

    // With skipping on, the two bad rows are left out and only the first row's person and club are
    // written.
    const ImportOutcome outcome = import(file, true);
    EXPECT_EQ(outcome.skipped, 2);
    EXPECT_EQ(outcome.newPeople, 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_ORG"_s), 1);
    EXPECT_EQ(classification(), QStringList{u"Иванов:1"_s});
}

TEST_F(Import, AFailureHalfWayLeavesNothing)
{
    // The database refuses the second new person (a trigger stands for any refusal of it).
    dm().store().exec(u"CREATE TRIGGER refuse_petrov BEFORE INSERT ON T_PERSON "
                      u"WHEN NEW.SURNAME = 'Петров' BEGIN SELECT RAISE(ABORT, 'нет'); END"_s);
    ImportPlan plan = preview(writeFile(u"a.csv"_s, kHeader + "Иванов;Пётр;;Динамо;;;\n"
                                                              "Петров;Ян;;ЦСКА;;;\n"));
    // The insert of the second person is refused after the first was made, and all three tables
    // must still be empty.
    EXPECT_THROW(applyImport(dm(), prompter, plan, false), Refusal);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_ORG"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PART"_s), 0);
}

TEST_F(Import, CancelledFromTheProgressWritesNothing)
{
    ImportPlan plan = preview(testFile(u"entries-calc.xlsx"_s));
    int calls = 0;
    // The progress callback allows work to continue while `done` is below 3; the test expects the
    // stop on the fourth call, with nothing written and no info shown.
    EXPECT_FALSE(applyImport(dm(), prompter, plan, false, nullptr,
                             [&](int done, int) { return ++calls, done < 3; }));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PART"_s), 0);
    EXPECT_TRUE(prompter.infos.isEmpty());
}

TEST_F(Import, UnrankedFencersFollowInADrawnOrderAndOthersAfterThem)
{
    // Already in the aspect and not in the file: stays, after the file's fencers.
    addPerson(dm(), {{u"SURNAME"_s, u"Яковлев"_s}});
    // This fencer is already entered in aspect 0 at place 1, and the file does not list them.
    dm().store().exec(u"INSERT INTO T_PART (NUM_ASPECT, NUM_PERS, SURNAME, CLASSIFICATION) "
                      u"VALUES (0, 2, 'Яковлев', 1)"_s);
    QByteArray text = kHeader + "Первый;А;;;;;1\nВторой;Б;;;;;2\n";
    for (int i = 0; i < 20; ++i)
        text += "Без" + QByteArray::number(i) + ";В;;;;;\n";
    import(writeFile(u"a.csv"_s, text));
    const QStringList list = classification();
    // Two ranked fencers, 20 unranked ones and the one already entered make 23, with the last at
    // 23.
    ASSERT_EQ(list.size(), 23);
    EXPECT_EQ(list.first(), u"Первый:1"_s);
    EXPECT_EQ(list[1], u"Второй:2"_s);
    EXPECT_EQ(list.last(), u"Яковлев:23"_s);
    QStringList unranked = list.mid(2, 20);
    for (int i = 0; i < unranked.size(); ++i)
        EXPECT_TRUE(unranked[i].endsWith(u':' + QString::number(i + 3))) << unranked[i].toStdString();
    QStringList fileOrder;
    for (int i = 0; i < 20; ++i)
        fileOrder << u"Без%1:%2"_s.arg(i).arg(i + 3);
    // A drawn order equal to file order would have a 1 in 20! chance.
    EXPECT_NE(unranked, fileOrder) << "20 fencers drawn into file order";
    // The drawn order stays on a second import.
    import(writeFile(u"a.csv"_s, text));
    // A second import of the same file must keep the order already drawn.
    EXPECT_EQ(classification(), list);
}

TEST_F(Import, TheFederationSample)
{
    // A federation-format file is read like the spreadsheets.
    const ImportOutcome outcome = import(testFile(u"entries-22-fencers.fff"_s));
    EXPECT_EQ(outcome.newPeople, 22);
    EXPECT_EQ(outcome.newOrganizations, 11);
    EXPECT_EQ(outcome.newEntries, 22);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_ORG WHERE ORG_SHORT = 'LORIENT SE'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON WHERE NUM_ORG IS NULL"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM T_PERSON WHERE NATION = 'FRA'"_s), 22);
    const QStringList list = classification();
    ASSERT_EQ(list.size(), 22);
    // 1074 is the rank of two fencers: they stay in file order.
    const auto place = [&](const QString &surname) {
        for (const QString &entry : list)
            if (entry.startsWith(surname + u':')) return entry.section(u':', 1).toInt();
        return 0;
    };
    // The two fencers with the same rank keep file order, one place apart.
    EXPECT_EQ(place(u"JOLLYIN"_s), place(u"QUENTELON"_s) + 1);
    EXPECT_LT(place(u"ROLLINOT"_s), place(u"QUENTELON"_s)); // 1012 before 1074
    // Importing the same file again leaves all 22 unchanged.
    EXPECT_EQ(import(testFile(u"entries-22-fencers.fff"_s)).unchanged, 22);
}

TEST(ImportWithoutAspects, IsRefused)
{
    TempWorkspace empty;
    // An empty workspace has no aspect to select, so the preview itself is refused.
    const auto session = empty.openSession();
    try {
        previewImport(session->dm(), session->context(),
                      ImportFixture::testFile(u"entries-calc.xlsx"_s));
        ADD_FAILURE() << "not refused";
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), u"Не выбран текущий вид: участников некуда импортировать."_s);
    }
}

} // namespace
