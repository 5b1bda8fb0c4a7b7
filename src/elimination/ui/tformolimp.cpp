/*
 * Builds the modal window that runs a direct-elimination tour one circle at a time and wires its
 * widgets to the circle commands. The grid is bound to REZ_OLIMP's data source and drawn by
 * OlimpCellDelegate, whose tick column calls back into tickPriority. The spin box chooses the
 * circle, and each change of it filters the grid again through showCircle. Every button first
 * commits a cell still being typed, then runs its command on the shown circle through runCommand,
 * then shows a circle again so the grid reflects what was written. Each time the window is shown,
 * activate reloads the titles and the circle range from the current aspect, tour and TOUR_OLIMP
 * rows.
 */
#include "tformolimp.h"

#include "olimpcelldelegate.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/helppage.h"
#include "app/prompter.h"
#include "data/datasource.h"
#include "data/dm.h"
#include "elimination/eliminationcommands.h"
#include "widgets/datagrid.h"
#include "widgets/documentviewer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// The grid's columns in order. The delegate and the width loop find PRICK and PRIORITY by their
// position in this list, so reordering it moves the typed column and the ticked column with it.
// Column 2 stretches and column 3 is 100 wide.
const QStringList kColumns{u"NUM_PAIR"_s, u"NUM_START"_s,  u"famname"_s, u"nameorg"_s,
                           u"PRICK"_s,    u"PRICK_PASS"_s, u"VICTORY"_s, u"PRIORITY"_s};

// One of the two purple bold captions over the grid, filled by activate; `parent` owns the label.
QLabel *titleLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    QFont font(u"Arial"_s);
    font.setBold(true);
    font.setPointSize(11);
    label->setFont(font);
    label->setStyleSheet(u"color: purple;"_s);
    return label;
}

} // namespace

TFormOlimp::TFormOlimp(TDM &dm, CurrentContext &context, const Workspace &workspace,
                       Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_context(context), m_workspace(workspace), m_prompter(&prompter)
{
    setObjectName(u"FormOlimp"_s);
    setWindowTitle(u"Проведение тура прямого выбывания"_s);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopPanel());
    auto *middle = new QHBoxLayout;
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->bind(dm.DS_REZ_OLIMP, kColumns);
    // The delegate is owned by the grid and reads its values straight from tbl_REZ_OLIMP by row
    // number, so its rows must be the grid's rows. PRICK is the only column for which it opens an
    // editor.
    auto *cells =
        new OlimpCellDelegate(*dm.tbl_REZ_OLIMP, int(kColumns.indexOf(u"PRICK"_s)), DBGrid1);
    // «Победа по приоритету»: ticked on the winner's row of a bout that ended level.
    cells->setTickColumn(int(kColumns.indexOf(u"PRIORITY"_s)), u"PRIORITY"_s,
                         [this](int row, bool ticked) { tickPriority(row, ticked); });
    DBGrid1->setItemDelegate(cells);
    // With AnyKeyPressed, typing a digit starts editing at once; the delegate still opens no
    // editor outside PRICK, so keys on other columns start nothing.
    DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::DoubleClicked);
    // The names take what the numbers leave.
    for (int column = 0; column < int(kColumns.size()); ++column)
        if (column == 2)
            DBGrid1->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        else
            DBGrid1->setColumnWidth(column, column == 3                         ? 100
                                            : kColumns[column] == u"PRIORITY"_s ? 160
                                                                                : 62);
    middle->addWidget(DBGrid1, 1);
    middle->addWidget(buildRightPanel());
    layout->addLayout(middle, 1);
    layout->addWidget(buildBottomPanel());

    // Installs the touches rule before any cell can be committed; a value the rule refuses comes
    // back through the editFailed signal connected below.
    guardTypedTouches(dm);
    // The lambda reads m_prompter when the message arrives, so a prompter set later with
    // setPrompter is the one that reports.
    connect(
        dm.DS_REZ_OLIMP, &DataSource::editFailed, this,
        [this](const QString &message) {
            m_prompter->error(message);
            DBGrid1->setFocus(); // back to the refused cell once the message is closed
        },
        Qt::QueuedConnection); // not from inside the grid's commit of the cell
    DBGrid1->setEnterMovesDown(true);
    // Connected after both the grid and BitBtn6 exist, because circleChanged uses them; activate
    // blocks this signal while it resets the range.
    connect(RxSpinEdit1, &QSpinBox::valueChanged, this, &TFormOlimp::circleChanged);
    resize(940, 560); // room for the column «Победа по приоритету»
}

