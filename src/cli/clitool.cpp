/*
 * Runs one command line of vintrel-cli and turns its result into an exit status. parseOptions
 * reads the global options up to the first word that is not an option, which becomes the command.
 * runCommandLine answers --help, --version, init and restore without opening a session; for any
 * other command it finds the verb, opens a Session on the resolved root, chooses the context, runs
 * the verb and closes the session. Verbs are looked up first among the explicit verbs and then
 * among the verbs built from the command tables. CliWorker runs the same verbs on a session that
 * stays open, choosing the context again only when something changed since the last step. A
 * UsageError or Refusal thrown on these paths becomes exit status 2 or 1 through failed.
 */
#include "clitool.h"

#include "cliprompter.h"
#include "cliverb.h"

#include "catalog/commandcatalog.h"
#include "app/currentcontext.h"
#include "app/session.h"
#include "data/refusal.h"
#include "data/workspace.h"

#include <map>
#include <optional>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// The synopsis printed at the top of --help.
const QString kUsageLine =
    u"vintrel-cli [--root DIR] [--aspect I] [--tour T] [--yes] COMMAND [ARGUMENTS]"_s;

// The global options: without --aspect the aspect stays 0, and without --tour no tour is selected.
struct Options {
    QString root;
    int aspect = 0;
    std::optional<int> tour;
    bool yes = false;
    bool help = false;
    bool version = false;
    QString command;
    QStringList args;
};

// Options are read only before the command: the first word not starting with "--" ends the loop,
// and every word after it, "--" words included, goes to args. For example, "--yes entry add 3 7"
// gives yes=true, command "entry" and args ["add","3","7"].
Options parseOptions(const QStringList &args)
{
    Options o;
    int i = 0;
    // Moves i onto the value, so the loop's ++i then steps past it; an option that is the last
    // word throws a usage error.
    const auto valueOf = [&](const QString &option) {
        if (i + 1 >= args.size()) throw UsageError{u"после %1 нужно значение"_s.arg(option)};
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--root"_s)
            o.root = valueOf(a);
        else if (a == u"--aspect"_s)
            o.aspect = parseNumber(valueOf(a), a);
        else if (a == u"--tour"_s)
            o.tour = parseNumber(valueOf(a), a);
        else if (a == u"--yes"_s)
            o.yes = true;
        else if (a == u"--help"_s || a == u"-h"_s)
            o.help = true;
        else if (a == u"--version"_s)
            o.version = true;
        else if (a.startsWith(u"--"_s))
            throw UsageError{u"неизвестный параметр %1"_s.arg(a)};
        else
            break;
    }
    // Help and version need no command, so they return before the missing-command check.
    if (o.help || o.version) return o;
    if (i >= args.size()) throw UsageError{u"не указана команда"_s};
    o.command = args[i];
    o.args = args.mid(i + 1);
    return o;
}

const std::map<QString, CliVerb> &explicitVerbs()
{
    // Built once, on the first call. emplace never replaces an existing name, so when two lists
    // hold the same name the list earlier in this order wins.
    static const std::map<QString, CliVerb> verbs = [] {
        std::map<QString, CliVerb> byName;
        // The pool verbs first: their prepare hands an elimination tour to prepareEliminationVerb.
        for (const auto &verbs : {shellVerbs(), reportVerbs(), poolVerbs(), eliminationVerbs(),
                                  toolVerbs(), personVerbs(), entryVerbs(),
                                  importVerbs()})
            for (const CliVerb &verb : verbs)
                byName.emplace(verb.name, verb);
        return byName;
    }();
    return verbs;
}

// A verb of the command tables whose command needs nothing but the context ("seed random").
struct TableVerb {
    QString subcommand; // empty for a one-word verb ("close-comp")
    const CommandEntry *entry;
};

// The verbs built from the command tables, by their first word.
const std::map<QString, QList<TableVerb>> &tableVerbs()
{
    // Built once, after explicitVerbs, whose names take priority over the table verbs.
    static const std::map<QString, QList<TableVerb>> verbs = [] {
        std::map<QString, QList<TableVerb>> byWord;
        for (const CommandTable *table : allCommandTables())
            for (const CommandEntry &entry : *table) {
                // Entries that are not built, have no command, or have no verb are not offered.
                if (!entry.built || !entry.run || entry.verb.isEmpty()) continue;
                const QStringList words = entry.verb.split(u' ');
                // A verb that takes arguments of its own runs the command itself.
                if (explicitVerbs().count(words[0])) continue;
                // A one-word verb stores an empty subcommand, because value(1) is empty when there
                // is no second word.
                byWord[words[0]].append({words.value(1), &entry});
            }
        return byWord;
    }();
    return verbs;
}

