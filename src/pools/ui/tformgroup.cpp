/*
 * Shows one pool group's sheet at a time and lets the user fill it either cell by cell in DBGrid1
 * or bout by bout in the entry column beside it. Grid edits go through BoutCellDelegate to
 * storeCell and enterBoutCell, and typed scores go through enterTypedScore to enterPoolBout, both
 * run by runCommand with m_prompter. Any change of the grid's model calls refreshLive, which reads
 * livePoolView into m_live and rebuilds the bout list and the standings row for row with the
 * sheet. Before any command or group change, commitGridEditor stores a cell still being edited,
 * and the judge is posted before leaving a group or closing.
 */
#include "tformgroup.h"

#include "boutcelldelegate.h"
#include "widgets/forwardingprompter.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "data/dm.h"
#include "pools/distribution.h"
#include "pools/grouptotals.h"
#include "pools/poolsheet.h"
#include "reports/protocols.h"
#include "widgets/datagrid.h"
#include "widgets/dbnavigator.h"
#include "widgets/documentviewer.h"
#include "widgets/fieldbinder.h"
#include "widgets/fieldcolumns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Column order of the sheet: start number, name, organisation, the nine bout cells F1 to F9, then
// the totals. The constructor derives column widths and cell delegates from these names, so a
// renamed cell column would lose both.
const QStringList kSheetColumns{
    u"NUM_START"_s, u"famname"_s, u"nameorg"_s,     u"F1"_s,    u"F2"_s,         u"F3"_s,
    u"F4"_s,        u"F5"_s,      u"F6"_s,          u"F7"_s,    u"F8"_s,         u"F9"_s,
    u"FIGHT"_s,     u"VICTORY"_s, u"VIC_FIGHT_A"_s, u"PRICK"_s, u"PRICK_PASS"_s, u"nupu"_s};

// With autoDefault off, Enter pressed in the score field or the grid does not press a button of
// the dialog.
QPushButton *namedButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void setHint(QWidget *w, const QString &hint)
{
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

// The judge list pairs each name with its key, read from every row of tbl_JUDGE at call time;
// showEvent calls it on each opening, so newly added judges appear.
QList<std::pair<QString, QVariant>> judgeChoices(const TDM &dm)
{
    const Table &judges = *dm.tbl_JUDGE;
    const int key = judges.fieldIndex(u"NUM"_s);
    const int name = judges.fieldIndex(u"famnamej"_s);
    QList<std::pair<QString, QVariant>> choices;
    for (int r = 0; r < judges.recordCount(); ++r)
        choices.append({judges.cell(r, name).toString(), judges.cell(r, key)});
    return choices;
}

} // namespace

