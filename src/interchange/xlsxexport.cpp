/*
 * Writes a one-sheet XLSX book with libxlsxwriter from an ExportSheet of headings and rows of
 * values. sheetOfDataSet builds such a sheet from any DataSet; exportProtocolXlsx first fills
 * dm.qr_Temp with a list protocol's rows and renames its headings through protocolHeading.
 * writeXlsxBook writes to a hidden .part file beside the target and renames it into place only
 * once the book is fully closed; fillSheet puts in the bold heading row, the typed cells, the
 * column widths and the frozen header.
 */
#include "xlsxexport.h"

#include "data/dataset.h"
#include "data/dm.h"
#include "data/refusal.h"
#include "data/schema.h"
#include "reports/protocols.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>

#include <xlsxwriter.h>

#include <cstdio>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

QDate dateOf(const QVariant &value)
{
    // A QDate, or a text of exactly the yyyy-MM-dd shape; a shape that is not a real day gives an
    // invalid date and is written as text.
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() != QMetaType::QString) return {};
    static const QRegularExpression iso(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    const QString text = value.toString();
    return iso.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A sheet name Excel accepts: no []:*?/\, at most 31 characters, never empty.
QByteArray sheetName(const QString &name)
{
    // Each banned character becomes "_", then the name is cut to 31 characters and trimmed:
    // "Итоги: 1/2" becomes "Итоги_ 1_2".
    QString clean = name;
    static const QRegularExpression banned(u"[\\[\\]:*?/\\\\]"_s);
    clean.replace(banned, u"_"_s);
    clean = clean.left(31).trimmed();
    return (clean.isEmpty() ? u"Лист1"_s : clean).toUtf8();
}

// Owns the workbook until it is closed (closing writes it).
struct Workbook {
    // Null when workbook_new fails; writeXlsxBook checks this before use.
    lxw_workbook *book;
    explicit Workbook(const QByteArray &path) : book(workbook_new(path.constData())) {}
    ~Workbook()
    {
        // Skipped after close(), so the book is never closed twice.
        if (book) workbook_close(book);
    }
    lxw_error close()
    {
        const lxw_error result = workbook_close(book);
        book = nullptr;
        return result;
    }
};

void fillSheet(lxw_workbook *book, const ExportSheet &sheet)
{
    lxw_worksheet *ws = workbook_add_worksheet(book, sheetName(sheet.name).constData());
    if (!ws) throw RuleError(u"Не удалось создать лист книги."_s);
    // The formats are made once per sheet and shared by its cells.
    lxw_format *heading = workbook_add_format(book);
    format_set_bold(heading);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    QList<int> widths;
    for (int c = 0; c < sheet.headings.size(); ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), sheet.headings[c].toUtf8().constData(), heading);
        // Widths start from the headings' lengths.
        widths << int(sheet.headings[c].size());
    }
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList &row = sheet.rows[r];
        const auto at = lxw_row_t(r + 1);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &value = row[c];
            const auto col = lxw_col_t(c);
            int width = 0;
            // Empty values leave the cell blank and do not widen the column.
            if (value.isNull() || !value.isValid()) continue;
            // Tried first, so an ISO date held as text becomes a date cell.
            if (const QDate d = dateOf(value); d.isValid()) {
                lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, at, col, &when, date);
                width = 10;
            } else if (isNumber(value)) {
                worksheet_write_number(ws, at, col, value.toDouble(), nullptr);
                // Width is the length of the number's text form.
                width = int(value.toString().size());
            } else {
                const QString text = value.typeId() == QMetaType::Bool
                                         ? (value.toBool() ? u"Да"_s : u"Нет"_s)
                                         : value.toString();
                worksheet_write_string(ws, at, col, text.toUtf8().constData(), nullptr);
                width = int(text.size());
            }
            // A row longer than the headings grows the width list.
            while (widths.size() <= c)
                widths << 0;
            widths[c] = qMax(widths[c], width);
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qBound(6, widths[c] + 2, 60), nullptr);
    // Keeps the heading row in view while scrolling.
    worksheet_freeze_panes(ws, 1, 0);
}

