/*
 * Table is a DataSet over one schema table, holding its rows in memory sorted by the current
 * index's fields and then by rowid. The constructor builds a single SELECT with one SQL expression
 * per field: the column for stored fields, the rewritten expression for calculated ones, and a
 * correlated subquery for lookups. A filter becomes equality tests in the WHERE clause. Editing
 * runs append or edit, then setValue into a buffer with a bitmask of the typed fields, then post.
 * post validates, writes only the typed columns inside a Transaction, reads back the fields the
 * file computes, and moves the row to its sorted place. Rows are read only when first needed, and
 * after an undo the Store's refreshAll calls reloadAfterRollback.
 */
#include "table.h"

#include "store.h"
#include "storeerror.h"

#include <QDate>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Turns a value as the Qt driver reads it into the field's type: a date from the ISO text of its
// first ten characters, a boolean as any nonzero, and the integer types cut to int.
QVariant fromSql(FieldType type, const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (type) {
    case FieldType::Date: {
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Boolean:
        return v.toLongLong() != 0;
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        return int(v.toLongLong());
    case FieldType::Float:
        return v.toDouble();
    case FieldType::String:
        return v.toString();
    }
    return v;
}

// "YYYY-MM-DD" at the start of a stored text, the way dates are written; anything else is
// left to QDate's reading of the text.
std::optional<QVariant> isoDate(const char *text, int size)
{
    // Fewer than ten bytes, a non-digit, or a missing dash gives nullopt, and columnValue then
    // falls back to fromSql. A well-formed text naming an impossible date, such as month 13, gives
    // a null value and no fallback.
    if (size < 10) return std::nullopt;
    const auto digits = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const QDate d(year, month, day);
    return d.isValid() ? QVariant(d) : QVariant();
}

// One result column as its field holds it: the same value fromSql makes of what the Qt driver
// reads, with the usual storage of each type taken straight.
QVariant columnValue(sqlite3_stmt *statement, int column, FieldType type)
{
    // Integer storage becomes int or bool directly, with no QVariant round trip. Date text tries
    // the fast ISO reading first, and everything else goes through fromSql, so values match the Qt
    // driver's path.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_column_int64(statement, column);
        switch (type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
        case FieldType::SmallInt:
            return int(n);
        case FieldType::Boolean:
            return n != 0;
        default:
            return fromSql(type, QVariant(qlonglong(n)));
        }
    }
    case SQLITE_FLOAT:
        return fromSql(type, QVariant(sqlite3_column_double(statement, column)));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        if (type == FieldType::Date)
            if (std::optional<QVariant> date = isoDate(text, size)) return *date;
        return fromSql(type, QVariant(QString::fromUtf8(text, size)));
    }
    default:
        return fromSql(type, QVariant(QByteArray(
                                 static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                 sqlite3_column_bytes(statement, column))));
    }
}