TFormGroup::TFormGroup(TDM &dm, CurrentContext &context, const Workspace &workspace,
                       Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_context(context), m_workspace(workspace),
      m_prompter(std::make_unique<ForwardingPrompter>(prompter))
{
    setObjectName(u"FormGroup"_s);
    setWindowTitle(u"Группы"_s);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->bind(dm.DS_REZ_TOUR, kSheetColumns);
    DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::DoubleClicked);
    // Each bout column gets its own delegate carrying its number n, so a cell typed in column Fn
    // reaches storeCell as cell n.
    for (int n = 1; n <= 9; ++n) {
        const int column = DBGrid1->columns()->columnOf(u"F%1"_s.arg(n));
        DBGrid1->setItemDelegateForColumn(
            column,
            new BoutCellDelegate(
                n, [this](int row, int cell, const QString &text) { storeCell(row, cell, text); },
                [this](int row, int cell) { return poolCellDisagrees(m_dm, row, cell); }, DBGrid1));
    }
    // The whole sheet in view: narrow cells and totals, the names take what is left.
    QHeaderView *header = DBGrid1->horizontalHeader();
    header->setMinimumSectionSize(24);
    for (int column = 0; column < kSheetColumns.size(); ++column) {
        const QString &field = kSheetColumns[column];
        // Only two-character names starting with F are bout cells: "F3" is one, "FIGHT" is not.
        // Bout cells get 30, nameorg gets 96, and every other column gets 52.
        const bool cell = field.size() == 2 && field.startsWith(u'F');
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        DBGrid1->setColumnWidth(column, cell ? 30 : field == u"nameorg"_s ? 96 : 52);
    }
    // The start number column, set to 52 by the loop, is narrowed to 30 afterwards.
    DBGrid1->setColumnWidth(0, 30);
    header->setSectionResizeMode(DBGrid1->columns()->columnOf(u"famname"_s), QHeaderView::Stretch);
    // The queued connection shows the message only after the failing edit has returned, and the
    // focus then goes back to the grid for another try.
    connect(
        dm.DS_REZ_TOUR, &DataSource::editFailed, this,
        [this](const QString &message) {
            m_prompter->error(message);
            DBGrid1->setFocus();
        },
        Qt::QueuedConnection);
    DBGrid1->setEnterMovesDown(true);
    lbl_Remaining = namedLabel(u"lbl_Remaining"_s, {}, this);
    layout->addWidget(lbl_Remaining);
    auto *sheet = new QHBoxLayout;
    sheet->setSpacing(0);
    sheet->addWidget(DBGrid1, 1);
    grd_Live = new QTableWidget(0, 6, this);
    grd_Live->setObjectName(u"grd_Live"_s);
    grd_Live->setHorizontalHeaderLabels(
        {u"V"_s, u"V/M"_s, u"TS"_s, u"TR"_s, u"Инд."_s, u"Место"_s});
    grd_Live->setToolTip(u"Победы, доля побед, нанесённые и полученные уколы, индекс и место в "
                         u"группе по уже введённым боям"_s);
    grd_Live->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Live->setFocusPolicy(Qt::NoFocus);
    grd_Live->setSelectionMode(QAbstractItemView::NoSelection);
    grd_Live->verticalHeader()->hide();
    grd_Live->horizontalHeader()->setMinimumSectionSize(24);
    // The width is both frames plus two, plus 4×34 and 2×46 for the columns, so 228 more than the
    // frames and exactly the table with no scroll room.
    int liveWidth = grd_Live->frameWidth() * 2 + 2;
    for (int column = 0; column < 6; ++column) {
        const int width = column == 1 || column == 5 ? 46 : 34;
        grd_Live->setColumnWidth(column, width);
        liveWidth += width;
    }
    grd_Live->setFixedWidth(liveWidth);
    // The table has no scroll bar of its own; its position follows DBGrid1's vertical scroll bar
    // through the connection below.
    grd_Live->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The standings scroll with the sheet's rows they stand beside.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, grd_Live->verticalScrollBar(),
            &QScrollBar::setValue);
    sheet->addWidget(grd_Live);
    sheet->addSpacing(8);
    sheet->addWidget(buildBoutEntry());
    layout->addLayout(sheet, 3);
    // Every kind of model change, resets and row changes included, rebuilds the live view, so the
    // standings never lag the cells.
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, &TFormGroup::refreshLive);
    connect(DBGrid1->model(), &QAbstractItemModel::layoutChanged, this, &TFormGroup::refreshLive);
    connect(DBGrid1->model(), &QAbstractItemModel::dataChanged, this, &TFormGroup::refreshLive);
    connect(DBGrid1->model(), &QAbstractItemModel::rowsInserted, this, &TFormGroup::refreshLive);
    connect(DBGrid1->model(), &QAbstractItemModel::rowsRemoved, this, &TFormGroup::refreshLive);

    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(u"DBNavigator1"_s);
    DBNavigator1->bind(dm.tbl_REZ_TOUR, m_prompter.get());
    layout->addWidget(DBNavigator1);
    layout->addWidget(buildParticipants(), 2);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btn_Itog = namedButton(u"btn_Itog"_s, u"Подвести итоги"_s, this);
    BitBtn1 = namedButton(u"BitBtn1"_s, u"Печать группы"_s, this);
    btnHELP = namedButton(u"btnHELP"_s, u"Справка"_s, this);
    btnCLOSE = namedButton(u"btnCLOSE"_s, u"Закрыть"_s, this);
    for (QPushButton *b : {btn_Itog, BitBtn1, btnHELP, btnCLOSE})
        bottom->addWidget(b);
    layout->addLayout(bottom);

    connect(btn_Itog, &QPushButton::clicked, this, &TFormGroup::totals);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormGroup::printGroup);
    connect(btnHELP, &QPushButton::clicked, this,
            [this] { showHelpPage(m_workspace, u"group.htm"_s, *m_prompter); });
    // Closing accepts the dialog, which goes through done and so commits the edit and posts the
    // judge first.
    connect(btnCLOSE, &QPushButton::clicked, this, &QDialog::accept);
    resize(1320, 680);
}

TFormGroup::~TFormGroup() = default;

