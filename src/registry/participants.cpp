/*
 * Backs the current aspect's participants window. The people list is unfiltered and sorted by
 * surname, the current person is appended to T_PART for the current aspect, and the current
 * participant can be removed. Adding and removing run inside atomically, while appendParticipant
 * opens no command of its own. The choose functions move a list to a person's row or throw
 * RuleError.
 */
#include "participants.h"

#include "copiedfields.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "data/dm.h"
#include "data/refusal.h"

#include <QSqlQuery>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

QString orgShortName(TDM &dm, const QVariant &org)
{
    // A null organization gives an empty short name without a query, and an unknown number also
    // gives an empty string.
    if (org.isNull()) return {};
    QSqlQuery q = dm.store().exec(u"SELECT ORG_SHORT FROM T_ORG WHERE NUM = ?"_s, {org});
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

void showAllPeople(TDM &dm)
{
    Table &people = *dm.tbl_PERSON;
    people.setFiltered(false);
    people.setIndexName(u"ind_surname"_s);
}

bool addParticipant(TDM &dm, CurrentContext &context, Prompter &)
{
    Table &aspect = *dm.tbl_ASPECT;
    if (!context.hasAspect() || aspect.isEmpty())
        throw RuleError(u"Не выбран текущий вид: участника некуда добавить."_s);
    const Table &person = *dm.tbl_PERSON;
    if (person.isEmpty()) return false;
    Table &part = *dm.tbl_PART;
    // A pending participant edit is stored before the duplicate check.
    part.post();
    const QVariant p = person.value(u"NUM"_s);
    // A person already in the aspect is not added twice, and false reports that nothing changed.
    if (part.locate(u"NUM_PERS"_s, p)) return false;
    const int a = aspect.intValue(u"NUM"_s);
    atomically(dm.store(), [&] { appendParticipant(dm, a); });
    return true;
}

int appendParticipant(TDM &dm, int aspect)
{
    const Table &person = *dm.tbl_PERSON;
    Table &part = *dm.tbl_PART;
    const QString orgShort = orgShortName(dm, person.value(u"NUM_ORG"_s));
    try {
        part.append();
        part.setValue(u"NUM_ASPECT"_s, aspect);
        copyPersonIntoParticipant(person, part, orgShort);
        part.post();
    } catch (...) {
        part.cancel();
        throw;
    }
    // NUM is read through postedValue after the post.
    return part.postedValue(u"NUM"_s).toInt();
}

bool removeParticipant(TDM &dm, CurrentContext &, Prompter &)
{
    Table &part = *dm.tbl_PART;
    if (part.isEmpty()) return false;
    atomically(dm.store(), [&] { part.remove(); });
    return true;
}

void choosePerson(TDM &dm, int person)
{
    if (!dm.tbl_PERSON->locate(u"NUM"_s, person))
        throw RuleError(u"Нет человека с номером %1."_s.arg(person));
}

void quickSearchPerson(TDM &dm, const QString &typed)
{
    // An empty text is ignored, and a failed locate leaves the current row where it was.
    if (!typed.isEmpty()) dm.tbl_PERSON->locate(u"SURNAME"_s, typed);
}

void chooseParticipant(TDM &dm, int person)
{
    if (!dm.tbl_PART->locate(u"NUM_PERS"_s, person))
        throw RuleError(u"Человек с номером %1 не участник текущего вида."_s.arg(person));
}

} // namespace vintrel
