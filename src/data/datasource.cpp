/*
 * Adapts a DataSet to Qt's table model for grids. There is one column per field, and rows are
 * counted lazily on the first rowCount call. The data set's reset, row-change and scroll signals
 * reach the views only while the source is enabled. Cells are shown through displayText and
 * written back through the Table behind the set, which is moved to the edited row and posted per
 * cell unless setPostEachCell turned that off. Re-enabling resets the model and announces the
 * current row, so views catch up on everything that changed while detached.
 */
#include "datasource.h"

#include "storeerror.h"
#include "table.h"

#include <QDate>
#include <QMetaMethod>

namespace vintrel {

using namespace Qt::StringLiterals;

DataSource::DataSource(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_set(dataSet)
{
    // The column count is fixed here and refreshed only by reset; rows stay uncounted until a view
    // first asks for them.
    m_columnCount = m_set->fieldCount();
    connect(m_set, &DataSet::rowsReset, this, [this] {
        if (m_enabled) reset();
    });
    connect(m_set, &DataSet::rowChanged, this, [this](int row) {
        // Rows beyond the count the views were told of are ignored, and before the first count
        // there is no row to refresh.
        if (m_enabled && m_rowsCounted && row >= 0 && row < m_rowCount)
            emit dataChanged(index(row, 0), index(row, m_columnCount - 1));
    });
    connect(m_set, &DataSet::afterScroll, this, [this] {
        if (m_enabled) announceCurrentRow();
    });
}

Table *DataSource::table() const
{
    // qobject_cast gives null both for a query and for a data set that has been deleted, since the
    // QPointer is then null.
    return qobject_cast<Table *>(m_set.data());
}

void DataSource::reset()
{
    beginResetModel();
    m_rowsCounted = false;
    // A deleted data set leaves the QPointer null, so the model reports zero columns instead of
    // dereferencing it.
    m_columnCount = m_set ? m_set->fieldCount() : 0;
    endResetModel();
}

void DataSource::announceCurrentRow()
{
    // Only a listener needs the current row: asking for it would read rows put off.
    if (isSignalConnected(QMetaMethod::fromSignal(&DataSource::currentRowChanged)))
        emit currentRowChanged(m_set->currentRow());
}

void DataSource::setEnabled(bool on)
{
    // Repeated calls do nothing, so a DetachedSource over an already detached source neither
    // resets nor announces twice.
    if (on == m_enabled) return;
    m_enabled = on;
    if (on) {
        reset();
        announceCurrentRow();
    }
}

int DataSource::fieldColumn(const QString &field) const
{
    return m_set ? m_set->fieldIndex(field) : -1;
}

int DataSource::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    // Counted when first asked: a source that nothing shows never has its table read its rows.
    if (!m_rowsCounted) {
        m_rowCount = m_set ? m_set->recordCount() : 0;
        m_rowsCounted = true;
    }
    return m_rowCount;
}

int DataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QString DataSource::displayText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::Bool:
        return value.toBool() ? u"Да"_s : u"Нет"_s;
    case QMetaType::Double:
        // Ten significant digits with a decimal comma, e.g. 12.25 shows as "12,25".
        return QString::number(value.toDouble(), 'g', 10).replace(u'.', u',');
    default:
        return value.toString();
    }
}

QVariant DataSource::data(const QModelIndex &index, int role) const
{
    // While detached the data set may hold other rows than the model announced.
    if (!m_set || !index.isValid() || index.row() >= m_set->recordCount()) return {};
    if (role == MaxLengthRole) {
        const Table *t = table();
        // Only a Table carries field definitions, so a query always reports 0, meaning no limit.
        const FieldDef *field = t ? &t->def().fields[size_t(index.column())] : nullptr;
        return field && field->isText() ? field->size : 0;
    }
    const QVariant v = m_set->cell(index.row(), index.column());
    // Views get the formatted text, while editors get the raw value in its own type.
    if (role == Qt::DisplayRole) return displayText(v);
    if (role == Qt::EditRole) return v;
    return {};
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_set)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return m_set->fieldTitle(section);
    // Vertical headers number the rows from 1.
    return section + 1;
}

Qt::ItemFlags DataSource::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const Table *t = table();
    // A query, a read-only source or an invalid index keeps the base flags, so none of its cells
    // is editable.
    if (!t || m_readOnly || !index.isValid()) return f;
    const FieldDef &field = t->def().fields[size_t(index.column())];
    // Fields that are not stored and autoincrement fields stay read-only.
    if (field.isStored() && field.type != FieldType::AutoInc) f |= Qt::ItemIsEditable;
    return f;
}

bool DataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Table *t = table();
    // Checking through flags keeps the query, read-only and field rules in one place.
    if (role != Qt::EditRole || !t || !(flags(index) & Qt::ItemIsEditable)) return false;
    try {
        // If posting the other row throws, the cursor is not moved and the error ends in the catch
        // below.
        if (t->currentRow() != index.row()) {
            t->post(); // a pending edit of another row lands first
            t->moveTo(index.row());
        }
        t->edit();
        t->setValue(t->fieldName(index.column()), value);
        if (m_postEachCell) t->post();
        return true;
    } catch (const StoreError &e) {
        // Dropping the edit leaves the row with its stored values. With posting deferred, the row
        // stays in editing so the cells typed before are kept.
        if (m_postEachCell) t->cancel();
        emit editFailed(e.message());
        return false;
    }
}

} // namespace vintrel
