#include "importcommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

const CommandTable &importCommands()
{
    using E = CommandEntry;
    static const CommandTable table{
        {E::Window, u"actImport"_s, u"menuEdit"_s, u"Импорт участников…"_s,
         u"Участники из XLSX, ODS, CSV или списка FFF — в справочники и текущий вид"_s},
        {E::Command, u"btn_Import"_s, u"FormImport"_s, u"Импортировать"_s, {}, u"import"_s},
    };
    return table;
}

} // namespace vintrel