// Dates are written as ISO text and booleans as 1 or 0, the forms fromSql and isoDate read back.
QVariant toSql(FieldType type, const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (type) {
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

// E.g. a text field of size 30 gives substr(expr, 1, 30); a non-text field, or size 0, leaves the
// expression as it is.
QString textLimit(const FieldDef &f, const QString &expr)
{
    return f.isText() && f.size > 0 ? u"substr(%1, 1, %2)"_s.arg(expr).arg(f.size) : expr;
}

} // namespace

// In a calculated field, "$." becomes the alias, e.g. "$.A + $.B" under alias t becomes "t.A +
// t.B". A lookup becomes a correlated subquery that takes only its first matching row. Each lookup
// takes a new alias s1, s2, … from the shared counter, so when the result field is itself
// computed, the recursive call's aliases never clash with the outer ones.
QString fieldSqlExpression(const TableDef &table, const FieldDef &field, const QString &alias,
                           int &aliasCounter)
{
    switch (field.kind) {
    case FieldKind::Stored:
        return alias + u'.' + field.name;
    case FieldKind::Calculated: {
        QString expr = field.expression;
        return textLimit(field, expr.replace(u"$."_s, alias + u'.'));
    }
    case FieldKind::Lookup: {
        const TableDef *source = schemaTable(field.sourceTable);
        const FieldDef *result = source ? source->field(field.resultField) : nullptr;
        const FieldDef *key = table.field(field.keyField);
        if (!result || !key || !key->isStored())
            throw StoreError(u"Неверное описание поля подстановки %1."_s.arg(field.name));
        const QString inner = u"s"_s + QString::number(++aliasCounter);
        const QString value = fieldSqlExpression(*source, *result, inner, aliasCounter);
        return u"(SELECT %1 FROM %2 %3 WHERE %3.%4 = %5.%6 LIMIT 1)"_s.arg(
            textLimit(field, value), source->name, inner, field.sourceKey, alias, key->name);
    }
    }
    return {};
}

// The stored fields of this table a lookup or calculated field is computed from: a post that
// writes none of them leaves the field as it was.
quint64 Table::computedInputs(const FieldDef &field) const
{
    // A name that is not a field of this table contributes no bit. E.g. "$.A * $.C" with A at
    // index 0 and C at index 2 gives mask 0b101 = 5.
    const auto bit = [this](const QString &name) {
        const int i = m_def.fieldIndex(name);
        return i < 0 ? quint64(0) : quint64(1) << i;
    };
    switch (field.kind) {
    case FieldKind::Stored:
        return 0;
    case FieldKind::Lookup:
        return bit(field.keyField);
    case FieldKind::Calculated: {
        // Static, so the pattern is compiled once for all tables.
        static const QRegularExpression column(u"\\$\\.([A-Za-z_][A-Za-z0-9_]*)"_s);
        quint64 inputs = 0;
        for (const QRegularExpressionMatch &m : column.globalMatch(field.expression))
            inputs |= bit(m.captured(1));
        return inputs;
    }
    }
    return 0;
}

Table::Table(Store &store, const TableDef &def, QObject *parent)
    : DataSet(parent), m_store(store), m_def(def), m_indexName(def.defaultIndex)
{
    setObjectName(def.objectName);
    // Sets of fields (typed, written, read back) are kept as a bit per field.
    if (def.fields.size() > 64)
        throw StoreError(u"В таблице %1 больше 64 полей."_s.arg(def.name));
    QStringList names, titles;
    int aliases = 0;
    for (const FieldDef &f : def.fields) {
        names << f.name;
        titles << f.title();
        m_expressions << fieldSqlExpression(def, f, u"t"_s, aliases);
        m_inputs.push_back(computedInputs(f));
    }
    setFields(names, titles);
    // rowid is column 0, which is why convertRow reads field i from column i + 1.
    m_selectSql = u"SELECT t.rowid, %1 FROM %2 t"_s.arg(m_expressions.join(u", "_s), def.name);
    m_order = orderFields();
    // Registered so the Store's refreshAll reaches this table after a rollback; the destructor
    // unregisters it.
    m_store.registerDataSet(this);
}

Table::~Table()
{
    m_store.unregisterDataSet(this);
}

void Table::open()
{
    if (isOpen()) return;
    m_state = State::Browse;
    // The rows are read when something first looks at them: a register of thousands of rows
    // that nothing shows or searches costs nothing to open.
    m_deferred = true;
    // With m_deferred set, reload reads nothing and only tells the watchers.
    reload(0);
}

// Drops the rows and any pending edit without writing it.
void Table::close()
{
    m_state = State::Inactive;
    m_buffer.clear();
    m_insertIndex = -1;
    setRows({}, -1);
    emit stateChanged();
}

// Only stored fields may appear in a filter; a bad term throws before anything has changed.
Filter Table::checkedFilter(const QString &text) const
{
    Filter parsed = Filter::parse(text);
    for (const FilterTerm &term : parsed.terms()) {
        const FieldDef *f = m_def.field(term.field);
        if (!f || !f->isStored())
            throw StoreError(u"Неверное условие фильтра: в таблице %1 нет поля %2."_s.arg(
                m_def.name, term.field));
    }
    return parsed;
}

// With the filter off, only the text is stored. With it on, a pending edit is posted first, then
// the rows are re-read with the current row kept.
void Table::setFilterText(const QString &text)
{
    Filter parsed = checkedFilter(text);
    if (m_filtered && isOpen()) checkBrowseMode();
    m_filter = std::move(parsed);
    m_filterText = text;
    if (m_filtered && isOpen()) reload(keptBookmark());
}

void Table::setFiltered(bool on)
{
    if (on == m_filtered) return;
    if (isOpen()) checkBrowseMode();
    m_filtered = on;
    if (isOpen()) reload(keptBookmark());
}

// Turns the filter on and goes to the first row: reload(0) finds no row with rowid 0, so row 0
// becomes current.
void Table::applyFilter(const QString &text)
{
    // A refused text leaves the filter as it was, switched on or off.
    Filter parsed = checkedFilter(text);
    if (isOpen()) checkBrowseMode();
    m_filter = std::move(parsed);
    m_filterText = text;
    m_filtered = true;
    if (isOpen()) reload(0);
}

// An empty name means the table's default order. Rows are re-sorted in memory rather than read
// again, and the bookmark keeps the current row current.
void Table::setIndexName(const QString &name)
{
    if (!name.isEmpty() && !m_def.index(name))
        throw StoreError(u"В таблице %1 нет индекса %2."_s.arg(m_def.name, name));
    readIfDeferred(); // in the old order, so that the current row stays the current one
    if (isOpen()) checkBrowseMode();
    m_indexName = name;
    m_order = orderFields();
    if (isOpen()) {
        const Bookmark keep = bookmark();
        std::vector<Row> rows = std::move(m_rows);
        sortRows(rows);
        setRows(std::move(rows), 0);
        gotoBookmark(keep);
    }
}

std::vector<int> Table::orderFields() const
{
    QStringList names = m_def.defaultOrder;
    if (const IndexDef *ix = m_indexName.isEmpty() ? nullptr : m_def.index(m_indexName))
        names = ix->fields;
    std::vector<int> out;
    for (const QString &n : names)
        out.push_back(m_def.fieldIndex(n));
    return out;
}

// Compares the key fields in order; the rowid tie-break makes the order total, so the sort and
// placeRow's upper_bound always agree.
bool Table::rowLess(const Row &a, const Row &b) const
{
    for (int f : m_order) {
        const int c = compareValues(a.values[f], b.values[f]);
        if (c != 0) return c < 0;
    }
    return a.rowid < b.rowid; // equal keys keep the order of adding
}

void Table::sortRows(std::vector<Row> &rows) const
{
    std::sort(rows.begin(), rows.end(),
              [this](const Row &a, const Row &b) { return rowLess(a, b); });
}

Row Table::convertRow(sqlite3_stmt *statement) const
{
    Row row;
    row.rowid = sqlite3_column_int64(statement, 0);
    row.values.reserve(int(m_def.fields.size()));
    for (size_t i = 0; i < m_def.fields.size(); ++i)
        row.values << columnValue(statement, int(i) + 1, m_def.fields[i].type);
    return row;
}

std::vector<Row> Table::readRows(const QString &where, const QVariantList &values) const
{
    std::vector<Row> rows;
    // An empty condition reads every row.
    m_store.readEach(where.isEmpty() ? m_selectSql : m_selectSql + u" WHERE "_s + where, values,
                     [&](sqlite3_stmt *statement) { rows.push_back(convertRow(statement)); });
    return rows;
}

// Each filter term becomes "t.NAME = ?", joined with AND; with the filter off, every row is read.
// There is no ORDER BY: rowLess sorts the rows in memory.
std::vector<Row> Table::readVisibleRows() const
{
    QStringList conditions;
    QVariantList values;
    if (m_filtered) {
        for (const FilterTerm &term : m_filter.terms()) {
            conditions << u"t.%1 = ?"_s.arg(m_def.field(term.field)->name);
            values << term.value;
        }
    }
    std::vector<Row> rows = readRows(conditions.join(u" AND "_s), values);
    sortRows(rows);
    return rows;
}

// keepRowid 0, or a rowid no longer present, makes the first row current.
void Table::reload(qint64 keepRowid)
{
    m_insertIndex = -1;
    if (m_deferred) {
        // Nothing has looked at the rows since the table was opened: they are read when
        // something does, under the filter and order then in force. The watchers hear now.
        emit rowsReset();
        emit afterScroll();
        return;
    }
    std::vector<Row> rows = readVisibleRows();
    int current = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].rowid == keepRowid) current = int(i);
    setRows(std::move(rows), current);
}