QString protocolHeading(const QString &column)
{
    static const QHash<QString, QString> aliases{
        {u"FAMNAME"_s, u"Фамилия Имя"_s}, {u"ORG_SHORT"_s, u"Организация"_s},
        {u"STATE"_s, u"Разряд"_s},        {u"BIRTHDAY"_s, u"Дата рождения"_s},
        {u"NUPU"_s, u"НУ-ПУ"_s},          {u"CITY"_s, u"Город"_s},
        {u"TRAINER"_s, u"Тренер"_s},      {u"ORG_COUNT"_s, u"Участников от организации"_s}};
    // Names are matched in upper case: the aliases first, then the T_PART field's caption, else
    // the name unchanged.
    const QString name = column.toUpper();
    if (aliases.contains(name)) return aliases.value(name);
    const FieldDef *field = schemaTable(u"T_PART"_s)->field(name);
    return field && !field->caption.isEmpty() ? field->caption : column;
}

} // namespace

void writeXlsxBook(const QString &path, const ExportSheet &sheet)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        throw RuleError(u"Не удалось создать папку «%1»."_s.arg(target.absolutePath()));
    // A hidden name beside the target, such as ".list.xlsx.<uuid>.part", so the rename stays in
    // one folder.
    const QString part = target.absolutePath() + u"/."_s + target.fileName() + u'.' +
                         QUuid::createUuid().toString(QUuid::Id128) + u".part"_s;
    const QByteArray partName = QFile::encodeName(part);
    {
        Workbook book(partName);
        if (!book.book)
            throw RuleError(u"Не удалось записать файл «%1»."_s.arg(path));
        try {
            // On any exception the partial book is closed and its file removed before the
            // exception goes on.
            fillSheet(book.book, sheet);
        } catch (...) {
            book.close();
            QFile::remove(part);
            throw;
        }
        // Closing is where the book is written, so its result decides success.
        const lxw_error result = book.close();
        if (result != LXW_NO_ERROR) {
            QFile::remove(part);
            throw RuleError(u"Не удалось записать файл «%1»: %2"_s.arg(
                path, QString::fromUtf8(lxw_strerror(result))));
        }
    }
    // rename() puts the whole book in the place of an earlier one in one step.
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0) {
        // The .part file is removed so no hidden part stays behind.
        QFile::remove(part);
        throw RuleError(u"Не удалось записать файл «%1»."_s.arg(path));
    }
}

ExportSheet sheetOfDataSet(const DataSet &set, const QString &name)
{
    ExportSheet sheet;
    sheet.name = name;
    for (int f = 0; f < set.fieldCount(); ++f)
        sheet.headings << set.fieldTitle(f);
    for (int r = 0; r < set.recordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < set.fieldCount(); ++f)
            row << set.cell(r, f);
        sheet.rows << row;
    }
    return sheet;
}

void exportDataSetXlsx(DataSet &set, const QString &title, const QString &path)
{
    // A Table has post() called on it before its records are read.
    if (auto *table = qobject_cast<Table *>(&set)) table->post();
    writeXlsxBook(path, sheetOfDataSet(set, title));
}

QStringList exportKinds()
{
    // Only the kinds that are list protocols; also named in exportProtocolXlsx's refusal.
    QStringList kinds;
    for (const QString &kind : protocolKinds()) {
        Protocol protocol;
        if (protocolOfKind(kind, protocol) && isListProtocol(protocol)) kinds << kind;
    }
    return kinds;
}

void exportProtocolXlsx(TDM &dm, CurrentContext &context, const QString &kind,
                        const QString &path)
{
    Protocol protocol;
    if (!protocolOfKind(kind, protocol) || !isListProtocol(protocol))
        throw RuleError(u"Неизвестный вид списка «%1»: %2."_s.arg(kind, exportKinds().join(u", "_s)));
    // The rows are then read from dm.qr_Temp, and the sheet is named after the current aspect.
    openListRows(dm, context, protocol);
    ExportSheet sheet = sheetOfDataSet(*dm.qr_Temp, dm.tbl_ASPECT->text(u"NAME"_s));
    for (QString &heading : sheet.headings)
        heading = protocolHeading(heading);
    writeXlsxBook(path, sheet);
}

} // namespace vintrel
