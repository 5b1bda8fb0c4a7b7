/*
 * Drives the elimination window through the main window's buttons with QTest. A test prompter
 * records infos, errors and confirmations and supplies scripted answers. Widgets are found by
 * object name; DBGrid1 is the circle grid, whose column 4 takes touches, and the spin box picks
 * the circle. The window is a dialog opened by Button1 after Button2 prepared the tour. Work
 * inside it is queued as a zero-delay single shot before the opening click and finishes by
 * clicking BitBtn1, so the test expects that click to return only once the window has closed.
 */
#include "eliminationaspects.h"
#include "filevalue.h"
#include "gridtest.h"
#include "mainwindowfixture.h"

#include "data/datasource.h"
#include "data/dm.h"
#include "elimination/ui/tformolimp.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

class FormOlimpTest : public MainWindowFixture {
protected:
    // A missing widget is reported by name as a non-fatal failure, and the helper still returns,
    // so the caller gets nullptr.
    template <class T> T *child(QWidget *parent, const QString &name)
    {
        T *w = parent->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The ASSERTs return from this helper only; a disabled or missing button fails the test
    // without clicking, and the caller goes on.
    void click(QWidget *parent, const QString &name)
    {
        auto *b = child<QPushButton>(parent, name);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Opens the elimination window with "Проведение тура"; `work` runs while it is shown.
    void inEliminationWindow(const std::function<void(TFormOlimp *)> &work)
    {
        // The form is fetched before it is shown, so the single shot can be parented to it.
        TFormOlimp *olimp = form->formOlimp();
        ASSERT_NE(olimp, nullptr);
        bool ran = false;
        // Queued before the click at 220; it can only run from the event loop the window runs
        // while it is shown. `ran` proves that it did.
        QTimer::singleShot(0, olimp, [&] {
            ran = true;
            work(olimp);
            // Closing with BitBtn1 ends the window's loop, letting the click at 220 return.
            QTest::mouseClick(olimp->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
        });
        click(form.get(), u"Button1"_s);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(olimp->isVisible());
    }
    QString column(QWidget *olimp, int col)
    {
        // Empty cells come out as empty strings, so five rows with touches only in rows 1 and 2
        // read " 5 3  ".
        return modelColumn(*child<QTableView>(olimp, u"DBGrid1"_s)->model(), col).join(u' ');
    }
    void typeTouches(QWidget *olimp, int row, const QString &text)
    {
        auto *grid = child<QTableView>(olimp, u"DBGrid1"_s);
        // Column 4 is the touches column.
        const QModelIndex cell = grid->model()->index(row, 4);
        // The keys go to the cell's editor itself: the offscreen platform may leave the focus
        // in the main window under the modal one.
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // The editor opened by edit() is reached through indexWidget; anything other than a line
        // edit ends the helper.
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        // Selecting first makes the typed text replace the cell's value instead of appending to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20); // the refusal's message is queued
    }
};

} // namespace

// Five fencers give three circles: Button2's table then has three rows, and the spin box goes from
// 1 to 3.
TEST_F(FormOlimpTest, PrepareOpenBuildTypeTotalAndCarryThroughTheButtons)
{
    startMainWindow([](Store &s) { addEliminationAspect(s, 0, 7, 5); });
    click(form.get(), u"Button2"_s);
    EXPECT_EQ(prompter.infos, QStringList{u"Все готово для проведения тура прямого выбывания!"_s});
    EXPECT_EQ(child<QTableView>(form.get(), u"DBGrid3"_s)->model()->rowCount(), 3);

    inEliminationWindow([&](TFormOlimp *olimp) {
        EXPECT_EQ(olimp->windowTitle(), u"Проведение тура прямого выбывания"_s);
        EXPECT_EQ(child<QLabel>(olimp, u"DBText1"_s)->text(), u"Вид 0"_s);
        EXPECT_EQ(child<QLabel>(olimp, u"DBText2"_s)->text(), u"Тур прямого выбывания"_s);
        auto *spin = child<QSpinBox>(olimp, u"RxSpinEdit1"_s);
        EXPECT_EQ(spin->value(), 1);
        EXPECT_EQ(spin->maximum(), 3);
        EXPECT_FALSE(spin->isReadOnly());

        // The bout protocols are printed from the main window: the button says so and is off.
        auto *print = child<QPushButton>(olimp, u"BitBtn2"_s);
        EXPECT_EQ(print->text(), u"Печать протоколов боя"_s);
        EXPECT_FALSE(print->isEnabled());
        EXPECT_TRUE(print->toolTip().contains(u"«Протоколы»"_s)) << print->toolTip().toStdString();

        click(olimp, u"BitBtn8"_s);
        // Circle 1 as pair numbers against start numbers: pair 2 holds starts 5 and 4, and pairs
        // 1, 3 and 4 have one row each.
        EXPECT_EQ(column(olimp, 0), u"1 2 2 3 4"_s);
        EXPECT_EQ(column(olimp, 1), u"1 5 4 3 2"_s);
        EXPECT_EQ(column(olimp, 2).section(u' ', 0, 0), u"Фехтовальщик1"_s);
        auto *grid = child<QTableView>(olimp, u"DBGrid1"_s);
        // Odd pairs pale cyan, even pairs pale green, on the current row too.
        const QImage drawn = grid->viewport()->grab().toImage();
        const auto background = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            // Samples 3 pixels in from the cell's right edge at mid height, away from the centred
            // text.
            return drawn.pixelColor(cell.right() - 3, cell.center().y());
        };
        // Rows 0 and 3 belong to odd pairs 1 and 3 (cyan); rows 1, 2 and 4 belong to pairs 2 and 4
        // (green).
        EXPECT_EQ(background(0), QColor(204, 255, 255));
        EXPECT_EQ(background(1), QColor(204, 255, 204));
        EXPECT_EQ(background(2), QColor(204, 255, 204));
        EXPECT_EQ(background(3), QColor(204, 255, 255));
        EXPECT_EQ(background(4), QColor(204, 255, 204));

        typeTouches(olimp, 1, u"5"_s);
        typeTouches(olimp, 2, u"3"_s);
        // 100 lies outside 0..99, so one error is recorded and row 2 keeps 3.
        typeTouches(olimp, 2, u"100"_s); // refused: the cell keeps 3
        EXPECT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.errors.value(0).contains(u"от 0 до 99"_s));
        EXPECT_EQ(column(olimp, 4), u" 5 3  "_s);
        // Only the touches are typed into.
        grid->edit(grid->model()->index(1, 1));
        // No editor opens on column 1, so only column 4 takes input.
        EXPECT_EQ(grid->indexWidget(grid->model()->index(1, 1)), nullptr);

        click(olimp, u"BitBtn3"_s);
        EXPECT_EQ(prompter.infos.last(), u"Итоги круга успешно подведены!"_s);
        // After totalling, column 5 of each pair member holds the other member's touches: row 1,
        // which scored 5, gets 3, and row 2 gets 5.
        EXPECT_EQ(column(olimp, 5), u" 3 5  "_s);

        click(olimp, u"BitBtn6"_s);
        EXPECT_EQ(spin->value(), 2);
        // Start 5 beat start 4 by 5:3, so circle 2 holds starts 1, 5, 3 and 2.
        EXPECT_EQ(column(olimp, 1), u"1 5 3 2"_s);
        EXPECT_EQ(dm->tbl_TOUR_OLIMP->intValue(u"NUM_CIRCLE"_s), 2);

        spin->stepDown(); // back to circle 1
        EXPECT_EQ(column(olimp, 1), u"1 5 4 3 2"_s);
        spin->setValue(3);
        // At circle 3, the last one, the next-circle button is off.
        EXPECT_FALSE(child<QPushButton>(olimp, u"BitBtn6"_s)->isEnabled()); // the last circle
    });
    // Five result rows for circle 1 plus four for circle 2 make 9; circle 3 was never built.
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT COUNT(*) FROM REZ_OLIMP"_s).toInt(), 9);
}

