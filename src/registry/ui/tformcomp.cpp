/*
 * Runs a modal dialog that edits the current competition row of tbl_COMP and the list of its
 * aspects. The constructor builds a heading and a name label, a panel of field binders over
 * tbl_COMP, an aspect grid over DS_ASPECT beside a variant legend, and a navigator whose Refresh
 * and Delete call the aspect helpers. All widgets report through a ForwardingPrompter owned by the
 * dialog, so setPrompter can redirect every message without rebinding anything. Each showEvent
 * reloads the aspects, the official choices and every binder. done runs closeCompetition and
 * closes the window only when that succeeds.
 */
#include "tformcomp.h"

#include "app/command.h"
#include "registry/competition.h"

#include "app/currentcontext.h"
#include "app/helppage.h"
#include "widgets/datagrid.h"
#include "widgets/datefieldedit.h"
#include "widgets/dbnavigator.h"
#include "widgets/documentviewer.h"
#include "widgets/fieldbinder.h"
#include "widgets/forwardingprompter.h"
#include "app/prompter.h"
#include "data/datasource.h"
#include "data/dm.h"
#include "data/storeerror.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Puts the same text in the tooltip and the status tip, so hovering and the status bar show the
// same hint.
void setHint(QWidget *w, const QString &hint)
{
    w->setToolTip(hint);
    w->setStatusTip(hint);
}

