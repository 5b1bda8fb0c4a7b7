/*
 * Tests the main window's start-up layout, its aspect and tour selection, the sorting of
 * participants, the edits that write back to the database, the menus and the About box. Every test
 * first calls start() to open the window, either on the two-aspect competition or on an empty
 * workspace. Widgets are found by object name through child(), and grid contents are read through
 * their models. fileValue() queries the database file directly, so a test can tell a value only
 * typed into a widget from one actually stored. The fixture's recording prompter answers questions
 * and collects error messages; tests check it is empty to prove an action raised no error.
 */
#include "gridtest.h"
#include "mainwindowfixture.h"
#include "recordingprompter.h"
#include "tempworkspace.h"
#include "twoaspects.h"

#include "shell/aboutbox.h"
#include "app/currentcontext.h"
#include "widgets/datagrid.h"
#include "app/helppage.h"
#include "catalog/commandcatalog.h"
#include "reports/pdfexport.h"
#include "shell/tformmain.h"
#include "widgets/fieldcolumns.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// The main window on the two-aspect competition (or on an empty one).
class MainWindowTest : public test::MainWindowFixture {
protected:
    // Tests that need an empty workspace call start(false); every other test gets the two aspects.
    void start(bool withAspects = true)
    {
        if (withAspects)
            startMainWindow(test::addTwoAspects);
        else
            startMainWindow();
    }

    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void. A missing widget is reported and nullptr is returned.
    template <class T> T *child(const QString &name) const
    {
        T *w = form->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Shorthand for finding a DataGrid by its object name.
    DataGrid *grid(const QString &name) const { return child<DataGrid>(name); }

    // Horizontal header captions, in column order.
    static QStringList headers(const QTableView *view)
    {
        QStringList out;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out << view->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The displayed text of every row in one column, through the shared test helper.
    static QStringList columnTexts(const QTableView *view, int column)
    {
        return test::modelColumn(*view->model(), column);
    }
    // Clicks the centre of the row's first cell, as the mouse would. The cell must be laid out on
    // screen, or its visual rect is invalid and the click is refused.
    static void clickRow(QTableView *view, int row)
    {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Queries the database file directly, bypassing the window's store, so the test sees what was
    // actually written.
    QVariant fileValue(const QString &sql, const QVariantList &values = {}) const
    {
        return test::fileValue(ws.databaseFile(), sql, values);
    }
};

} // namespace

TEST_F(MainWindowTest, StartsOnTheFirstAspectAndItsFirstTour)
{
    start();
    EXPECT_EQ(form->windowTitle(), u"Программа для обслуживания соревнований по фехтованию"_s);
    // The window opens at a fixed size of 780 by 580.
    EXPECT_EQ(form->size(), QSize(780, 580));

    auto *vid = child<QGroupBox>(u"VID"_s);
    EXPECT_EQ(vid->title(), u"Вид соревнований"_s);
    // One radio button per aspect in the competition, VID_0 for the first aspect and VID_1 for the
    // second.
    const QList<QRadioButton *> radios = vid->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(child<QRadioButton>(u"VID_0"_s)->text(), u"Шпага, мужчины"_s);
    EXPECT_EQ(child<QRadioButton>(u"VID_1"_s)->text(), u"Рапира, женщины"_s);
    EXPECT_TRUE(child<QRadioButton>(u"VID_0"_s)->isChecked());

    EXPECT_EQ(child<QLabel>(u"lbl_NAME"_s)->text(), u"Первенство города по фехтованию"_s);
    EXPECT_TRUE(child<QLabel>(u"lbl_NAME"_s)->font().bold());
    EXPECT_EQ(child<QLabel>(u"lbl_PLACE"_s)->text(), u"г. Казань"_s);
    // The competition dates are shown as day.month.year, start and end joined by " - ".
    EXPECT_EQ(child<QLabel>(u"lbl_DATA"_s)->text(), u"15.03.2024 - 17.03.2024"_s);
    EXPECT_EQ(child<QLabel>(u"lbl_ASPECT"_s)->text(), u"Шпага, мужчины"_s);
    EXPECT_EQ(child<QLabel>(u"lbl_TOUR"_s)->text(), u"1 предварительный тур"_s);
    // The first aspect has four participants.
    EXPECT_EQ(child<QLabel>(u"lbl_COUNT"_s)->text(), u"Участников в виде : 4"_s);

    EXPECT_TRUE(child<QWidget>(u"TourStrip"_s)->isEnabled());
    EXPECT_EQ(child<QDateEdit>(u"ed_TOUR_DATE"_s)->date(), QDate(2024, 3, 15));
    EXPECT_EQ(child<QLineEdit>(u"ed_KOL"_s)->text(), u"12"_s);
    EXPECT_FALSE(child<QCheckBox>(u"cb_STATE"_s)->isChecked());

    DataGrid *parts = grid(u"DBGrid1"_s);
    EXPECT_EQ(headers(parts),
              (QStringList{u"Фамилия"_s, u"Имя"_s, u"Организация"_s, u"Боев"_s, u"Побед"_s, u"НУ"_s,
                           u"ПУ"_s, u"Кл-ция"_s, u"Место"_s, u"№ старт"_s}));
    EXPECT_EQ(columnTexts(parts, 0),
              (QStringList{u"Иванов"_s, u"Кузнецов"_s, u"Петров"_s, u"Сидоров"_s}));
    EXPECT_EQ(headers(grid(u"DBGrid2"_s)), QStringList{u"Туры"_s});
    EXPECT_EQ(columnTexts(grid(u"DBGrid2"_s), 0),
              (QStringList{u"1 предварительный тур"_s, u"Тур прямого выбывания"_s}));
    EXPECT_EQ(headers(grid(u"DBGrid3"_s)), (QStringList{u"Группа"_s, u"Кол-во"_s}));
    // The second column of the right grid shows the size of each pool for the current tour.
    EXPECT_EQ(columnTexts(grid(u"DBGrid3"_s), 1), (QStringList{u"6"_s, u"6"_s, u"5"_s}));

    auto *sort = child<QGroupBox>(u"rg1"_s);
    EXPECT_EQ(sort->title(), u"Сортировать по :"_s);
    QStringList sortTexts;
    // Five sort buttons, rg1_0 to rg1_4, whose texts must come from CurrentContext::sortItems in
    // the same order.
    for (int i = 0; i < 5; ++i)
        sortTexts << child<QRadioButton>(u"rg1_%1"_s.arg(i))->text();
    EXPECT_EQ(sortTexts, CurrentContext::sortItems());
    EXPECT_TRUE(child<QRadioButton>(u"rg1_0"_s)->isChecked());
    // All five in one row.
    EXPECT_EQ(child<QRadioButton>(u"rg1_0"_s)->y(), child<QRadioButton>(u"rg1_4"_s)->y());

    // The tour buttons: preparing, conducting and summing up a tour.
    for (const auto &[name, text, enabled] :
         {std::tuple{u"Button2"_s, u"Подготовка к туру"_s, true},
          std::tuple{u"Button1"_s, u"Проведение тура"_s, true},
          std::tuple{u"BitBtn1"_s, u"Подвести итоги"_s, true}}) {
        // All three tour buttons are enabled on the first aspect's first tour.
        auto *button = child<QPushButton>(name);
        EXPECT_EQ(button->text(), text);
        EXPECT_EQ(button->isEnabled(), enabled) << name.toStdString();
    }
}

TEST_F(MainWindowTest, ClickingAnAspectFiltersItsTables)
{
    start();
    // selectAspect clicks the aspect's radio button and sets the filters shown below.
    selectAspect(1);
    EXPECT_EQ(context->currentAspect(), 1);
    EXPECT_TRUE(child<QRadioButton>(u"VID_1"_s)->isChecked());

    // The filters are stored as plain expression text, and each table must also report itself as
    // filtered.
    EXPECT_EQ(dm->tbl_ASPECT->filterText(), u"NUM=1"_s);
    EXPECT_EQ(dm->tbl_PART->filterText(), u"NUM_ASPECT=1"_s);
    // The variant filter uses the variant number taken from the aspect's row, not the aspect
    // index: aspect 1 uses variant 1, while aspect 0 uses variant 2 below.
    EXPECT_EQ(dm->tbl_VARIANT->filterText(), u"NUM=1"_s);
    EXPECT_EQ(dm->tbl_VT->filterText(), u"NUM_ASPECT=1 AND NUM_TOUR=1"_s);
    EXPECT_EQ(dm->tbl_TOUR_PR->filterText(), u"NUM_ASPECT=1 AND NUM_TOUR=1"_s);
    for (Table *t : {dm->tbl_ASPECT, dm->tbl_PART, dm->tbl_VARIANT, dm->tbl_VT, dm->tbl_TOUR_PR})
        EXPECT_TRUE(t->isFiltered()) << t->objectName().toStdString();

    EXPECT_EQ(grid(u"DBGrid1"_s)->model()->rowCount(), 5);
    EXPECT_EQ(child<QLabel>(u"lbl_COUNT"_s)->text(), u"Участников в виде : 5"_s);
    EXPECT_EQ(child<QLabel>(u"lbl_ASPECT"_s)->text(), u"Рапира, женщины"_s);

    // A variant of three tours: three rows, the first one current.
    DataGrid *tours = grid(u"DBGrid2"_s);
    EXPECT_EQ(columnTexts(tours, 0),
              (QStringList{u"1 предварительный тур"_s, u"2 предварительный тур"_s,
                           u"Тур прямого выбывания"_s}));
    // After an aspect change, the first tour becomes current in the grid, in T_VARIANT and in the
    // context.
    EXPECT_EQ(tours->currentIndex().row(), 0);
    EXPECT_EQ(dm->tbl_VARIANT->currentRow(), 0);
    EXPECT_EQ(context->currentTourKind(), 1);

    EXPECT_EQ(grid(u"DBGrid3"_s)->model()->rowCount(), 2);
    EXPECT_EQ(child<QLineEdit>(u"ed_KOL"_s)->text(), u"10"_s);
    EXPECT_EQ(child<QDateEdit>(u"ed_TOUR_DATE"_s)->date(), QDate(2024, 3, 16));
    // Tour 1 of aspect 1 is held.
    EXPECT_TRUE(child<QCheckBox>(u"cb_STATE"_s)->isChecked());

    // And back to the first aspect.
    selectAspect(0);
    // Switching back restores aspect 0's filters and row counts: four participants, two tours and
    // three pools.
    EXPECT_EQ(dm->tbl_PART->filterText(), u"NUM_ASPECT=0"_s);
    EXPECT_EQ(dm->tbl_VARIANT->filterText(), u"NUM=2"_s);
    EXPECT_EQ(grid(u"DBGrid1"_s)->model()->rowCount(), 4);
    EXPECT_EQ(grid(u"DBGrid2"_s)->model()->rowCount(), 2);
    EXPECT_EQ(grid(u"DBGrid3"_s)->model()->rowCount(), 3);
}

TEST_F(MainWindowTest, TourRowsSwitchTheRightGrid)
{
    start();
    selectAspect(1);
    DataGrid *tours = grid(u"DBGrid2"_s);
    DataGrid *right = grid(u"DBGrid3"_s);

    // Row 2 is the direct-elimination tour, which has tour kind 7.
    clickRow(tours, 2); // direct elimination
    EXPECT_EQ(context->currentTourKind(), 7);
    EXPECT_EQ(tours->currentIndex().row(), 2);
    // An elimination tour switches the right grid from pools (DS_TOUR_PR) to rounds
    // (DS_TOUR_OLIMP).
    EXPECT_EQ(right->source(), dm->DS_TOUR_OLIMP);
    EXPECT_EQ(headers(right), QStringList{u"Круг"_s});
    EXPECT_EQ(columnTexts(right, 0), (QStringList{u"1"_s, u"2"_s}));
    // The tour filter combines the aspect and the tour kind in both tables.
    EXPECT_EQ(dm->tbl_TOUR_OLIMP->filterText(), u"NUM_ASPECT=1 AND NUM_TOUR=7"_s);
    EXPECT_EQ(dm->tbl_VT->filterText(), u"NUM_ASPECT=1 AND NUM_TOUR=7"_s);
    EXPECT_EQ(child<QLabel>(u"lbl_TOUR"_s)->text(), u"Тур прямого выбывания"_s);
    EXPECT_EQ(child<QLineEdit>(u"ed_KOL"_s)->text(), u"4"_s);
    // A tour change alone does not touch the participants or their count.
    EXPECT_EQ(child<QLabel>(u"lbl_COUNT"_s)->text(), u"Участников в виде : 5"_s);

    // Back on a pool tour, kind 2, the right grid switches back to pools with their sizes.
    clickRow(tours, 1); // the second pool tour
    EXPECT_EQ(context->currentTourKind(), 2);
    EXPECT_EQ(right->source(), dm->DS_TOUR_PR);
    EXPECT_EQ(headers(right), (QStringList{u"Группа"_s, u"Кол-во"_s}));
    EXPECT_EQ(columnTexts(right, 1), QStringList{u"8"_s});
    EXPECT_EQ(child<QLabel>(u"lbl_TOUR"_s)->text(), u"2 предварительный тур"_s);
    EXPECT_EQ(child<QLineEdit>(u"ed_KOL"_s)->text(), u"8"_s);
}

TEST_F(MainWindowTest, SortGroupOrdersTheParticipants)
{
    start();
    selectAspect(1);
    DataGrid *parts = grid(u"DBGrid1"_s);
    const QStringList bySurname{u"Абрамова"_s, u"Борисова"_s, u"Васильева"_s, u"Григорьева"_s,
                                u"Дмитриева"_s};
    // The default order, rg1_0, is by surname.
    EXPECT_EQ(columnTexts(parts, 0), bySurname);

    // rg1_3 orders by place: column 8 then reads 1 to 5, and the cursor goes back to the first
    // row.
    clickRadio(child<QRadioButton>(u"rg1_3"_s)); // "месту"
    EXPECT_EQ(context->sortOrder(), 3);
    EXPECT_EQ(columnTexts(parts, 0), (QStringList{u"Васильева"_s, u"Борисова"_s, u"Дмитриева"_s,
                                                  u"Абрамова"_s, u"Григорьева"_s}));
    EXPECT_EQ(columnTexts(parts, 8), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(dm->tbl_PART->currentRow(), 0);

    // rg1_4 orders by start number, column 9.
    clickRadio(child<QRadioButton>(u"rg1_4"_s)); // "старт-му"
    EXPECT_EQ(columnTexts(parts, 0), (QStringList{u"Григорьева"_s, u"Абрамова"_s, u"Васильева"_s,
                                                  u"Дмитриева"_s, u"Борисова"_s}));
    EXPECT_EQ(columnTexts(parts, 9), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));

    // rg1_1 orders by organization, column 2.
    clickRadio(child<QRadioButton>(u"rg1_1"_s)); // "орг-ции"
    EXPECT_EQ(columnTexts(parts, 2),
              (QStringList{u"Динамо"_s, u"Динамо"_s, u"Спартак"_s, u"ЦСКА"_s, u"ЦСКА"_s}));

    // The order survives an aspect change.
    selectAspect(0);
    // The sort order stays when the aspect changes: aspect 0 is shown by organization as well.
    EXPECT_EQ(columnTexts(parts, 2),
              (QStringList{u"Динамо"_s, u"Динамо"_s, u"Спартак"_s, u"ЦСКА"_s}));
    clickRadio(child<QRadioButton>(u"rg1_0"_s));
    EXPECT_EQ(columnTexts(parts, 0),
              (QStringList{u"Иванов"_s, u"Кузнецов"_s, u"Петров"_s, u"Сидоров"_s}));
}

TEST_F(MainWindowTest, ClickingAParticipantMovesTheCursor)
{
    start();
    DataGrid *parts = grid(u"DBGrid1"_s);
    // A mouse click moves the cursor of the PART table to that row.
    clickRow(parts, 2);
    EXPECT_EQ(dm->tbl_PART->currentRow(), 2);
    EXPECT_EQ(dm->tbl_PART->text(u"SURNAME"_s), u"Петров"_s);
    // And the grid follows a cursor moved by anyone else.
    dm->tbl_PART->last();
    EXPECT_EQ(parts->currentIndex().row(), 3);
}

TEST_F(MainWindowTest, EnterInTheDateEditStoresTheDate)
{
    start();
    selectAspect(1);
    // Tour 2 of aspect 1 starts without a date, which the date edit shows as an empty field.
    clickRow(grid(u"DBGrid2"_s), 1); // tour 2 has no date yet
    auto *date = child<QDateEdit>(u"ed_TOUR_DATE"_s);
    const QString sql = u"SELECT TOUR_DATE FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 2"_s;
    EXPECT_TRUE(fileValue(sql).isNull());
    EXPECT_EQ(date->text().trimmed(), QString()); // an empty date shows as an empty field

    // setDate alone changes only the widget; nothing is written until Return.
    date->setDate(QDate(2024, 3, 17)); // picked in the calendar: only edited
    EXPECT_TRUE(fileValue(sql).isNull());
    QTest::keyClick(date, Qt::Key_Return);
    // The file keeps the date as an ISO string.
    EXPECT_EQ(fileValue(sql).toString(), u"2024-03-17"_s);
    EXPECT_EQ(dm->tbl_VT->value(u"TOUR_DATE"_s).toDate(), QDate(2024, 3, 17));
    // Only the current tour's row changed.
    EXPECT_TRUE(
        fileValue(u"SELECT TOUR_DATE FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 7"_s).isNull());
    // Only the current tour's row is written; tour 1 keeps the date it had.
    EXPECT_EQ(
        fileValue(u"SELECT TOUR_DATE FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 1"_s).toString(),
        u"2024-03-16"_s);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(MainWindowTest, EnterInTheParticipantsEditStoresTheNumber)
{
    start();
    selectAspect(1);
    auto *kol = child<QLineEdit>(u"ed_KOL"_s);
    const QString sql = u"SELECT KOL FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 1"_s;
    ASSERT_EQ(fileValue(sql).toInt(), 10);

    // Selects the whole text so the typed 9 replaces the 10.
    kol->setFocus();
    kol->selectAll();
    QTest::keyClicks(kol, u"9"_s);
    EXPECT_EQ(kol->text(), u"9"_s);
    EXPECT_EQ(fileValue(sql).toInt(), 10); // typing alone only edits
    QTest::keyClick(kol, Qt::Key_Return);
    // Return writes the number for the current aspect's tour only; aspect 0 keeps 12.
    EXPECT_EQ(fileValue(sql).toInt(), 9);
    EXPECT_EQ(fileValue(u"SELECT KOL FROM T_VT WHERE NUM_ASPECT = 0 AND NUM_TOUR = 1"_s).toInt(),
              12);

    // A number a smallint cannot hold is refused with a message; the stored one comes back.
    kol->selectAll();
    // 40000 is above 32767, the largest value a smallint holds, so Return is refused with an error
    // naming the range and the edit shows the stored 9 again.
    QTest::keyClicks(kol, u"40000"_s);
    QTest::keyClick(kol, Qt::Key_Return);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(u"от 0 до 32767"_s))
        << prompter.errors.front().toStdString();
    EXPECT_EQ(fileValue(sql).toInt(), 9);
    EXPECT_EQ(kol->text(), u"9"_s);
}

TEST_F(MainWindowTest, HeldCheckBoxWritesTheTourState)
{
    start();
    auto *held = child<QCheckBox>(u"cb_STATE"_s);
    const QString sql = u"SELECT STATE FROM T_VT WHERE NUM_ASPECT = 0 AND NUM_TOUR = 1"_s;
    ASSERT_EQ(fileValue(sql).toInt(), 0);
    // The click at x = 8 lands on the check indicator at the left edge, at half the widget's
    // height; each click writes the new state to the current tour's row straight away.
    QTest::mouseClick(held, Qt::LeftButton, {}, QPoint(8, held->height() / 2));
    EXPECT_TRUE(held->isChecked());
    EXPECT_EQ(fileValue(sql).toInt(), 1);
    QTest::mouseClick(held, Qt::LeftButton, {}, QPoint(8, held->height() / 2));
    EXPECT_EQ(fileValue(sql).toInt(), 0);
}

TEST_F(MainWindowTest, TypedParticipantCellsAreStoredAndRefusalsShown)
{
    start();
    DataGrid *parts = grid(u"DBGrid1"_s);
    // The column is found through the grid's field columns, so the test follows the CLASSIFICATION
    // field rather than a caption.
    const int classification = parts->columns()->columnOf(u"CLASSIFICATION"_s);
    ASSERT_EQ(classification, 7);
    // Petrov is row 2 by surname.
    ASSERT_TRUE(parts->model()->setData(parts->model()->index(2, classification), 7));
    EXPECT_EQ(
        fileValue(u"SELECT CLASSIFICATION FROM T_PART WHERE SURNAME = ?"_s, {u"Петров"_s}).toInt(),
        7);

    const int fights = parts->columns()->columnOf(u"FIGHT"_s);
    // Text that is not a number is refused: setData returns false and nothing is stored.
    EXPECT_FALSE(parts->model()->setData(parts->model()->index(0, fights), u"много"_s));
    // The error is delivered through the event loop, so the prompter has it only after events are
    // processed.
    QCoreApplication::processEvents(); // the message is shown after the grid's commit
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.front().contains(u"Боев"_s))
        << prompter.errors.front().toStdString();
}

TEST_F(MainWindowTest, CellEditorsTakeNoMoreThanTheFieldHolds)
{
    start();
    DataGrid *parts = grid(u"DBGrid1"_s);
    // Opens the surname cell's editor as a double click would.
    const QModelIndex surname = parts->model()->index(0, parts->columns()->columnOf(u"SURNAME"_s));
    parts->setCurrentIndex(surname);
    parts->edit(surname);
    auto *editor = parts->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The editor's limit of 25 matches what the SURNAME field holds.
    EXPECT_EQ(editor->maxLength(), 25);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Thirty characters are typed, but the editor keeps only the first 25, so the value it stores
    // fits the field and raises no error.
    QTest::keyClicks(editor, QString(30, u'W'));
    EXPECT_EQ(editor->text().size(), 25);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'|').toStdString();
    EXPECT_EQ(
        fileValue(u"SELECT COUNT(*) FROM T_PART WHERE SURNAME = ?"_s, {QString(25, u'W')}).toInt(),
        1);
}

