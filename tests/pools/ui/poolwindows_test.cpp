/*
 * Drives the pool windows of the main window through real mouse and key events. One window splits
 * the entries into pools; the pool window deals bouts, takes scores typed into the grid or through
 * the bout list, checks them and totals them. A modal window is reached by queuing a zero-delay
 * timer before the click that opens it, so the checks run inside that window's own event loop, and
 * the window is closed afterwards if the checks left it open. Effects are read back from the
 * database file (TOUR_PR, REZ_TOUR), from the prompter's recorded messages and from the widgets,
 * including the painted colour of cells that disagree.
 */
#include "filevalue.h"
#include "gridtest.h"
#include "mainwindowfixture.h"
#include "poolfield.h"
#include "typetext.h"

#include "data/dm.h"
#include "pools/ui/boutcelldelegate.h"
#include "pools/ui/tformgroup.h"
#include "pools/ui/tformkolgroup.h"
#include "widgets/datagrid.h"
#include "widgets/fieldcolumns.h"

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Builds on MainWindowFixture, whose form, dm, context, prompter and workspace the tests use
// directly.
class PoolWindows : public MainWindowFixture {
protected:
    void start(int entries)
    {
        // The pool field gets `entries` distinct entries.
        startMainWindow([entries](Store &s) { addPoolField(s, distinctEntries(entries)); });
    }
    template <typename T> T *child(QWidget *parent, const QString &name)
    {
        // A missing widget is reported as a failure, but null is still returned, so a caller that
        // dereferences it must check it first.
        T *w = parent->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QPushButton *mainButton(const QString &name) { return child<QPushButton>(form.get(), name); }
    // Clicks `button`, runs `inside` on the modal window it opens, then closes that window
    // (unless `inside` did) so a failing check cannot leave the test waiting.
    template <typename Dialog>
    void withDialog(QPushButton *button, const std::function<void(Dialog &)> &inside)
    {
        bool opened = false;
        // The timer is queued before the click because the click returns only once the modal
        // window has closed; the timer fires from inside that window's event loop.
        QTimer::singleShot(0, form.get(), [&] {
            // If the click opened no modal window of this type, opened stays false and the check
            // after the click fails.
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            if (!dialog) return;
            inside(*dialog);
            // Rejects only when `inside` left the window open, for example after a failed ASSERT
            // returned early from it.
            if (dialog->isVisible()) dialog->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(opened);
    }
    // The editor of a grid cell with its text selected, as a double-click in the cell opens it.
    static QLineEdit *openEditor(QAbstractItemView *view, const QModelIndex &cell)
    {
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The line edit exists as the cell's index widget only while editing is open; null means
        // no editor opened.
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        if (editor) editor->selectAll();
        return editor;
    }
    QVariant file(const QString &sql) const { return fileValue(ws.databaseFile(), sql); }
    void prepareThreePools() { preparePools(3); }
    void preparePools(int pools)
    {
        // Sets the number of pools, applies it with btnKol and confirms with BitBtn1, which closes
        // the window with the sizes in TOUR_PR.
        withDialog<TFormKolGroup>(mainButton(u"Button2"_s), [&](TFormKolGroup &dialog) {
            child<QSpinBox>(&dialog, u"kol"_s)->setValue(pools);
            QTest::mouseClick(child<QPushButton>(&dialog, u"btnKol"_s), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
        });
    }
};

} // namespace

TEST_F(PoolWindows, NumberOfPoolsWindowStoresTheSizes)
{
    start(13);
    withDialog<TFormKolGroup>(mainButton(u"Button2"_s), [this](TFormKolGroup &dialog) {
        EXPECT_EQ(dialog.windowTitle(),
                  u"Определение групп и количества участников в каждой группе"_s);
        auto *kol = child<QSpinBox>(&dialog, u"kol"_s);
        EXPECT_EQ(kol->value(), 0);
        EXPECT_EQ(child<QLabel>(&dialog, u"lbl_ALL"_s)->text(), u"13"_s);
        EXPECT_EQ(child<QLabel>(&dialog, u"DBText1"_s)->text(), u"Сабля, мужчины"_s);
        // The navigator is hidden in this window.
        EXPECT_FALSE(child<QWidget>(&dialog, u"DBNavigator1"_s)->isVisible());
        kol->setValue(3);
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnKol"_s), Qt::LeftButton);
        auto *grid = child<DataGrid>(&dialog, u"DBGrid1"_s);
        // 13 entries over 3 pools: 13 = 5 + 4 + 4, with the larger pool first.
        EXPECT_EQ(modelColumn(*grid->model(), 1), (QStringList{u"5"_s, u"4"_s, u"4"_s}));
        EXPECT_EQ(child<QLabel>(&dialog, u"lbl_GROUP"_s)->text(), u"3"_s);

        kol->setValue(4); // 4, 3, 3, 3
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnKol"_s), Qt::LeftButton);
        // Pools of 3 fall below the allowed 4 to 9, so the split is refused and the grid keeps
        // 5,4,4.
        EXPECT_EQ(prompter.infos, QStringList{u"Введите другое кол-во групп, т.к. кол-во "
                                              u"участников д.б. в диапазоне от 4 до 9 !"_s});
        EXPECT_EQ(modelColumn(*grid->model(), 1), (QStringList{u"5"_s, u"4"_s, u"4"_s}));
        QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    // After BitBtn1, the three sizes are in TOUR_PR.
    EXPECT_EQ(file(u"SELECT group_concat(KOL) FROM TOUR_PR"_s).toString(), u"5,4,4"_s);
}

TEST_F(PoolWindows, PoolWindowNeedsGroups)
{
    start(13);
    QTest::mouseClick(mainButton(u"Button1"_s), Qt::LeftButton);
    // With no TOUR_PR rows the pool window does not open; only the error is shown.
    EXPECT_EQ(prompter.errors, QStringList{u"Группы не заданы! Задайте кол-во групп в виде!"_s});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PoolWindows, DealTypeTotalAndClose)
{
    start(13);
    prepareThreePools();
    clickRadio(form->findChild<QAbstractButton *>(u"rg1_4"_s)); // the main window sorts by start
    withDialog<TFormGroup>(mainButton(u"Button1"_s), [this](TFormGroup &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Группы"_s);
        auto *spin = child<QSpinBox>(&dialog, u"RxSpinEdit1"_s);
        // The spin box runs over the pools, here up to 3.
        EXPECT_EQ(spin->maximum(), 3);
        EXPECT_FALSE(spin->isReadOnly());
        auto *chkorg = child<QCheckBox>(&dialog, u"chkorg"_s);
        EXPECT_TRUE(chkorg->isVisible());
        EXPECT_TRUE(chkorg->isChecked());
        // Pool 1 holds 5 of the 13 entries.
        EXPECT_EQ(child<QLabel>(&dialog, u"lbl_KOL"_s)->text(), u"5"_s);
        // While the pool window is open, the participants table is ordered by surname; closing it
        // restores the start order chosen in the main window.
        EXPECT_EQ(dm->tbl_PART->indexName(), u"ind_surname"_s);

        // Dealing asks one confirmation and writes a REZ_TOUR row for each of the 13 entries.
        QTest::mouseClick(child<QPushButton>(&dialog, u"Button1"_s), Qt::LeftButton);
        EXPECT_EQ(prompter.confirms.size(), 1);
        EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_TOUR"_s), 13);
        EXPECT_EQ(child<QProgressBar>(&dialog, u"progress"_s)->value(), 0);
        auto *grid = child<DataGrid>(&dialog, u"DBGrid1"_s);
        EXPECT_EQ(grid->model()->rowCount(), 5);
        // Column 0 lists the positions in pool 1.
        EXPECT_EQ(modelColumn(*grid->model(), 0),
                  (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));

        // stepUp moves to pool 2, which has 4 entries.
        spin->stepUp();
        EXPECT_EQ(child<QLabel>(&dialog, u"lbl_KOL"_s)->text(), u"4"_s);
        EXPECT_EQ(grid->model()->rowCount(), 4);

        // Group 2: seeds 2, 5, 8, 11 (persons 101, 104, 107, 110).
        const int f2 = grid->columns()->columnOf(u"F2"_s);
        QWidget *editor = openEditor(grid, grid->model()->index(0, f2));
        ASSERT_NE(editor, nullptr);
        // The lower-case "v5" is stored in upper case as V5.
        QTest::keyClicks(editor, u"v5"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid commits an edit once the key is handled
        EXPECT_EQ(file(u"SELECT F2 FROM REZ_TOUR WHERE PART = 101"_s).toString(), u"V5"_s);
        editor = openEditor(grid, grid->model()->index(0, f2));
        ASSERT_NE(editor, nullptr);
        // The Cyrillic "в4" is refused with an error, and both the stored and the shown value stay
        // V5.
        typeText(editor, u"в4"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid commits an edit once the key is handled
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.errors[0].startsWith(u"Введите V или D латинскими буквами"_s));
        EXPECT_EQ(file(u"SELECT F2 FROM REZ_TOUR WHERE PART = 101"_s).toString(), u"V5"_s);
        EXPECT_EQ(grid->model()->index(0, f2).data().toString(), u"V5"_s);

        // 1-2 is typed on one side only: the totals wait until the other side is typed.
        prompter.errors.clear();
        QTest::mouseClick(child<QPushButton>(&dialog, u"btn_Itog"_s), Qt::LeftButton);
        // Position 1 has V5 against position 2, but position 2's cell for the same bout is still
        // empty.
        EXPECT_EQ(prompter.errors, QStringList{u"Несогласованные результаты боёв: 1-2."_s});
        // Nothing was totalled: PRICK is still NULL.
        EXPECT_TRUE(file(u"SELECT PRICK FROM REZ_TOUR WHERE PART = 101"_s).isNull());
        const int f1 = grid->columns()->columnOf(u"F1"_s);
        editor = openEditor(grid, grid->model()->index(1, f1));
        ASSERT_NE(editor, nullptr);
        // D2 in position 2's F1 is the matching defeat, so bout 1-2 now agrees.
        QTest::keyClicks(editor, u"D2"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::mouseClick(child<QPushButton>(&dialog, u"btn_Itog"_s), Qt::LeftButton);
        // Person 101 gets PRICK 5 from its V5. FIGHT comes out as 3 in this pool of 4 although
        // only one bout was typed.
        EXPECT_EQ(file(u"SELECT PRICK || ' ' || FIGHT FROM REZ_TOUR WHERE PART = 101"_s).toString(),
                  u"5 3"_s);
        // The second totalling added no error.
        EXPECT_EQ(prompter.errors.size(), 1);

        // The group is full: a double-click adds nobody.
        auto *list = child<DataGrid>(&dialog, u"DBGrid2"_s);
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
        // The count stays 13 because nobody was added.
        EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_TOUR"_s), 13);

        // "Печать группы" prints the group shown; this field has no people register to
        // take the names from, and the protocol says so.
        prompter.errors.clear();
        QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
        ASSERT_EQ(prompter.errors.size(), 1);
        // The error names pool 2, the pool shown.
        EXPECT_TRUE(prompter.errors[0].contains(u"группы 2"_s)) << prompter.errors[0].toStdString();

        QTest::mouseClick(child<QPushButton>(&dialog, u"btnCLOSE"_s), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Closing the pool window restores the start-number index.
    EXPECT_EQ(dm->tbl_PART->indexName(), u"ind_start"_s);
}

TEST_F(PoolWindows, SearchAndManualAdditionIntoAnEmptyGroup)
{
    start(8);
    // Only btnKol is pressed and withDialog then rejects the window; the pool window still opens
    // in the next step with 2 pools.
    withDialog<TFormKolGroup>(mainButton(u"Button2"_s), [this](TFormKolGroup &dialog) {
        child<QSpinBox>(&dialog, u"kol"_s)->setValue(2);
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnKol"_s), Qt::LeftButton);
    });
    withDialog<TFormGroup>(mainButton(u"Button1"_s), [this](TFormGroup &dialog) {
        auto *search = child<QLineEdit>(&dialog, u"edt_search"_s);
        search->setFocus();
        // The lower-case search text finds "Участник006", and the table is positioned on that
        // entry while typing.
        typeText(search, u"участник006"_s);
        EXPECT_EQ(dm->tbl_PART->text(u"SURNAME"_s), u"Участник006"_s);
        // Enter adds the found entry into the empty pool 1 at position 1 and clears the field.
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_TRUE(search->text().isEmpty());
        // F1 at position 1 is the entry's own bout and holds "--".
        EXPECT_EQ(file(u"SELECT NUM_GROUP || '/' || NUM_START || ' ' || PART || ' ' || F1 "
                       u"FROM REZ_TOUR"_s)
                      .toString(),
                  u"1/1 105 --"_s);
    });
}

TEST_F(PoolWindows, EliminationTourButtonsLeaveThePoolWindowsAlone)
{
    start(8);
    // Tour kind 7 gives Button1 and Button2 their elimination meaning.
    ASSERT_TRUE(context->selectTourKind(7));
    for (const QString &name : {u"Button2"_s, u"Button1"_s}) {
        // Whatever the elimination side opens is closed again; it is never a pool window.
        bool poolWindow = false;
        // Any modal window the buttons open is rejected at once; the flag only records whether it
        // was a pool window.
        QTimer::singleShot(0, form.get(), [&] {
            QWidget *modal = QApplication::activeModalWidget();
            poolWindow = qobject_cast<TFormGroup *>(modal) || qobject_cast<TFormKolGroup *>(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
        });
        QTest::mouseClick(mainButton(name), Qt::LeftButton);
        // If nothing modal opened, the click returns at once and processEvents runs the queued
        // timer before the check.
        QCoreApplication::processEvents();
        EXPECT_FALSE(poolWindow) << name.toStdString();
    }
    // Neither button wrote pool sizes or score rows.
    EXPECT_EQ(fileCount(ws.databaseFile(), u"TOUR_PR"_s), 0);
    EXPECT_EQ(fileCount(ws.databaseFile(), u"REZ_TOUR"_s), 0);
}

// A bout typed on one side only, or both ways, is coloured in both its cells until mended;
// the totals are refused meanwhile.
TEST_F(PoolWindows, DisagreeingCellsAreColouredUntilMended)
{
    start(12);
    // 12 entries in 3 pools of 4.
    prepareThreePools();
    withDialog<TFormGroup>(mainButton(u"Button1"_s), [this](TFormGroup &dialog) {
        // Deals the pools before any score is typed.
        QTest::mouseClick(child<QPushButton>(&dialog, u"Button1"_s), Qt::LeftButton);
        auto *grid = child<DataGrid>(&dialog, u"DBGrid1"_s);
        const int f1 = grid->columns()->columnOf(u"F1"_s);
        const int f2 = grid->columns()->columnOf(u"F2"_s);
        const int f3 = grid->columns()->columnOf(u"F3"_s);
        // Rows of group 1 by position: row r holds position r + 1.
        const auto type = [&](int row, int column, const QString &text) {
            // Types as the operator does: open the editor, type, press Enter, then let the grid
            // commit the edit.
            QLineEdit *editor = openEditor(grid, grid->model()->index(row, column));
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        const auto background = [&](int row, int column) {
            grid->setCurrentIndex(grid->model()->index(3, 0)); // away from the cells looked at
            // The painted viewport is grabbed and a pixel 2 px inside the cell's lower right
            // corner is sampled, clear of the text.
            const QImage drawn = grid->viewport()->grab().toImage();
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            return drawn.pixelColor(cell.right() - 2, cell.bottom() - 2);
        };
        const QColor marked = BoutCellDelegate::disagreementColor();
        EXPECT_NE(background(0, f2), marked);

        type(0, f2, u"V5"_s);                                         // 1-2 on one side only
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, f2)); // Enter moved down
        // Both cells of bout 1-2 are coloured, position 1's F2 and position 2's F1; bout 1-3 in F3
        // is not.
        EXPECT_EQ(background(0, f2), marked);
        EXPECT_EQ(background(1, f1), marked);
        EXPECT_NE(background(0, f3), marked);

        // The totals are refused while 1-2 disagrees, so no row gets PRICK.
        QTest::mouseClick(child<QPushButton>(&dialog, u"btn_Itog"_s), Qt::LeftButton);
        EXPECT_EQ(prompter.errors, QStringList{u"Несогласованные результаты боёв: 1-2."_s});
        EXPECT_TRUE(file(u"SELECT COUNT(*) FROM REZ_TOUR WHERE PRICK IS NOT NULL"_s).toInt() == 0);

        type(1, f1, u"V3"_s); // both won: still marked
        type(2, f1, u"X3"_s); // refused: the cell stays current
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, f1));
        // One error comes from the refused totals and one from X3.
        EXPECT_EQ(prompter.errors.size(), 2);
        prompter.errors.clear();
        EXPECT_EQ(background(0, f2), marked);
        EXPECT_EQ(background(1, f1), marked);

        type(1, f1, u"D3"_s); // mended
        EXPECT_NE(background(0, f2), marked);
        EXPECT_NE(background(1, f1), marked);
        prompter.errors.clear();
        QTest::mouseClick(child<QPushButton>(&dialog, u"btn_Itog"_s), Qt::LeftButton);
        EXPECT_TRUE(prompter.errors.isEmpty());
        // All four rows of pool 1 now have PRICK.
        EXPECT_EQ(file(u"SELECT COUNT(*) FROM REZ_TOUR WHERE PRICK IS NOT NULL AND NUM_GROUP = 1"_s)
                      .toInt(),
                  4);
    });
}

// A pool of 7 typed through the bout list, 21 bouts in the order they are fenced: both cells
// of each bout land at once and the standings follow every entry.
TEST_F(PoolWindows, APoolOfSevenTypedThroughTheBoutList)
{
    start(7);
    // All 7 entries go into one pool.
    preparePools(1);
    withDialog<TFormGroup>(mainButton(u"Button1"_s), [this](TFormGroup &dialog) {
        QTest::mouseClick(child<QPushButton>(&dialog, u"Button1"_s), Qt::LeftButton);
        auto *remaining = child<QLabel>(&dialog, u"lbl_Remaining"_s);
        auto *bouts = child<QListWidget>(&dialog, u"lst_Bouts"_s);
        auto *score = child<QLineEdit>(&dialog, u"edt_Score"_s);
        auto *live = child<QTableWidget>(&dialog, u"grd_Live"_s);
        ASSERT_TRUE(remaining && bouts && score && live);
        // 7 × 6 / 2 = 21 bouts.
        EXPECT_EQ(remaining->text(), u"Осталось боёв: 21 из 21"_s);
        ASSERT_EQ(bouts->count(), 21);
        // Each entry reads "<number>. A-B", followed by the score once it is typed.
        EXPECT_TRUE(bouts->item(0)->text().startsWith(u"1. 1-4  "_s))
            << bouts->item(0)->text().toStdString();
        EXPECT_EQ(bouts->item(20)->text().section(u' ', 0, 1), u"21. 4-7"_s);
        const auto liveColumn = [&](int column) {
            QStringList values;
            for (int r = 0; r < live->rowCount(); ++r)
                values << live->item(r, column)->text();
            return values.join(u' ');
        };
        EXPECT_EQ(liveColumn(5), u"1 1 1 1 1 1 1"_s); // nobody has fenced: all level

        // The smaller position wins 5:2, typed A's touches first in the four ways; bout 7,
        // 6-7, ends 2:2 and is won by 7 on priority.
        const QStringList separators{u" "_s, u":"_s, u"-"_s, u""_s};
        const QList<std::pair<int, int>> order{
            {1, 4}, {2, 5}, {3, 6}, {7, 1}, {5, 4}, {2, 3}, {6, 7}, {5, 1}, {4, 3}, {6, 2}, {5, 7},
            {3, 1}, {4, 6}, {7, 2}, {3, 5}, {1, 6}, {2, 4}, {7, 3}, {6, 5}, {1, 2}, {4, 7}};
        // Bout i is typed with separators[i % 4], so "5 2", "5:2", "5-2" and "52" all occur within
        // the first four bouts.
        for (int i = 0; i < order.size(); ++i) {
            const auto [a, b] = order[i];
            EXPECT_EQ(bouts->currentRow(), i);
            score->selectAll();
            // Bout 7 is 6-7, the one that ends level.
            if (a == 6 && b == 7) {
                QTest::keyClicks(score, u"2 2"_s);
                QTest::keyClick(score, Qt::Key_Return); // a level score needs its winner
                EXPECT_EQ(prompter.errors,
                          QStringList{u"Счёт 2:2 равный: укажите, кто из участников победил по "
                                      u"приоритету."_s});
                EXPECT_EQ(bouts->currentRow(), i);
                EXPECT_TRUE(child<QPushButton>(&dialog, u"btn_WinnerB"_s)->isEnabled());
                EXPECT_TRUE(file(u"SELECT F7 FROM REZ_TOUR WHERE NUM_START = 6"_s).isNull());
                prompter.errors.clear();
                QTest::keyClick(score, Qt::Key_Right); // 7, the right-hand fencer, won
                // Enter is not sent: picking the winner already stored the bout, and the next pass
                // expects the list on the following bout.
                continue;
            }
            // A is the left number of the pair and the smaller position scores 5. Bout 4, {7, 1},
            // is therefore typed 2:5 and 7 loses.
            const int scoreA = a < b ? 5 : 2, scoreB = a < b ? 2 : 5;
            QTest::keyClicks(score,
                             QString::number(scoreA) + separators[i % 4] + QString::number(scoreB));
            QTest::keyClick(score, Qt::Key_Return);
        }
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
        // Every bout now has a score.
        EXPECT_EQ(remaining->text(), u"Осталось боёв: 0 из 21"_s);
        EXPECT_TRUE(bouts->item(6)->text().endsWith(u"2:2 (победа 7)"_s))
            << bouts->item(6)->text().toStdString();
        EXPECT_TRUE(bouts->item(3)->text().endsWith(u"2:5"_s)); // 7-1

        QStringList cells;
        for (int p = 1; p <= 7; ++p)
            cells << file(u"SELECT F1||F2||F3||F4||F5||F6||F7 FROM REZ_TOUR WHERE NUM_START = %1"_s
                              .arg(p))
                         .toString();
        // Start 6 lost every bout: D2 against 1 to 5 and D2 against 7 on priority. Start 7 has V2
        // against 6.
        EXPECT_EQ(cells, (QStringList{u"--V5V5V5V5V5V5"_s, u"D2--V5V5V5V5V5"_s, u"D2D2--V5V5V5V5"_s,
                                      u"D2D2D2--V5V5V5"_s, u"D2D2D2D2--V5V5"_s, u"D2D2D2D2D2--D2"_s,
                                      u"D2D2D2D2D2V2--"_s}));
        // Live standings row for row with the sheet: V, V/M, TS, TR, index, place.
        EXPECT_EQ(liveColumn(0), u"6 5 4 3 2 0 1"_s);
        // Position 1: 6 wins out of 6 gives 1.00, 30 touches scored, 12 received (six times 2) and
        // an index of 18.
        EXPECT_EQ(liveColumn(1), u"1.00 0.83 0.67 0.50 0.33 0.00 0.17"_s);
        EXPECT_EQ(liveColumn(2), u"30 27 24 21 18 12 12"_s);
        EXPECT_EQ(liveColumn(3), u"12 15 18 21 24 27 27"_s);
        EXPECT_EQ(liveColumn(4), u"18 12 6 0 -6 -15 -15"_s);
        // Positions 6 and 7 both have 12 scored, 27 received and an index of -15; 7 has one
        // victory against none and takes place 6.
        EXPECT_EQ(liveColumn(5), u"1 2 3 4 5 7 6"_s);
        // VICTORY is still NULL: the live table is worked out in the window, and nothing has been
        // totalled into REZ_TOUR.
        EXPECT_TRUE(file(u"SELECT COUNT(*) FROM REZ_TOUR WHERE VICTORY IS NOT NULL"_s).toInt() ==
                    0);

        // Up (or Backspace on an empty field) goes back; a retyped bout replaces its cells.
        QTest::keyClick(score, Qt::Key_Up);
        // Up steps back to bout 20, 1-2, and shows its stored score with a colon.
        EXPECT_EQ(bouts->currentRow(), 19); // 1-2
        EXPECT_EQ(score->text(), u"5:2"_s);
        QTest::keyClick(score, Qt::Key_Down);
        EXPECT_EQ(bouts->currentRow(), 20);
        score->clear();
        // Backspace on the empty field also steps back one bout.
        QTest::keyClick(score, Qt::Key_Backspace);
        EXPECT_EQ(bouts->currentRow(), 19);
        score->selectAll();
        // "1 5" retypes 1-2 as a 1:5 defeat of position 1 and replaces both of its cells.
        QTest::keyClicks(score, u"1 5"_s);
        QTest::keyClick(score, Qt::Key_Return);
        EXPECT_EQ(file(u"SELECT F2 FROM REZ_TOUR WHERE NUM_START = 1"_s).toString(), u"D1"_s);
        EXPECT_EQ(file(u"SELECT F1 FROM REZ_TOUR WHERE NUM_START = 2"_s).toString(), u"V5"_s);
        // Position 2 now has 6 victories and position 1 has 5, so their places swap.
        EXPECT_EQ(liveColumn(0), u"5 6 4 3 2 0 1"_s);
        EXPECT_EQ(liveColumn(5), u"2 1 3 4 5 7 6"_s);

        // The totals still write what they always wrote.
        QTest::mouseClick(child<QPushButton>(&dialog, u"btn_Itog"_s), Qt::LeftButton);
        EXPECT_TRUE(prompter.errors.isEmpty());
        // Start 2: 6 victories, 6 × 5 = 30 touches scored, and 1 + 5 × 2 = 11 received.
        EXPECT_EQ(file(u"SELECT VICTORY||' '||PRICK||' '||PRICK_PASS FROM REZ_TOUR WHERE "
                       u"NUM_START = 2"_s)
                      .toString(),
                  u"6 30 11"_s);
    });
}
