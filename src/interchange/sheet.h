#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vintrel {

// A sheet as the readers hand it on: every cell as text (a date the book marks as a date is
// written yyyy-MM-dd, a number as it would be typed), rows in file order. `lines` holds the
// line (or sheet row) number of each row, for the messages.
struct Sheet {
    QString format; // "CSV (UTF-8, «;»)", "XLSX", "ODS", "FFF"
    QList<QStringList> rows;
    QList<int> lines;

    void addRow(QStringList cells, int line)
    {
        rows.append(std::move(cells));
        lines.append(line);
    }
};

} // namespace vintrel
