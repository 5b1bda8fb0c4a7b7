/*
 * Drives the participants' context-menu commands (random classification, copying classification or
 * place into start numbers, zeroing results) through the main window and checks each one twice:
 * once in the text the participants grid shows and once in the values read straight from the
 * database file. Every test starts from the two-aspect competition that SetUp prepares. Commands
 * are fired with choose(). The fixture's recording prompter supplies the answers and records every
 * question, error and notice. The helpers shown() and stored() both return surname-keyed maps, so
 * a grid column and a table field can be compared directly with EXPECT_EQ.
 */
#include "gridtest.h"
#include "mainwindowfixture.h"
#include "messageboxanswer.h"
#include "recordingprompter.h"
#include "tempworkspace.h"
#include "twoaspects.h"

#include "shell/aboutbox.h"
#include "app/currentcontext.h"
#include "widgets/datagrid.h"
#include "widgets/guiprompter.h"
#include "shell/tformmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// The context-menu commands on the participants, run from the main window as the operator
// would: right-click, choose the entry, answer the question.
class ClassificationWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // Every participant gets the same non-zero results, so the zeroing test can tell zeroed
        // values from values that were never set.
        startMainWindow([](Store &store) {
            test::addTwoAspects(store);
            store.exec(u"UPDATE T_PART SET FIGHT = 4, VICTORY = 3, PRICK = 12, PRICK_PASS = 7"_s);
        });
        // The participants grid is found by object name; every column helper below reads through
        // its model.
        participants = form->findChild<DataGrid *>(u"DBGrid1"_s);
        ASSERT_NE(participants, nullptr);
    }

    // Chooses the context-menu entry by its object name.
    void choose(const QString &name)
    {
        // The entry is looked up under the window's context menu rather than under the window,
        // because that menu is what the right click opens.
        QAction *action = form->contextMenu()->findChild<QAction *>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        // A disabled entry would do nothing when triggered, so the test stops here instead of
        // checking results of a command that never ran; as with any gtest ASSERT in a helper, only
        // this helper returns and the caller continues.
        ASSERT_TRUE(action->isEnabled()) << name.toStdString();
        action->trigger();
    }

    // Columns are found by caption rather than by position, so these tests do not depend on the
    // column order. A missing caption records a non-fatal failure and returns -1.
    int gridColumn(const QString &caption) const
    {
        // Linear scan of the horizontal header; the first matching caption wins.
        const QAbstractItemModel *model = participants->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == caption) return c;
        ADD_FAILURE() << "no column " << caption.toStdString();
        return -1;
    }
    // Surname -> the text the grid shows in that column.
    std::map<QString, QString> shown(const QString &caption) const
    {
        // Keys come from column 0, the surname, so two participants with the same surname would
        // collapse into one entry.
        std::map<QString, QString> out;
        const QAbstractItemModel *model = participants->model();
        // The column is resolved once, outside the row loop.
        const int column = gridColumn(caption);
        for (int r = 0; r < model->rowCount(); ++r)
            out[model->index(r, 0).data().toString()] = model->index(r, column).data().toString();
        return out;
    }
    // Surname -> the value the file holds, for the participants of an aspect.
    std::map<QString, QString> stored(const QString &field, int aspect) const
    {
        // Same shape as shown(), so the two maps can be compared with EXPECT_EQ.
        std::map<QString, QString> out;
        // SQLite's group_concat packs the aspect's rows into one string such as "A=2;B=1;C=" (an
        // IFNULL'd NULL becomes an empty value), and the split turns it back into one
        // "surname=value" item per participant.
        const QStringList rows =
            test::fileValue(ws.databaseFile(),
                            u"SELECT group_concat(SURNAME || '=' || IFNULL(%1, ''), ';') FROM "
                            u"T_PART WHERE NUM_ASPECT = ?"_s.arg(field),
                            {aspect})
                .toString()
                .split(u';');
        // section at the first '=' splits "A=2" into key "A" and value "2"; section(u'=', 1) keeps
        // everything after that first '='. With no rows, group_concat yields NULL, so the list
        // holds a single empty item.
        for (const QString &row : rows)
            out[row.section(u'=', 0, 0)] = row.section(u'=', 1);
        return out;
    }

    DataGrid *participants = nullptr;
};

} // namespace

TEST_F(ClassificationWindowTest, TheFiveEntriesAreAvailable)
{
    // These are the object names the context menu's actions carry; each one must exist and be
    // enabled on the freshly opened window.
    for (const QString &name : {u"actRandomClass"_s, u"actRandomRestClass"_s, u"actClassToStart"_s,
                                u"actPlaceToStart"_s, u"actZeroResults"_s}) {
        QAction *action = form->contextMenu()->findChild<QAction *>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        EXPECT_TRUE(action->isEnabled()) << name.toStdString();
    }
}