TEST_F(FormOlimpTest, WrongStartNumbersKeepTheWindowClosed)
{
    startMainWindow([](Store &s) {
        addEliminationAspect(s, 0, 7, 4);
        // Start numbers 1, 2, 5, 4 for four fencers, so number 3 is missing.
        s.exec(u"UPDATE T_PART SET START=5 WHERE START=3"_s);
    });
    click(form.get(), u"Button2"_s);
    bool opened = false;
    // If the window did open, this records it and rejects it so the click at 325 can return.
    QTimer::singleShot(0, form->formOlimp(), [&] {
        opened = form->formOlimp()->isVisible();
        form->formOlimp()->reject();
    });
    click(form.get(), u"Button1"_s);
    // Runs the queued shot when the window never opened and so never ran it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompter.errors, QStringList{u"Проверьте порядок стартовых номеров !!! Номер: 4.\n"
                                           u"Номер 3 не присвоен ни одному участнику."_s});
}

TEST_F(FormOlimpTest, OneCircleMakesTheSelectorReadOnlyAndClearingAsksFirst)
{
    startMainWindow([](Store &s) { addEliminationAspect(s, 0, 7, 2); });
    click(form.get(), u"Button2"_s);
    inEliminationWindow([&](TFormOlimp *olimp) {
        // Two fencers make one circle, so there is nothing to choose and the selector is
        // read-only.
        EXPECT_TRUE(child<QSpinBox>(olimp, u"RxSpinEdit1"_s)->isReadOnly());
        click(olimp, u"BitBtn8"_s);
        EXPECT_EQ(column(olimp, 1), u"1 2"_s);
        // The first clearing is declined and leaves the pairs; the second is accepted and empties
        // the grid.
        prompter.answers = {false, true};
        click(olimp, u"BitBtn7"_s);
        EXPECT_EQ(column(olimp, 1), u"1 2"_s);
        click(olimp, u"BitBtn7"_s);
        EXPECT_EQ(column(olimp, 1), u""_s);
        EXPECT_EQ(prompter.confirms.size(), 2);
        click(olimp, u"btnHELP"_s);
    });
}

