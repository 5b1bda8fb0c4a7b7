/*
 * Builds an ImportPlan from a sheet, matched against the database. The aspect's existing entries,
 * people, organizations and trainers are read once into hashes keyed by folded names. Each valid
 * row is then matched to a coach, a person and an organization. settle gives every row its entry
 * and classification and orders the aspect's remaining participants after them; applyImport calls
 * settle again after the operator's answers. Nothing here writes; question and describe turn a row
 * into text for the operator.
 */
#include "importplan.h"

#include "data/dm.h"
#include "data/refusal.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Holds a register person with just the values that matching compares and that filling checks for
// emptiness.
struct KnownPerson {
    int num = 0;
    QDate birthday;
    QString patronymic, state, nation;
    bool hasOrg = false, hasTrainer = false;
};

QString fullName(const FileFencer &f)
{
    return f.name.isEmpty() ? f.surname : f.surname + u' ' + f.name;
}

// The register's people by folded surname and name, in number order.
QHash<QString, QList<KnownPerson>> readPeople(TDM &dm)
{
    QHash<QString, QList<KnownPerson>> people;
    QSqlQuery q = dm.store().exec(u"SELECT NUM, SURNAME, NAME, BIRTHDAY, PATRONYMIC, STATE, "
                                  u"NUM_ORG, NUM_TRAIN1, NATION FROM T_PERSON ORDER BY NUM"_s);
    while (q.next()) {
        KnownPerson p;
        p.num = q.value(0).toInt();
        // Only the date part of the stored value is parsed. An empty or unparsable value gives an
        // invalid date, which matching treats as a missing birthday.
        p.birthday = QDate::fromString(q.value(3).toString().left(10), Qt::ISODate);
        p.patronymic = q.value(4).toString();
        p.state = q.value(5).toString();
        p.hasOrg = !q.value(6).isNull();
        // Trainer number 1 counts as no trainer, as it does in readTrainers.
        p.hasTrainer = !q.value(7).isNull() && q.value(7).toInt() != 1;
        p.nation = q.value(8).toString();
        // The key is the folded surname, '|', then the folded name; namesakes share one list in
        // number order.
        people[foldedName(q.value(1).toString()) + u'|' + foldedName(q.value(2).toString())]
            .append(p);
    }
    return people;
}

QHash<QString, int> readOrganizations(TDM &dm)
{
    QHash<QString, int> orgs;
    QSqlQuery q = dm.store().exec(u"SELECT NUM, ORG_SHORT FROM T_ORG ORDER BY NUM"_s);
    while (q.next()) {
        const QString key = foldedName(q.value(1).toString());
        if (!orgs.contains(key)) orgs.insert(key, q.value(0).toInt()); // the first one wins
    }
    return orgs;
}

// Trainers by folded surname: their person numbers.
QHash<QString, QList<int>> readTrainers(TDM &dm)
{
    QHash<QString, QList<int>> trainers;
    // Null links and person number 1 are left out, so a coach never resolves to them.
    QSqlQuery q = dm.store().exec(
        u"SELECT NUM_PERS, SURNAME FROM T_TRAIN WHERE NUM_PERS IS NOT NULL AND NUM_PERS <> 1 "
        u"ORDER BY NUM"_s);
    while (q.next()) {
        QList<int> &list = trainers[foldedName(q.value(1).toString())];
        // A person listed twice under one surname counts once, so the repeat does not make the
        // surname look ambiguous.
        if (!list.contains(q.value(0).toInt())) list.append(q.value(0).toInt());
    }
    return trainers;
}

