/*
 * A modal dialog that shows one DataSource in a grid with a record navigator, a "(current:total)"
 * status label, and buttons to print to HTML or export to Excel. showData binds the source and
 * blocks in exec until the dialog closes. browseTable then unbinds the grid and navigator while
 * the table's UnfilteredTable guard is still alive. bindSource sets up the grid, navigator and
 * status connections every time the source, edit mode or prompter changes.
 */
#include "tformsprav.h"

#include "tools/tableprint.h"
#include "tools/unfilteredtable.h"

#include "app/command.h"
#include "app/helppage.h"
#include "app/prompter.h"
#include "data/datasource.h"
#include "data/dm.h"
#include "interchange/xlsxexport.h"
#include "widgets/datagrid.h"
#include "widgets/dbnavigator.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vintrel {

using namespace Qt::StringLiterals;

TFormSprav::TFormSprav(const Workspace &workspace, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_workspace(workspace), m_prompter(&prompter)
{
    setObjectName(u"FormSprav"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    lbl_Name = new QLabel(u"Таблица"_s, this);
    lbl_Name->setObjectName(u"lbl_Name"_s);
    lbl_Name->setAlignment(Qt::AlignCenter);
    QFont bold = lbl_Name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    lbl_Name->setFont(bold);
    layout->addWidget(lbl_Name);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    layout->addWidget(DBGrid1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"(текущая:всего) записей :"_s, this));
    lbl_Status = new QLabel(this);
    lbl_Status->setObjectName(u"lbl_Status"_s);
    lbl_Status->setMinimumWidth(70);
    bottom->addWidget(lbl_Status);
    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(u"DBNavigator1"_s);
    bottom->addWidget(DBNavigator1);
    bottom->addStretch(1);
    btn_Print = new QPushButton(u"Печать"_s, this);
    btn_Print->setObjectName(u"btn_Print"_s);
    btn_Print->setAutoDefault(false);
    connect(btn_Print, &QPushButton::clicked, this, &TFormSprav::print);
    bottom->addWidget(btn_Print);
    btn_Excel = new QPushButton(u"Сохранить в Excel"_s, this);
    btn_Excel->setObjectName(u"btn_Excel"_s);
    btn_Excel->setAutoDefault(false);
    connect(btn_Excel, &QPushButton::clicked, this, &TFormSprav::saveExcel);
    bottom->addWidget(btn_Excel);
    btn_Close = new QPushButton(u"Закрыть"_s, this);
    btn_Close->setObjectName(u"btn_Close"_s);
    btn_Close->setAutoDefault(false);
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(btn_Close);
    layout->addLayout(bottom);

    setFixedSize(820, 560);
}

TFormSprav::~TFormSprav() = default;

void TFormSprav::setPrompter(Prompter &prompter)
{
    m_prompter = &prompter;
    // The navigator keeps its own prompter, so it is rebound to the new one whenever a source is
    // shown.
    if (m_source) DBNavigator1->bind(m_source->dataSet(), m_prompter);
}

QString TFormSprav::title() const
{
    return lbl_Name->text();
}

void TFormSprav::setEditMode(bool on)
{
    m_editMode = on;
    // Only a bound source needs rebinding; without one, the new mode takes effect at the next
    // showData.
    if (m_source) bindSource();
}

void TFormSprav::showData(DataSource *source, const QString &title, bool readOnly)
{
    m_source = source;
    m_readOnly = readOnly;
    lbl_Name->setText(title);
    bindSource();
    // exec blocks, so callers such as browseTable continue only after the dialog has closed.
    exec();
}

void TFormSprav::browseTable(TDM &dm, const QString &tableName, const QString &title)
{
    Table *table = dm.table(tableName);
    if (!table) return;
    const UnfilteredTable everyRow(*table);
    showData(dm.dataSource(table), title);
    // The grid lets go of the table before its filter is put back.
    DBGrid1->bind(nullptr, {});
    DBNavigator1->bind(static_cast<DataSet *>(nullptr), m_prompter);
    m_source = nullptr;
}

void TFormSprav::browseParticipantList(TDM &dm, const CurrentContext &context)
{
    QString heading;
    // If runCommand does not report success, for example when opening the query fails, the dialog
    // is not shown.
    if (!runCommand(*m_prompter, [&] {
            heading = openParticipantList(dm, context);
            return true;
        }))
        return;
    showData(dm.DS_Temp, heading, true);
}

void TFormSprav::bindSource()
{
    // Connections from the previous source are dropped first; otherwise each rebind would add
    // another refreshStatus call to every scroll.
    for (const auto &c : m_statusConnections)
        disconnect(c);
    m_statusConnections.clear();
    DataSet *set = m_source ? m_source->dataSet() : nullptr;
    // Editing needs both edit mode and a source that was not shown read-only; the participant list
    // is always read-only.
    const bool editable = m_editMode && !m_readOnly;
    DBGrid1->bind(m_source, set ? set->fieldNames() : QStringList{});
    DBGrid1->setReadOnly(!editable);
    if (editable)
        DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::DoubleClicked);
    DBGrid1->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    DBNavigator1->setEditingAllowed(editable);
    DBNavigator1->bind(set, m_prompter);
    if (set) {
        m_statusConnections << connect(set, &DataSet::afterScroll, this, &TFormSprav::refreshStatus)
                            << connect(set, &DataSet::rowsReset, this, &TFormSprav::refreshStatus);
    }
    if (m_source)
        m_statusConnections << connect(
            m_source, &DataSource::editFailed, this,
            [this](const QString &message) { m_prompter->error(message); }, Qt::QueuedConnection);
    refreshStatus();
}

