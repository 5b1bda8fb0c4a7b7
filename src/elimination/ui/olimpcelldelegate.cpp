#include "olimpcelldelegate.h"

#include "data/dataset.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

namespace vintrel {

using namespace Qt::StringLiterals;

OlimpCellDelegate::OlimpCellDelegate(const DataSet &rows, int editableColumn, QObject *parent)
    : QStyledItemDelegate(parent), m_rows(rows), m_editableColumn(editableColumn)
{
}

void OlimpCellDelegate::setTickColumn(int column, const QString &field, Tick tick)
{
    m_tickColumn = column;
    m_tickField = field;
    m_tick = std::move(tick);
}

bool OlimpCellDelegate::ticked(int row) const
{
    return m_rows.cell(row, m_rows.fieldIndex(m_tickField)).toBool();
}

bool OlimpCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (index.column() != m_tickColumn || !m_tick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    const bool space = event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    if (click || space) {
        m_tick(index.row(), !ticked(index.row()));
        return true;
    }
    // The press and the double-click of a click belong to the tick too: no editor opens.
    return event->type() == QEvent::MouseButtonPress ||
           event->type() == QEvent::MouseButtonDblClick;
}

QColor OlimpCellDelegate::pairColor(int pair)
{
    return pair % 2 == 0 ? QColor(204, 255, 204) : QColor(204, 255, 255);
}

QWidget *OlimpCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    if (index.column() != m_editableColumn) return nullptr; // the tick is clicked, not typed
    // A text editor for the number, so that whatever is typed reaches the touches rule and
    // gets its message, rather than a spin box silently keeping some keys out.
    auto *editor = new QLineEdit(parent);
    editor->setFont(option.font);
    return editor;
}

void OlimpCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void OlimpCellDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int pair = m_rows.cell(index.row(), m_rows.fieldIndex(u"NUM_PAIR"_s)).toInt();
    option->backgroundBrush = pairColor(pair);
    option->state &= ~QStyle::State_Selected; // the pair colour holds on the current row too
    option->palette.setColor(QPalette::Text, Qt::black);
    option->font.setBold(false);
    option->font.setItalic(false);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    if (index.column() == m_tickColumn) {
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
}

} // namespace vintrel