// «Победа по приоритету»: a level bout is refused by the circle totals until the winner's row
// is ticked; ticking the other row moves the tick; the second "Добавить рез-ты к итоговым" is
// refused.
TEST_F(FormOlimpTest, ThePriorityTickDecidesALevelBoutAndACircleIsAddedOnce)
{
    startMainWindow([](Store &s) { addEliminationAspect(s, 0, 7, 2); });
    click(form.get(), u"Button2"_s);
    inEliminationWindow([&](TFormOlimp *olimp) {
        click(olimp, u"BitBtn8"_s);
        auto *grid = child<QTableView>(olimp, u"DBGrid1"_s);
        // The priority tick is the grid's last column.
        const int tick = grid->model()->columnCount() - 1;
        EXPECT_EQ(grid->model()->headerData(tick, Qt::Horizontal).toString(),
                  u"Победа по приоритету"_s);
        typeTouches(olimp, 0, u"14"_s);
        typeTouches(olimp, 1, u"14"_s);
        click(olimp, u"BitBtn3"_s);
        EXPECT_EQ(prompter.errors, QStringList{u"В паре 1 круга 1 равный счёт 14:14: исправьте "
                                               u"уколы или отметьте победителя по приоритету."_s});
        // Column 6 holds one value per row, both empty after the refused totals.
        EXPECT_EQ(column(olimp, 6), u" "_s); // nobody marked as winner

        const auto clickTick = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, tick));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        // Reads PRIORITY by start number row + 1, which matches the grid rows here because column
        // 1 reads "1 2".
        const auto ticked = [&](int row) {
            return fileValue(ws.databaseFile(),
                             u"SELECT IFNULL(PRIORITY, 0) FROM REZ_OLIMP WHERE NUM_START = ?"_s,
                             {row + 1})
                .toInt();
        };
        clickTick(0);
        EXPECT_EQ(ticked(0), 1);
        // Ticking row 1 clears row 0 in the store, so at most one fencer of the pair holds the
        // tick.
        clickTick(1); // the tick moves to the other fencer
        EXPECT_EQ(ticked(0), 0);
        EXPECT_EQ(ticked(1), 1);
        // The tick is drawn as a check box: the ticked cell holds the dark strokes of the mark.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const QImage drawn = grid->viewport()->grab().toImage();
        const auto darkPixels = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, tick));
            int dark = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (drawn.pixelColor(x, y).lightness() < 100) ++dark;
            return dark;
        };
        // Row 1's tick cell must hold more than five extra dark pixels (lightness below 100) than
        // row 0's.
        EXPECT_GT(darkPixels(1), darkPixels(0) + 5);
        EXPECT_EQ(grid->indexWidget(grid->model()->index(1, tick)), nullptr); // no editor

        prompter.errors.clear();
        click(olimp, u"BitBtn3"_s);
        EXPECT_TRUE(prompter.errors.isEmpty());
        // With the tick on row 1, the totals accept the level bout and mark row 1 as the winner.
        EXPECT_EQ(column(olimp, 6), u"Нет Да"_s);
        click(olimp, u"BitBtn4"_s);
        EXPECT_TRUE(prompter.errors.isEmpty());
        click(olimp, u"BitBtn4"_s);
        EXPECT_EQ(prompter.errors, QStringList{u"Результаты круга 1 уже добавлены к итоговым."_s});
    });
    // By start number, both fencers have one bout; start 2, the ticked one, has the one win.
    EXPECT_EQ(fileValue(ws.databaseFile(),
                        u"SELECT group_concat(FIGHT || '/' || VICTORY) FROM (SELECT FIGHT, VICTORY "
                        u"FROM T_PART ORDER BY START)"_s)
                  .toString(),
              u"1/0,1/1"_s);
}