// Sets the cursor fields directly, to the first row or -1 when there are none, and emits no
// signal.
void Table::readDeferredRows()
{
    std::vector<Row> rows = readVisibleRows(); // a refusal leaves them still to be read
    m_rows = std::move(rows);
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_bof = m_rows.empty();
    m_deferred = false;
}

// While rows are deferred there is no current row to keep, so 0 asks reload for the first row.
Bookmark Table::keptBookmark() const
{
    return m_deferred ? 0 : bookmark();
}

// The in-memory counterpart of readVisibleRows' WHERE clause, used by placeRow after a post.
bool Table::rowMatchesFilter(const Row &row) const
{
    if (!m_filtered) return true;
    for (const FilterTerm &term : m_filter.terms())
        if (!Filter::valueMatches(row.values[m_def.fieldIndex(term.field)], term.value))
            return false;
    return true;
}

void Table::refresh()
{
    if (!isOpen()) return;
    checkBrowseMode(); // a pending edit is stored, never thrown away
    reload(keptBookmark());
}

void Table::reloadAfterRollback()
{
    if (!isOpen()) return;
    // A pending edit survives the undo of the command around it: the operator's typing is kept.
    const State state = m_state;
    const QVariantList buffer = m_buffer;
    const quint64 typed = m_typed;
    // A pending insert has no rowid to keep, so the first row is asked for.
    const Bookmark keep = m_insertIndex >= 0 ? 0 : keptBookmark();
    // Set to Browse before reloading, so neither reload nor the append below posts the saved
    // buffer.
    m_state = State::Browse;
    reload(keep);
    // An edit comes back only if its row still exists after the undo; otherwise the typing is
    // dropped. An insert gets a new phantom row carrying the saved values.
    if (state == State::Edit && gotoBookmark(keep)) {
        m_buffer = buffer;
        m_typed = typed;
        m_state = State::Edit;
    } else if (state == State::Insert) {
        append();
        m_buffer = buffer;
        m_typed = typed;
    }
    emit stateChanged();
}

