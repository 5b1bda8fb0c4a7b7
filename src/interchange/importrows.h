#pragma once

#include "sheet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace vintrel {

// What a column of an entry list can hold.
enum class ImportField {
    Surname,
    Name,
    Patronymic,
    Birthday,
    Organization,
    City,
    Rank,    // a sports grade: T_PERSON.STATE
    Coach,
    Ranking, // a place in a ranking list: the classification's order
    Nation,
    Count
};

// The header row's columns by field (-1: the file has none), and the columns it ignores.
struct ColumnMap {
    std::array<int, size_t(ImportField::Count)> column{};
    QStringList ignored; // their headings, as the file writes them
    int headerRow = 0;   // index into the sheet's rows

    int of(ImportField field) const { return column[size_t(field)]; }
    bool has(ImportField field) const { return of(field) >= 0; }
};

// Finds the header (the first row of the sheet) and maps its headings in any order and case,
// Russian or English: Фамилия/Surname, Имя/Name, Отчество/Patronymic, Дата рождения/Birthday,
// Организация/Клуб/Club, Город/City, Разряд/Звание/Rank, Тренер/Coach,
// Рейтинг/Классификация/Ranking, Страна/Nation. Refused (RuleError) without a surname column.
ColumnMap mapColumns(const Sheet &sheet);

// One fencer of the file, read and checked: `error` says why the row cannot be imported.
struct FileFencer {
    int line = 0;
    QString surname, name, patronymic, organization, city, rank, coach, nation;
    QDate birthday;
    int ranking = 0; // 0: unranked
    QString error;
};

// The data rows under the header, each read by the rules of the registers: a surname is
// required, texts fit their fields, a birthday is a date (dd.mm.yyyy, dd/mm/yyyy, dd.mm.yy,
// yyyy-mm-dd or a serial number) and not in the future, a ranking is a whole number above
// zero, and the same fencer twice is a duplicate row. `today` is the day dates are checked on.
QList<FileFencer> readFencers(const Sheet &sheet, const ColumnMap &columns,
                              const QDate &today = QDate::currentDate());

// A birthday's text as a date; false with `error` set when it is not one.
bool parseBirthday(const QString &text, const QDate &today, QDate *date, QString *error);

// A name as it is compared: case and Ё do not count, nor blanks around and between words.
QString foldedName(const QString &text);

} // namespace vintrel