QWidget *TFormGroup::buildTop()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    Label1 = namedLabel(u"Label1"_s, u"ГРУППА №"_s, box);
    row->addWidget(Label1);
    RxSpinEdit1 = new QSpinBox(box);
    RxSpinEdit1->setObjectName(u"RxSpinEdit1"_s);
    RxSpinEdit1->setMinimum(1);
    RxSpinEdit1->findChild<QLineEdit *>()->setReadOnly(
        true); // the group is stepped through, never typed
    RxSpinEdit1->setStyleSheet(u"QSpinBox { color: white; background: red; font-weight: bold; }"_s);
    // showEvent sets the value under a signal blocker, so only the user's stepping runs
    // groupChanged.
    connect(RxSpinEdit1, &QSpinBox::valueChanged, this, &TFormGroup::groupChanged);
    row->addWidget(RxSpinEdit1);
    lbl_KOL = namedLabel(u"lbl_KOL"_s, {}, box);
    row->addWidget(lbl_KOL);
    Label2 = namedLabel(u"Label2"_s, u"участников в текущей группе"_s, box);
    row->addWidget(Label2);
    row->addStretch(1);
    chkorg = new QCheckBox(u"с учетом орг-ций"_s, box);
    chkorg->setObjectName(u"chkorg"_s);
    row->addWidget(chkorg);
    auto *dealing = new QVBoxLayout;
    Button1 = namedButton(u"Button1"_s, u"Разнести по группам "_s, box);
    setHint(Button1, u"Разнести по группам согласно рейтинга (змейкой)"_s);
    connect(Button1, &QPushButton::clicked, this, &TFormGroup::distribute);
    dealing->addWidget(Button1);
    progress = new QProgressBar(box);
    progress->setObjectName(u"progress"_s);
    // Range 0 to 1 at value 0 shows an empty bar until distribute sets the real maximum.
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setMaximumHeight(10);
    dealing->addWidget(progress);
    row->addLayout(dealing);
    return box;
}

QWidget *TFormGroup::buildParticipants()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);

    auto *list = new QVBoxLayout;
    edt_search = new QLineEdit(box);
    edt_search->setObjectName(u"edt_search"_s);
    setHint(edt_search, u"Быстрый поиск по фамилии, введите первые буквы"_s);
    // textEdited fires only for the user's typing, so the clear in showEvent and
    // addSelectedParticipant does not start a search.
    connect(edt_search, &QLineEdit::textEdited, this,
            [this](const QString &text) { locateSurnamePrefix(m_dm, text); });
    // Enter in the search field and a double click on a participant both add the current
    // participant to the group.
    connect(edt_search, &QLineEdit::returnPressed, this, &TFormGroup::addSelectedParticipant);
    list->addWidget(edt_search);
    DBGrid2 = new DataGrid(box);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->bind(m_dm.DS_PART, {u"SURNAME"_s, u"NAME"_s, u"ORG"_s});
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TFormGroup::addSelectedParticipant);
    list->addWidget(DBGrid2, 1);
    row->addLayout(list, 2);

    auto *jury = new QGridLayout;
    auto *label3 = namedLabel(u"Label3"_s, u"ЖЮРИ"_s, box);
    label3->setStyleSheet(u"font-weight: bold;"_s);
    jury->addWidget(label3, 0, 0, 1, 2);
    jury->addWidget(namedLabel(u"Label4"_s, u"Ст.судья"_s, box), 1, 0);
    DBLookupComboBox2 = new QComboBox(box);
    DBLookupComboBox2->setObjectName(u"DBLookupComboBox2"_s);
    DBLookupComboBox2->setMinimumWidth(220);
    // The combo is bound to the JUDGE field of tbl_TOUR_PR; groupChanged and done post it, and a
    // refusal there stops the change or the close.
    m_judge = new LookupComboBinder(DBLookupComboBox2, *m_dm.tbl_TOUR_PR, u"JUDGE"_s, *m_prompter);
    jury->addWidget(DBLookupComboBox2, 1, 1);
    jury->setRowStretch(2, 1);
    row->addLayout(jury, 1);
    return box;
}

