/*
 * Defines the main window's entries and the list of every feature's table. The two lookups walk
 * that list table by table, entry by entry. So the list's order is both the menu order and the
 * order in which verbOf finds a command. mainWindowCommands builds its table once, on the first
 * call, as a function-local static.
 */
#include "commandcatalog.h"

#include "app/classificationcommands.h"
#include "elimination/eliminationcommandtable.h"
#include "interchange/importcommands.h"
#include "pools/poolcommands.h"
#include "registry/entrycommands.h"
#include "registry/peoplecommands.h"
#include "registry/registrycommands.h"
#include "reports/reportcommands.h"
#include "tools/toolcommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

const CommandTable &mainWindowCommands()
{
    using E = CommandEntry;
    // Designated initializers must follow CommandEntry's declaration order. Any field left out
    // keeps its default: an empty hint or verb, a null run, built true. That is why a separator
    // names only its kind and place. Tour strip entries carry a verb but no run, so verbOf cannot
    // reach their verbs.
    static const CommandTable table{
        // The strip under the tour's name: each control posts the current tour's row.
        {.kind = E::Command,
         .id = u"ed_TOUR_DATE"_s,
         .place = u"TourStrip"_s,
         .text = u"Дата проведения тура : "_s,
         .verb = u"set-date"_s},
        {.kind = E::Command,
         .id = u"ed_KOL"_s,
         .place = u"TourStrip"_s,
         .text = u"Участников в туре :"_s,
         .verb = u"set-kol"_s},
        {.kind = E::Command,
         .id = u"cb_STATE"_s,
         .place = u"TourStrip"_s,
         .text = u"Тур проведен"_s,
         .verb = u"set-held"_s},

        // The context menu over the participants.
        {.kind = E::Command,
         .id = u"actRandomClass"_s,
         .place = u"PopupMenu1"_s,
         .text = u"Случайно заполнить классификацию"_s,
         .verb = u"seed random"_s,
         .run = drawClassification},
        {.kind = E::Command,
         .id = u"actRandomRestClass"_s,
         .place = u"PopupMenu1"_s,
         .text = u"Случайно заполнить классификацию с учетом имеющейся кл-ции"_s,
         .verb = u"seed random-rest"_s,
         .run = drawMissingClassification},
        {.kind = E::Separator, .place = u"PopupMenu1"_s},
        {.kind = E::Command,
         .id = u"actClassToStart"_s,
         .place = u"PopupMenu1"_s,
         .text = u"Скопировать классификацию в стартовый номер"_s,
         .verb = u"seed class-to-start"_s,
         .run = copyClassificationToStart},
        {.kind = E::Command,
         .id = u"actPlaceToStart"_s,
         .place = u"PopupMenu1"_s,
         .text = u"Скопировать место в стартовый номер"_s,
         .verb = u"seed place-to-start"_s,
         .run = copyPlaceToStart},
        {.kind = E::Separator, .place = u"PopupMenu1"_s},
        {.kind = E::Window,
         .id = u"actPreviewList"_s,
         .place = u"PopupMenu1"_s,
         .text = u"Просмотреть список участников (распечатать)"_s},
        {.kind = E::Separator, .place = u"PopupMenu1"_s},
        {.kind = E::Command,
         .id = u"actZeroResults"_s,
         .place = u"PopupMenu1"_s,
         .text = u"Обнулить результаты соревнований"_s,
         .verb = u"seed zero"_s,
         .run = zeroResults},

        // "Помощь" and "Выйти".
        {.kind = E::Shell,
         .id = u"actHelp"_s,
         .place = u"menuHelp"_s,
         .text = u"Справка по программе"_s,
         .hint = u"Справочные сведения по работе с программой"_s},
        {.kind = E::Separator, .place = u"menuHelp"_s},
        {.kind = E::Shell,
         .id = u"actAbout"_s,
         .place = u"menuHelp"_s,
         .text = u"О программе"_s,
         .hint = u"Информация о программе"_s},
        {.kind = E::Shell,
         .id = u"actExit"_s,
         .place = u"MainMenu1"_s,
         .text = u"Выйти"_s,
         .hint = u"Выйти из программы"_s},
    };
    return table;
}

QList<const CommandTable *> allCommandTables()
{
    // A new list of pointers is returned on each call. Its order decides which table entriesOf
    // lists first and which entry verbOf finds first.
    return {&mainWindowCommands(), &registryCommands(), &peopleCommands(), &entryCommands(),
            &importCommands(),     &poolCommands(),     &reportCommands(), &toolCommands(),
            &eliminationCommands()};
}

QList<CommandEntry> entriesOf(const QString &place)
{
    // The place must match exactly. Separators are kept, so the menu built from the result has its
    // dividing lines in order. The entries are copies.
    QList<CommandEntry> entries;
    for (const CommandTable *table : allCommandTables())
        for (const CommandEntry &entry : *table)
            if (entry.place == place) entries << entry;
    return entries;
}

QStringList verbOf(ContextCommand command)
{
    // Function pointers are compared, and an entry with an empty verb is skipped. The first match
    // wins. Its verb is split at single spaces: "seed zero" gives ["seed", "zero"].
    for (const CommandTable *table : allCommandTables())
        for (const CommandEntry &entry : *table)
            if (entry.run == command && !entry.verb.isEmpty()) return entry.verb.split(u' ');
    // No entry runs the command with a verb, so there are no words to type.
    return {};
}

} // namespace vintrel
