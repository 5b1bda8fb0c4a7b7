/*
 * Lists the commands of the organization and entry windows as one static table built on first use.
 * Each entry gives an id, the form it belongs to, its caption, an optional hint and the
 * command-line verb for the same action. The table is returned by reference and lives for the rest
 * of the run.
 */
#include "entrycommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

const CommandTable &entryCommands()
{
    using E = CommandEntry;
    // Designated initializers leave unnamed members at their defaults, so entries without .hint
    // carry none.
    static const CommandTable table{
        {.kind = E::Command,
         .id = u"orgInsert"_s,
         .place = u"FormORG"_s,
         .text = u"Новая организация"_s,
         .verb = u"org add"_s},
        {.kind = E::Command,
         .id = u"orgEdit"_s,
         .place = u"FormORG"_s,
         .text = u"Изменить организацию"_s,
         .verb = u"org set"_s},
        {.kind = E::Command,
         .id = u"inOrgAdd"_s,
         .place = u"FormInOrg"_s,
         .text = u"Добавить"_s,
         .hint = u"Добавить человека из левого списка в правый"_s,
         .verb = u"entry add"_s},
        {.kind = E::Command,
         .id = u"inOrgAspect"_s,
         .place = u"FormInOrg"_s,
         .text = u"Вид (категория)"_s,
         .verb = u"entry aspect"_s},
        {.kind = E::Command,
         .id = u"inOrgRemove"_s,
         .place = u"FormInOrg"_s,
         .text = u"Удалить"_s,
         .hint = u"Удалить человека из правого списка"_s,
         .verb = u"entry remove"_s},
        {.kind = E::Command,
         .id = u"inOrgJudge"_s,
         .place = u"FormInOrg"_s,
         .text = u"Добавить судью"_s,
         .verb = u"entry judge"_s},
        {.kind = E::Command,
         .id = u"inOrgUnjudge"_s,
         .place = u"FormInOrg"_s,
         .text = u"Удалить судью"_s,
         .verb = u"entry unjudge"_s},
        {.kind = E::Command,
         .id = u"inVidAdd"_s,
         .place = u"FormInVid"_s,
         .text = u"Добавить"_s,
         .hint = u"Добавить человека из левого списка в правый"_s,
         .verb = u"part add"_s},
        {.kind = E::Command,
         .id = u"inVidRemove"_s,
         .place = u"FormInVid"_s,
         .text = u"Удалить"_s,
         .hint = u"Удалить человека из правого списка"_s,
         .verb = u"part remove"_s},
    };
    return table;
}

} // namespace vintrel
