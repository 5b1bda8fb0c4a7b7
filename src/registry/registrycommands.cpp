/*
 * Builds, once, the registry's command table and returns it by reference. Six Window entries
 * placed in menuEdit name the editing windows. One Command entry ties the competition window's
 * close button to the verb close-comp and to the closeCompetition function.
 */
#include "registrycommands.h"

#include "competition.h"

namespace vintrel {

using namespace Qt::StringLiterals;

const CommandTable &registryCommands()
{
    using E = CommandEntry;
    // The six Window entries set only kind, id, place and text. The btn_Close entry is the only
    // one here with a verb and a run callback.
    static const CommandTable table{
        {.kind = E::Window,
         .id = u"actCompetition"_s,
         .place = u"menuEdit"_s,
         .text = u"Информацию о соревновании"_s},
        {.kind = E::Window,
         .id = u"actPeople"_s,
         .place = u"menuEdit"_s,
         .text = u"Справочник людей"_s},
        {.kind = E::Window,
         .id = u"actOrganizations"_s,
         .place = u"menuEdit"_s,
         .text = u"Организации и их заявки"_s},
        {.kind = E::Window,
         .id = u"actParticipants"_s,
         .place = u"menuEdit"_s,
         .text = u"Участников вида"_s},
        {.kind = E::Window,
         .id = u"actJudges"_s,
         .place = u"menuEdit"_s,
         .text = u"Список судей"_s},
        {.kind = E::Window,
         .id = u"actStaff"_s,
         .place = u"menuEdit"_s,
         .text = u"Обслуживающий персонал"_s},

        // Closing the competition window stores it and writes the tours of every aspect.
        {.kind = E::Command,
         .id = u"btn_Close"_s,
         .place = u"FormComp"_s,
         .text = u"Закрыть"_s,
         .verb = u"close-comp"_s,
         .run = closeCompetition},
    };
    return table;
}

} // namespace vintrel
