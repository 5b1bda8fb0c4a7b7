/*
 * Drives the competition window through its widgets with Qt Test, on a database of one
 * competition, two aspects and two people. Some tests show the window directly so they can click
 * it. Others open it modally from the menu entry or the heading, and a zero-delay timer started
 * beforehand acts inside that modal loop and closes it. Each test then checks what reached the
 * database file, the competition window and the main window: renamed aspects, stored competition
 * fields, generated tours, refused aspect numbers, help pages and the deletion of the last aspect
 * with its rows. Messages are read back from the fixture's recording prompter; one test swaps in
 * real message boxes to see their text and default button.
 */
#include "datatestutil.h"
#include "mainwindowfixture.h"
#include "messageboxanswer.h"
#include "recordingprompter.h"
#include "typetext.h"

#include "shell/aboutbox.h"
#include "app/currentcontext.h"
#include "widgets/datagrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/guiprompter.h"
#include "shell/tformmain.h"
#include "registry/competition.h"
#include "registry/ui/tformcomp.h"

#include <QFile>
#include <QAction>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// The main window on a competition of two aspects (0: variant 2, 1: variant 1) without tour
// rows, and its competition window.
class FormCompTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The callback fills the store that startMainWindow opens. DATA1 reappears later as the
        // date of the generated tours, and the two people fill the judge list.
        startMainWindow([](Store &store) {
            store.exec(u"UPDATE T_COMP SET NAME = 'Кубок города', DATA1 = '2025-05-17'"_s);
            store.exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага', 2), "
                       u"(1, 'Рапира', 1)"_s);
            // No NUM is given, so the people are numbered in insertion order: Орлов becomes person
            // 1 and Белов person 2.
            store.exec(u"INSERT INTO T_PERSON (SURNAME, NAME) VALUES ('Орлов', 'Олег'), "
                       u"('Белов', 'Борис')"_s);
        });
        comp = form->formComp();
        ASSERT_NE(comp, nullptr);
    }

    // Shown without a modal loop, so the test can click it; "Закрыть" runs the same close.
    void openComp()
    {
        comp->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(comp));
    }

    // A missing child is reported by name as a failure, but null is still returned to the caller.
    template <class T> T *compChild(const QString &name) const
    {
        T *w = comp->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    DataGrid *aspectsGrid() const { return compChild<DataGrid>(u"DBGrid1"_s); }
    void clickNavigator(DBNavigator::Button b) const
    {
        QToolButton *button = compChild<DBNavigator>(u"DBNavigator1"_s)->button(b);
        // A click on a disabled button does nothing, so this asserts first rather than letting the
        // test carry on from a state it did not reach.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Types text into a cell of the aspects grid and presses Enter, as the operator does.
    void typeCell(int row, int column, const QString &text) const
    {
        DataGrid *grid = aspectsGrid();
        const QModelIndex index = grid->model()->index(row, column);
        ASSERT_TRUE(index.isValid());
        grid->setFocus();
        grid->setCurrentIndex(index);
        // F2 opens the editor of the current cell; focus and the current index must be set first
        // so the key reaches the right cell.
        QTest::keyClick(grid, Qt::Key_F2);
        // A text cell opens a line edit, a number that has a value a spin box.
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr) << "no cell editor opened";
        // The old value is selected so that the typed text replaces it instead of being inserted
        // into it.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
            spin->selectAll();
        else
            FAIL() << "unexpected cell editor " << editor->metaObject()->className();
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid stores the cell after the key
    }
    QString cell(int row, int column) const
    {
        // Reads the display text of the cell. Column 0 holds the aspect number, 1 the name and 2
        // the variant.
        return aspectsGrid()->model()->index(row, column).data().toString();
    }
    QString radioText(int item) const
    {
        // The main window names its aspect radio buttons VID_ followed by the aspect number; a
        // missing one reads as empty text.
        auto *radio = form->findChild<QRadioButton *>(u"VID_%1"_s.arg(item));
        return radio ? radio->text() : QString();
    }
    bool radioChecked(int item) const
    {
        auto *radio = form->findChild<QRadioButton *>(u"VID_%1"_s.arg(item));
        return radio && radio->isChecked();
    }
    // Queries the database file itself, so a value is seen only once it has really been written.
    QVariant fileValue(const QString &sql) const { return test::fileValue(ws.databaseFile(), sql); }

    TFormComp *comp = nullptr;
};