// A one-word entry matches only when there are no arguments, and a two-word entry matches only
// when there is exactly one argument equal to its subcommand. If several entries match, the last
// one is kept.
int runTableVerb(const QList<TableVerb> &verbs, CliCall &call, const QString &word)
{
    const TableVerb *chosen = nullptr;
    for (const TableVerb &v : verbs) {
        const bool matches = v.subcommand.isEmpty()
                                 ? call.args.isEmpty()
                                 : call.args.size() == 1 && call.args[0] == v.subcommand;
        if (matches) chosen = &v;
    }
    // A lone one-word verb reports its own usage; otherwise the error lists every subcommand.
    if (!chosen) {
        if (verbs.size() == 1 && verbs[0].subcommand.isEmpty())
            throw UsageError{u"использование: vintrel-cli %1"_s.arg(word)};
        QStringList names;
        for (const TableVerb &v : verbs)
            names << v.subcommand;
        throw UsageError{u"ожидалась одна из подкоманд %1"_s.arg(names.join(u", "_s))};
    }
    const ContextCommand command = chosen->entry->run;
    // The result of runCommand is not the exit status; what the command reported is read back from
    // the prompter in runVerb.
    runCommand(call.prompter, [&] { return command(call.dm, call.context, call.prompter); });
    return ExitOk;
}

void printHelp(QTextStream &out)
{
    out << u"использование: "_s << kUsageLine << '\n' << '\n' << u"Команды:"_s << '\n';
    // The two-space indent plus 34 columns plus one space puts every description at column 37,
    // including those under a long usage.
    const auto line = [&out](const QString &usage, const QString &description) {
        // A long usage gets its description on a line of its own.
        if (usage.size() > 34)
            out << u"  "_s << usage << '\n' << QString(37, u' ') << description << '\n';
        else
            out << u"  "_s << usage.leftJustified(34) << u" "_s << description << '\n';
    };
    line(u"init [--demo]"_s, u"создать рабочую папку (с --demo — с примером соревнования)"_s);
    line(u"restore FILE"_s,
         u"восстановить соревнование из архива (программа должна быть закрыта)"_s);
    // Explicit verbs in name order, because std::map sorts its keys, then the table verbs by first
    // word.
    for (const auto &[name, verb] : explicitVerbs())
        line(verb.usage, verb.description);
    for (const auto &[word, verbs] : tableVerbs())
        for (const TableVerb &v : verbs)
            line(v.entry->verb,
                 v.entry->description.isEmpty() ? v.entry->text : v.entry->description);
    out.flush();
}

// Accepts only --demo and creates the workspace without opening a Session.
int initWorkspace(const Options &o, QTextStream &out)
{
    bool demo = false;
    for (const QString &a : o.args) {
        if (a == u"--demo"_s)
            demo = true;
        else
            throw UsageError{u"использование: vintrel-cli init [--demo]"_s};
    }
    const Workspace ws(Workspace::resolveRoot(o.root));
    ws.create(demo);
    out << u"info: Рабочая папка создана: "_s << ws.root() << Qt::endl;
    return ExitOk;
}

// The context as a person leaves the main window after choosing that aspect and tour. A fresh
// session has aspect 0 selected already.
void chooseContext(const Options &o, CurrentContext &context, bool fresh)
{
    // The aspect is selected when one other than 0 is asked for. On a session that is already open
    // it is also selected whenever aspects exist, because an earlier command may have moved the
    // context. With 3 aspects, --aspect 3 fails the range check.
    if (o.aspect != 0 || (!fresh && !context.aspectNames().isEmpty())) {
        if (o.aspect < 0 || o.aspect >= context.aspectNames().size())
            throw UsageError{u"нет вида с номером %1 в списке видов"_s.arg(o.aspect)};
        context.selectAspect(o.aspect);
    }
    // The sort order is set back to 0 on every choice.
    context.setSortOrder(0);
    // A tour is selected only when --tour was given.
    if (o.tour && !context.selectTourKind(*o.tour))
        throw UsageError{u"в варианте текущего вида нет тура %1"_s.arg(*o.tour)};
}

using VerbRun = std::function<int(CliCall &)>;

// The verb of the command line, or a usage error.
VerbRun findVerb(const Options &o)
{
    // Explicit verbs are looked up before table verbs.
    const auto verb = explicitVerbs().find(o.command);
    if (verb != explicitVerbs().end()) return verb->second.run;
    const auto tableVerb = tableVerbs().find(o.command);
    if (tableVerb == tableVerbs().end())
        throw UsageError{u"неизвестная команда %1"_s.arg(o.command)};
    const QList<TableVerb> &verbs = tableVerb->second;
    const QString word = o.command;
    // The captured list lives in the static map built once, which outlives the returned function;
    // the word is copied.
    return [&verbs, word](CliCall &call) { return runTableVerb(verbs, call, word); };
}