TEST_F(ClassificationWindowTest, RandomClassificationShowsInTheGrid)
{
    // Aspect 1 has five participants.
    selectAspect(1);
    choose(u"actRandomClass"_s);
    // The random fill runs without asking and without errors.
    EXPECT_TRUE(prompter.confirms.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    // The caption Кл-ция is the column that stored() reads as CLASSIFICATION.
    const auto grid = shown(u"Кл-ция"_s);
    ASSERT_EQ(grid.size(), 5u);
    EXPECT_EQ(grid, stored(u"CLASSIFICATION"_s, 1));
    // The draw is random, so only the set of numbers is checked: sorted, they must be exactly 1 to
    // 5, each once.
    QStringList numbers;
    for (const auto &[surname, number] : grid)
        numbers << number;
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    // The other aspect's classification is where it was.
    EXPECT_EQ(stored(u"CLASSIFICATION"_s, 0),
              (std::map<QString, QString>{{u"Иванов"_s, u"2"_s},
                                          {u"Петров"_s, u"1"_s},
                                          {u"Сидоров"_s, u"4"_s},
                                          {u"Кузнецов"_s, u"3"_s}}));
}

TEST_F(ClassificationWindowTest, RandomRestFillsTheEmptyCells)
{
    // The two classifications are cleared straight in the store, behind the grid's back.
    dm->store().exec(u"UPDATE T_PART SET CLASSIFICATION = NULL WHERE SURNAME IN (?, ?)"_s,
                     {u"Петров"_s, u"Сидоров"_s});
    // refreshAll makes the grid re-read the changed rows before the command runs.
    dm->store().refreshAll();
    selectAspect(0);
    choose(u"actRandomRestClass"_s);
    const auto grid = shown(u"Кл-ция"_s);
    EXPECT_EQ(grid, stored(u"CLASSIFICATION"_s, 0));
    // The participants who already had a classification keep it.
    EXPECT_EQ(grid.at(u"Иванов"_s), u"2"_s);
    EXPECT_EQ(grid.at(u"Кузнецов"_s), u"3"_s);
    // Only the two cleared cells are drawn; they are sorted because the order of the draw is
    // random.
    QStringList drawn{grid.at(u"Петров"_s), grid.at(u"Сидоров"_s)};
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (QStringList{u"3"_s, u"4"_s}));
}

TEST_F(ClassificationWindowTest, CopiesAfterYesShowInTheGrid)
{
    selectAspect(1);
    // The recording prompter's default answer is yes, so the copy goes ahead after this single
    // question.
    choose(u"actClassToStart"_s);
    EXPECT_EQ(
        prompter.confirms,
        QStringList{u"Скопировать классификацию в поле стартового номера на следующий тур?"_s});
    // The start-number column now matches the classification column, both on screen and in the
    // file.
    EXPECT_EQ(shown(u"№ старт"_s), shown(u"Кл-ция"_s));
    EXPECT_EQ(shown(u"№ старт"_s), stored(u"START"_s, 1));

    // The place copy asks its own question, which makes two in total.
    choose(u"actPlaceToStart"_s);
    EXPECT_EQ(prompter.confirms.size(), 2);
    EXPECT_EQ(shown(u"№ старт"_s), shown(u"Место"_s));
    EXPECT_EQ(shown(u"№ старт"_s), stored(u"START"_s, 1));
}

TEST_F(ClassificationWindowTest, SharedPlacesAreDrawnAndTheDrawIsTold)
{
    // Places 1, 2, 2, 4 after the pools: Петров joins Сидоров on place 2.
    dm->store().exec(u"UPDATE T_PART SET PLACE = 2 WHERE SURNAME = ?"_s, {u"Петров"_s});
    // Without the refresh, the grid and the command would still see the old place.
    dm->store().refreshAll();
    selectAspect(0);
    // The places are 1, 2, 2, 4, so the two participants sharing place 2 must be told apart by
    // lot.
    choose(u"actPlaceToStart"_s);
    EXPECT_EQ(prompter.confirms.size(), 1);
    const auto grid = shown(u"№ старт"_s);
    EXPECT_EQ(grid, stored(u"START"_s, 0));
    EXPECT_EQ(grid.at(u"Иванов"_s), u"1"_s);
    EXPECT_EQ(grid.at(u"Кузнецов"_s), u"4"_s);
    // Between them, the tied pair takes places 2 and 3; which of them gets which is random.
    EXPECT_EQ((std::set<QString>{grid.at(u"Петров"_s), grid.at(u"Сидоров"_s)}),
              (std::set<QString>{u"2"_s, u"3"_s}));
    // The notice lists the tied pair in drawn order, so the expected text is built from the
    // outcome of the draw.
    const bool petrovFirst = grid.at(u"Петров"_s) == u"2"_s;
    ASSERT_EQ(prompter.infos.size(), 1);
    EXPECT_EQ(prompter.infos[0],
              u"Равные места разыграны жребием: 2–3 (%1)."_s.arg(
                  petrovFirst ? u"Петров, Сидоров"_s : u"Сидоров, Петров"_s));
}

