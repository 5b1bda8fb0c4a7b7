#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vintrel {

class CurrentContext;
class DataSet;
class TDM;

// One sheet to write: Russian headings and rows of values.
struct ExportSheet {
    QString name;
    QStringList headings;
    QList<QVariantList> rows;
};

// Writes `sheet` as an XLSX book at `path`: the headings bold in the first row, which stays in
// view (frozen); numbers as numbers, dates (a QDate, or text yyyy-MM-dd) as dates, anything else
// as text. The book is written beside `path` and renamed when whole, so a failure leaves no half
// file and the earlier one stays. Throws RuleError when it cannot be written.
void writeXlsxBook(const QString &path, const ExportSheet &sheet);

// The rows a data set shows, under its column titles.
ExportSheet sheetOfDataSet(const DataSet &set, const QString &name);

// "Сохранить в Excel" of the table browser: the shown table into `path`.
void exportDataSetXlsx(DataSet &set, const QString &title, const QString &path);

// `export-xlsx KIND FILE`: the rows of list or results protocol `kind` (list-surname,
// list-org, rating, tour-results, final-results) of the current aspect, with Russian headings.
// Refused (RuleError) for another kind.
void exportProtocolXlsx(TDM &dm, CurrentContext &context, const QString &kind,
                        const QString &path);

// The kinds exportProtocolXlsx takes.
QStringList exportKinds();

} // namespace vintrel
