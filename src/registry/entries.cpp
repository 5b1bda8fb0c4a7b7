/*
 * Serves the organization's entry window. When the window opens, the people, participants,
 * trainers and judges of the current T_ORG row are shown by filtering four tables on NUM_ORG;
 * closing it posts pending edits and lifts those filters. Adding copies the current person into
 * the participants or judges page unless that person is already there. The trainers page only
 * reports where trainers are added or removed. Other calls set a participant's aspect, remove or
 * delete the current row, and point at rows by person number, throwing RuleError when no row
 * matches.
 */
#include "entries.h"

#include "copiedfields.h"

#include "app/command.h"
#include "app/prompter.h"
#include "data/dm.h"
#include "data/refusal.h"

#include <QSqlQuery>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Shown by add and remove on the trainers page in place of any change.
const QString kNoTrainerAdding = u"Для добавления тренеров, воспользуйтесь формой ввода людей."_s;
const QString kNoTrainerRemoving = u"Для удаления тренеров, воспользуйтесь формой ввода людей."_s;

// Maps a page to its table; Judges, and any value outside the enum, fall through to the judges
// table.
Table &pageTable(TDM &dm, EntryPage page)
{
    switch (page) {
    case EntryPage::Participants:
        return *dm.tbl_PART;
    case EntryPage::Trainers:
        return *dm.tbl_TRAIN;
    case EntryPage::Judges:
        break;
    }
    return *dm.tbl_JUDGE;
}

void postIfEditing(Table &t)
{
    if (t.isEditing()) t.post();
}

// Appends a row, fills it and posts it as one command; a refused post leaves no row behind.
void appendRow(TDM &dm, Table &t, const std::function<void()> &fill)
{
    // cancel runs after atomically has given up, so the table leaves append state whether fill or
    // post threw.
    try {
        atomically(dm.store(), [&] {
            t.append();
            fill();
            t.post();
        });
    } catch (...) {
        t.cancel();
        throw;
    }
}

void removeCurrent(TDM &dm, Table &t)
{
    // An empty table is left alone without opening a command.
    if (t.isEmpty()) return;
    atomically(dm.store(), [&] { t.remove(); });
}

// Surname and name are joined by a space and trimmed, so a missing name leaves no trailing space.
// An unknown number gives an empty string, which callers read as no such person.
QString personName(TDM &dm, int person)
{
    QSqlQuery q = dm.store().exec(u"SELECT SURNAME, NAME FROM T_PERSON WHERE NUM = ?"_s, {person});
    if (!q.next()) return {};
    return (q.value(0).toString() + u' ' + q.value(1).toString()).trimmed();
}

} // namespace

void openEntry(TDM &dm)
{
    // The filter text is set while filtering is off and then switched on; for example,
    // organization 7 gives NUM_ORG=7 on all four tables.
    const QString filter = u"NUM_ORG=%1"_s.arg(dm.tbl_ORG->intValue(u"NUM"_s));
    for (Table *t : {dm.tbl_PERSON, dm.tbl_PART, dm.tbl_TRAIN, dm.tbl_JUDGE}) {
        t->setFiltered(false);
        t->setFilterText(filter);
        t->setFiltered(true);
    }
    // T_ASPECT is unfiltered so that every aspect is shown while the window is open.
    dm.tbl_ASPECT->setFiltered(false);
    dm.tbl_PART->refresh();
}

// Walks the rows of the filtered participants by cell, without moving the current row. A null or
// invalid NUM_ASPECT counts, so three of five rows without an aspect give 3.
int participantsWithoutAspect(TDM &dm)
{
    const Table &part = *dm.tbl_PART;
    const int column = part.fieldIndex(u"NUM_ASPECT"_s);
    int count = 0;
    for (int row = 0; row < part.recordCount(); ++row) {
        const QVariant aspect = part.cell(row, column);
        if (aspect.isNull() || !aspect.isValid()) ++count;
    }
    return count;
}

bool closeEntry(TDM &dm, Prompter &prompter)
{
    postIfEditing(*dm.tbl_PART);
    postIfEditing(*dm.tbl_JUDGE);
    postIfEditing(*dm.tbl_TRAIN);
    // Counted before the filters come off, so only this organization's participants are included.
    const int withoutAspect = participantsWithoutAspect(dm);
    for (Table *t : {dm.tbl_PART, dm.tbl_TRAIN, dm.tbl_JUDGE, dm.tbl_PERSON})
        t->setFiltered(false);
    // T_ASPECT is filtered again, undoing what openEntry switched off.
    dm.tbl_ASPECT->setFiltered(true);
    // Such rows belong to no aspect's list: the operator would not find them anywhere else.
    if (withoutAspect > 0)
        prompter.info(
            u"Участников этой организации без выбранного вида (категории): %1.\n\r"
            u"Они не войдут в список ни одного вида, пока вид не выбран."_s.arg(withoutAspect));
    return true;
}

