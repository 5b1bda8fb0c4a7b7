/*
 * Verbs of the organizations, entry, participants and competition windows. Each verb dispatches on
 * its first argument, reads numbers with parseNumber, and throws a UsageError through usage on any
 * malformed form. The data operations run inside runCommand. The verbs that create a row print its
 * number only when runCommand reports success.
 */
#include "cliverb.h"

#include "cliprompter.h"

#include "app/command.h"
#include "data/dm.h"
#include "data/refusal.h"
#include "registry/competition.h"
#include "registry/entries.h"
#include "registry/organizations.h"
#include "registry/participants.h"

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

const QString kOrgUsage = u"org add SHORT [--city C] [--full F] | org set ORG FIELD=VALUE..."_s;
const QString kEntryUsage = u"entry add|remove|judge|unjudge ORG PERSON | "
                            u"entry aspect ORG PERSON ASPECT"_s;
const QString kPartUsage = u"part add|remove PERSON"_s;

// Marked noreturn so that org can end with this call and no return statement.
[[noreturn]] void usage(const QString &text)
{
    throw UsageError{u"использование: vintrel-cli %1"_s.arg(text)};
}

int orgAdd(CliCall &c)
{
    QString city, full;
    QStringList rest;
    // Starts at 1 to skip "add". An option given as the last word has no value and falls into the
    // "--" branch as a usage error; a repeated --city keeps the last value. For example, "add AB
    // --city X" gives rest ["AB"] and city "X".
    for (int i = 1; i < c.args.size(); ++i) {
        const QString &a = c.args[i];
        if ((a == u"--city"_s || a == u"--full"_s) && i + 1 < c.args.size())
            (a == u"--city"_s ? city : full) = c.args[++i];
        else if (a.startsWith(u"--"_s))
            usage(kOrgUsage);
        else
            rest << a;
    }
    // Exactly one short name must remain after the options are taken out.
    if (rest.size() != 1) usage(kOrgUsage);
    int num = 0;
    // The new number is printed only when the command succeeded.
    if (runCommand(c.prompter, [&] {
            num = addOrganization(c.dm, rest[0], city, full);
            return true;
        }))
        c.out << num << Qt::endl;
    return ExitOk;
}

// FIELD=VALUE arguments as (field, typed text) pairs; anything else is a usage error.
QList<std::pair<QString, QString>> fieldAssignments(const QStringList &args,
                                                    const QString &usageText)
{
    QList<std::pair<QString, QString>> fields;
    for (const QString &a : args) {
        // eq is -1 when there is no '=' and 0 for an empty field name, and both are refused. The
        // text is split at the first '=', so "city=a=b" gives ("city","a=b") and "city=" gives an
        // empty value.
        const qsizetype eq = a.indexOf(u'=');
        if (eq <= 0) usage(usageText);
        fields.append({a.left(eq), a.mid(eq + 1)});
    }
    return fields;
}

int orgSet(CliCall &c)
{
    // Needs "set", the organization number, and at least one assignment.
    if (c.args.size() < 3) usage(kOrgUsage);
    const int org = parseNumber(c.args[1], u"ORG"_s);
    const auto fields = fieldAssignments(c.args.mid(2), kOrgUsage);
    runCommand(c.prompter, [&] {
        setOrganizationFields(c.dm, org, fields);
        return true;
    });
    return ExitOk;
}

int org(CliCall &c)
{
    const QString sub = c.args.value(0);
    if (sub == u"add"_s) return orgAdd(c);
    if (sub == u"set"_s) return orgSet(c);
    usage(kOrgUsage);
}

