// «Импорт участников…» of the menu "Редактировать": the preview, "Импортировать", the skipping
// of bad rows, and "Отмена" while a long file is written.

#include "mainwindowfixture.h"

#include "data/dm.h"
#include "interchange/ui/tformimport.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

class FormImportTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The callback fills the store before the main window opens; this single T_ASPECT row is
        // the one whose name the import window shows as "Вид: Шпага" in PreviewThenImport.
        startMainWindow([](Store &store) {
            store.exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага', 2)"_s);
        });
    }

    // Writes the bytes to list.csv in the fixture's temporary folder and returns its full path. A
    // failed open is recorded as a test failure, but the path is still returned. The QFile is
    // closed when it goes out of scope on return, so the bytes are on disk before the caller loads
    // the path.
    QString write(const QByteArray &bytes)
    {
        QFile file(files.filePath(u"list.csv"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Returns -1 rather than 0 when the query yields no row, so a failed query cannot pass for an
    // empty table. The table name is appended to the SQL as given.
    int count(const QString &table)
    {
        QSqlQuery q = dm->store().exec(u"SELECT COUNT(*) FROM "_s + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Opens the window from the menu and runs `inside` in it; the window is closed at the end
    // if `inside` left it open. False when the menu did not open it.
    bool inImportWindow(const std::function<void(TFormImport *)> &inside)
    {
        // The zero-delay timer is queued before the trigger, so it can only fire from an event
        // loop that runs while the action is still being handled, which is where the window is
        // looked up. If trigger returns without such a loop, opened stays false.
        QAction *action = form->findChild<QAction *>(u"actImport"_s);
        EXPECT_NE(action, nullptr);
        if (!action) return false;
        EXPECT_EQ(action->text(), u"Импорт участников…"_s);
        bool opened = false;
        QTimer::singleShot(0, form.get(), [&] {
            auto *window = form->findChild<TFormImport *>(u"FormImport"_s);
            if (!window) return;
            opened = window->isVisible();
            inside(window);
            // Rejecting the window ends its loop so that action->trigger() can return.
            if (window->isVisible()) window->reject();
        });
        action->trigger();
        return opened;
    }

    // Gathers the text of column c, top row first.
    static QStringList column(QTableWidget *table, int c)
    {
        QStringList cells;
        for (int r = 0; r < table->rowCount(); ++r)
            cells << table->item(r, c)->text();
        return cells;
    }

    QTemporaryDir files;
};

// Column 1 holds the surname, column 3 the birth date and column 6 the planned changes. The second
// row's plan names the organisation as new from the row above, so the preview accounts for what
// earlier rows will create. That is why a single T_ORG row results.
TEST_F(FormImportTest, PreviewThenImport)
{
    const QString file = write("Фамилия;Имя;Дата рождения;Клуб;Рейтинг;Пол\n"
                               "Иванов;Пётр;12.05.2008;Динамо;2;М\n"
                               "Петров;Ян;01.02.2007;Динамо;1;М\n");
    ASSERT_TRUE(inImportWindow([&](TFormImport *w) {
        EXPECT_EQ(w->windowTitle(), u"Импорт участников"_s);
        EXPECT_EQ(w->findChild<QLabel *>(u"lbl_Aspect"_s)->text(), u"Вид: Шпага"_s);
        auto *import = w->findChild<QPushButton *>(u"btn_Import"_s);
        EXPECT_FALSE(import->isEnabled()); // no file yet
        w->loadFile(file);
        auto *table = w->findChild<QTableWidget *>(u"tbl_Preview"_s);
        EXPECT_EQ(column(table, 1), (QStringList{u"Иванов"_s, u"Петров"_s}));
        EXPECT_EQ(column(table, 3), (QStringList{u"12.05.2008"_s, u"01.02.2007"_s}));
        EXPECT_EQ(column(table, 6),
                  (QStringList{u"новый человек; новая организация «Динамо»; заявка в вид; кл-ция 2"_s,
                               u"новый человек; организация «Динамо» (новая, из строки выше); "
                               u"заявка в вид; кл-ция 1"_s}));
        EXPECT_TRUE(w->findChild<QLabel *>(u"lbl_Summary"_s)->text().contains(u"Не используются столбцы: Пол"_s));
        EXPECT_EQ(count(u"T_PERSON"_s), 0); // the preview writes nothing
        // A successful import closes the window. The checks after the lambda then see the
        // committed rows.
        QTest::mouseClick(import, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }));
    EXPECT_EQ(count(u"T_PERSON"_s), 2);
    EXPECT_EQ(count(u"T_ORG"_s), 1);
    EXPECT_EQ(count(u"T_PART"_s), 2);
    EXPECT_TRUE(prompter.infos.value(0).startsWith(u"Импорт выполнен. Новых людей: 2"_s));
    // The main window shows the new participants.
    EXPECT_EQ(dm->tbl_PART->recordCount(), 2);
}

// The second data row has an empty surname. Import is refused while cb_SkipBad is unchecked, and
// the window stays open with nothing written. Once it is checked, only the one good row is
// imported.
TEST_F(FormImportTest, BadRowsAreRefusedUntilSkipped)
{
    const QString file = write("Фамилия;Дата рождения\nИванов;01.01.2001\n;02.02.2002\n");
    ASSERT_TRUE(inImportWindow([&](TFormImport *w) {
        w->loadFile(file);
        auto *table = w->findChild<QTableWidget *>(u"tbl_Preview"_s);
        EXPECT_EQ(table->item(1, 6)->text(), u"ошибка: нет фамилии"_s);
        auto *import = w->findChild<QPushButton *>(u"btn_Import"_s);
        QTest::mouseClick(import, Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(prompter.errors.value(0).startsWith(u"Строк с ошибками: 1"_s));
        EXPECT_EQ(count(u"T_PERSON"_s), 0);
        auto *skip = w->findChild<QCheckBox *>(u"cb_SkipBad"_s);
        // The click lands 8 pixels from the left edge, half way down, on the box of the check box.
        QTest::mouseClick(skip, Qt::LeftButton, {}, QPoint(8, skip->height() / 2));
        QTest::mouseClick(import, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }));
    EXPECT_EQ(count(u"T_PERSON"_s), 1);
}

TEST_F(FormImportTest, ALongFileShowsProgressAndCanBeCancelled)
{
    // The file is 100 rows longer than TFormImport::kProgressRows, so the import is long enough
    // for the progress bar to appear.
    QByteArray text = "Фамилия;Имя;Рейтинг\n";
    for (int i = 1; i <= TFormImport::kProgressRows + 100; ++i)
        text += "Фехтовальщик" + QByteArray::number(i) + ";Имя;" + QByteArray::number(i) + "\n";
    const QString file = write(text);
    bool progressShown = false;
    ASSERT_TRUE(inImportWindow([&](TFormImport *w) {
        w->loadFile(file);
        auto *cancel = w->findChild<QPushButton *>(u"btn_Cancel"_s);
        auto *bar = w->findChild<QProgressBar *>(u"pb_Progress"_s);
        // "Отмена" is pressed as soon as the window takes events while the rows are written.
        QTimer::singleShot(0, w, [&] {
            progressShown = bar->isVisible();
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        QTest::mouseClick(w->findChild<QPushButton *>(u"btn_Import"_s), Qt::LeftButton);
        // After the cancel, the window stays open and the progress bar is hidden again.
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(bar->isVisible());
    }));
    EXPECT_TRUE(progressShown);
    // Exactly one info message is shown, and no row of the file is kept in any table checked.
    EXPECT_EQ(prompter.infos, QStringList{u"Импорт отменён: ничего не записано."_s});
    EXPECT_EQ(count(u"T_PERSON"_s), 0);
    EXPECT_EQ(count(u"T_PART"_s), 0);
}

} // namespace