void Table::checkBrowseMode()
{
    // The pending edit belongs to the current row: it is stored before the cursor or the
    // visible rows change, so it can never land on another row.
    // While the rows are re-read after an undo nothing is written: the edit stays pending.
    if (isEditing() && !m_store.isRereading()) post();
}

// While editing, readers see the buffer, typed values included, instead of the stored row.
QVariant Table::currentValue(int field) const
{
    if (isEditing()) return m_buffer.value(field);
    return DataSet::currentValue(field);
}

void Table::setState(State state)
{
    if (m_state == state) return;
    m_state = state;
    emit stateChanged();
}

void Table::append()
{
    if (!isOpen()) throw StoreError(u"Таблица %1 не открыта."_s.arg(m_def.name));
    readIfDeferred(); // the new row goes after the rows there are
    // A pending edit is posted first; if that throws, no new row is added.
    if (isEditing()) post();
    m_buffer = QVariantList();
    for (size_t i = 0; i < m_def.fields.size(); ++i)
        m_buffer << QVariant();
    m_typed = 0;
    Row phantom;
    phantom.values = m_buffer;
    m_rows.push_back(phantom);
    // m_insertIndex marks the phantom row, so cancel can remove it and reloadAfterRollback can
    // recognise it.
    m_insertIndex = int(m_rows.size()) - 1;
    m_eof = m_bof = false;
    m_state = State::Insert;
    emit rowsReset();
    moveCursor(m_insertIndex);
    emit stateChanged();
}

void Table::edit()
{
    if (isEditing()) return;
    if (!isOpen()) throw StoreError(u"Таблица %1 не открыта."_s.arg(m_def.name));
    readIfDeferred();
    if (m_current < 0)
        throw StoreError(u"В таблице %1 нет записи для изменения."_s.arg(m_def.name));
    // m_typed starts at 0, so a post with no setValue writes nothing: writeBuffer skips the
    // UPDATE.
    m_buffer = m_rows[size_t(m_current)].values;
    m_typed = 0;
    setState(State::Edit);
}