TEST_F(MainWindowTest, ACellTypedInTheGridMovesItsRowWhenTheOrderSaysSo)
{
    start();
    selectAspect(1);
    // The participants are ordered by place, so row 0 is the one with place 1.
    clickRadio(child<QRadioButton>(u"rg1_3"_s)); // by place: Васильева is first
    DataGrid *parts = grid(u"DBGrid1"_s);
    const QModelIndex place = parts->model()->index(0, parts->columns()->columnOf(u"PLACE"_s));
    // typeIntoCell opens the cell's editor and types into it; Return then commits the value.
    QWidget *editor = test::typeIntoCell(parts, place, u"6"_s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the commit and the re-sort that follows it run before checking.
    QCoreApplication::processEvents();
    EXPECT_EQ(fileValue(u"SELECT PLACE FROM T_PART WHERE SURNAME = ?"_s, {u"Васильева"_s}).toInt(),
              6);
    // The row went to the end of the order and the grid shows it there.
    EXPECT_EQ(columnTexts(parts, 0).last(), u"Васильева"_s);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(MainWindowTest, AboutBoxDoubleClickTogglesEditMode)
{
    start();
    // The tables menu's visibility is read through its menu action in the menu bar.
    QAction *tables = form->tablesMenu()->menuAction();
    auto *edition = about->findChild<QLabel *>(u"Edition"_s);
    auto *comments = about->findChild<QLabel *>(u"Comments"_s);
    ASSERT_NE(edition, nullptr);
    ASSERT_NE(comments, nullptr);
    EXPECT_FALSE(about->editMode());
    EXPECT_FALSE(tables->isVisible());
    EXPECT_FALSE(edition->isVisibleTo(about.get()));
    EXPECT_EQ(edition->text(), u"Редакция :"_s);

    // A double click on the Comments label toggles edit mode, which shows the Edition label and
    // the tables menu together.
    QTest::mouseDClick(comments, Qt::LeftButton);
    EXPECT_TRUE(about->editMode());
    EXPECT_TRUE(tables->isVisible());
    EXPECT_TRUE(edition->isVisibleTo(about.get()));

    // A second double click turns edit mode off and hides both again.
    QTest::mouseDClick(comments, Qt::LeftButton);
    EXPECT_FALSE(about->editMode());
    EXPECT_FALSE(tables->isVisible());
    EXPECT_FALSE(edition->isVisibleTo(about.get()));
}

TEST_F(MainWindowTest, AboutBoxShowsTheProductAndClosesWithOk)
{
    start();
    EXPECT_EQ(about->windowTitle(), u"О программе"_s);
    // The About box exists from start-up and is shown only when its menu entry is triggered.
    EXPECT_EQ(about->findChild<QLabel *>(u"ProductName"_s)->text(), u"Product Name: Vintrel"_s);
    EXPECT_EQ(about->findChild<QLabel *>(u"Version"_s)->text(), u"Version 1 (12/07/2001)"_s);
    EXPECT_EQ(about->findChild<QLabel *>(u"Comments"_s)->text(),
              u"Программа для обслуживания соревнований по фехтованию"_s);

    QAction *entry = form->findChild<QAction *>(u"actAbout"_s);
    ASSERT_NE(entry, nullptr);
    bool wasShown = false;
    // trigger() blocks while the About box runs modally, so a zero-delay timer checks that the box
    // is visible and clicks OK from inside that event loop.
    QTimer::singleShot(0, about.get(), [&] {
        wasShown = about->isVisible();
        QTest::mouseClick(about->findChild<QPushButton *>(u"OKButton"_s), Qt::LeftButton);
    });
    entry->trigger(); // returns when OK closed the box
    EXPECT_TRUE(wasShown);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->result(), QDialog::Accepted);
    // A fixed dialog.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
}

TEST_F(MainWindowTest, EmptyWorkspaceStartsWithNothingCurrent)
{
    // An empty workspace has no aspects: there are no radio buttons, the tour grid is hidden and
    // the tour strip is disabled.
    start(/*withAspects=*/false);
    EXPECT_TRUE(context->aspectNames().isEmpty());
    EXPECT_FALSE(context->hasAspect());
    EXPECT_TRUE(child<QGroupBox>(u"VID"_s)->findChildren<QRadioButton *>().isEmpty());
    EXPECT_FALSE(grid(u"DBGrid2"_s)->isVisible());
    EXPECT_FALSE(child<QWidget>(u"TourStrip"_s)->isEnabled());
    // With no aspect, the count label shows its caption with no number.
    EXPECT_EQ(child<QLabel>(u"lbl_COUNT"_s)->text(), u"Участников в виде :"_s);
    EXPECT_EQ(child<QLabel>(u"lbl_ASPECT"_s)->text(), QString());
    EXPECT_EQ(child<QLabel>(u"lbl_TOUR"_s)->text(), QString());
    EXPECT_EQ(grid(u"DBGrid1"_s)->model()->rowCount(), 0);
    EXPECT_EQ(grid(u"DBGrid3"_s)->model()->rowCount(), 0);
    // Selecting item 0 of an empty list does nothing.
    context->selectAspect(0);
    EXPECT_FALSE(context->hasAspect());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

namespace {

// A menu as text: each entry's text, "-" for a separator, "(off)" after a disabled entry.
QStringList menuEntries(const QMenu *menu)
{
    // Builds the checkable text: a separator becomes "-", a disabled entry gets " (off)" appended,
    // and an enabled entry shows only its text.
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? u"-"_s : a->text() + (a->isEnabled() ? u""_s : u" (off)"_s));
    return out;
}

// Finds a top-level menu by its exact title; returns nullptr when no title matches.
QMenu *topMenu(QMenuBar *bar, const QString &title)
{
    // The first title that matches wins.
    for (QAction *a : bar->actions())
        if (a->text() == title) return a->menu();
    return nullptr;
}

} // namespace

TEST_F(MainWindowTest, MainMenuHasEveryEntryWithItsHint)
{
    start();
    // The top-level titles are checked in menu-bar order.
    QMenuBar *bar = form->menuBar();
    QStringList titles;
    for (const QAction *a : bar->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{u"Редактировать"_s, u"Протоколы"_s, u"Таблицы"_s,
                                   u"Соревнование"_s, u"Помощь"_s, u"Выйти"_s}));

    EXPECT_EQ(menuEntries(topMenu(bar, u"Редактировать"_s)),
              (QStringList{u"Информацию о соревновании"_s, u"Справочник людей"_s,
                           u"Организации и их заявки"_s, u"Участников вида"_s, u"Список судей"_s,
                           u"Обслуживающий персонал"_s, u"Импорт участников…"_s}));
    EXPECT_EQ(
        menuEntries(topMenu(bar, u"Протоколы"_s)),
        (QStringList{u"Список участников текущего вида по фамилии"_s,
                     u"Список участников текущего вида по организации"_s,
                     u"Предварительный рейтинг участников"_s, u"-"_s,
                     u"Результаты предварительного тура"_s, u"Результаты тура прямого выбывания"_s,
                     u"Результаты тура прямого выбывания с утешением  до 16"_s,
                     u"Результаты тура прямого выбывания с утешением 16"_s, u"Финал"_s, u"-"_s,
                     u"Текущие результаты тура"_s, u"Окончательные результаты текущего вида"_s,
                     u"-"_s, u"Сохранять также в PDF"_s}));
    EXPECT_EQ(
        menuEntries(topMenu(bar, u"Соревнование"_s)),
        (QStringList{u"Подготовить для публикации в Интернет"_s, u"-"_s, u"Сохранить текущее"_s,
                     u"Восстановить сохраненное"_s, u"Начать новое"_s}));
    EXPECT_EQ(menuEntries(topMenu(bar, u"Помощь"_s)),
              (QStringList{u"Справка по программе"_s, u"-"_s, u"О программе"_s}));

    // "Таблицы": hidden until edit mode; its entries are checked with the table browser.
    QMenu *tables = topMenu(bar, u"Таблицы"_s);
    // The menu found by title must be the same object the window returns from tablesMenu.
    ASSERT_EQ(tables, form->tablesMenu());
    EXPECT_FALSE(tables->menuAction()->isVisible());
    const QStringList tableEntries = menuEntries(tables);
    ASSERT_FALSE(tableEntries.isEmpty());
    // Only the first table entry is checked here.
    EXPECT_EQ(tableEntries.first(), u"T_COMP - Информация о соревнованиях"_s);

    // Hints show in the status line and as tool tips.
    const auto hint = [bar](const QString &title) {
        for (QAction *a : bar->actions())
            if (a->text() == title) return a->statusTip();
        return u"?"_s;
    };
    EXPECT_EQ(hint(u"Редактировать"_s), u"Редактирование информации"_s);
    EXPECT_EQ(hint(u"Протоколы"_s), u"Создание и распечатка необходимых протоколов"_s);
    EXPECT_EQ(hint(u"Помощь"_s), u"Получить допольнительную информацию по программе"_s);
    EXPECT_EQ(hint(u"Выйти"_s), u"Выйти из программы"_s);
    // The competition menu has no hint, so its status tip is an empty string.
    EXPECT_EQ(hint(u"Соревнование"_s), QString());
    QMenu *help = topMenu(bar, u"Помощь"_s);
    // Index 0 is the help entry and index 2 is the About entry; the separator at index 1 is
    // skipped.
    EXPECT_EQ(help->actions()[0]->statusTip(), u"Справочные сведения по работе с программой"_s);
    EXPECT_EQ(help->actions()[0]->toolTip(), u"Справочные сведения по работе с программой"_s);
    EXPECT_EQ(help->actions()[2]->statusTip(), u"Информация о программе"_s);
    EXPECT_TRUE(form->statusBar()->isVisible());
}

