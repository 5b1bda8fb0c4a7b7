/*
 * A QTableView over a FieldColumns model that shows chosen fields of a DataSource and keeps the
 * grid's row and the data set's row in step both ways. The source's currentRowChanged moves the
 * grid through followSource. The operator's own row change moves the data set, or calls the row
 * picker, through operatorMoved. m_following stops the first direction from feeding the second.
 * Editing adds length-limited editors, tool tips for clipped values, and Enter-moves-down, which a
 * refused value cancels through m_editRefused.
 */
#include "datagrid.h"

#include "data/dataset.h"
#include "data/datasource.h"
#include "data/storeerror.h"
#include "fieldcolumns.h"

#include <QHelpEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace vintrel {

namespace {

// Text editors of a cell take no more characters than the field holds.
class SizedFieldDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A missing or non-positive length leaves the editor unlimited, and only line-edit editors
        // are limited.
        const int size = index.data(DataSource::MaxLengthRole).toInt();
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && size > 0)
            line->setMaxLength(size);
        return editor;
    }
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_columns(new FieldColumns(this))
{
    setModel(m_columns);
    setItemDelegate(new SizedFieldDelegate(this));
    verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Only operator moves to another row count: grid moves made by followSource, and
                // changes of column within the same row, are ignored.
                if (!m_following && current.isValid() && current.row() != previous.row())
                    operatorMoved(current);
            });
}

void DataGrid::bind(DataSource *source, const QStringList &fields)
{
    // The previous source can no longer move this grid.
    disconnect(m_followConnection);
    m_columns->setSource(source, fields);
    if (!source) return;
    m_followConnection =
        connect(source, &DataSource::currentRowChanged, this, &DataGrid::followSource);
    // UniqueConnection keeps a rebind to the same source from connecting markEditRefused twice.
    connect(source, &DataSource::editFailed, this, &DataGrid::markEditRefused,
            Qt::UniqueConnection);
    // The grid takes the data set's row at once; with no data set, -1 clears the selection.
    followSource(source->dataSet() ? source->dataSet()->currentRow() : -1);
}

DataSource *DataGrid::source() const
{
    return m_columns->source();
}

void DataGrid::setReadOnly(bool on)
{
    m_columns->setReadOnly(on);
    // Turning read-only off leaves the edit triggers as they are; only turning it on forces them
    // off.
    if (on) setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void DataGrid::followSource(int row)
{
    m_following = true;
    // A row of -1, or one past the grid's rows, clears the selection. Otherwise the current column
    // is kept, for example (2,3) followed to row 5 becomes (5,3), and column 0 is used when
    // nothing was current.
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clear();
    } else {
        const int column = std::max(currentIndex().column(), 0);
        const QModelIndex target = model()->index(row, column);
        if (currentIndex() != target) setCurrentIndex(target);
        scrollTo(target);
    }
    m_following = false;
}

bool DataGrid::viewportEvent(QEvent *event)
{
    // A value cut short by a narrow column shows whole in a tool tip.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data().toString();
        // The tip appears only when the text is wider than the cell less 8 pixels. The event is
        // consumed either way, so the default tip never shows.
        const int room = visualRect(index).width() - 8;
        if (index.isValid() && viewport()->fontMetrics().horizontalAdvance(text) > room)
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

void DataGrid::commitData(QWidget *editor)
{
    // The flag is cleared first, so only a refusal raised during this commit keeps the cell
    // current.
    m_editRefused = false;
    QTableView::commitData(editor);
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A delegate closes with SubmitModelCache on Enter (Tab and focus changes use other hints).
    const bool down =
        m_enterMovesDown && hint == QAbstractItemDelegate::SubmitModelCache && !m_editRefused;
    // The index is taken before the base call, which may change the current index. For example,
    // Enter on row 3 of 10 moves to row 4 in the same column; on the last row it stays.
    const QModelIndex from = currentIndex();
    QTableView::closeEditor(editor, hint);
    m_editRefused = false;
    if (down && from.isValid() && from.row() + 1 < model()->rowCount())
        setCurrentIndex(model()->index(from.row() + 1, from.column()));
}

void DataGrid::operatorMoved(const QModelIndex &current)
{
    // A row picker replaces the default move entirely.
    if (m_pick) {
        m_pick(current.row());
        return;
    }
    DataSource *s = source();
    if (!s || !s->dataSet()) return;
    try {
        s->dataSet()->moveTo(current.row());
    } catch (const StoreError &e) {
        // The row being edited could not be stored: it stays current, with what was typed.
        // The grid goes back to it once its own change of row has finished.
        QMetaObject::invokeMethod(
            this, [this, s] { followSource(s->dataSet() ? s->dataSet()->currentRow() : -1); },
            Qt::QueuedConnection);
        // Re-emitting editFailed also reaches markEditRefused, so a pending Enter does not move
        // down.
        emit s->editFailed(e.message());
    }
}

} // namespace vintrel
