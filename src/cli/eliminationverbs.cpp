/*
 * Verbs of the direct-elimination tour window. Each verb checks its arguments and then runs one
 * elimination command inside runCommand. A command that works on a single circle is preceded by
 * showCircle in the same runCommand call, so the circle is shown before the command acts, as in
 * the window. The exit status returned here is always ExitOk; runVerb derives failure or decline
 * from the prompter.
 */
#include "cliverb.h"

#include "cliprompter.h"

#include "app/command.h"
#include "data/dm.h"
#include "elimination/eliminationcommands.h"

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

using CircleCommand = bool (*)(TDM &, CurrentContext &, int, Prompter &);

// A command of the elimination window with circle C shown, as the window runs it.
int runOnCircle(CliCall &c, const QString &verb, CircleCommand command)
{
    // Exactly one argument, the circle number; the usage names the verb, for example "de-totals
    // C".
    c.expectArgs(1, verb + u" C"_s);
    const int circle = parseNumber(c.args[0], verb);
    runCommand(c.prompter, [&] {
        // Both calls run inside one runCommand, so a failure while showing the circle stops the
        // command.
        showCircle(c.dm, c.context, circle);
        return command(c.dm, c.context, circle, c.prompter);
    });
    return ExitOk;
}

int deOpen(CliCall &c)
{
    c.expectArgs(0, u"de-open"_s);
    runCommand(c.prompter, [&] { return openEliminationTour(c.dm, c.context, c.prompter); });
    return ExitOk;
}

int deFirst(CliCall &c)
{
    c.expectArgs(0, u"de-first"_s);
    runCommand(c.prompter, [&] {
        // de-first always works on circle 1, so it takes no arguments.
        showCircle(c.dm, c.context, 1);
        return buildFirstCircle(c.dm, c.context, 1, c.prompter);
    });
    return ExitOk;
}

// The touches of one entrant and the tick «Победа по приоритету» of its row: set with
// --priority, taken off without it.
int deTouches(CliCall &c)
{
    const QString usage = u"de-touches C START P [--priority]"_s;
    QStringList args = c.args;
    // --priority may stand anywhere, and removeAll drops every copy. For example, "2 5 --priority
    // 15" leaves ["2","5","15"] with priority set.
    const bool priority = args.removeAll(u"--priority"_s) > 0;
    if (args.size() != 3) throw UsageError{u"использование: vintrel-cli "_s + usage};
    const int circle = parseNumber(args[0], u"de-touches"_s);
    const int start = parseNumber(args[1], u"de-touches"_s);
    const QString touches = args[2]; // an empty text clears the touches
    runCommand(c.prompter, [&] {
        showCircle(c.dm, c.context, circle);
        return setCircleTouches(c.dm, c.context, circle, start, touches, priority, c.prompter);
    });
    return ExitOk;
}

bool nextCircle(TDM &dm, CurrentContext &context, int circle, Prompter &prompter)
{
    return buildNextCircle(dm, context, circle, prompter);
}

} // namespace

// Reached both directly and from the pool "prepare" verb when the current tour is not a pool tour;
// any argument, such as --groups, is refused.
int prepareEliminationVerb(CliCall &c)
{
    if (!c.args.isEmpty())
        throw UsageError{u"prepare: у тура прямого выбывания нет групп, --groups не нужен"_s};
    runCommand(c.prompter, [&] { return prepareEliminationTour(c.dm, c.context, c.prompter); });
    return ExitOk;
}

QList<CliVerb> eliminationVerbs()
{
    return {
        {u"de-open"_s, u"de-open"_s, u"«Проведение тура»: проверка стартовых номеров"_s, deOpen},
        {u"de-first"_s, u"de-first"_s, u"«Сформировать 1 круг»"_s, deFirst},
        {u"de-touches"_s, u"de-touches C START P [--priority]"_s,
         u"нанесенные уколы P участника START в круге C (пусто — без уколов); --priority: "
         u"победа по приоритету при равном счёте"_s,
         deTouches},
        {u"de-totals"_s, u"de-totals C"_s, u"«Подвести итоги круга» C"_s,
         [](CliCall &c) { return runOnCircle(c, u"de-totals"_s, totalCircle); }},
        {u"de-next"_s, u"de-next C"_s, u"«Сформировать след-щий круг» после круга C"_s,
         [](CliCall &c) { return runOnCircle(c, u"de-next"_s, nextCircle); }},
        {u"de-add"_s, u"de-add C"_s, u"«Добавить рез-ты к итоговым» для круга C"_s,
         [](CliCall &c) { return runOnCircle(c, u"de-add"_s, addCircleToTotals); }},
        {u"de-places"_s, u"de-places C"_s, u"«Вывести итоговое место» для круга C"_s,
         [](CliCall &c) { return runOnCircle(c, u"de-places"_s, giveCirclePlaces); }},
        {u"de-finish"_s, u"de-finish C"_s,
         u"«Завершить круг» C: итоги, добавление к итоговым, места и следующий круг сразу"_s,
         [](CliCall &c) {
             // A lambda with no captures converts to the CircleCommand function pointer that
             // runOnCircle takes.
             return runOnCircle(
                 c, u"de-finish"_s,
                 [](TDM &dm, CurrentContext &context, int circle, Prompter &prompter) {
                     return finishCircle(dm, context, circle, prompter);
                 });
         }},
        {u"de-clear"_s, u"de-clear C"_s, u"«Удалить участников тура»: круг C"_s,
         [](CliCall &c) { return runOnCircle(c, u"de-clear"_s, clearCircle); }},
    };
}

} // namespace vintrel