// An exact birthday match wins over a loose one. The first namesake with the same valid birthday
// becomes Existing. Failing that, the first namesake where either birthday is missing becomes Ask.
// When both birthdays are valid and different, there is no match.
void matchPerson(PlannedRow &row, const QHash<QString, QList<KnownPerson>> &people)
{
    const FileFencer &f = row.fencer;
    const QList<KnownPerson> same = people.value(foldedName(f.surname) + u'|' + foldedName(f.name));
    const KnownPerson *match = nullptr;
    for (const KnownPerson &p : same)
        if (f.birthday.isValid() && p.birthday == f.birthday) {
            match = &p;
            row.personMatch = PlannedRow::Person::Existing;
            break;
        }
    if (!match)
        for (const KnownPerson &p : same)
            if (!f.birthday.isValid() || !p.birthday.isValid()) {
                match = &p;
                row.personMatch = PlannedRow::Person::Ask;
                break;
            }
    if (!match) return; // namesakes with other birthdays are other people
    row.person = match->num;
    // Fills list only the fields the register leaves empty and the file provides; applyImport
    // writes exactly these.
    if (!f.patronymic.isEmpty() && match->patronymic.isEmpty()) row.fills << u"Отчество"_s;
    if (f.birthday.isValid() && !match->birthday.isValid()) row.fills << u"Дата рождения"_s;
    if (!f.rank.isEmpty() && match->state.isEmpty()) row.fills << u"Разряд"_s;
    if (!f.organization.isEmpty() && !match->hasOrg) row.fills << u"Организация"_s;
    // Relies on matchCoach having set row.trainer before this runs, an order that planImport
    // keeps.
    if (row.trainer != 0 && !match->hasTrainer) row.fills << u"Тренер 1"_s;
    if (!f.nation.isEmpty() && match->nation.isEmpty()) row.fills << u"Страна"_s;
}

void matchCoach(PlannedRow &row, const QHash<QString, QList<int>> &trainers)
{
    const QString coach = row.fencer.coach;
    if (coach.isEmpty()) return;
    // "Петров", "Петров А.В." or "Петров Андрей": the surname is the first word.
    const QString surname = foldedName(coach).section(u' ', 0, 0);
    const QList<int> found = trainers.value(surname);
    // Only a single trainer with that surname is taken. Finding none or several leaves trainer at
    // 0 and adds a note.
    if (found.size() == 1) row.trainer = found.first();
    else if (found.isEmpty())
        row.note = u"тренера «%1» нет в списке тренеров — тренер не указан"_s.arg(coach);
    else
        row.note = u"тренеров с фамилией «%1» несколько — тренер не указан"_s.arg(coach);
}

} // namespace

bool PlannedRow::changesNothing() const
{
    // Any of these counts as a change: an Ask row answered No, a fill, a new organization, a new
    // entry or a moved classification.
    return !isError() && personMatch != Person::New && linked && fills.isEmpty() &&
           orgMatch != Organization::New && participant != 0 &&
           classification == oldClassification;
}

int ImportPlan::errorCount() const
{
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const PlannedRow &r) { return r.isError(); }));
}

QList<int> ImportPlan::questions() const
{
    QList<int> asked;
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].isError() && rows[i].personMatch == PlannedRow::Person::Ask) asked << i;
    return asked;
}

QString ImportPlan::question(int row) const
{
    const PlannedRow &r = rows[row];
    return u"Считать «%1» человеком №%2?"_s.arg(fullName(r.fencer)).arg(r.person);
}

QString ImportPlan::describe(int row) const
{
    const PlannedRow &r = rows[row];
    if (r.isError()) return u"ошибка: "_s + r.fencer.error;
    if (r.changesNothing()) return u"без изменений"_s;
    QStringList parts;
    if (r.isNewPerson()) parts << u"новый человек"_s;
    else if (r.personMatch == PlannedRow::Person::Ask)
        parts << u"человек №%1, если подтвердить (иначе новый)"_s.arg(r.person);
    else parts << u"человек №%1"_s.arg(r.person);
    if (!r.isNewPerson() && !r.fills.isEmpty())
        parts << u"дополнить: "_s + r.fills.join(u", "_s);
    if (r.orgMatch == PlannedRow::Organization::New)
        parts << (r.orgFirstRow == row ? u"новая организация «%1»"_s
                                       : u"организация «%1» (новая, из строки выше)"_s)
                     .arg(r.fencer.organization);
    else if (r.orgMatch == PlannedRow::Organization::Existing && r.isNewPerson())
        parts << u"организация №%1"_s.arg(r.org);
    parts << (r.participant == 0 ? u"заявка в вид"_s : u"уже в виде"_s);
    if (r.classification != r.oldClassification)
        parts << (r.oldClassification == 0
                      ? u"кл-ция %1"_s.arg(r.classification)
                      : u"кл-ция %1 вместо %2"_s.arg(r.classification).arg(r.oldClassification));
    if (!r.note.isEmpty()) parts << r.note;
    return parts.join(u"; "_s);
}

