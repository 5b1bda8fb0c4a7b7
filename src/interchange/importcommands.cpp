/*
 * Builds the static table of the import's two entries on the first call. One is a Window entry
 * placed in menuEdit, the other a Command entry on FormImport carrying the verb «import». Callers
 * get a reference that stays valid for the life of the program.
 */
#include "importcommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

const CommandTable &importCommands()
{
    using E = CommandEntry;
    static const CommandTable table{
        {.kind = E::Window,
         .id = u"actImport"_s,
         .place = u"menuEdit"_s,
         .text = u"Импорт участников…"_s,
         .hint = u"Участники из XLSX, ODS, CSV или списка FFF — в справочники и текущий вид"_s},
        {.kind = E::Command,
         .id = u"btn_Import"_s,
         .place = u"FormImport"_s,
         .text = u"Импортировать"_s,
         .verb = u"import"_s},
    };
    return table;
}

} // namespace vintrel