QVariant Table::normalizedInput(const FieldDef &f, const QVariant &v) const
{
    if (!v.isValid() || v.isNull()) return {};
    const auto refuse = [&f](const QString &what) {
        return StoreError(u"Значение поля «%1» %2."_s.arg(f.title(), what));
    };
    // Blank input becomes null, except that a String field keeps text made only of whitespace;
    // only its empty string becomes null.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() &&
        (f.type != FieldType::String || v.toString().isEmpty()))
        return {};
    switch (f.type) {
    case FieldType::String:
        return v.toString();
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt: {
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok)
                                                          : v.toDouble(&ok);
        // Whole numbers only, within 32 bits: "12.0" becomes 12, and "12.5" or 3e9 is refused.
        if (!ok || d != double(qint64(d))) throw refuse(u"должно быть целым числом"_s);
        if (d < -2147483648.0 || d > 2147483647.0) throw refuse(u"вне допустимых пределов"_s);
        return int(d);
    }
    case FieldType::Float: {
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString
                             ? v.toString().trimmed().replace(u',', u'.').toDouble(&ok)
                             : v.toDouble(&ok);
        if (!ok) throw refuse(u"должно быть числом"_s);
        return d;
    }
    case FieldType::Date: {
        QDate d = v.toDate();
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            // ISO first, then day.month.year with dots.
            d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid()) d = QDate::fromString(s, u"dd.MM.yyyy"_s);
        }
        if (!d.isValid()) throw refuse(u"не является датой"_s);
        return d;
    }
    case FieldType::Boolean: {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == u"1"_s || s == u"true"_s || s == u"да"_s) return true;
            if (s == u"0"_s || s == u"false"_s || s == u"нет"_s) return false;
            throw refuse(u"должно быть «да» или «нет»"_s);
        }
        return v.toBool();
    }
    }
    return v;
}

void Table::setValue(const QString &field, const QVariant &value)
{
    const int i = requireField(field);
    const FieldDef &f = m_def.fields[size_t(i)];
    if (!isEditing()) throw StoreError(u"Таблица %1 не в режиме редактирования."_s.arg(m_def.name));
    if (!f.isStored() || f.type == FieldType::AutoInc)
        throw StoreError(u"Поле «%1» нельзя изменить."_s.arg(f.title()));
    m_buffer[i] = normalizedInput(f, value);
    // The bit is set even for a null value, so clearing a field writes NULL to its column.
    m_typed |= quint64(1) << i;
    emit rowChanged(m_current);
}

// Checks the stored fields at post time: required ones filled, text within its size, SmallInt
// within 16 bits. The 32-bit range was already enforced by normalizedInput.
void Table::validateBuffer() const
{
    for (size_t i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef &f = m_def.fields[i];
        if (!f.isStored() || f.type == FieldType::AutoInc) continue;
        const QVariant &v = m_buffer[int(i)];
        const bool empty = v.isNull() || !v.isValid() || (f.isText() && v.toString().isEmpty());
        if (f.required && empty)
            throw StoreError(u"Поле «%1» должно быть заполнено."_s.arg(f.title()));
        if (empty) continue;
        if (f.isText() && f.size > 0 && v.toString().size() > f.size)
            throw StoreError(
                u"Значение поля «%1» длиннее %2 символов."_s.arg(f.title()).arg(f.size));
        if (f.type == FieldType::SmallInt && (v.toInt() < -32768 || v.toInt() > 32767))
            throw StoreError(
                u"Значение поля «%1» должно быть в пределах от -32768 до 32767."_s.arg(f.title()));
    }
}