void ImportPlan::settle()
{
    QList<int> ranked, kept, drawn;
    QSet<int> named; // participants the file names
    for (int i = 0; i < rows.size(); ++i) {
        PlannedRow &r = rows[i];
        if (r.isError()) continue;
        // A new person, including an Ask row answered No, has no entry and will get a fresh T_PART
        // row.
        const auto entry = r.isNewPerson() ? std::pair<int, int>{0, 0}
                                           : entries.value(r.person, {0, 0});
        r.participant = entry.first;
        r.oldClassification = entry.second;
        if (r.participant != 0) named.insert(r.participant);
        // Each valid row lands in exactly one group: ranked by the file, kept by its old
        // classification, or drawn at random.
        if (r.fencer.ranking > 0) ranked << i;
        else if (r.oldClassification > 0) kept << i;
        else drawn << i;
    }
    std::stable_sort(ranked.begin(), ranked.end(), [this](int a, int b) {
        return rows[a].fencer.ranking < rows[b].fencer.ranking;
    });
    std::stable_sort(kept.begin(), kept.end(), [this](int a, int b) {
        return rows[a].oldClassification < rows[b].oldClassification;
    });
    std::stable_sort(drawn.begin(), drawn.end(),
                     [this](int a, int b) { return rows[a].drawKey < rows[b].drawKey; });
    // Numbers run from 1 to n over the three groups in turn. For example, take rows A ranked 5, B
    // unranked with old classification 3, C unranked and new, and D ranked 2. D gets 1, A gets 2,
    // B gets 3 and C gets 4.
    int next = 0;
    for (const QList<int> *group : {&ranked, &kept, &drawn})
        for (int i : *group)
            rows[i].classification = ++next;
    // The aspect's other participants follow, in their order; a row the file now names
    // leaves their list.
    others.clear();
    QList<std::pair<int, int>> rest; // (old classification or a large number, T_PART.NUM)
    for (const auto &[person, entry] : entries.asKeyValueRange())
        if (!named.contains(entry.first))
            rest.append({entry.second > 0 ? entry.second : 1 << 30, entry.first});
    std::sort(rest.begin(), rest.end());
    for (const auto &[old, part] : rest)
        others.append({part, old == 1 << 30 ? 0 : old});
}

ImportPlan planImport(TDM &dm, int aspect, const Sheet &sheet, quint32 seed)
{
    ImportPlan plan;
    plan.format = sheet.format;
    plan.aspect = aspect;
    const ColumnMap columns = mapColumns(sheet);
    plan.ignoredColumns = columns.ignored;
    {
        QSqlQuery q = dm.store().exec(u"SELECT NAME FROM T_ASPECT WHERE NUM = ?"_s, {aspect});
        if (!q.next()) throw RuleError(u"Вида № %1 нет в списке видов."_s.arg(aspect));
        plan.aspectName = q.value(0).toString();
    }
    {
        QSqlQuery q = dm.store().exec(
            u"SELECT NUM, NUM_PERS, CLASSIFICATION FROM T_PART WHERE NUM_ASPECT = ? ORDER BY NUM"_s,
            {aspect});
        // When a person has several entries in the aspect, only the first by T_PART.NUM is kept.
        while (q.next())
            if (!plan.entries.contains(q.value(1).toInt()))
                plan.entries.insert(q.value(1).toInt(), {q.value(0).toInt(), q.value(2).toInt()});
    }
    const auto people = readPeople(dm);
    const auto orgs = readOrganizations(dm);
    const auto trainers = readTrainers(dm);
    QHash<QString, int> newOrgs; // folded short name -> the row that makes it
    QRandomGenerator random(seed);
    for (const FileFencer &f : readFencers(sheet, columns)) {
        PlannedRow row;
        row.fencer = f;
        // Every row draws a key, error rows included, so one seed and one sheet always give the
        // same draw.
        row.drawKey = random.generate();
        // Error rows keep the default New and None matches and no coach.
        if (!row.isError()) {
            matchCoach(row, trainers);
            matchPerson(row, people);
            if (!f.organization.isEmpty()) {
                const QString key = foldedName(f.organization);
                if (orgs.contains(key)) {
                    row.orgMatch = PlannedRow::Organization::Existing;
                    row.org = orgs.value(key);
                } else {
                    row.orgMatch = PlannedRow::Organization::New;
                    // plan.rows.size() is this row's own index. The first row naming an
                    // organization therefore points to itself, and later rows get that index back.
                    row.orgFirstRow = int(newOrgs.value(key, int(plan.rows.size())));
                    newOrgs.insert(key, row.orgFirstRow);
                }
            }
        }
        plan.rows.append(row);
    }
    // This first settle treats every Ask row as linked, as if each had been answered Yes.
    plan.settle();
    return plan;
}

} // namespace vintrel