// Returns a new label owned by parent. Its font is a bold copy of the label's default font.
QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel::font returns a value, so the font is copied, changed and set back.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The raw prompter is wrapped in an owned ForwardingPrompter, and the wrapper is what every binder
// and the navigator receive. A later setPrompter therefore reaches them all.
TFormComp::TFormComp(TDM &dm, CurrentContext &context, const Workspace &workspace,
                     Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_context(context), m_workspace(workspace),
      m_prompter(std::make_unique<ForwardingPrompter>(prompter))
{
    setObjectName(u"FormComp"_s);
    setWindowTitle(u"Соревнования"_s);
    // CustomizeWindowHint keeps only the listed title, close and minimize buttons. Together with
    // the fixed size set at the end, this leaves the window with no way to be resized.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *heading = boldLabel(u"ИНФОРМАЦИЯ О  ПРОВОДИМОМ СОРЕВНОВАНИИ"_s, this);
    heading->setObjectName(u"lbl_Heading"_s);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    lbl_NAME = new QLabel(this);
    lbl_NAME->setObjectName(u"lbl_NAME"_s);
    lbl_NAME->setAlignment(Qt::AlignHCenter);
    lbl_NAME->setWordWrap(true);
    layout->addWidget(lbl_NAME);
    layout->addWidget(buildCompetitionFields());
    layout->addWidget(buildAspects(), 1);

    auto *bottom = new QHBoxLayout;
    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(u"DBNavigator1"_s);
    // The navigator moves over tbl_ASPECT and reports through the wrapper, not through the
    // prompter passed in.
    DBNavigator1->bind(dm.tbl_ASPECT, m_prompter.get());
    // Refresh and Delete are replaced by the aspect helpers. Refresh also takes the current
    // context, and Delete takes the wrapper for its prompts.
    DBNavigator1->setAction(DBNavigator::Refresh, [this] { refreshAspects(m_dm, m_context); });
    DBNavigator1->setAction(DBNavigator::Delete, [this] { deleteAspect(m_dm, *m_prompter); });
    bottom->addWidget(DBNavigator1);
    bottom->addStretch(1);
    btn_Help = new QPushButton(u"Справка"_s, this);
    btn_Help->setObjectName(u"btn_Help"_s);
    // Auto-default is off, so pressing Enter in a field does not press this button.
    btn_Help->setAutoDefault(false);
    connect(btn_Help, &QPushButton::clicked, this,
            [this] { showHelpPage(m_workspace, helpPageOfWindow(objectName()), *m_prompter); });
    bottom->addWidget(btn_Help);
    btn_Close = new QPushButton(u"Закрыть"_s, this);
    btn_Close->setObjectName(u"btn_Close"_s);
    btn_Close->setAutoDefault(false);
    // The button only accepts. The storing happens in done, which accept, reject and the title-bar
    // close all reach, so every way of closing takes the same path.
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(btn_Close);
    layout->addLayout(bottom);

    // The name label follows tbl_COMP when its rows are reloaded or its current row changes. It is
    // also filled once now, before any signal arrives.
    connect(dm.tbl_COMP, &DataSet::rowsReset, this, &TFormComp::refreshName);
    connect(dm.tbl_COMP, &DataSet::rowChanged, this, &TFormComp::refreshName);
    refreshName();
    setFixedSize(760, 600);
}

TFormComp::~TFormComp() = default;

void TFormComp::setPrompter(Prompter &prompter)
{
    // The constructor is the only place m_prompter is set, and it always creates a
    // ForwardingPrompter, which is what makes this static_cast valid.
    static_cast<ForwardingPrompter *>(m_prompter.get())->setTarget(prompter);
}

QWidget *TFormComp::buildCompetitionFields()
{
    auto *box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(box);
    // Every editor below binds to this table. The lambdas read and advance row to place their grid
    // rows.
    Table &comp = *m_dm.tbl_COMP;
    int row = 0;
    // Each line edit spans columns 1 to 3 and advances row. Its binder is kept in m_binders so
    // that showEvent can refresh it.
    const auto addEdit = [&](const QString &caption, const QString &field, const QString &hint) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(u"ed_"_s + field);
        setHint(edit, hint);
        grid->addWidget(new QLabel(caption, box), row, 0);
        grid->addWidget(edit, row++, 1, 1, 3);
        m_binders << bindLineEdit(edit, comp, field, *m_prompter);
    };
    addEdit(u"Краткое название"_s, u"NAME"_s, u"Краткое название соревнований"_s);
    addEdit(u"Название в шапке"_s, u"NAME1"_s, u"Название соревнований в шапке - 1 строка"_s);
    // The empty captions leave column 0 blank, so NAME2 and NAME3 read as continuation lines of
    // NAME1.
    addEdit(QString(), u"NAME2"_s, u"Название соревнований в шапке - 2 строка"_s);
    addEdit(QString(), u"NAME3"_s, u"Название соревнований в шапке - 3 строка"_s);
    addEdit(u"Место проведения"_s, u"PLACE"_s, u"Место проведения"_s);

    // Dates do not advance row. The two calls below share one row at columns 0 and 2, and the
    // caller increments row afterwards.
    const auto addDate = [&](const QString &caption, const QString &field, const QString &hint,
                             int column) {
        auto *edit = new DateFieldEdit(box);
        edit->setObjectName(u"ed_"_s + field);
        setHint(edit, hint);
        grid->addWidget(new QLabel(caption, box), row, column);
        grid->addWidget(edit, row, column + 1);
        m_binders << bindDateEdit(edit, comp, field, *m_prompter);
    };
    addDate(u"Дата начала"_s, u"DATA1"_s, u"Дата начала соревнований"_s, 0);
    addDate(u"Дата окончания"_s, u"DATA2"_s, u"Дата окончания соревнований"_s, 2);
    ++row;

    const auto addOfficial = [&](const QString &caption, const QString &field, const QString &hint,
                                 int column) {
        auto *combo = new QComboBox(box);
        combo->setObjectName(u"cb_"_s + field);
        combo->setMinimumWidth(200);
        setHint(combo, hint);
        grid->addWidget(new QLabel(caption, box), row, column);
        grid->addWidget(combo, row, column + 1);
        // The binder goes into both lists: m_binders so showEvent refreshes its value, and
        // m_officials so it receives the person choices.
        auto *binder = new LookupComboBinder(combo, comp, field, *m_prompter);
        m_binders << binder;
        m_officials << binder;
    };
    // The five edits fill rows 0 to 4 and the dates fill row 5. After the increment, the chief
    // judge and the secretary land on row 6, and the two deputies on row 7.
    addOfficial(u"Главный судья"_s, u"JUDGE_NUM"_s, u"Выбор из списка главного судьи"_s, 0);
    addOfficial(u"Главный секретарь"_s, u"SECR_NUM"_s, u"Выбор из списка главного секретаря"_s, 2);
    ++row;
    addOfficial(u"Зам. главного судьи"_s, u"JUD1_NUM"_s,
                u"Выбор из списка первого зам.главного судьи"_s, 0);
    addOfficial(u"Зам. главного судьи"_s, u"JUD2_NUM"_s,
                u"Выбор из списка второго зам.главного судьи"_s, 2);
    // Only the input columns 1 and 3 stretch, so the caption columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget *TFormComp::buildAspects()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);

    DBGrid1 = new DataGrid(box);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    setHint(DBGrid1, u"Ввод видов соревнования"_s);
    // A new aspect is typed field by field; the row is stored when it is complete.
    m_dm.DS_ASPECT->setPostEachCell(false);
    // The columns are NUM, NAME and VARIANT in that order, and the resize modes below address them
    // by index 0 to 2.
    DBGrid1->bind(m_dm.DS_ASPECT, {u"NUM"_s, u"NAME"_s, u"VARIANT"_s});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Refused aspect cells are reported through the wrapper prompter as soon as DS_ASPECT signals
    // the failure.
    connect(m_dm.DS_ASPECT, &DataSource::editFailed, this,
            [this](const QString &message) { m_prompter->error(message); });
    row->addWidget(DBGrid1, 1);

    // A legend line that starts with a digit is a plain entry. Any other line is a heading and is
    // made bold.
    const QStringList legend = variantLegend();
    auto *panel = new QFrame(box);
    panel->setObjectName(u"pnl_Legend"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *lines = new QVBoxLayout(panel);
    lines->setSpacing(1);
    for (const QString &text : legend) {
        // front() needs a non-empty string, so every legend line must hold at least one character.
        const bool heading = !text.front().isDigit();
        QLabel *label = heading ? boldLabel(text, panel) : new QLabel(text, panel);
        // The comparison is by value, so any later line equal to the first one is centered too.
        if (text == legend.front()) label->setAlignment(Qt::AlignHCenter);
        lines->addWidget(label);
    }
    lines->addStretch(1);
    row->addWidget(panel);
    return box;
}

void TFormComp::refreshName()
{
    lbl_NAME->setText(m_dm.tbl_COMP->text(u"NAME"_s));
}

void TFormComp::showEvent(QShowEvent *event)
{
    // What the window shows is read again each time it opens.
    showAllAspects(m_dm);
    // One choices list is built and shared by all four official combos.
    const auto choices = officialChoices(m_dm);
    for (LookupComboBinder *official : m_officials)
        official->setChoices(choices);
    // Binders are refreshed only after the combos have their choices, so a lookup value can find
    // its matching item.
    for (FieldBinder *binder : m_binders)
        binder->refresh();
    refreshName();
    QDialog::showEvent(event);
}

void TFormComp::done(int result)
{
    // If closeCompetition, run through runCommand, returns false, the function returns early and
    // QDialog::done is skipped, so the window stays open.
    if (!runCommand(*m_prompter, [this] { return closeCompetition(m_dm, m_context, *m_prompter); }))
        return;
    QDialog::done(result);
}

} // namespace vintrel