TEST_F(FormCompTest, ShowsTheCompetitionEveryAspectAndTheLegend)
{
    openComp();
    EXPECT_EQ(comp->windowTitle(), u"Соревнования"_s);
    EXPECT_EQ(compChild<QLabel>(u"lbl_Heading"_s)->text(),
              u"ИНФОРМАЦИЯ О  ПРОВОДИМОМ СОРЕВНОВАНИИ"_s);
    EXPECT_EQ(compChild<QLabel>(u"lbl_NAME"_s)->text(), u"Кубок города"_s);
    EXPECT_EQ(compChild<QLineEdit>(u"ed_NAME"_s)->text(), u"Кубок города"_s);
    EXPECT_EQ(compChild<QLineEdit>(u"ed_NAME1"_s)->toolTip(),
              u"Название соревнований в шапке - 1 строка"_s);
    EXPECT_EQ(compChild<QLineEdit>(u"ed_NAME1"_s)->maxLength(), 80);

    // Every aspect, not only the current one.
    EXPECT_EQ(aspectsGrid()->model()->rowCount(), 2);
    // Row 1 is aspect 1; its name shows that rows beyond the current aspect are loaded.
    EXPECT_EQ(cell(1, 1), u"Рапира"_s);
    EXPECT_EQ(aspectsGrid()->model()->headerData(2, Qt::Horizontal).toString(), u"Вариант"_s);

    QStringList legend;
    for (QLabel *label : compChild<QFrame>(u"pnl_Legend"_s)->findChildren<QLabel *>())
        legend << label->text();
    EXPECT_EQ(legend, variantLegend());
    // The size is pinned as well, so two lists that are equal but empty would not pass.
    EXPECT_EQ(legend.size(), 15);

    QStringList people;
    auto *judge = compChild<QComboBox>(u"cb_JUDGE_NUM"_s);
    for (int i = 0; i < judge->count(); ++i)
        people << judge->itemText(i);
    // The list is ordered by surname: Белов comes first although Орлов was inserted first.
    EXPECT_EQ(people, QStringList({u"Белов"_s, u"Орлов"_s}));
    EXPECT_EQ(judge->toolTip(), u"Выбор из списка главного судьи"_s);
}

TEST_F(FormCompTest, RenamedAspectReachesTheMainWindowOnRefreshAndOnClosing)
{
    openComp();
    typeCell(0, 1, u"Шпага, юниоры"_s);
    // Refresh posts the pending cell edit, so the file and the main window's radio both carry the
    // new name.
    clickNavigator(DBNavigator::Refresh);
    EXPECT_EQ(radioText(0), u"Шпага, юниоры"_s);
    EXPECT_EQ(fileValue(u"SELECT NAME FROM T_ASPECT WHERE NUM = 0"_s), u"Шпага, юниоры"_s);

    typeCell(1, 1, u"Рапира, юниорки"_s);
    // Only Enter was pressed on row 1, with no Refresh; "Закрыть" has to post that edit before the
    // main window can show it.
    QTest::mouseClick(compChild<QPushButton>(u"btn_Close"_s), Qt::LeftButton);
    EXPECT_FALSE(comp->isVisible());
    EXPECT_EQ(radioText(1), u"Рапира, юниорки"_s);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
}

