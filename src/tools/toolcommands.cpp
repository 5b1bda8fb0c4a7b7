/*
 * Builds the command table for the Tables and Competition menus. Entries are added in menu order:
 * one Window entry per browsed table, with separators where browsedTables has them, then the SQL
 * console, then the competition entries. The table is built once, on the first call to
 * toolCommands, and the same object is returned from then on.
 */
#include "toolcommands.h"

#include "browsedtables.h"
#include "competitioncommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

CommandTable makeTable()
{
    using E = CommandEntry;
    CommandTable table;
    for (const BrowsedTable &t : browsedTables()) {
        // Separator entries in browsedTables become menu separators at the same position, so the
        // menu keeps their grouping.
        if (t.isSeparator())
            table << E{.kind = E::Separator, .place = u"menuTables"_s};
        else
            table << E{.kind = E::Window,
                       .id = tableEntryId(t.table),
                       .place = u"menuTables"_s,
                       .text = t.text};
    }
    table << E{.kind = E::Separator, .place = u"menuTables"_s};
    // Window entries carry only an id; the shell looks up the action to run by that id.
    table << E{.kind = E::Window,
               .id = u"actSql"_s,
               .place = u"menuTables"_s,
               .text = u"SQL-запрос - Получение любого отчета"_s};

    // The two notices only show a message: nothing to script.
    table << E{.kind = E::Shell,
               .id = u"actPublish"_s,
               .place = u"menuCompetition"_s,
               .text = u"Подготовить для публикации в Интернет"_s}
          << E{.kind = E::Separator, .place = u"menuCompetition"_s}
          << E{.kind = E::Command,
               .id = u"actArchive"_s,
               .place = u"menuCompetition"_s,
               .text = u"Сохранить текущее"_s,
               .verb = u"archive"_s,
               .description = u"«Сохранить текущее»: ZIP-архив базы данных в FILE"_s}
          << E{.kind = E::Shell,
               .id = u"actRestore"_s,
               .place = u"menuCompetition"_s,
               .text = u"Восстановить сохраненное"_s}
          << E{.kind = E::Command,
               .id = u"actNewCompetition"_s,
               .place = u"menuCompetition"_s,
               .text = u"Начать новое"_s,
               .verb = u"new-competition"_s,
               .run = startNewCompetition,
               .description =
                   u"«Начать новое»: очистить таблицы соревнования, справочники остаются"_s};
    return table;
}

} // namespace

QString tableEntryId(const QString &table)
{
    // For example, T_PART gives "actTable_T_PART", the id that the matching Window entry above
    // carries.
    return u"actTable_"_s + table;
}

const CommandTable &toolCommands()
{
    // A function-local static: it is built on the first call, and every later call returns the
    // same table.
    static const CommandTable table = makeTable();
    return table;
}

} // namespace vintrel
