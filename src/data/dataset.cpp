/*
 * Implements the cursor over in-memory rows that DataSet declares, and the value ordering its
 * searches share. Every move first reads put-off rows through readIfDeferred and lets a subclass
 * finish its edit through checkBrowseMode. It then sets the eof and bof flags and moves the cursor
 * through moveCursor, which emits afterScroll. compareValues ranks empty values first, then
 * compares numbers by value, dates by date and everything else as text with russianCompare.
 */
#include "dataset.h"

#include "russiancollation.h"
#include "storeerror.h"

#include <QDate>

namespace vintrel {

using namespace Qt::StringLiterals;

int DataSet::fieldIndex(const QString &name) const
{
    // Names are stored and looked up in lower case, so Name and NAME find the same field.
    return m_byName.value(name.toLower(), -1);
}

int DataSet::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0) throw StoreError(u"Поле «%1» не найдено в «%2»."_s.arg(name, objectName()));
    return i;
}

void DataSet::setFields(const QStringList &names, const QStringList &titles)
{
    m_names = names;
    m_titles = titles;
    m_byName.clear();
    for (int i = 0; i < names.size(); ++i)
        m_byName.insert(names[i].toLower(), i);
}

void DataSet::setRows(std::vector<Row> rows, int current)
{
    m_deferred = false;
    m_rows = std::move(rows);
    // Example: with 3 rows, a current of 7 becomes 2 and -5 becomes 0; with no rows it is -1.
    m_current = m_rows.empty() ? -1 : std::clamp(current, 0, int(m_rows.size()) - 1);
    m_eof = m_bof = m_rows.empty();
    emit rowsReset();
    emit afterScroll();
}

void DataSet::moveCursor(int row)
{
    m_current = row;
    emit afterScroll();
}

void DataSet::first()
{
    readIfDeferred();
    checkBrowseMode();
    m_bof = true;
    m_eof = m_rows.empty();
    moveCursor(m_rows.empty() ? -1 : 0);
}

void DataSet::next()
{
    readIfDeferred();
    checkBrowseMode();
    m_bof = false;
    // At the last row the cursor stays and only eof is set, with no afterScroll: with 3 rows at
    // index 2, next leaves index 2 with eof true.
    if (m_current + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    m_eof = false;
    moveCursor(m_current + 1);
}

void DataSet::prior()
{
    readIfDeferred();
    checkBrowseMode();
    m_eof = false;
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    m_bof = false;
    moveCursor(m_current - 1);
}

void DataSet::last()
{
    readIfDeferred();
    checkBrowseMode();
    m_eof = true;
    m_bof = m_rows.empty();
    // On an empty set this moves to -1, with eof and bof both true.
    moveCursor(int(m_rows.size()) - 1);
}

void DataSet::setRecNo(int recNo)
{
    // recNo counts from 1, so 1 is row 0; an out-of-range number is ignored.
    moveTo(recNo - 1);
}

bool DataSet::moveTo(int row)
{
    readIfDeferred();
    checkBrowseMode();
    // The browse-mode check runs even when the move then fails.
    if (row < 0 || row >= int(m_rows.size())) return false;
    m_eof = m_bof = false;
    moveCursor(row);
    return true;
}

Bookmark DataSet::bookmark() const
{
    readIfDeferred();
    return m_current < 0 ? 0 : m_rows[size_t(m_current)].rowid;
}

bool DataSet::gotoBookmark(Bookmark bookmark)
{
    readIfDeferred();
    checkBrowseMode();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].rowid == bookmark) return moveTo(int(i));
    return false;
}

bool DataSet::locate(const QString &fields, const QVariantList &values)
{
    // Empty parts are skipped, so "A;;B" names two fields; a count that differs from the values
    // throws before any row is read.
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw StoreError(u"Число полей поиска не совпадает с числом значений."_s);
    readIfDeferred();
    checkBrowseMode();
    std::vector<int> columns;
    for (const QString &name : names)
        columns.push_back(requireField(name.trimmed()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        bool all = true;
        for (size_t k = 0; k < columns.size() && all; ++k)
            all = sameValue(m_rows[i].values[columns[k]], values[int(k)]);
        if (all) return moveTo(int(i));
    }
    return false;
}

QVariant DataSet::value(const QString &field) const
{
    return value(requireField(field));
}

QVariant DataSet::value(int field) const
{
    readIfDeferred();
    if (m_current < 0 || field < 0 || field >= fieldCount()) return {};
    return currentValue(field);
}

QVariant DataSet::currentValue(int field) const
{
    return m_rows[size_t(m_current)].values[field];
}

QVariant DataSet::cell(int row, int field) const
{
    readIfDeferred();
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= fieldCount()) return {};
    // The current row goes through the virtual currentValue, so an override of it decides that
    // row's values here as well.
    if (row == m_current) return currentValue(field);
    return m_rows[size_t(row)].values[field];
}

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isEmptyValue(const QVariant &v)
{
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

} // namespace

bool DataSet::sameValue(const QVariant &a, const QVariant &b)
{
    return compareValues(a, b) == 0;
}

int DataSet::compareValues(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        // The common case of sorting by names, without copying the texts.
        const auto &sa = *static_cast<const QString *>(a.constData());
        const auto &sb = *static_cast<const QString *>(b.constData());
        // Empty text sorts first: for "" against "Б" this gives 0 - 1 = -1.
        if (sa.isEmpty() || sb.isEmpty()) return int(sb.isEmpty()) - int(sa.isEmpty());
        return russianCompare(sa, sb);
    }
    const bool ea = isEmptyValue(a), eb = isEmptyValue(b);
    if (ea || eb) return int(eb) - int(ea); // empty values come first
    if (isNumber(a) || isNumber(b)) {
        bool oka = false, okb = false;
        const double da = a.toDouble(&oka), db = b.toDouble(&okb);
        // When either side cannot be read as a number, for example 5 against "abc", the values
        // fall through to the text comparison.
        if (oka && okb) return da < db ? -1 : (da > db ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A date against another type is compared as ISO text.
    const QString sa =
        a.typeId() == QMetaType::QDate ? a.toDate().toString(Qt::ISODate) : a.toString();
    const QString sb =
        b.typeId() == QMetaType::QDate ? b.toDate().toString(Qt::ISODate) : b.toString();
    return russianCompare(sa, sb);
}

} // namespace vintrel