TEST_F(MainWindowTest, StatusLineShowsTheHintOfTheHoveredEntry)
{
    start();
    QAction *exit = form->findChild<QAction *>(u"actExit"_s);
    ASSERT_NE(exit, nullptr);
    // showStatusText does what hovering does: the window's status bar shows the action's status
    // tip.
    exit->showStatusText(form->menuBar());
    EXPECT_EQ(form->statusBar()->currentMessage(), u"Выйти из программы"_s);
}

TEST_F(MainWindowTest, ContextMenuOnTheRightButtonAnywhere)
{
    start();
    // Two dashes in the expected list are separators; every entry is enabled on the two-aspect
    // competition.
    EXPECT_EQ(menuEntries(form->contextMenu()),
              (QStringList{u"Случайно заполнить классификацию"_s,
                           u"Случайно заполнить классификацию с учетом имеющейся кл-ции"_s, u"-"_s,
                           u"Скопировать классификацию в стартовый номер"_s,
                           u"Скопировать место в стартовый номер"_s, u"-"_s,
                           u"Просмотреть список участников (распечатать)"_s, u"-"_s,
                           u"Обнулить результаты соревнований"_s}));
    // A right click on the participants grid reaches the window's menu.
    QWidget *viewport = grid(u"DBGrid1"_s)->viewport();
    // Sends the event straight to the grid's viewport, as a right click would, without opening a
    // real mouse menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            viewport->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(viewport, &click);
    EXPECT_TRUE(form->contextMenu()->isVisible());
    // Hides the menu that the event opened.
    form->contextMenu()->hide();
}

