/*
 * Builds the pool screens' command table once and hands the same table to every caller. It holds
 * three kinds of entry: window buttons on the main panel, commands with a verb that the
 * preparation and pool windows run, and Shell help entries. Entries for the secondary windows have
 * ids prefixed with their form name, so the same control name can appear on several forms. The
 * entries keep the order they are declared in.
 */
#include "poolcommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

// The table is a function-local static. It is built on the first call, C++ makes that
// initialization thread-safe, and it lives for the rest of the program.
const CommandTable &poolCommands()
{
    using E = CommandEntry;
    // Designated initializers must follow CommandEntry's member order. Any field left out takes
    // its default, so Window and Shell entries carry no verb or description.
    static const CommandTable table{
        // The main window's buttons under the pools; on an elimination tour they lead to the
        // elimination windows instead.
        {.kind = E::Window,
         .id = u"Button2"_s,
         .place = u"PanelRight"_s,
         .text = u"Подготовка к туру"_s},
        {.kind = E::Window,
         .id = u"Button1"_s,
         .place = u"PanelRight"_s,
         .text = u"Проведение тура"_s},
        // The tour summary shows its preview in the table browser between its two steps.
        {.kind = E::Command,
         .id = u"BitBtn1"_s,
         .place = u"PanelRight"_s,
         .text = u"Подвести итоги"_s,
         .verb = u"summary"_s,
         .description = u"«Подвести итоги» тура: результаты групп к участникам, места"_s},

        {.kind = E::Command,
         .id = u"FormKolGroup.btnKol"_s,
         .place = u"FormKolGroup"_s,
         .text = u"Пересчет"_s,
         .verb = u"prepare"_s,
         .description = u"«Подготовка к туру»: число групп предварительного тура и их размеры"_s},
        {.kind = E::Shell,
         .id = u"FormKolGroup.btnHELP"_s,
         .place = u"FormKolGroup"_s,
         .text = u"Справка"_s},

        {.kind = E::Command,
         .id = u"FormGroup.Button1"_s,
         .place = u"FormGroup"_s,
         .text = u"Разнести по группам "_s,
         .hint = u"Разнести по группам согласно рейтинга (змейкой)"_s,
         .verb = u"distribute"_s,
         .description = u"«Разнести по группам»: участники тура по группам змейкой"_s},
        {.kind = E::Command,
         .id = u"FormGroup.DBGrid1"_s,
         .place = u"FormGroup"_s,
         .text = u"Результат боя"_s,
         .verb = u"cell"_s,
         .description = u"записать результат боя в клетку протокола группы"_s},
        {.kind = E::Command,
         .id = u"FormGroup.lst_Bouts"_s,
         .place = u"FormGroup"_s,
         .text = u"Бои группы"_s,
         .hint = u"Бои по порядку: наберите счёт (5 3, 5:3, 3-5) и Enter"_s,
         .verb = u"bout"_s,
         .description = u"бой двух участников группы: счёт сразу в обе клетки"_s},
        {.kind = E::Command,
         .id = u"FormGroup.btn_Itog"_s,
         .place = u"FormGroup"_s,
         .text = u"Подвести итоги"_s,
         .verb = u"group-totals"_s,
         .description = u"«Подвести итоги» группы: бои, победы, уколы"_s},
        // "Печать группы" is the protocols' entry btn_PrintGroup.
        {.kind = E::Shell,
         .id = u"FormGroup.btnHELP"_s,
         .place = u"FormGroup"_s,
         .text = u"Справка"_s},
    };
    // The reference stays valid after the call because the table is static.
    return table;
}

} // namespace vintrel