void TFormSprav::refreshStatus()
{
    const DataSet *set = m_source ? m_source->dataSet() : nullptr;
    // For example, the third of ten records shows as "(3:10)"; with no source bound the label is
    // empty.
    lbl_Status->setText(set ? u"(%1:%2)"_s.arg(set->recNo()).arg(set->recordCount()) : QString());
}

void TFormSprav::showEvent(QShowEvent *event)
{
    // The window title copies the heading, which showData sets before exec shows the dialog.
    setWindowTitle(lbl_Name->text());
    refreshStatus();
    QDialog::showEvent(event);
}

void TFormSprav::done(int result)
{
    // A cell still being typed into is stored before the browser closes.
    if (QWidget *editor = DBGrid1->indexWidget(DBGrid1->currentIndex()))
        emit DBGrid1->itemDelegate()->commitData(editor);
    QDialog::done(result);
    emit closed();
}

void TFormSprav::saveExcel()
{
    DataSet *set = m_source ? m_source->dataSet() : nullptr;
    if (!set) return;
    const QString suggested =
        m_workspace.path(u"Report"_s) + u'/' + (lbl_Name->text().isEmpty() ? u"таблица"_s : lbl_Name->text()) +
        u".xlsx"_s;
    // When m_xlsxChooser is set it replaces the file dialog. Either way, an empty path means
    // cancel and nothing is written.
    const QString path = m_xlsxChooser
                             ? m_xlsxChooser(suggested)
                             : QFileDialog::getSaveFileName(this, u"Сохранить в Excel"_s, suggested,
                                                            u"Книги Excel (*.xlsx)"_s);
    if (path.isEmpty()) return;
    runCommand(*m_prompter, [&] {
        exportDataSetXlsx(*set, lbl_Name->text(), path);
        return true;
    });
}

void TFormSprav::print()
{
    DataSet *set = m_source ? m_source->dataSet() : nullptr;
    if (!set) return;
    const QString path = tablePagePath(m_workspace);
    const bool written = runCommand(*m_prompter, [&] {
        printDataSet(*set, lbl_Name->text(), path);
        return true;
    });
    // The page is opened only when it was written and opening documents is allowed.
    if (written && documentOpeningAllowed()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace vintrel