// "Завершить круг" with Ctrl+Enter: a level pair without a winner stops it with nothing
// written; mended, the circle is totalled, added, placed and the next one shown.
TEST_F(FormOlimpTest, CtrlEnterFinishesACircleOrWritesNothing)
{
    // Four fencers: pair 1 is starts 1 and 4, pair 2 is starts 3 and 2.
    startMainWindow([](Store &s) { addEliminationAspect(s, 0, 7, 4); });
    click(form.get(), u"Button2"_s);
    inEliminationWindow([&](TFormOlimp *olimp) {
        click(olimp, u"BitBtn8"_s);
        EXPECT_EQ(column(olimp, 1), u"1 4 3 2"_s); // start numbers, pair by pair
        auto *grid = child<QTableView>(olimp, u"DBGrid1"_s);
        const auto finishWithKeys = [&] {
            // Activates the window and focuses the grid so the Ctrl+Return reaches the grid.
            QApplication::setActiveWindow(olimp);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
        };
        // Enter moves down the touches column; a refused value keeps its cell, with the focus.
        typeTouches(olimp, 0, u"5"_s);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 4));
        // Reactivated before the refused value, so the focus check at 437 concerns the grid of the
        // active window.
        QApplication::setActiveWindow(olimp);
        typeTouches(olimp, 1, u"-2"_s);
        EXPECT_EQ(prompter.errors.size(), 1);
        // The refused -2 leaves the current cell on row 1 instead of moving down.
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 4));
        EXPECT_TRUE(grid->hasFocus());
        prompter.errors.clear();
        typeTouches(olimp, 1, u"2"_s);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 4));
        typeTouches(olimp, 2, u"3"_s);
        typeTouches(olimp, 3, u"3"_s);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(3, 4)); // the last row stays
        prompter.infos.clear();
        finishWithKeys();
        // Rows 2 and 3 both hold 3, so pair 2 is level and nothing may be written.
        EXPECT_EQ(prompter.errors, QStringList{u"В паре 2 круга 1 равный счёт 3:3: исправьте уколы "
                                               u"или отметьте победителя по приоритету."_s});
        EXPECT_TRUE(prompter.infos.isEmpty());
        // No result row may have a win, the added flag or belong to circle 2 after the refusal.
        EXPECT_EQ(fileValue(ws.databaseFile(),
                            u"SELECT COUNT(*) FROM REZ_OLIMP WHERE VICTORY IS NOT NULL OR "
                            u"ADDED = 1 OR NUM_CIRCLE = 2"_s)
                      .toInt(),
                  0);
        EXPECT_EQ(
            fileValue(ws.databaseFile(), u"SELECT COUNT(*) FROM T_PART WHERE FIGHT IS NOT NULL"_s)
                .toInt(),
            0);
        EXPECT_EQ(child<QSpinBox>(olimp, u"RxSpinEdit1"_s)->value(), 1);

        prompter.errors.clear();
        // 4:3 decides pair 2, and pair 1 was already 5:2.
        typeTouches(olimp, 3, u"4"_s); // 2 beats 3
        finishWithKeys();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
        EXPECT_EQ(prompter.infos, QStringList{u"Круг 1 завершён: итоги подведены, добавлены к "
                                              u"итоговым, места выведены, сформирован круг 2."_s});
        EXPECT_EQ(child<QSpinBox>(olimp, u"RxSpinEdit1"_s)->value(), 2);
        // The winners, starts 1 and 2, meet first; the losers, 4 and 3, follow.
        EXPECT_EQ(column(olimp, 1), u"1 2 4 3"_s); // the final, then the bout for third place
    });
    // Each fencer fought once; starts 1 and 2 won and carry 101 and 102, while starts 3 and 4 lost
    // and share place 3.
    EXPECT_EQ(fileValue(ws.databaseFile(),
                        u"SELECT group_concat(FIGHT || '/' || VICTORY || '/' || IFNULL(PLACE, '')) "
                        u"FROM (SELECT * FROM T_PART ORDER BY START)"_s)
                  .toString(),
              u"1/1/101,1/1/102,1/0/3,1/0/3"_s); // the winners keep their places till the end
}