TEST_F(ClassificationWindowTest, ZeroingShowsInTheGridAndTheHeldBox)
{
    // The held box reflects the STATE of the current tour in T_VT.
    selectAspect(1); // its first tour is held
    auto *held = form->findChild<QCheckBox *>(u"cb_STATE"_s);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->isChecked());
    // Zeroing asks one question, and the default yes lets it go ahead.
    choose(u"actZeroResults"_s);
    EXPECT_EQ(prompter.confirms.size(), 1);
    // Each result column, including the place, must read 0 for every participant of the aspect.
    for (const QString &caption : {u"Боев"_s, u"Побед"_s, u"НУ"_s, u"ПУ"_s, u"Место"_s})
        for (const auto &[surname, value] : shown(caption))
            EXPECT_EQ(value, u"0"_s) << caption.toStdString() << " " << surname.toStdString();
    EXPECT_EQ(shown(u"Боев"_s), stored(u"FIGHT"_s, 1));
    // Zeroing also clears the held state, both in the check box and in T_VT.
    EXPECT_FALSE(held->isChecked());
    EXPECT_EQ(test::fileValue(ws.databaseFile(),
                              u"SELECT STATE FROM T_VT WHERE NUM_ASPECT = 1 AND NUM_TOUR = 1"_s)
                  .toInt(),
              0);
    // Classification is not a result: the grid still shows exactly what the file holds.
    EXPECT_EQ(shown(u"Кл-ция"_s), stored(u"CLASSIFICATION"_s, 1));
}

TEST_F(ClassificationWindowTest, NoLeavesTheGridAndTheFile)
{
    selectAspect(1);
    // From here on, every question is answered no.
    prompter.defaultAnswer = false;
    const auto before = stored(u"START"_s, 1);
    const auto fights = shown(u"Боев"_s);
    // Both commands still ask, so two questions are recorded, but neither one writes anything.
    choose(u"actClassToStart"_s);
    choose(u"actZeroResults"_s);
    EXPECT_EQ(prompter.confirms.size(), 2);
    // The start numbers from before are compared with both the file and the grid.
    EXPECT_EQ(stored(u"START"_s, 1), before);
    EXPECT_EQ(shown(u"№ старт"_s), before);
    EXPECT_EQ(shown(u"Боев"_s), fights);
}

// With the program's message boxes: Enter on the zeroing question keeps the results, Enter on
// a copy into the start numbers copies.
TEST_F(ClassificationWindowTest, EnterKeepsTheResultsButCopies)
{
    // The real message boxes replace the recording prompter for this test only.
    selectAspect(1);
    GuiPrompter boxes(form.get());
    // From here on, questions go to real message boxes, and each answerNextBox call arms an answer
    // for the next box that appears.
    form->setPrompter(boxes);
    const auto fights = stored(u"FIGHT"_s, 1);
    // Each SeenBox records whether its box appeared, its text and its default button.
    test::SeenBox zero, copy;
    test::answerNextBox(zero);
    choose(u"actZeroResults"_s);
    test::answerNextBox(copy);
    choose(u"actClassToStart"_s);
    // The recording prompter is put back before any ASSERT can end the test early, so the window
    // does not keep using the local GuiPrompter once this function returns.
    form->setPrompter(prompter);
    ASSERT_TRUE(zero.shown);
    EXPECT_EQ(zero.text,
              u"Вы действительно хотите обнулить результаты соревнований текущего вида?"_s);
    // No is the default button here, so Enter keeps the results and the fight counts in the file
    // and the grid stay as they were.
    EXPECT_EQ(zero.defaultButton, u"Нет"_s);
    EXPECT_EQ(stored(u"FIGHT"_s, 1), fights);
    EXPECT_EQ(shown(u"Боев"_s), fights);
    ASSERT_TRUE(copy.shown);
    // Yes is the default button for the copy, so Enter copies the classification into the start
    // numbers.
    EXPECT_EQ(copy.defaultButton, u"Да"_s);
    EXPECT_EQ(stored(u"START"_s, 1), stored(u"CLASSIFICATION"_s, 1));
}

TEST_F(ClassificationWindowTest, ACellBeingTypedLandsBeforeTheCommand)
{
    selectAspect(1);
    // The operator types 9 into Абрамова's classification and, without leaving the cell,
    // copies classification into start numbers.
    const QAbstractItemModel *model = participants->model();
    // Finds the row by surname, since the grid's order depends on the sort setting.
    int row = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toString() == u"Абрамова"_s) row = r;
    ASSERT_GE(row, 0);
    const QModelIndex cell = model->index(row, gridColumn(u"Кл-ция"_s));
    // typeIntoCell leaves the editor open with the 9 uncommitted.
    ASSERT_NE(test::typeIntoCell(participants, cell, u"9"_s), nullptr);
    // The command has to commit the open editor before it copies; otherwise the file would keep
    // the old classification and copy that value into the start number.
    choose(u"actClassToStart"_s);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(stored(u"CLASSIFICATION"_s, 1).at(u"Абрамова"_s), u"9"_s);
    EXPECT_EQ(stored(u"START"_s, 1).at(u"Абрамова"_s), u"9"_s);
    EXPECT_EQ(shown(u"№ старт"_s).at(u"Абрамова"_s), u"9"_s);
}