TEST_F(FormCompTest, ClosingSelectsAspectZeroAndGeneratesItsTours)
{
    // Aspect 1 is made current first, so that the switch back to aspect 0 on closing can be seen.
    selectAspect(1);
    ASSERT_EQ(context->currentAspect(), 1);

    // The menu entry opens the window modally; it is closed as the operator closes it.
    QTimer::singleShot(0, comp, [this] {
        QTest::mouseClick(compChild<QPushButton>(u"btn_Close"_s), Qt::LeftButton);
    });
    QAction *entry = form->findChild<QAction *>(u"actCompetition"_s);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    // trigger() returns only after the modal loop ends, which is when the timer's click closes the
    // window.
    entry->trigger();

    EXPECT_FALSE(comp->isVisible());
    EXPECT_EQ(context->currentAspect(), 0);
    EXPECT_TRUE(radioChecked(0));
    EXPECT_FALSE(radioChecked(1));
    EXPECT_EQ(form->findChild<QLabel *>(u"lbl_TOUR"_s)->text(), u"1 предварительный тур"_s);
    // The fixture had no tour rows; closing created five for the two aspects together.
    EXPECT_EQ(fileValue(u"SELECT COUNT(*) FROM T_VT"_s).toInt(), 5);
    // The tour date is copied from the competition's DATA1.
    EXPECT_EQ(fileValue(u"SELECT TOUR_DATE FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 2"_s),
              u"2025-05-17"_s);
}

TEST_F(FormCompTest, DoubleClickOnTheHeadingOpensTheWindow)
{
    // The timer fires inside the modal loop that the double click starts, while the window is
    // still shown.
    QTimer::singleShot(0, comp, [this] {
        EXPECT_TRUE(comp->isVisible());
        comp->close(); // the title bar's close runs the same steps
    });
    QTest::mouseDClick(form->findChild<QLabel *>(u"lbl_NAME"_s), Qt::LeftButton);
    EXPECT_FALSE(comp->isVisible());
    // Closing through the window's own close produces the same tours as "Закрыть".
    EXPECT_EQ(fileValue(u"SELECT COUNT(*) FROM T_VT"_s).toInt(), 5);
}

TEST_F(FormCompTest, RefusedAspectNumberKeepsTheRowInEditing)
{
    openComp();
    // Insert appends an empty third row at index 2, which the cell edits below fill.
    clickNavigator(DBNavigator::Insert);
    ASSERT_EQ(aspectsGrid()->model()->rowCount(), 3);
    // With aspects 0 and 1 present, the only number accepted is 2; 5 would leave a gap, and the
    // message proposes 2.
    typeCell(2, 0, u"5"_s);
    typeCell(2, 1, u"Сабля"_s);
    typeCell(2, 2, u"3"_s);
    clickNavigator(DBNavigator::Post);

    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0], u"Номер вида 5 недопустим: виды нумеруются подряд с нуля, без "
                                  u"пропусков — этому виду подходит номер 2."_s);
    EXPECT_EQ(dm->tbl_ASPECT->state(), Table::State::Insert);
    EXPECT_EQ(cell(2, 0), u"5"_s);
    EXPECT_EQ(cell(2, 1), u"Сабля"_s);
    // The refused row was never written, so the file still holds two aspects.
    EXPECT_EQ(fileValue(u"SELECT COUNT(*) FROM T_ASPECT"_s).toInt(), 2);

    // Moving to another row stores the row first: refused again, the row stays current.
    aspectsGrid()->setCurrentIndex(aspectsGrid()->model()->index(0, 1));
    // Changing rows makes the table try to post the row, and processEvents lets that attempt run
    // before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.errors.size(), 2);
    EXPECT_EQ(dm->tbl_ASPECT->state(), Table::State::Insert);
    EXPECT_EQ(aspectsGrid()->currentIndex().row(), 2);

    // Closing cannot lose it either: the window stays open with the message.
    QTest::mouseClick(compChild<QPushButton>(u"btn_Close"_s), Qt::LeftButton);
    EXPECT_TRUE(comp->isVisible());
    EXPECT_EQ(prompter.errors.size(), 3);

    // Changing only the number to 2 lets the same row post, keeping the name and variant typed
    // earlier.
    typeCell(2, 0, u"2"_s);
    clickNavigator(DBNavigator::Post);
    EXPECT_EQ(dm->tbl_ASPECT->state(), Table::State::Browse);
    EXPECT_EQ(fileValue(u"SELECT NAME FROM T_ASPECT WHERE NUM = 2"_s), u"Сабля"_s);
    QTest::mouseClick(compChild<QPushButton>(u"btn_Close"_s), Qt::LeftButton);
    EXPECT_FALSE(comp->isVisible());
    EXPECT_EQ(radioText(2), u"Сабля"_s);
    // Closing generated the single tour row for the new aspect.
    EXPECT_EQ(fileValue(u"SELECT COUNT(*) FROM T_VT WHERE NUM_ASPECT = 2"_s).toInt(), 1);
}