TEST_F(MainWindowTest, ExitClosesTheMainWindow)
{
    start();
    ASSERT_TRUE(form->isVisible());
    // The exit action closes the window rather than ending the application.
    form->findChild<QAction *>(u"actExit"_s)->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowTest, HelpOpensTheWorkspacePageOrSaysItIsMissing)
{
    start();
    QAction *help = form->findChild<QAction *>(u"actHelp"_s);
    ASSERT_NE(help, nullptr);
    // The help page is expected under HELP in the workspace root.
    const QString page = ws.root() + u"/HELP/index.htm"_s;
    ASSERT_TRUE(QFile::exists(page)); // shipped with every workspace
    help->trigger();                  // VINTREL_NO_OPEN: nothing is opened, nothing said
    EXPECT_TRUE(prompter.errors.isEmpty());

    ASSERT_TRUE(QFile::remove(page));
    help->trigger();
    // Once the page is removed, the help entry reports one error naming the full path it looked
    // for.
    EXPECT_EQ(prompter.errors, QStringList{u"Файл справки не найден: "_s + page});
}

TEST_F(MainWindowTest, DatesAreTypedWithKeysAndCanBeEmptied)
{
    start();
    auto *date = child<QDateEdit>(u"ed_TOUR_DATE"_s);
    const QString first = u"SELECT TOUR_DATE FROM T_VT WHERE NUM_ASPECT = 0 AND NUM_TOUR = 1"_s;
    // Typing starts in the day section, so the digits fill in day, month and year in that order.
    date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(date, u"20042023"_s);
    EXPECT_EQ(date->text(), u"20.04.2023"_s);
    // Typing alone leaves the file as it was; only Return writes the date.
    EXPECT_EQ(fileValue(first).toString(), u"2024-03-15"_s);
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(fileValue(first).toString(), u"2023-04-20"_s);

    // Into an empty date the first digit starts a new date, day first.
    selectAspect(1);
    // Row 1 is tour 2 of aspect 1, whose date is empty.
    clickRow(grid(u"DBGrid2"_s), 1);
    const QString second = u"SELECT TOUR_DATE FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 2"_s;
    // In an empty date, the first digit starts a new date from the day.
    QTest::keyClicks(date, u"05042024"_s);
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(fileValue(second).toString(), u"2024-04-05"_s);

    // Delete over the whole text empties the date.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_EQ(date->text().trimmed(), QString());
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(fileValue(second).isNull());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The menus show the command tables' entries in their order: a built entry is enabled and a
// click on it runs its command; an entry still to come is there, but disabled.
TEST_F(MainWindowTest, MenusShowTheCommandTablesInOrder)
{
    start();
    // Each menu, the context menu PopupMenu1 included, is compared with its command table.
    for (const QString &menuName : {u"menuEdit"_s, u"menuReports"_s, u"menuTables"_s,
                                    u"menuCompetition"_s, u"menuHelp"_s, u"PopupMenu1"_s}) {
        const auto *menu = child<QMenu>(menuName);
        QStringList shown, listed;
        // The PDF switch is a setting of the window, not a command of a table.
        for (const QAction *action : menu->actions())
            if (!action->isSeparator() && action->objectName() != u"actAlsoPdf"_s)
                shown << action->objectName() + (action->isEnabled() ? u"+"_s : u"-"_s);
        // Each table entry that is not a separator becomes its id plus "+" if it is built or "-"
        // if not; an enabled action in the menu is shown the same way, so shown and listed match
        // when every entry's enabled state follows the table.
        for (const CommandEntry &entry : entriesOf(menuName))
            if (entry.kind != CommandEntry::Separator)
                listed << entry.id + (entry.built ? u"+"_s : u"-"_s);
        EXPECT_EQ(shown, listed) << menuName.toStdString();
    }
    EXPECT_EQ(child<QAction>(u"actPlaceToStart"_s)->text(),
              u"Скопировать место в стартовый номер"_s);
    // Both of these competition entries must be built and enabled.
    EXPECT_TRUE(child<QAction>(u"actCompetition"_s)->isEnabled());
    EXPECT_TRUE(child<QAction>(u"actArchive"_s)->isEnabled());
    EXPECT_EQ(child<QAction>(u"actHelp"_s)->statusTip(),
              u"Справочные сведения по работе с программой"_s);

    // The context menu's entry runs the very function its table names.
    prompter.defaultAnswer = true;
    // The yes answer lets the copy write the place into the start number: Сидоров's place 2
    // becomes his start number 2.
    child<QAction>(u"actPlaceToStart"_s)->trigger();
    ASSERT_EQ(prompter.confirms.size(), 1);
    EXPECT_EQ(prompter.confirms[0],
              u"Скопировать место в поле стартового номера на следующий тур?"_s);
    EXPECT_EQ(fileValue(u"SELECT START FROM T_PART WHERE SURNAME = ?"_s, {u"Сидоров"_s}).toInt(),
              2);
}

// "Подвести итоги" ranks the tour, shows the places in the table browser and, once the browser
// is closed, marks the tour as held.
TEST_F(MainWindowTest, SummaryShowsThePlacesAndThenHoldsTheTour)
{
    start();
    // The first answer is yes, to the question of whether all bouts are in; the second is no, to
    // recalculation.
    prompter.answers = {true, false}; // all bouts are in; no recalculation
    QString heading;
    int shownRows = -1;
    // The browser runs modally, so this timer inspects it from inside its event loop and then
    // closes it.
    QTimer::singleShot(0, form.get(), [&] {
        QWidget *browser = QApplication::activeModalWidget();
        ASSERT_NE(browser, nullptr);
        heading = browser->windowTitle();
        if (auto *grid = browser->findChild<QTableView *>(u"DBGrid1"_s))
            shownRows = grid->model()->rowCount();
        // While the browser is open, the tour is not yet held; STATE must still read 0.
        EXPECT_EQ(
            fileValue(u"SELECT STATE FROM T_VT WHERE NUM_ASPECT = 0 AND NUM_TOUR = 1"_s).toInt(),
            0);
        // Closing the browser lets the summary finish and mark the tour as held.
        browser->close();
    });
    QTest::mouseClick(child<QPushButton>(u"BitBtn1"_s), Qt::LeftButton);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u' ').toStdString();
    EXPECT_EQ(heading, u"Просмотр результатов текущих результатов"_s);
    // The browser's grid lists all four participants of aspect 0.
    EXPECT_EQ(shownRows, 4);
    // STATE is 1 only after the browser has closed.
    EXPECT_EQ(fileValue(u"SELECT STATE FROM T_VT WHERE NUM_ASPECT = 0 AND NUM_TOUR = 1"_s).toInt(),
              1);
}