QWidget *TFormOlimp::buildTopPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(panel);
    DBText1 = titleLabel(u"DBText1"_s, panel);
    DBText2 = titleLabel(u"DBText2"_s, panel);
    layout->addWidget(DBText1);
    layout->addWidget(DBText2);

    auto *row = new QHBoxLayout;
    Label1 = new QLabel(u"Круг :"_s, panel);
    Label1->setObjectName(u"Label1"_s);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(u"color: red;"_s);
    RxSpinEdit1 = new QSpinBox(panel);
    RxSpinEdit1->setObjectName(u"RxSpinEdit1"_s);
    // The range is 1…1 until activate reads the tour's circles.
    RxSpinEdit1->setMinimum(1);
    RxSpinEdit1->setMaximum(1);
    RxSpinEdit1->setValue(1);
    if (auto *typed = RxSpinEdit1->findChild<QLineEdit *>())
        typed->setReadOnly(true); // stepped with the arrows only
    RxSpinEdit1->setStyleSheet(u"QSpinBox { background: red; color: white; font-weight: bold; }"_s);
    RxSpinEdit1->setMinimumWidth(60);
    Label9 = new QLabel(panel);
    Label9->setObjectName(u"Label9"_s);
    row->addWidget(Label1);
    row->addWidget(RxSpinEdit1);
    row->addWidget(Label9, 1);
    layout->addLayout(row);
    return panel;
}

QPushButton *TFormOlimp::addButton(QWidget *panel, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, panel);
    b->setObjectName(name);
    // Not auto-default, so pressing Enter while editing in the grid does not also press a button
    // of the dialog.
    b->setAutoDefault(false);
    // The panel must already have a layout; each caller creates it before adding buttons.
    panel->layout()->addWidget(b);
    return b;
}

QWidget *TFormOlimp::buildRightPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"Panel3"_s);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    BitBtn7 = addButton(panel, u"BitBtn7"_s, u"Удалить участников тура"_s);
    BitBtn8 = addButton(panel, u"BitBtn8"_s, u"Сформировать 1 круг"_s);
    BitBtn3 = addButton(panel, u"BitBtn3"_s, u"Подвести итоги круга"_s);
    BitBtn4 = addButton(panel, u"BitBtn4"_s, u"Добавить рез-ты к итоговым"_s);
    BitBtn5 = addButton(panel, u"BitBtn5"_s, u"Вывести итоговое место"_s);
    BitBtn6 = addButton(panel, u"BitBtn6"_s, u"Сформировать след-щий круг"_s);
    BitBtn2 = addButton(panel, u"BitBtn2"_s, u"Печать протоколов боя"_s);
    // The bout protocols are printed from the main window's menu "Протоколы": the button
    // says so rather than doing nothing.
    BitBtn2->setEnabled(false);
    const QString printHint =
        u"Протоколы тура прямого выбывания печатаются из меню «Протоколы» главного окна"_s;
    BitBtn2->setToolTip(printHint);
    BitBtn2->setStatusTip(printHint);
    layout->addSpacing(12);
    // The seven steps above in one, for a circle whose touches are all in.
    btn_Finish = addButton(panel, u"btn_Finish"_s, u"Завершить круг"_s);
    btn_Finish->setToolTip(
        u"Итоги круга, добавление к итоговым, места и следующий круг (Ctrl+Enter)"_s);
    btn_Finish->setStyleSheet(u"font-weight: bold;"_s);
    layout->addStretch(1);

    // The first five buttons stay on the shown circle. BitBtn6 and btn_Finish go through
    // runAndShowNext, because they may move the selector to the circle they built.
    connect(BitBtn7, &QPushButton::clicked, this, [this] { runOnShownCircle(clearCircle); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { runOnShownCircle(buildFirstCircle); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { runOnShownCircle(totalCircle); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { runOnShownCircle(addCircleToTotals); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { runOnShownCircle(giveCirclePlaces); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { runAndShowNext(buildNextCircle); });
    connect(btn_Finish, &QPushButton::clicked, this, [this] { runAndShowNext(finishCircle); });
    // Ctrl with either the main Return key or the keypad Enter calls click() on btn_Finish, so the
    // shortcut takes the same path as a mouse press.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, btn_Finish, &QPushButton::click);
    }
    return panel;
}

QWidget *TFormOlimp::buildBottomPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(u"Panel4"_s);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    BitBtn1 = addButton(panel, u"BitBtn1"_s, u"Закрыть"_s);
    btnHELP = addButton(panel, u"btnHELP"_s, u"Справка"_s);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Commits a cell that is still open before closing, so touches typed but not yet confirmed
        // are not lost with the dialog.
        commitTypedCell();
        accept();
    });
    connect(btnHELP, &QPushButton::clicked, this,
            [this] { showHelpPage(m_workspace, helpPageOfWindow(objectName()), *m_prompter); });
    return panel;
}