TEST_F(FormCompTest, CompetitionFieldsAreStoredOnEnterAndOfficialsByPersonNumber)
{
    openComp();
    auto *name = compChild<QLineEdit>(u"ed_NAME"_s);
    name->setFocus();
    name->selectAll();
    typeText(name, u"Первенство области"_s);
    // Typing alone puts the competition row into Edit; nothing is stored until Enter.
    EXPECT_EQ(dm->tbl_COMP->state(), Table::State::Edit);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dm->tbl_COMP->state(), Table::State::Browse);
    EXPECT_EQ(fileValue(u"SELECT NAME FROM T_COMP"_s), u"Первенство области"_s);
    EXPECT_EQ(compChild<QLabel>(u"lbl_NAME"_s)->text(), u"Первенство области"_s);
    // The heading label of the main window follows the stored name as well as the window's own
    // label.
    EXPECT_EQ(form->findChild<QLabel *>(u"lbl_NAME"_s)->text(), u"Первенство области"_s);

    // Orlov is person 1; the list shows him second, after Belov.
    auto *judge = compChild<QComboBox>(u"cb_JUDGE_NUM"_s);
    judge->setFocus();
    QTest::keyClick(judge, Qt::Key_Down);
    QTest::keyClick(judge, Qt::Key_Down);
    EXPECT_EQ(judge->currentText(), u"Орлов"_s);
    auto *place = compChild<QLineEdit>(u"ed_PLACE"_s);
    typeText(place, u"г. Тверь"_s);
    // Neither the judge choice nor the place was confirmed with Enter; closing must post both.
    QTest::mouseClick(compChild<QPushButton>(u"btn_Close"_s), Qt::LeftButton);
    EXPECT_EQ(fileValue(u"SELECT JUDGE_NUM FROM T_COMP"_s).toInt(), 1);
    EXPECT_EQ(fileValue(u"SELECT PLACE FROM T_COMP"_s), u"г. Тверь"_s);
}

} // namespace

// F1 opens the page of the window in front: here a missing page, so its name shows.
TEST_F(FormCompTest, F1OpensThePageOfTheWindowInFront)
{
    // With both help pages removed, opening help reports the missing path through the prompter,
    // and the test can read that path.
    QFile::remove(ws.workspace().path(u"HELP/index.htm"_s));
    QFile::remove(ws.workspace().path(u"HELP/comp.htm"_s));
    // F1 on the main window resolves to index.htm.
    QTest::keyClick(form.get(), Qt::Key_F1);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].endsWith(u"/HELP/index.htm"_s))
        << prompter.errors[0].toStdString();

    // F1 inside the modal competition window resolves to its own page, comp.htm.
    QTimer::singleShot(0, comp, [this] {
        QTest::keyClick(comp, Qt::Key_F1);
        comp->close();
    });
    form->findChild<QAction *>(u"actCompetition"_s)->trigger();
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_TRUE(prompter.errors[1].endsWith(u"/HELP/comp.htm"_s))
        << prompter.errors[1].toStdString();
}

namespace {

// The rows an aspect owns, table by table.
int aspectRows(const QString &databaseFile, int aspect)
{
    // Sums the rows tagged with this aspect number across the six tables, binding the number as a
    // parameter.
    int rows = 0;
    for (const QString &table :
         {u"T_PART"_s, u"T_VT"_s, u"TOUR_PR"_s, u"TOUR_OLIMP"_s, u"REZ_TOUR"_s, u"REZ_OLIMP"_s})
        rows +=
            test::fileValue(databaseFile,
                            u"SELECT COUNT(*) FROM %1 WHERE NUM_ASPECT = ?"_s.arg(table), {aspect})
                .toInt();
    return rows;
}

} // namespace