// One verb on an open session whose context is already chosen; the exit status.
int runVerb(const VerbRun &verb, const Options &o, Session &session, QTextStream &out,
            QTextStream &err)
{
    // A new prompter for each verb, so its error and decline flags describe only this run. The
    // verb's own non-zero status takes precedence, then a shown error gives 1, then a declined
    // confirmation gives 3.
    CliPrompter prompter(out, err, o.yes);
    CliCall call{session, session.dm(), session.context(), prompter, out, o.args};
    const int status = verb(call);
    if (status != ExitOk) return status;
    if (prompter.errorShown()) return ExitFailed;
    return prompter.declined() ? ExitDeclined : ExitOk;
}

// What vintrel-cli prints for a usage error or a refusal outside any command.
int failed(const UsageError &e, QTextStream &err)
{
    err << u"usage: "_s << e.message << Qt::endl;
    return ExitUsage;
}
int failed(const Refusal &e, QTextStream &err)
{
    // oneLine keeps a multi-line refusal on the single "error:" line.
    err << u"error: "_s << CliPrompter::oneLine(e.message()) << Qt::endl;
    return ExitFailed;
}

// Help, version, init and restore are handled before findVerb, and findVerb runs before the
// workspace is opened, so an unknown command fails without opening anything.
int runCommandLine(const Options &o, QTextStream &out, QTextStream &err)
{
    if (o.help) {
        printHelp(out);
        return ExitOk;
    }
    if (o.version) {
        out << u"vintrel-cli "_s << QStringLiteral(VINTREL_VERSION) << Qt::endl;
        return ExitOk;
    }
    if (o.command == u"init"_s) return initWorkspace(o, out);
    if (o.command == u"restore"_s) return runRestore(o.root, o.args, out, err);
    const VerbRun verb = findVerb(o);
    Session session{Workspace(Workspace::resolveRoot(o.root))};
    chooseContext(o, session.context(), true);
    const int status = runVerb(verb, o, session, out, err);
    // A Refusal thrown while closing reaches runCli and is printed as "error:".
    session.close();
    return status;
}

} // namespace

// An explicit verb matches on its first word alone. A table verb must also match its subcommand,
// which is empty for a one-word verb, so "seed" and "seed random" are checked separately.
bool cliHasVerb(const QString &verb)
{
    const QStringList words = verb.split(u' ');
    if (explicitVerbs().count(words[0])) return true;
    const auto found = tableVerbs().find(words[0]);
    if (found == tableVerbs().end()) return false;
    for (const TableVerb &v : found->second)
        if (v.subcommand == words.value(1)) return true;
    return false;
}

int runCli(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        return runCommandLine(parseOptions(args), out, err);
    } catch (const UsageError &e) {
        return failed(e, err);
    } catch (const Refusal &e) {
        // Refused before or after the command itself: the database cannot be opened or closed.
        return failed(e, err);
    }
}

CliWorker::CliWorker(Session &session) : m_session(session) {}

// Refuses --root, --help, --version, init and restore because the workspace is already open.
int CliWorker::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        const Options o = parseOptions(args);
        if (!o.root.isEmpty() || o.help || o.version || o.command == u"init"_s ||
            o.command == u"restore"_s)
            throw UsageError{u"на открытой рабочей папке: без --root, init, restore, --help"_s};
        const VerbRun verb = findVerb(o);
        // The aspect change runs only when the step asks for another aspect or tour than the
        // last one chose, or a command moved the context (closing the competition window
        // selects aspect 0), as a person stays on the main window's choice between commands.
        CurrentContext &context = m_session.context();
        const auto now = [&] {
            return std::pair{context.currentAspect(), context.currentTourKind()};
        };
        // -1 stands for "no --tour" in the remembered request.
        const std::pair<int, int> wanted{o.aspect, o.tour.value_or(-1)};
        // The context is chosen again on the first call, when the request differs, or when the
        // context no longer matches what the last choice left. For example, two steps both asking
        // for aspect 1 with an unmoved context skip chooseContext. The reset ensures that a failed
        // choice leaves nothing remembered, so the next step chooses again.
        if (!m_chosen || m_chosen->first != wanted || m_chosen->second != now()) {
            m_chosen.reset();
            chooseContext(o, context, false);
            m_chosen = {wanted, now()};
        }
        return runVerb(verb, o, m_session, out, err);
    } catch (const UsageError &e) {
        return failed(e, err);
    } catch (const Refusal &e) {
        return failed(e, err);
    }
}

} // namespace vintrel