// The entry window of the organization opened, one action on it, and the window closed.
int entry(CliCall &c)
{
    const QString sub = c.args.value(0);
    const bool aspect = sub == u"aspect"_s;
    const QStringList plain{u"add"_s, u"remove"_s, u"judge"_s, u"unjudge"_s};
    // The aspect form takes four arguments; add, remove, judge and unjudge take three.
    if (!(aspect || plain.contains(sub)) || c.args.size() != (aspect ? 4 : 3)) usage(kEntryUsage);
    const int org = parseNumber(c.args[1], u"ORG"_s);
    const int person = parseNumber(c.args[2], u"PERSON"_s);
    const int aspectNum = aspect ? parseNumber(c.args[3], u"ASPECT"_s) : 0;
    // judge and unjudge act on the judges page; the other forms act on the participants page.
    const EntryPage page =
        sub == u"judge"_s || sub == u"unjudge"_s ? EntryPage::Judges : EntryPage::Participants;

    // When the organization cannot be chosen, the verb returns before the entry window is opened.
    if (!runCommand(c.prompter, [&] {
            chooseOrganization(c.dm, org);
            return true;
        }))
        return ExitOk;
    openEntry(c.dm);
    runCommand(c.prompter, [&] {
        // add and judge pick the person from the people list; the other forms pick the person's
        // existing row on the page.
        if (sub == u"add"_s || sub == u"judge"_s) {
            chooseEntryPerson(c.dm, person);
            return addToEntry(c.dm, page, c.prompter);
        }
        chooseEntryRow(c.dm, page, person);
        if (aspect) return setEntryAspect(c.dm, aspectNum);
        return removeFromEntry(c.dm, page, c.prompter);
    });
    // closeEntry runs even when the action failed, in its own runCommand, so the entry window is
    // closed either way.
    runCommand(c.prompter, [&] { return closeEntry(c.dm, c.prompter); });
    return ExitOk;
}

// The participants window of the current aspect: one action for one person.
int part(CliCall &c)
{
    const QString sub = c.args.value(0);
    if ((sub != u"add"_s && sub != u"remove"_s) || c.args.size() != 2) usage(kPartUsage);
    const int person = parseNumber(c.args[1], u"PERSON"_s);
    // The full people list is shown before a person is chosen from it.
    showAllPeople(c.dm);
    runCommand(c.prompter, [&] {
        if (sub == u"add"_s) {
            choosePerson(c.dm, person);
            return addParticipant(c.dm, c.context, c.prompter);
        }
        chooseParticipant(c.dm, person);
        return removeParticipant(c.dm, c.context, c.prompter);
    });
    return ExitOk;
}

// The competition window: a new row in its aspects grid, then the window closed.
int aspect(CliCall &c)
{
    const QString aspectUsage = u"aspect add NAME VARIANT"_s;
    // Exactly "add", a name and a variant number.
    if (c.args.size() != 3 || c.args[0] != u"add"_s) usage(aspectUsage);
    const int variant = parseNumber(c.args[2], u"VARIANT"_s);
    int num = 0;
    if (runCommand(c.prompter, [&] {
            num = addAspect(c.dm, c.context, c.args[1], variant, c.prompter);
            return true;
        }))
        c.out << num << Qt::endl;
    return ExitOk;
}

// The competition window: fields of the competition row.
int comp(CliCall &c)
{
    const QString compUsage = u"comp set FIELD=VALUE..."_s;
    // Needs "set" and at least one assignment.
    if (c.args.size() < 2 || c.args[0] != u"set"_s) usage(compUsage);
    const auto fields = fieldAssignments(c.args.mid(1), compUsage);
    runCommand(c.prompter, [&] {
        setCompetitionFields(c.dm, fields);
        return true;
    });
    return ExitOk;
}

} // namespace

QList<CliVerb> entryVerbs()
{
    // --help shows every form of a verb on a line of its own.
    const auto forms = [](QStringList lines) { return lines.join(u"\n  "_s); };
    return {
        {u"org"_s,
         forms({u"org add SHORT [--city C] [--full F]"_s, u"org set ORG FIELD=VALUE..."_s}),
         u"новая организация (печатает её номер) или правка её полей"_s, org},
        {u"entry"_s,
         forms({u"entry add ORG PERSON"_s, u"entry aspect ORG PERSON ASPECT"_s,
                u"entry remove ORG PERSON"_s, u"entry judge ORG PERSON"_s,
                u"entry unjudge ORG PERSON"_s}),
         u"заявка организации: внести, выбрать вид, удалить участника; внести или удалить судью"_s,
         entry},
        {u"aspect"_s, u"aspect add NAME VARIANT"_s,
         u"новый вид соревнований с вариантом проведения VARIANT (печатает его номер)"_s, aspect},
        {u"comp"_s, u"comp set FIELD=VALUE..."_s,
         u"поля соревнования: названия, место, даты, главный судья и секретарь (номер человека)"_s,
         comp},
        {u"part"_s, forms({u"part add PERSON"_s, u"part remove PERSON"_s}),
         u"внести человека в участники текущего вида или удалить"_s, part},
    };
}

} // namespace vintrel
