/*
 * Runs a modal dialog that edits one organization's entry. A people list on the left is searched
 * by surname, and add moves the chosen person into the page on the right: participants, trainers
 * or judges. add and remove first commit any cell still being typed, then call the entry helpers
 * for currentPage, which maps the tab index to an EntryPage. An event filter turns Ctrl+Del in the
 * participants or judges grid into a confirmed row delete. openForCurrentOrganization loads the
 * entry before exec, and done runs closeEntry and keeps the window open while that fails.
 */
#include "tforminorg.h"

#include "lookupcellchooser.h"

#include "app/command.h"
#include "app/prompter.h"
#include "data/dm.h"
#include "registry/entries.h"
#include "registry/participants.h"
#include "widgets/dialogframe.h"
#include "widgets/datagrid.h"
#include "widgets/documentviewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// This hint is shared by the two grids that eventFilter watches for Ctrl+Del.
const QString kDeleteHint = u"Нажав <CTRL>+<DEL> можно удалить человека из списка"_s;

void setHint(QWidget *w, const QString &hint)
{
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

} // namespace

// The prompter is held by pointer so that setPrompter can replace it. The workspace is copied into
// the dialog's own member.
TFormInOrg::TFormInOrg(TDM &dm, const Workspace &workspace, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_workspace(workspace), m_prompter(&prompter)
{
    setUpModalWindow(this, u"FormInOrg"_s, u"Ввод/редактирование заявки от организации"_s);

    auto *layout = new QVBoxLayout(this);
    addHeading(layout, this, u"ВВОД И РЕДАКТИРОВАНИЕ ЗАЯВКИ ОТ ВЫБРАННОЙ ОРГАНИЗАЦИИ"_s);
    lbl_ORG_FULL = new QLabel(this);
    lbl_ORG_FULL->setObjectName(u"lbl_ORG_FULL"_s);
    lbl_ORG_FULL->setAlignment(Qt::AlignHCenter);
    lbl_ORG_FULL->setWordWrap(true);
    layout->addWidget(lbl_ORG_FULL);

    auto *middle = new QHBoxLayout;
    // Stretch factors 2 and 3 split the middle width between the people list and the pages.
    middle->addWidget(buildPeople(), 2);
    middle->addWidget(buildPages(), 3);
    layout->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    btn_Add = dialogButton(u"btn_Add"_s, u"Добавить"_s, this);
    setHint(btn_Add, u"Добавить человека из левого списка в правый"_s);
    btn_Del = dialogButton(u"btn_Del"_s, u"Удалить"_s, this);
    setHint(btn_Del, u"Удалить человека из правого списка"_s);
    btn_Close = dialogButton(u"btn_Close"_s, u"Закрыть"_s, this);
    btn_Help = dialogButton(u"btn_Help"_s, u"Справка"_s, this);
    connect(btn_Add, &QPushButton::clicked, this, &TFormInOrg::add);
    connect(btn_Del, &QPushButton::clicked, this, &TFormInOrg::remove);
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_Help, &QPushButton::clicked, this,
            [this] { showHelpPage(m_workspace, u"inorg.htm"_s, *m_prompter); });
    bottom->addWidget(btn_Add);
    bottom->addWidget(btn_Del);
    bottom->addStretch(1);
    bottom->addWidget(btn_Close);
    bottom->addWidget(btn_Help);
    layout->addLayout(bottom);

    setFixedSize(900, 560);
}

QWidget *TFormInOrg::buildPeople()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    edt_Search = new QLineEdit(box);
    edt_Search->setObjectName(u"edt_Search"_s);
    setHint(edt_Search, u"Быстрый поиск по первной букве фамилии"_s);
    // Each change of the text is passed to quickSearchPerson. Enter then adds whichever person is
    // current.
    connect(edt_Search, &QLineEdit::textChanged, this,
            [this](const QString &typed) { quickSearchPerson(m_dm, typed); });
    connect(edt_Search, &QLineEdit::returnPressed, this, &TFormInOrg::add);
    column->addWidget(edt_Search);

    DBGrid1 = new DataGrid(box);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->bind(m_dm.DS_PERSON, {u"SURNAME"_s, u"NAME"_s});
    // The people grid is read-only, so a double-click adds the row instead of opening an editor.
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    setHint(DBGrid1, u"Можно дважды щелкнув на человеке перенести его из левого списка в правый"_s);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFormInOrg::add);
    column->addWidget(DBGrid1, 1);
    return box;
}