int TFormOlimp::shownCircle() const
{
    // The spin box is the only record of which circle is shown; every command reads it here.
    return RxSpinEdit1->value();
}

void TFormOlimp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, so reopening the dialog picks up a changed aspect, tour or list of
    // circles.
    activate();
}

void TFormOlimp::activate()
{
    DBText1->setText(m_dm.tbl_ASPECT->text(u"NAME"_s));
    DBText2->setText(m_dm.tbl_VT->text(u"NAME_TOUR"_s));
    Table &circles = *m_dm.tbl_TOUR_OLIMP;
    // The current TOUR_OLIMP row gives the circle to show; an empty table falls back to circle 1.
    const int current = circles.isEmpty() ? 1 : circles.intValue(u"NUM_CIRCLE"_s);
    int last = 1;
    // The NUM_CIRCLE of the last row is taken as the highest circle, which relies on the rows
    // running in circle order; rows for circles 1, 2 and 3 give the range 1…3.
    if (!circles.isEmpty())
        last = circles.cell(circles.recordCount() - 1, circles.fieldIndex(u"NUM_CIRCLE"_s)).toInt();
    {
        // Blocked so that setting the maximum and the value, either of which may change the value,
        // does not call circleChanged several times; the explicit call below runs it once with the
        // final value.
        const QSignalBlocker blocker(RxSpinEdit1);
        RxSpinEdit1->setMaximum(qMax(1, last));
        RxSpinEdit1->setValue(qMax(1, current));
    }
    // With a single circle the selector cannot be stepped at all.
    RxSpinEdit1->setReadOnly(RxSpinEdit1->maximum() == 1);
    circleChanged(RxSpinEdit1->value());
}

void TFormOlimp::circleChanged(int circle)
{
    // The result is ignored: for a circle the tour does not have, the grid stays as it was.
    showCircle(m_dm, m_context, circle);
    BitBtn6->setEnabled(circle < RxSpinEdit1->maximum()); // the last circle has no next one
}

void TFormOlimp::commitTypedCell()
{
    // Only an open editor on the current cell is committed. commitData makes the delegate write
    // the text to the model, so the command that follows reads what was typed rather than the
    // value from before editing.
    if (QWidget *editor = DBGrid1->indexWidget(DBGrid1->currentIndex()))
        emit DBGrid1->itemDelegate()->commitData(editor);
}

void TFormOlimp::runOnShownCircle(CircleCommand command)
{
    commitTypedCell();
    // The circle is read once, after the commit and before the command, so the grid is shown again
    // for the same circle whatever rows the command changes.
    const int circle = shownCircle();
    runCommand(*m_prompter, [&] { return command(m_dm, m_context, circle, *m_prompter); });
    // Filters the grid again after the command, whether it succeeded or was refused.
    showCircle(m_dm, m_context, circle);
}

void TFormOlimp::tickPriority(int row, bool ticked)
{
    commitTypedCell();
    const Table &rows = *m_dm.tbl_REZ_OLIMP;
    // The tick reports a grid row, but the command takes a start number. It is read from that row
    // before anything is filtered again, because filtering again could change which entrant the
    // row number points to.
    const int start = rows.cell(row, rows.fieldIndex(u"NUM_START"_s)).toInt();
    const int circle = shownCircle();
    runCommand(*m_prompter, [&] {
        return setCirclePriority(m_dm, m_context, circle, start, ticked, *m_prompter);
    });
    showCircle(m_dm, m_context, circle);
}

void TFormOlimp::runAndShowNext(ShowingCircleCommand command)
{
    commitTypedCell();
    const int circle = shownCircle();
    // Starts as the shown circle, so a command that leaves `shown` alone also leaves the view on
    // the same circle.
    int shown = circle;
    runCommand(*m_prompter, [&] { return command(m_dm, m_context, circle, *m_prompter, &shown); });
    // Setting the spin box fires circleChanged, which shows the new circle and updates BitBtn6;
    // otherwise the same circle is shown again directly.
    if (shown != circle)
        RxSpinEdit1->setValue(shown); // shows that circle
    else
        showCircle(m_dm, m_context, circle);
}

} // namespace vintrel
