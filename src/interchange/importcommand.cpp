/*
 * Turns an import file into register changes in two steps. previewImport reads and matches the
 * file into an ImportPlan without writing anything. applyImport asks the operator about name-only
 * matches, settles the plan again and writes it in one transaction. Rows are written in plan
 * order, creating organizations, people and entries as needed, and then the aspect's
 * classification is renumbered. The progress callback is polled once per row and once at the end;
 * a false answer throws out of the transaction.
 */
#include "importcommand.h"

#include "importfile.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/prompter.h"
#include "data/dm.h"
#include "data/refusal.h"
#include "registry/organizations.h"
#include "registry/participants.h"
#include "registry/people.h"

#include <QHash>
#include <QRandomGenerator>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// The import was cancelled from the progress: everything written is undone.
struct Cancelled {};

// A new person always gets the surname. Each other field is added only when the file or the match
// supplies it; org is null when the row names no organization.
PersonValues newPersonValues(const PlannedRow &row, const QVariant &org)
{
    const FileFencer &f = row.fencer;
    PersonValues values{{u"SURNAME"_s, f.surname}};
    if (!f.name.isEmpty()) values.append({u"NAME"_s, f.name});
    if (!f.patronymic.isEmpty()) values.append({u"PATRONYMIC"_s, f.patronymic});
    if (f.birthday.isValid()) values.append({u"BIRTHDAY"_s, f.birthday});
    if (!f.rank.isEmpty()) values.append({u"STATE"_s, f.rank});
    if (!org.isNull()) values.append({u"NUM_ORG"_s, org});
    if (row.trainer != 0) values.append({u"NUM_TRAIN1"_s, row.trainer});
    if (!f.nation.isEmpty()) values.append({u"NATION"_s, f.nation});
    return values;
}

// Only the fields the register lacks: what an operator typed is never overwritten.
PersonValues filledValues(const PlannedRow &row, const QVariant &org)
{
    const FileFencer &f = row.fencer;
    PersonValues values;
    if (row.fills.contains(u"Отчество"_s)) values.append({u"PATRONYMIC"_s, f.patronymic});
    if (row.fills.contains(u"Дата рождения"_s)) values.append({u"BIRTHDAY"_s, f.birthday});
    if (row.fills.contains(u"Разряд"_s)) values.append({u"STATE"_s, f.rank});
    if (row.fills.contains(u"Организация"_s) && !org.isNull())
        values.append({u"NUM_ORG"_s, org});
    if (row.fills.contains(u"Тренер 1"_s)) values.append({u"NUM_TRAIN1"_s, row.trainer});
    if (row.fills.contains(u"Страна"_s)) values.append({u"NATION"_s, f.nation});
    return values;
}

// Lists the first ten error rows as «строка N: error». An eleventh error adds a single «…» line
// and stops the list.
QString rowErrors(const ImportPlan &plan)
{
    QStringList lines;
    for (const PlannedRow &r : plan.rows) {
        if (!r.isError()) continue;
        if (lines.size() == 10) {
            lines << u"…"_s;
            break;
        }
        lines << u"строка %1: %2"_s.arg(r.fencer.line).arg(r.fencer.error);
    }
    return lines.join(u'\n');
}

} // namespace

QString ImportOutcome::summary() const
{
    QString text = u"Импорт выполнен. Новых людей: %1, найдено в справочнике: %2 (дополнено: %3). "
                   u"Новых организаций: %4. Новых заявок в вид: %5. Классификация изменена: %6. "
                   u"Строк без изменений: %7."_s.arg(newPeople)
                       .arg(linkedPeople)
                       .arg(filledPeople)
                       .arg(newOrganizations)
                       .arg(newEntries)
                       .arg(classified)
                       .arg(unchanged);
    // The skipped count is mentioned only when rows were actually skipped.
    if (skipped > 0) text += u" Пропущено строк с ошибками: %1."_s.arg(skipped);
    return text;
}

ImportPlan previewImport(TDM &dm, CurrentContext &context, const QString &path, int sheet,
                         const ReadLimits &limits)
{
    if (!context.hasAspect() || dm.tbl_ASPECT->isEmpty())
        throw RuleError(u"Не выбран текущий вид: участников некуда импортировать."_s);
    const int aspect = dm.tbl_ASPECT->intValue(u"NUM"_s);
    // A fresh seed is drawn on every preview, so the unranked newcomers may come out in a
    // different order each time.
    return planImport(dm, aspect, readImportFile(path, sheet, limits),
                      QRandomGenerator::global()->generate());
}

