/*
 * Builds the command table behind the reports menu and the pool window's group print button. One
 * lambda makes each protocol entry: it places the entry in "menuReports", derives the command-line
 * verb as "report " plus the protocol's kind, and runs printAndOpen for the matching Protocol.
 * printAndOpen asks for the document to be opened and passes group 0. Separators split the menu
 * into the participant lists, the tour protocols and the results. The table is built on the first
 * call, and every later call returns that same object.
 */
#include "reportcommands.h"

#include "protocols.h"

namespace vintrel {

using namespace Qt::StringLiterals;

const CommandTable &reportCommands()
{
    using E = CommandEntry;
    // Only the id, menu text, kind and print function vary between protocol entries; for example,
    // kind "rating" yields the verb "report rating".
    const auto protocol = [](const QString &id, const QString &text, const QString &kind,
                             ContextCommand print) {
        return E{.kind = E::Command,
                 .id = id,
                 .place = u"menuReports"_s,
                 .text = text,
                 .verb = u"report "_s + kind,
                 .run = print};
    };
    // A function-local static is initialised once, even with concurrent first calls, so the
    // returned reference stays valid for the whole program. Entry order here is menu order.
    static const CommandTable table{
        protocol(u"actListSurname"_s, u"Список участников текущего вида по фамилии"_s,
                 u"list-surname"_s, printAndOpen<Protocol::ListBySurname>),
        protocol(u"actListOrg"_s, u"Список участников текущего вида по организации"_s,
                 u"list-org"_s, printAndOpen<Protocol::ListByOrganization>),
        protocol(u"actRating"_s, u"Предварительный рейтинг участников"_s, u"rating"_s,
                 printAndOpen<Protocol::Rating>),
        {.kind = E::Separator, .place = u"menuReports"_s},
        protocol(u"actPoolTour"_s, u"Результаты предварительного тура"_s, u"pool-tour"_s,
                 printAndOpen<Protocol::PoolTour>),
        protocol(u"actDeTable"_s, u"Результаты тура прямого выбывания"_s, u"de-table"_s,
                 printAndOpen<Protocol::EliminationTable>),
        protocol(u"actDeRepTo16"_s, u"Результаты тура прямого выбывания с утешением  до 16"_s,
                 u"de-rep-to16"_s, printAndOpen<Protocol::RepechageTo16>),
        protocol(u"actDeRep16"_s, u"Результаты тура прямого выбывания с утешением 16"_s,
                 u"de-rep-16"_s, printAndOpen<Protocol::Repechage16>),
        protocol(u"actDeFinal"_s, u"Финал"_s, u"de-final"_s, printAndOpen<Protocol::Final>),
        {.kind = E::Separator, .place = u"menuReports"_s},
        protocol(u"actTourResults"_s, u"Текущие результаты тура"_s, u"tour-results"_s,
                 printAndOpen<Protocol::TourResults>),
        protocol(u"actFinalResults"_s, u"Окончательные результаты текущего вида"_s,
                 u"final-results"_s, printAndOpen<Protocol::FinalResults>),

        // The pool window's "Печать группы": the score sheet of its current group.
        {.kind = E::Command,
         .id = u"btn_PrintGroup"_s,
         .place = u"FormGroup"_s,
         .text = u"Печать группы"_s,
         .verb = u"report pool-sheet"_s,
         .run = printAndOpen<Protocol::PoolSheet>},
    };
    return table;
}

} // namespace vintrel
