/*
 * Lists the elimination window's buttons and its grid as command entries. Each entry pairs a
 * widget id of the window with its caption, and, for entries of kind Command, with a command-line
 * verb. The three Shell entries (printing, closing and help) carry no verb, so they have no
 * command-line form. The table is built once and handed out by reference, in the same order on
 * every call.
 */
#include "eliminationcommandtable.h"

namespace vintrel {

using namespace Qt::StringLiterals;

// A function-local static: it is built on the first call, under the language's thread-safe rule
// for such initialisation, and every caller gets the same object, so the returned reference stays
// valid for the rest of the program.
const CommandTable &eliminationCommands()
{
    using E = CommandEntry;
    // Each works on the circle the window shows, so none runs on the context alone. The ids
    // name the window too: other windows have their own BitBtn3 and DBGrid1.
    static const CommandTable table{
        {.kind = E::Command,
         .id = u"FormOlimp.BitBtn7"_s,
         .place = u"FormOlimp"_s,
         .text = u"Удалить участников тура"_s,
         .verb = u"de-clear"_s},
        {.kind = E::Command,
         .id = u"FormOlimp.BitBtn8"_s,
         .place = u"FormOlimp"_s,
         .text = u"Сформировать 1 круг"_s,
         .verb = u"de-first"_s},
        {.kind = E::Command,
         .id = u"FormOlimp.BitBtn3"_s,
         .place = u"FormOlimp"_s,
         .text = u"Подвести итоги круга"_s,
         .verb = u"de-totals"_s},
        {.kind = E::Command,
         .id = u"FormOlimp.BitBtn4"_s,
         .place = u"FormOlimp"_s,
         .text = u"Добавить рез-ты к итоговым"_s,
         .verb = u"de-add"_s},
        {.kind = E::Command,
         .id = u"FormOlimp.BitBtn5"_s,
         .place = u"FormOlimp"_s,
         .text = u"Вывести итоговое место"_s,
         .verb = u"de-places"_s},
        {.kind = E::Command,
         .id = u"FormOlimp.BitBtn6"_s,
         .place = u"FormOlimp"_s,
         .text = u"Сформировать след-щий круг"_s,
         .verb = u"de-next"_s},
        {.kind = E::Command,
         .id = u"FormOlimp.btn_Finish"_s,
         .place = u"FormOlimp"_s,
         .text = u"Завершить круг"_s,
         .hint = u"Итоги круга, добавление к итоговым, места и следующий круг (Ctrl+Enter)"_s,
         .verb = u"de-finish"_s},
        {.kind = E::Command,
         .id = u"FormOlimp.DBGrid1"_s,
         .place = u"FormOlimp"_s,
         .text = u"Нанесенные уколы (НУ)"_s,
         .verb = u"de-touches"_s},
        {.kind = E::Shell,
         .id = u"FormOlimp.BitBtn2"_s,
         .place = u"FormOlimp"_s,
         .text = u"Печать протоколов боя"_s},
        {.kind = E::Shell,
         .id = u"FormOlimp.BitBtn1"_s,
         .place = u"FormOlimp"_s,
         .text = u"Закрыть"_s},
        {.kind = E::Shell,
         .id = u"FormOlimp.btnHELP"_s,
         .place = u"FormOlimp"_s,
         .text = u"Справка"_s},
    };
    // The order here is not the order of the buttons on the window: btn_Finish and the grid come
    // before the three Shell entries.
    return table;
}

} // namespace vintrel