// The statement that writes the given stored fields, made once for each set of them.
const QString &Table::writeSql(quint64 fields, bool insert)
{
    // Cached per bitmask, in separate maps for insert and update. E.g. with fields A at 0 and C at
    // 2 typed, the update is "UPDATE T SET A = ?, C = ? WHERE rowid = ?": the join gives "A = ?,
    // C" and the template adds the last " = ?".
    QString &sql = (insert ? m_insertSql : m_updateSql)[fields];
    if (!sql.isEmpty()) return sql;
    QStringList columns;
    for (size_t i = 0; i < m_def.fields.size(); ++i)
        if (fields & (quint64(1) << i)) columns << m_def.fields[i].name;
    // An insert with no typed field lets the file fill every column; writeBuffer never asks for an
    // update with an empty mask.
    if (insert && columns.isEmpty())
        sql = u"INSERT INTO %1 DEFAULT VALUES"_s.arg(m_def.name);
    else if (insert)
        sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
            m_def.name, columns.join(u", "_s), QStringList(columns.size(), u"?"_s).join(u", "_s));
    else
        sql = u"UPDATE %1 SET %2 = ? WHERE rowid = ?"_s.arg(m_def.name,
                                                             columns.join(u" = ?, "_s));
    return sql;
}

// Reads the given fields of the row from the file, as the full read computes them.
void Table::readBack(Row &row, quint64 fields)
{
    // The columns follow field order, and the callback walks the fields in the same order with a
    // counter that starts at 0, since this SELECT has no rowid column.
    QString &sql = m_readBackSql[fields];
    if (sql.isEmpty()) {
        QStringList columns;
        for (size_t i = 0; i < m_def.fields.size(); ++i)
            if (fields & (quint64(1) << i)) columns << m_expressions[int(i)];
        sql = u"SELECT %1 FROM %2 t WHERE t.rowid = ?"_s.arg(columns.join(u", "_s), m_def.name);
    }
    bool found = false;
    m_store.readEach(sql, {row.rowid}, [&](sqlite3_stmt *statement) {
        found = true;
        int column = 0;
        for (size_t i = 0; i < m_def.fields.size(); ++i)
            if (fields & (quint64(1) << i))
                row.values[int(i)] = columnValue(statement, column++, m_def.fields[i].type);
    });
    // A missing row throws, which undoes the post's transaction.
    if (!found) throw StoreError(u"Запись таблицы %1 не найдена после записи."_s.arg(m_def.name));
}

void Table::writeBuffer()
{
    // Only the fields given a value are written: an edit of one field touches that column and
    // its indexes alone, and leaves the rest of the row as the file holds it.
    const bool insert = m_state == State::Insert;
    quint64 written = 0, computed = 0, numbered = 0;
    for (size_t i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef &f = m_def.fields[i];
        const quint64 bit = quint64(1) << i;
        if (!f.isStored())
            computed |= bit;
        else if (f.type == FieldType::AutoInc)
            numbered |= bit;
        else if (m_typed & bit)
            written |= bit;
    }
    QVariantList values;
    for (size_t i = 0; i < m_def.fields.size(); ++i)
        if (written & (quint64(1) << i)) values << toSql(m_def.fields[i].type, m_buffer[int(i)]);
    Row row;
    row.values = m_buffer;
    quint64 stale = 0; // fields the file computes anew
    // After an insert, every computed and autoincrement field is read back, since the file fills
    // them all.
    if (insert) {
        m_store.write(writeSql(written, true), values);
        row.rowid = m_store.lastInsertRowid();
        stale = computed | numbered;
    } else {
        row.rowid = m_rows[size_t(m_current)].rowid;
        if (written) {
            // The rowid is appended as the last value, for the WHERE's placeholder. Zero changed
            // rows means the row is gone, which throws.
            if (m_store.write(writeSql(written, false), values << row.rowid) == 0)
                throw StoreError(
                    u"Запись таблицы %1 не найдена после записи."_s.arg(m_def.name));
            // Only computed fields whose inputs meet the written mask are stale; e.g. a field
            // computed from A and C stays as it was when only B is written.
            for (size_t i = 0; i < m_def.fields.size(); ++i)
                if (m_inputs[i] & written) stale |= quint64(1) << i;
        }
    }
    if (stale) readBack(row, stale);
    // Set before the caller's afterPost runs, so postedValue there already sees the stored row.
    m_lastPosted = row;
    const int old = m_current;
    m_insertIndex = -1;
    m_state = State::Browse;
    m_typed = 0;
    placeRow(std::move(row), old);
}