QWidget *TFormGroup::buildBoutEntry()
{
    auto *box = new QWidget(this);
    box->setFixedWidth(300);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    lbl_Bout = namedLabel(u"lbl_Bout"_s, {}, box);
    lbl_Bout->setStyleSheet(u"font-weight: bold;"_s);
    lbl_Bout->setWordWrap(true);
    column->addWidget(lbl_Bout);
    edt_Score = new QLineEdit(box);
    edt_Score->setObjectName(u"edt_Score"_s);
    edt_Score->setPlaceholderText(u"счёт: 53, 5 3, 5:3 или 3-5, затем Enter"_s);
    setHint(edt_Score, u"Уколы участников боя по порядку и Enter; Backspace или ↑ — к "
                       u"предыдущему бою, ↓ — к следующему"_s);
    // The filter gives the score field its bout keys (Enter, arrows, Backspace) before the line
    // edit handles them.
    edt_Score->installEventFilter(this);
    // textChanged also fires when showBout fills the field, so the winner buttons follow a retyped
    // stored score too.
    connect(edt_Score, &QLineEdit::textChanged, this, &TFormGroup::scoreTyped);
    column->addWidget(edt_Score);
    lbl_Level = namedLabel(u"lbl_Level"_s,
                           u"Равный счёт: победитель по приоритету — клавиша ← "
                           u"или →, либо кнопка"_s,
                           box);
    lbl_Level->setWordWrap(true);
    lbl_Level->setStyleSheet(u"color: #a00000;"_s);
    lbl_Level->hide();
    column->addWidget(lbl_Level);
    auto *winners = new QHBoxLayout;
    btn_WinnerA = namedButton(u"btn_WinnerA"_s, {}, box);
    btn_WinnerB = namedButton(u"btn_WinnerB"_s, {}, box);
    for (QPushButton *b : {btn_WinnerA, btn_WinnerB}) {
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus); // the typing goes on in the score field
        winners->addWidget(b);
    }
    connect(btn_WinnerA, &QPushButton::clicked, this,
            [this] { enterTypedScore(PoolBoutWinner::A); });
    connect(btn_WinnerB, &QPushButton::clicked, this,
            [this] { enterTypedScore(PoolBoutWinner::B); });
    column->addLayout(winners);
    lst_Bouts = new QListWidget(box);
    lst_Bouts->setObjectName(u"lst_Bouts"_s);
    lst_Bouts->setFocusPolicy(Qt::NoFocus);
    // During refreshLive the list is cleared and refilled, which moves the current row, possibly
    // to -1; the guard keeps those moves from changing the bout.
    connect(lst_Bouts, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0) showBout(row);
    });
    column->addWidget(lst_Bouts, 1);
    return box;
}

void TFormGroup::refreshLive()
{
    // m_refreshing stops nested calls while the list and table are rebuilt, and also silences the
    // bout list's row signal.
    if (m_refreshing) return;
    m_refreshing = true;
    m_live = livePoolView(m_dm);
    const int total = int(m_live.bouts.size());
    // With no bouts the count label is left empty instead of reading 0 of 0.
    lbl_Remaining->setText(
        total == 0 ? QString() : u"Осталось боёв: %1 из %2"_s.arg(m_live.remaining).arg(total));
    lst_Bouts->clear();
    for (int i = 0; i < total; ++i) {
        const PoolBoutLine &bout = m_live.bouts[i];
        // A line reads like "3. 1-4  nameA — nameB", with the score appended after three spaces
        // once the bout is entered.
        auto *item = new QListWidgetItem(
            u"%1. %2-%3  %4 — %5%6"_s.arg(i + 1).arg(bout.a).arg(bout.b).arg(
                bout.nameA, bout.nameB, bout.entered() ? u"   "_s + bout.score : QString()),
            lst_Bouts);
        if (bout.entered()) item->setForeground(QColor(0, 110, 0));
    }
    grd_Live->setRowCount(int(m_live.standings.size()));
    for (int r = 0; r < m_live.standings.size(); ++r) {
        const PoolStanding &s = m_live.standings[r];
        const QStringList values{
            QString::number(s.victories), s.bouts ? QString::number(s.ratio(), 'f', 2) : QString(),
            QString::number(s.scored),    QString::number(s.received),
            QString::number(s.index()),   QString::number(s.place)};
        for (int c = 0; c < values.size(); ++c) {
            auto *cell = new QTableWidgetItem(values[c]);
            cell->setTextAlignment(Qt::AlignCenter);
            if (c == 5)
                cell->setFont([] {
                    QFont f;
                    f.setBold(true);
                    return f;
                }());
            grd_Live->setItem(r, c, cell);
        }
        // Row heights are copied from DBGrid1 row by row; together with the shared scroll
        // position, this keeps each standing beside its sheet row.
        grd_Live->setRowHeight(r, DBGrid1->rowHeight(r));
    }
    grd_Live->horizontalHeader()->setFixedHeight(DBGrid1->horizontalHeader()->height());
    m_refreshing = false;
    // The current bout is kept but clamped, and retype is false so a score being typed survives
    // the refresh. With no bouts, qBound(0, m_bout, 0) gives 0, which showBout reports as no
    // bouts.
    showBout(qBound(0, m_bout, qMax(total - 1, 0)), false);
}