// Deleting the last aspect asks with "Нет" as the default and takes its participants, tours,
// pools and results with it, so an aspect added next under its number starts empty.
TEST_F(FormCompTest, DeletingTheLastAspectTakesItsRowsAndDefaultsToNo)
{
    // Rows for aspect 1 are written straight into the store: two participants and one row in each
    // of the five other tables.
    Store &store = dm->store();
    store.exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, NUM_PERS) VALUES (1, 'Орлов', 2), "
               u"(1, 'Белов', 3)"_s);
    store.exec(u"INSERT INTO T_VT (NUM_ASPECT, NUM_TOUR, NAME_TOUR) VALUES (1, 1, 'Тур')"_s);
    store.exec(u"INSERT INTO TOUR_PR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, KOL) VALUES (1, 1, 1, 2)"_s);
    store.exec(
        u"INSERT INTO REZ_TOUR (NUM_ASPECT, NUM_TOUR, NUM_GROUP, PART) VALUES (1, 1, 1, 2)"_s);
    store.exec(
        u"INSERT INTO REZ_OLIMP (NUM_ASPECT, NUM_TOUR, NUM_CIRCLE, PART) VALUES (1, 7, 1, 2)"_s);
    store.exec(u"INSERT INTO TOUR_OLIMP (NUM_ASPECT, NUM_TOUR, NUM_CIRCLE) VALUES (1, 7, 1)"_s);
    // Each table is refreshed so that its model sees rows inserted behind it.
    for (Table *t : dm->tables())
        t->refresh();
    const int owned = aspectRows(ws.databaseFile(), 1);
    // 2 participants plus one row in each of the five other tables gives 7.
    ASSERT_EQ(owned, 7);

    openComp();
    // An aspect before the last is refused before anything is asked.
    dm->tbl_ASPECT->first();
    clickNavigator(DBNavigator::Delete);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(u"Удалить можно только вид с наибольшим номером"_s));
    EXPECT_TRUE(prompter.confirms.isEmpty());

    // Real message boxes, parented to the competition window, let answerNextBox read the box text
    // and its default button.
    GuiPrompter boxes(comp);
    form->setPrompter(boxes);
    dm->tbl_ASPECT->last();
    SeenBox seen;
    // With no button named, the box gets Enter, which takes the default answer, so nothing may be
    // deleted.
    answerNextBox(seen); // Enter
    clickNavigator(DBNavigator::Delete);
    ASSERT_TRUE(seen.shown);
    // The (2) is the number of participants seeded for aspect 1.
    EXPECT_EQ(seen.text,
              u"Удалить вид «Рапира» вместе с его участниками (2), турами и результатами?"_s);
    EXPECT_EQ(seen.defaultButton, u"Нет"_s);
    EXPECT_EQ(fileCount(ws.databaseFile(), u"T_ASPECT"_s), 2);
    EXPECT_EQ(aspectRows(ws.databaseFile(), 1), owned);

    SeenBox yes;
    answerNextBox(yes, u"Да"_s);
    clickNavigator(DBNavigator::Delete);
    ASSERT_TRUE(yes.shown);
    // The recording prompter is put back so later messages land in prompter.errors again, where
    // the next checks count them.
    form->setPrompter(prompter);
    EXPECT_EQ(fileCount(ws.databaseFile(), u"T_ASPECT"_s), 1);
    EXPECT_EQ(aspectRows(ws.databaseFile(), 1), 0);
    // Only the earlier refusal is recorded; the deletion itself produced no error.
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join(u'\n').toStdString();

    // The next aspect takes number 1 again and has nobody in it.
    EXPECT_EQ(addAspect(*dm, *context, u"Сабля"_s, 1, prompter), 1);
    EXPECT_EQ(fileValue(u"SELECT COUNT(*) FROM T_PART WHERE NUM_ASPECT = 1"_s).toInt(), 0);
    comp->close();
}