bool applyImport(TDM &dm, Prompter &prompter, ImportPlan &plan, bool skipBad,
                 ImportOutcome *outcome, const std::function<bool(int, int)> &progress)
{
    const int errors = plan.errorCount();
    if (errors > 0 && !skipBad)
        throw RuleError(u"Строк с ошибками: %1 — ничего не импортировано. Исправьте файл или "
                        u"пропустите эти строки.\n%2"_s.arg(errors).arg(rowErrors(plan)));
    // This also holds for an empty plan, where zero errors equal zero rows.
    if (errors == plan.rows.size())
        throw RuleError(u"В файле нет ни одной строки, которую можно импортировать."_s);

    // The questions come first: while they are open nothing is written.
    for (int row : plan.questions())
        plan.rows[row].linked = prompter.confirm(plan.question(row));
    // The answers change which rows are new people, so the entries and classifications are worked
    // out again before anything is written.
    plan.settle();

    ImportOutcome done;
    // Every error row counts as skipped; reaching this point with errors means skipBad was set.
    done.skipped = errors;
    dm.tbl_PERSON->post();
    dm.tbl_PART->post();
    showAllPeople(dm);
    try {
        atomically(dm.store(), [&] {
            QHash<int, int> madeOrgs; // row that makes an organization -> its number
            // Maps a row index to the T_PART.NUM it ends up with, existing or new, for the
            // classification pass below.
            QHash<int, int> partOfRow;
            const int total = int(plan.rows.size());
            for (int i = 0; i < total; ++i) {
                // Cancelling throws Cancelled out of the transaction, so nothing written so far is
                // kept.
                if (progress && !progress(i, total)) throw Cancelled{};
                const PlannedRow &r = plan.rows[i];
                if (r.isError()) continue;
                // An unchanged row still runs through the steps below. It is counted here and also
                // counted as a linked person.
                if (r.changesNothing()) ++done.unchanged;
                QVariant org;
                if (r.orgMatch == PlannedRow::Organization::Existing) org = r.org;
                if (r.orgMatch == PlannedRow::Organization::New) {
                    // Rows naming the same new organization share orgFirstRow. Only the first of
                    // them creates it; the rest reuse its number.
                    if (!madeOrgs.contains(r.orgFirstRow)) {
                        madeOrgs.insert(r.orgFirstRow,
                                        addOrganization(dm, r.fencer.organization, r.fencer.city,
                                                        QString()));
                        ++done.newOrganizations;
                    }
                    org = madeOrgs.value(r.orgFirstRow);
                }
                int person = r.person;
                // isNewPerson also holds for an Ask row the operator answered No.
                if (r.isNewPerson()) {
                    person = addPerson(dm, newPersonValues(r, org));
                    ++done.newPeople;
                } else {
                    ++done.linkedPeople;
                    const PersonValues fills = filledValues(r, org);
                    if (!fills.isEmpty()) {
                        editPerson(dm, person, fills);
                        ++done.filledPeople;
                    }
                }
                int part = r.participant;
                // Zero means the person has no entry in the aspect yet; settle set this value from
                // the plan's entries.
                if (part == 0) {
                    choosePerson(dm, person);
                    part = appendParticipant(dm, plan.aspect);
                    ++done.newEntries;
                }
                partOfRow.insert(i, part);
            }
            // The classification last, in one pass: 1..n without gaps over the aspect.
            int next = 0;
            for (int i = 0; i < total; ++i) {
                const PlannedRow &r = plan.rows[i];
                if (r.isError()) continue;
                // next counts every non-error row, so after this loop it equals n, the last
                // classification settle gave out.
                ++next;
                // Only classifications that differ from the stored ones are written.
                if (r.classification == r.oldClassification) continue;
                dm.store().execPrepared(u"UPDATE T_PART SET CLASSIFICATION = ? WHERE NUM = ?"_s,
                                        {r.classification, partOfRow.value(i)});
                ++done.classified;
            }
            // The other participants continue from n+1 and are rewritten only where their number
            // moved. For example, with three file rows and others at old 2 and 5, the first
            // becomes 4 and is written, and the second stays at 5 and is skipped.
            for (const auto &[part, old] : std::as_const(plan.others)) {
                if (++next == old) continue;
                dm.store().execPrepared(u"UPDATE T_PART SET CLASSIFICATION = ? WHERE NUM = ?"_s,
                                        {next, part});
            }
            // This is a last chance to cancel, once every row is in place.
            if (progress && !progress(total, total)) throw Cancelled{};
        });
    } catch (const Cancelled &) {
        // On cancel, no outcome is filled and no summary is shown.
        return false;
    }
    dm.tbl_PART->refresh();
    if (outcome) *outcome = done;
    prompter.info(done.summary());
    return true;
}

} // namespace vintrel