// «Сохранять также в PDF» is a checked entry of "Протоколы" that the next start remembers.
TEST_F(MainWindowTest, AlsoPdfEntryIsRememberedBetweenRuns)
{
    // In Qt's test mode, the setting is written to a test location instead of the user's own one.
    QStandardPaths::setTestModeEnabled(true); // the setting goes to a test folder
    // Starts from a known off state, so the checks below do not depend on earlier runs.
    setAlsoSavePdf(false);
    start();
    auto *reports = child<QMenu>(u"menuReports"_s);
    ASSERT_NE(reports, nullptr);
    QAction *alsoPdf = reports->findChild<QAction *>(u"actAlsoPdf"_s);
    ASSERT_NE(alsoPdf, nullptr);
    EXPECT_EQ(alsoPdf->text(), u"Сохранять также в PDF"_s);
    EXPECT_TRUE(alsoPdf->isCheckable());
    EXPECT_FALSE(alsoPdf->isChecked());
    // Triggering the checkable entry turns it on and saves the setting at once.
    alsoPdf->trigger();
    EXPECT_TRUE(alsoSavePdf());

    // A second window built after the change reads the saved setting back, so its entry starts
    // checked.
    TFormMain again;
    QAction *next = again.findChild<QAction *>(u"actAlsoPdf"_s);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isChecked());
    // Turning it off from the second window clears the shared setting again.
    next->trigger();
    EXPECT_FALSE(alsoSavePdf());
}
