/*
 * Builds a fixed table of the commands that the people windows offer. It holds the person
 * navigator's insert and post in FormPerson, and the add and remove buttons in FormJudge and
 * FormObsl. Each entry ties a widget id and its place to a caption, an optional hint and a verb.
 */
#include "peoplecommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

// The function returns a reference to a function-local static, so the table is built on the first
// call and every caller shares that one instance.
const CommandTable &peopleCommands()
{
    using E = CommandEntry;
    // Designated initializers must follow CommandEntry's member order, and any field left out
    // takes its default value.
    static const CommandTable table{
        // A new person is the navigator's insert, its fields typed, then its post.
        {.kind = E::Command,
         .id = u"nbInsertPerson"_s,
         .place = u"FormPerson"_s,
         .text = u"Добавить нового"_s,
         .verb = u"person add"_s},
        {.kind = E::Command,
         .id = u"nbPostPerson"_s,
         .place = u"FormPerson"_s,
         .text = u"Сохранить изменения"_s,
         .verb = u"person set"_s},
        {.kind = E::Command,
         .id = u"btn_AddJudge"_s,
         .place = u"FormJudge"_s,
         .text = u"Добавить"_s,
         .hint = u"Добавить человека из левого списка в правый"_s,
         .verb = u"judge add"_s},
        {.kind = E::Command,
         .id = u"btn_DelJudge"_s,
         .place = u"FormJudge"_s,
         .text = u"Удалить"_s,
         .hint = u"Удалить человека из правого списка"_s,
         .verb = u"judge remove"_s},
        {.kind = E::Command,
         .id = u"btn_AddObsl"_s,
         .place = u"FormObsl"_s,
         .text = u"Добавить"_s,
         .hint = u"Добавить человека из левого списка в правый"_s,
         .verb = u"staff add"_s},
        {.kind = E::Command,
         .id = u"btn_DelObsl"_s,
         .place = u"FormObsl"_s,
         .text = u"Удалить"_s,
         .hint = u"Удалить человека из правого списка"_s,
         .verb = u"staff remove"_s},
    };
    return table;
}

} // namespace vintrel