void Table::placeRow(Row row, int oldIndex)
{
    // The row fits at i when it is not less than the row before it and the row after it is not
    // less than it.
    const auto fitsAt = [this, &row](int i) {
        return (i == 0 || !rowLess(row, m_rows[size_t(i - 1)])) &&
               (i + 1 >= int(m_rows.size()) || !rowLess(m_rows[size_t(i + 1)], row));
    };
    if (rowMatchesFilter(row) && fitsAt(oldIndex)) {
        // Most edits leave the row where it stands: no need to move thousands of rows.
        m_rows[size_t(oldIndex)] = std::move(row);
        m_eof = m_bof = false;
        emit rowChanged(oldIndex);
        moveCursor(oldIndex);
        return;
    }
    m_rows.erase(m_rows.begin() + oldIndex);
    if (!rowMatchesFilter(row)) {
        // The row left the filter: the cursor stays where the row was.
        setRows(std::move(m_rows), oldIndex);
        return;
    }
    // upper_bound over the remaining, still sorted rows; the rowid tie-break places the row after
    // equal keys with a smaller rowid.
    auto pos = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                [this](const Row &a, const Row &b) { return rowLess(a, b); });
    const int index = int(pos - m_rows.begin());
    m_rows.insert(pos, std::move(row));
    m_eof = m_bof = false;
    if (index == oldIndex)
        emit rowChanged(index);
    else
        emit rowsReset();
    moveCursor(index);
}

// beforePost and validateBuffer can refuse before anything is written. The state, buffer and typed
// mask are copied so a failed write can give the operator's input back. Inside an outer command,
// the Transaction here is a savepoint within it.
void Table::post()
{
    if (!isEditing()) return;
    if (beforePost) beforePost(*this);
    validateBuffer();
    const State editing = m_state;
    const QVariantList typed = m_buffer;
    const quint64 typedFields = m_typed;
    const Bookmark edited = editing == State::Edit ? bookmark() : 0;
    try {
        Transaction tx(m_store);
        writeBuffer();
        if (afterPost) afterPost(*this);
        tx.commit();
    } catch (...) {
        // The command was undone and the rows re-read; what the operator typed stays in
        // editing for another try.
        if (m_state == State::Browse) {
            if (editing == State::Insert)
                append();
            else if (gotoBookmark(edited))
                m_state = State::Edit;
            if (isEditing()) m_buffer = typed, m_typed = typedFields;
            emit stateChanged();
        }
        throw;
    }
    // The buffer is cleared only after the commit has succeeded.
    m_buffer.clear();
    emit stateChanged();
}

QVariant Table::postedValue(const QString &field) const
{
    return m_lastPosted.values.value(requireField(field));
}

void Table::cancel()
{
    // Removes the phantom row and puts the cursor on the row before it, or on row 0.
    if (m_state == State::Insert && m_insertIndex >= 0) {
        m_rows.erase(m_rows.begin() + m_insertIndex);
        const int back = std::max(0, m_insertIndex - 1);
        m_insertIndex = -1;
        m_buffer.clear();
        m_state = State::Browse;
        setRows(std::move(m_rows), back);
        emit stateChanged();
        return;
    }
    if (m_state == State::Edit) {
        m_buffer.clear();
        setState(State::Browse);
        // Emitted so views show the stored values again instead of the discarded typing.
        emit rowChanged(m_current);
    }
}

void Table::remove()
{
    // A row that was never written is only dropped; nothing is deleted from the file.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    readIfDeferred();
    if (m_current < 0) throw StoreError(u"В таблице %1 нет записи для удаления."_s.arg(m_def.name));
    // beforeRemove can throw to refuse; a pending edit is discarded, not posted, before the
    // delete.
    if (beforeRemove) beforeRemove(*this);
    if (m_state == State::Edit) cancel();
    // If the DELETE throws, the guard rolls the command back and the rows are re-read.
    Transaction tx(m_store);
    m_store.exec(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(m_def.name),
                 {m_rows[size_t(m_current)].rowid});
    tx.commit();
    const int at = m_current;
    m_rows.erase(m_rows.begin() + at);
    // The cursor stays at the same index, which now holds the next row.
    setRows(std::move(m_rows), at);
}

} // namespace vintrel