void TFormGroup::showBout(int index, bool retype)
{
    m_bout = index;
    // m_bout is stored before this check, so an index out of range, such as -1 with no bouts,
    // stays current until the next showBout.
    const bool any = index >= 0 && index < m_live.bouts.size();
    edt_Score->setEnabled(any);
    if (!any) {
        lbl_Bout->setText(u"Боёв нет: в группе нет участников"_s);
        btn_WinnerA->setText({});
        btn_WinnerB->setText({});
        return;
    }
    const PoolBoutLine &bout = m_live.bouts[index];
    lbl_Bout->setText(u"Бой %1 из %2: %3-%4\n%5 — %6"_s.arg(index + 1)
                          .arg(m_live.bouts.size())
                          .arg(bout.a)
                          .arg(bout.b)
                          .arg(bout.nameA, bout.nameB));
    btn_WinnerA->setText(u"← "_s + bout.nameA);
    btn_WinnerB->setText(bout.nameB + u" →"_s);
    {
        // Without the blocker, setting the row would fire currentRowChanged and call showBout
        // again with retype on.
        const QSignalBlocker blocker(lst_Bouts);
        lst_Bouts->setCurrentRow(index);
    }
    if (!retype) return; // what is being typed stays
    // An entered bout shows its score, ready to be typed over.
    edt_Score->setText(bout.score.section(u' ', 0, 0));
    edt_Score->selectAll();
}

void TFormGroup::scoreTyped(const QString &text)
{
    const auto score = parseBoutScore(text);
    // A score parsed with equal touches, e.g. 5 5, needs a named winner, so the buttons and the
    // hint appear only then.
    const bool level = score && score->first == score->second;
    btn_WinnerA->setEnabled(level);
    btn_WinnerB->setEnabled(level);
    lbl_Level->setVisible(level);
}

void TFormGroup::enterTypedScore(PoolBoutWinner winner)
{
    if (m_bout < 0 || m_bout >= m_live.bouts.size()) return;
    // A grid cell still being edited is stored first, so the bout entry and the cell do not
    // compete.
    commitGridEditor();
    // The bout is copied because refreshLive below replaces m_live, which would leave a reference
    // dangling.
    const PoolBoutLine bout = m_live.bouts[m_bout];
    const int entered = m_bout;
    const bool stored = runCommand(*m_prompter, [&] {
        const auto [scoreA, scoreB] = checkedBoutScore(edt_Score->text());
        return enterPoolBout(m_dm, m_context, bout.a, bout.b, scoreA, scoreB, winner, *m_prompter);
    });
    // The view is rebuilt even after a refusal, since part of the work may already show in the
    // cells.
    refreshLive();
    // After a stored bout, the next one becomes current, and the last stays current. With 10
    // bouts, entering bout index 9 gives qMin(10, 9) = 9.
    if (stored) showBout(qMin(entered + 1, int(m_live.bouts.size()) - 1));
    edt_Score->setFocus(); // back to typing, after a message box too
}