// Creates a named grid whose last column fills the remaining width. Binding it is left to the
// caller.
DataGrid *TFormInOrg::pageGrid(const QString &name, QWidget *parent)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QWidget *TFormInOrg::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    DBGrid2 = pageGrid(u"DBGrid2"_s, PageControl1);
    DBGrid2->bind(m_dm.DS_PART,
                  {u"SURNAME"_s, u"NAME"_s, u"aspect"_s, u"SURNAME1"_s, u"SURNAME2"_s});
    setHint(DBGrid2, kDeleteHint);
    // The participants grid's aspect column gets a chooser. Its choices come from
    // entryAspectChoices each time they are needed, and a picked value is stored by setEntryAspect
    // under runCommand.
    m_aspectChooser = new LookupCellChooser(
        DBGrid2, u"aspect"_s, [this] { return entryAspectChoices(m_dm); },
        [this](const QVariant &aspect) {
            runCommand(*m_prompter, [&] { return setEntryAspect(m_dm, aspect.toInt()); });
        });
    PageControl1->addTab(DBGrid2, u"Участники"_s);

    DBGrid3 = pageGrid(u"DBGrid3"_s, PageControl1);
    DBGrid3->bind(m_dm.DS_TRAIN, {u"SURNAME"_s, u"NAME"_s});
    // The trainers page is read-only and gets neither the delete hint nor the Ctrl+Del filter.
    DBGrid3->setReadOnly(true);
    PageControl1->addTab(DBGrid3, u"Тренеры"_s);

    DBGrid4 = pageGrid(u"DBGrid4"_s, PageControl1);
    DBGrid4->bind(m_dm.DS_JUDGE, {u"SURNAME"_s, u"NAME"_s});
    setHint(DBGrid4, kDeleteHint);
    PageControl1->addTab(DBGrid4, u"Судьи"_s);

    // Only these two grids are filtered, which matches the two cases eventFilter handles.
    DBGrid2->installEventFilter(this);
    DBGrid4->installEventFilter(this);
    // The main window already reports refused cells of the participants; judges' are told here
    // while the window is open.
    connect(
        m_dm.DS_JUDGE, &DataSource::editFailed, this,
        [this](const QString &message) {
            // The connection is queued, so the message appears after the failing edit has
            // returned. Nothing is shown while this window is hidden.
            if (isVisible()) m_prompter->error(message);
        },
        Qt::QueuedConnection);
    return PageControl1;
}

EntryPage TFormInOrg::currentPage() const
{
    // Tab indices follow the addTab order: 0 is participants, 1 trainers, 2 judges. Any other
    // index falls back to participants.
    switch (PageControl1->currentIndex()) {
    case 1:
        return EntryPage::Trainers;
    case 2:
        return EntryPage::Judges;
    default:
        return EntryPage::Participants;
    }
}

void TFormInOrg::commitTyping()
{
    // Only the two editable grids are checked. When the current cell has a widget, commitData
    // writes its text to the model before the rows are acted on.
    for (DataGrid *grid : {DBGrid2, DBGrid4})
        if (QWidget *editor = grid->indexWidget(grid->currentIndex()))
            emit grid->itemDelegate()->commitData(editor);
}

void TFormInOrg::add()
{
    commitTyping();
    runCommand(*m_prompter, [this] { return addToEntry(m_dm, currentPage(), *m_prompter); });
    // The search is cleared after every add, whether or not it succeeded.
    edt_Search->clear();
}

void TFormInOrg::remove()
{
    commitTyping();
    runCommand(*m_prompter, [this] { return removeFromEntry(m_dm, currentPage(), *m_prompter); });
}

bool TFormInOrg::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key press on DBGrid2 or DBGrid4 is examined; everything else goes to the base class.
    if (event->type() == QEvent::KeyPress && (watched == DBGrid2 || watched == DBGrid4)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers must be exactly Control, so Ctrl+Shift+Del falls through to the grid.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            const EntryPage page = watched == DBGrid2 ? EntryPage::Participants : EntryPage::Judges;
            runCommand(*m_prompter,
                       [&] { return deleteEntryRowConfirmed(m_dm, page, *m_prompter); });
            // Returning true consumes the key, so the grid never handles this Delete itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormInOrg::openForCurrentOrganization()
{
    // The organization's rows are read again each time the window opens. Choosing them posts
    // what other windows still edit (a new person, say); a refusal is told here and the
    // window stays shut, the refused row in editing with what was typed.
    if (!runCommand(*m_prompter, [this] {
            // openEntry gives no result, so the lambda returns true. exec runs only when
            // runCommand returns true.
            openEntry(m_dm);
            return true;
        }))
        return;
    // exec blocks until done finishes the dialog.
    exec();
}

void TFormInOrg::showEvent(QShowEvent *event)
{
    // The header reads ORG_FULL from tbl_ORG's current row on every show. The first page is
    // selected and the search is cleared, so each opening starts the same way.
    lbl_ORG_FULL->setText(m_dm.tbl_ORG->text(u"ORG_FULL"_s));
    PageControl1->setCurrentIndex(0);
    edt_Search->clear();
    QDialog::showEvent(event);
}

void TFormInOrg::done(int result)
{
    // Cell text still being typed is committed first, so closeEntry stores it too. A false result
    // skips QDialog::done, and the dialog stays open.
    commitTyping();
    if (!runCommand(*m_prompter, [this] { return closeEntry(m_dm, *m_prompter); })) return;
    QDialog::done(result);
}

} // namespace vintrel