bool addToEntry(TDM &dm, EntryPage page, Prompter &prompter)
{
    if (page == EntryPage::Trainers) {
        prompter.error(kNoTrainerAdding);
        return false;
    }
    const Table &person = *dm.tbl_PERSON;
    // An empty people list adds nothing; false always means no row was added.
    if (person.isEmpty()) return false;
    Table &rows = pageTable(dm, page);
    // A pending edit on the page is stored before the duplicate check and the append.
    postIfEditing(rows);
    const QVariant p = person.value(u"NUM"_s);
    // Already on the page: the row keeps what was chosen for it (its aspect, say).
    if (rows.locate(u"NUM_PERS"_s, p)) return false;
    // Both copy helpers take the short name of the current T_ORG row.
    const QString orgShort = dm.tbl_ORG->text(u"ORG_SHORT"_s);
    appendRow(dm, rows, [&] {
        if (page == EntryPage::Participants)
            copyPersonIntoParticipant(person, rows, orgShort);
        else
            copyPersonIntoRegisterRow(person, rows, orgShort);
    });
    return true;
}

bool removeFromEntry(TDM &dm, EntryPage page, Prompter &prompter)
{
    if (page == EntryPage::Trainers) {
        prompter.error(kNoTrainerRemoving);
        return false;
    }
    Table &rows = pageTable(dm, page);
    // Returns false with nothing done when the page is empty.
    if (rows.isEmpty()) return false;
    removeCurrent(dm, rows);
    return true;
}

bool deleteEntryRowConfirmed(TDM &dm, EntryPage page, Prompter &prompter)
{
    if (page == EntryPage::Trainers) return false; // the trainers' grid is read-only
    Table &rows = pageTable(dm, page);
    if (rows.isEmpty()) return false;
    if (!prompter.confirmDestructive(u"Удалить запись?"_s)) return false;
    removeCurrent(dm, rows);
    return true;
}

// Ordered by aspect number, with the name shown and the number stored; there is no empty choice.
QList<std::pair<QString, QVariant>> entryAspectChoices(TDM &dm)
{
    QList<std::pair<QString, QVariant>> choices;
    QSqlQuery q = dm.store().exec(u"SELECT NUM, NAME FROM T_ASPECT ORDER BY NUM"_s);
    while (q.next())
        choices.append({q.value(1).toString(), q.value(0)});
    return choices;
}

bool setEntryAspect(TDM &dm, int aspect)
{
    Table &part = *dm.tbl_PART;
    // Both the current participant and the aspect are checked before any edit opens.
    if (part.isEmpty()) throw RuleError(u"В заявке нет участника, которому выбирают вид."_s);
    QSqlQuery q = dm.store().exec(u"SELECT 1 FROM T_ASPECT WHERE NUM = ?"_s, {aspect});
    if (!q.next()) throw RuleError(u"Нет вида с номером %1."_s.arg(aspect));
    try {
        atomically(dm.store(), [&] {
            part.edit();
            part.setValue(u"NUM_ASPECT"_s, aspect);
            part.post();
        });
    } catch (...) {
        part.cancel();
        throw;
    }
    return true;
}

// Succeeds silently when the person is among this organization's people. Otherwise the error tells
// an unknown number apart from a person of another organization.
void chooseEntryPerson(TDM &dm, int person)
{
    if (dm.tbl_PERSON->locate(u"NUM"_s, person)) return;
    const QString name = personName(dm, person);
    if (name.isEmpty()) throw RuleError(u"Нет человека с номером %1."_s.arg(person));
    throw RuleError(u"%1 (№ %2) не из организации «%3»: в её заявку его внести нельзя."_s.arg(
        name, QString::number(person), dm.tbl_ORG->text(u"ORG_SHORT"_s)));
}

void chooseEntryRow(TDM &dm, EntryPage page, int person)
{
    Table &rows = pageTable(dm, page);
    if (rows.locate(u"NUM_PERS"_s, person)) return;
    // The judges page names its own list; every other page is called the participants' list.
    const QString list = page == EntryPage::Judges ? u"судей"_s : u"участников"_s;
    throw RuleError(u"Человека с номером %1 нет в списке %2 заявки организации «%3»."_s.arg(
        QString::number(person), list, dm.tbl_ORG->text(u"ORG_SHORT"_s)));
}

} // namespace vintrel