bool TFormGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the score field are handled here; everything else takes the normal
    // route.
    if (watched != edt_Score || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const auto score = parseBoutScore(edt_Score->text());
    const bool level = score && score->first == score->second;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stores the bout without a named winner, which leaves an equal score to
        // enterPoolBout's rules.
        enterTypedScore(PoolBoutWinner::Unnamed);
        return true;
    case Qt::Key_Up:
        showBout(qMax(m_bout - 1, 0));
        return true;
    case Qt::Key_Down:
        // With no bouts this gives showBout(-1), which shows the empty state.
        showBout(qMin(m_bout + 1, int(m_live.bouts.size()) - 1));
        return true;
    case Qt::Key_Backspace:
        // Backspace only moves to the previous bout when the field is empty; otherwise it deletes
        // a character as usual.
        if (!edt_Score->text().isEmpty()) break;
        showBout(qMax(m_bout - 1, 0));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Left and Right move the cursor as usual unless the typed score is equal, when they pick
        // the winner, A on the left.
        if (!level) break;
        enterTypedScore(key->key() == Qt::Key_Left ? PoolBoutWinner::A : PoolBoutWinner::B);
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormGroup::setPrompter(Prompter &prompter)
{
    // The cast holds because the constructor always creates m_prompter as a ForwardingPrompter.
    static_cast<ForwardingPrompter *>(m_prompter.get())->setTarget(prompter);
}

void TFormGroup::showEvent(QShowEvent *event)
{
    // Each opening starts from the current group of the tour, read again.
    const PoolSheetView view = activatePoolSheet(m_dm, *m_prompter);
    {
        // The spin box is set under a blocker so that reading the group does not run groupChanged
        // and post the judge again.
        const QSignalBlocker blocker(RxSpinEdit1);
        RxSpinEdit1->setMaximum(qMax(view.lastGroup, 1));
        RxSpinEdit1->setValue(qMax(view.group, 1));
        // With a single group the spin box is read-only, so it cannot be stepped at all.
        RxSpinEdit1->setReadOnly(view.lastGroup <= 1);
    }
    showView(view.kol);
    m_bout = 0;
    refreshLive();
    // Unlike refreshLive's own call, this one retypes, so the first bout's stored score is in the
    // field on opening.
    showBout(0);
    // The organisation option is shown, and checked, only in the first tour.
    chkorg->setVisible(view.firstTour);
    chkorg->setChecked(view.firstTour);
    m_judge->setChoices(judgeChoices(m_dm));
    m_judge->refresh();
    edt_search->clear();
    progress->setValue(0);
    QDialog::showEvent(event);
}

void TFormGroup::done(int result)
{
    // The edit is committed before the judge is posted, so a cell typed just before closing is not
    // lost.
    commitGridEditor();
    if (!m_judge->post()) return; // a refused judge keeps the window open
    closePoolSheet(m_dm, m_context);
    QDialog::done(result);
}

void TFormGroup::showView(int kol)
{
    lbl_KOL->setText(QString::number(kol));
}

void TFormGroup::groupChanged(int group)
{
    // The judge of the group being left is posted first; a refusal stops the switch before the
    // sheet changes.
    if (!m_judge->post()) return;
    commitGridEditor();
    const PoolSheetView view = showPoolGroup(m_dm, group, *m_prompter);
    showView(view.kol);
    m_bout = 0;
    refreshLive();
    showBout(0);
    m_judge->refresh();
}

void TFormGroup::commitGridEditor()
{
    // If an editor is open on the current cell, emitting commitData runs the delegate's
    // setModelData and so storeCell; every command calls this first.
    if (QWidget *editor = DBGrid1->indexWidget(DBGrid1->currentIndex()))
        emit DBGrid1->itemDelegateForIndex(DBGrid1->currentIndex())->commitData(editor);
}

void TFormGroup::distribute()
{
    commitGridEditor();
    // The maximum is at least 1, so a total of 0 does not leave an empty range. repaint draws the
    // bar at once while distributeIntoPools is still running.
    const DistributionProgress shown = [this](int placed, int total) {
        progress->setMaximum(qMax(total, 1));
        progress->setValue(placed);
        progress->repaint();
    };
    runCommand(*m_prompter, [&] {
        return distributeIntoPools(m_dm, m_context, chkorg->isChecked(), *m_prompter, shown);
    });
    // The bar is emptied after the distribution, whether it succeeded or not.
    progress->setValue(0);
}

void TFormGroup::addSelectedParticipant()
{
    commitGridEditor();
    runCommand(*m_prompter, [this] { return addParticipantToGroup(m_dm, m_context, *m_prompter); });
    // The search text is cleared whether or not the participant was added.
    edt_search->clear();
}

void TFormGroup::storeCell(int row, int cell, const QString &text)
{
    if (!runCommand(*m_prompter,
                    [&] { return enterBoutCell(m_dm, m_context, row, cell, text, *m_prompter); })) {
        // A refused cell keeps the grid on it, so the user can type the value again.
        DBGrid1->markEditRefused(); // the cell stays current
        DBGrid1->setFocus();        // and takes the keys again once the message is closed
    }
}

void TFormGroup::printGroup()
{
    commitGridEditor();
    runCommand(*m_prompter,
               [this] { return printAndOpen<Protocol::PoolSheet>(m_dm, m_context, *m_prompter); });
}

void TFormGroup::totals()
{
    commitGridEditor();
    runCommand(*m_prompter, [this] { return totalCurrentGroup(m_dm, m_context, *m_prompter); });
}

} // namespace vintrel
