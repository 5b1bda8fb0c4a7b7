#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace vintrel {

class DataSet;

// The cells of the elimination grid: pale green for even pairs, pale cyan for odd ones, so
// the two rows of a pair stand together; black plain text. Only the touches column is typed
// into. The tick column shows its yes/no field as a check box; a click (or the space bar) on it
// asks `tick` for the other state instead of editing the row.
class OlimpCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Tick = std::function<void(int row, bool ticked)>;
    OlimpCellDelegate(const DataSet &rows, int editableColumn, QObject *parent = nullptr);
    void setTickColumn(int column, const QString &field, Tick tick);

    static QColor pairColor(int pair);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool ticked(int row) const;

    const DataSet &m_rows;
    int m_editableColumn;
    int m_tickColumn = -1;
    QString m_tickField;
    Tick m_tick;
};

} // namespace vintrel
