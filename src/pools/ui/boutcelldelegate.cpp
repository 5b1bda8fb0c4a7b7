/*
 * Edits and colours one bout cell, F1 to F9, of the pool sheet. Typed text is not written into the
 * model but handed to the store callback along with the row and the cell number. The disagrees
 * callback decides per row whether the cell is painted in disagreementColor.
 */
#include "boutcelldelegate.h"

#include <QLineEdit>

namespace vintrel {

BoutCellDelegate::BoutCellDelegate(int cell, Store store, Disagrees disagrees, QObject *parent)
    : QStyledItemDelegate(parent), m_cell(cell), m_store(std::move(store)),
      m_disagrees(std::move(disagrees))
{
}

QColor BoutCellDelegate::disagreementColor()
{
    return QColor(255, 170, 170);
}

void BoutCellDelegate::initStyleOption(QStyleOptionViewItem *option,
                                       const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // An empty disagrees callback paints no cell.
    if (m_disagrees && m_disagrees(index.row(), m_cell))
        option->backgroundBrush = disagreementColor();
}

QWidget *BoutCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A bout cell holds at most two characters, so anything longer cannot be typed.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) line->setMaxLength(2);
    return editor;
}

void BoutCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    Q_UNUSED(model);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || !m_store) return;
    // Text equal to what the cell already shows is not stored, so opening and leaving a cell
    // without typing triggers no checks or messages.
    if (line->text() == index.data(Qt::EditRole).toString()) return; // nothing typed
    m_store(index.row(), m_cell, line->text());
}

} // namespace vintrel
