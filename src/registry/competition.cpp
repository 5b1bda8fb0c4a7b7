/*
 * Carries out the competition window's work on the competition row, the aspects and their tours,
 * through the shared TDM tables and direct queries on dm.store(). A new aspect takes the number
 * after the current maximum. The window's close path then runs inside the same atomic block:
 * pending edits of T_ASPECT and the competition row are posted, the aspect list is rebuilt, aspect
 * 0 is selected and each aspect gets a T_VT row for every tour of its variant. Deleting an aspect
 * clears its rows in six owned tables in one atomic block before those tables are refreshed.
 * Competition fields are parsed and checked first, then written in one edit.
 */
#include "competition.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/prompter.h"
#include "data/datasource.h"
#include "data/dm.h"
#include "data/refusal.h"
#include "data/storeerror.h"
#include "registry/people.h"

#include <QDate>
#include <QSqlQuery>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// The tours of one aspect's variant that have no T_VT row yet get one.
int addMissingTours(TDM &dm, int aspect, int variant)
{
    // VARIANT supplies the tours of a variant (NUM_TOUR, name), and T_VT holds one row per aspect
    // and tour. Both filters are overwritten here, and generateTourRows puts them back afterwards.
    Table &tours = *dm.tbl_VARIANT;
    Table &rows = *dm.tbl_VT;
    // Filtering VARIANT runs the tour change on its first row, as every step over it does.
    tours.applyFilter(u"NUM=%1"_s.arg(variant));
    rows.applyFilter(u"NUM_ASPECT=%1"_s.arg(aspect));
    // Every added row takes DATA1 from wherever the competition table currently stands, so a null
    // DATA1 gives null tour dates.
    const QVariant startDate = dm.tbl_COMP->value(u"DATA1"_s);
    int added = 0;
    for (tours.first(); !tours.eof(); tours.next()) {
        const int tour = tours.intValue(u"NUM_TOUR"_s);
        // The two-field key makes the match exact, so running this again adds nothing. For
        // example, tours 1, 2 and 3 with a row only for tour 2 give two appends and a return of 2.
        if (rows.locate(u"NUM_ASPECT;NUM_TOUR"_s, {aspect, tour})) continue;
        rows.append();
        rows.setValue(u"NUM_ASPECT"_s, aspect);
        rows.setValue(u"NUM_TOUR"_s, tour);
        rows.setValue(u"NAME_TOUR"_s, tours.value(u"name"_s));
        rows.setValue(u"TOUR_DATE"_s, startDate);
        rows.setValue(u"KOL"_s, 0);
        rows.setValue(u"STATE"_s, false);
        // Each row is posted as soon as it is filled; the caller's Transaction makes all of them
        // one unit.
        rows.post();
        ++added;
    }
    return added;
}

} // namespace

// The pair is display text first and stored value second. Rows come in query order, with NUM
// ordering people who share a surname, and no empty choice is put at the head.
QList<std::pair<QString, QVariant>> officialChoices(TDM &dm)
{
    QList<std::pair<QString, QVariant>> choices;
    QSqlQuery q = dm.store().exec(
        u"SELECT NUM, SURNAME FROM T_PERSON ORDER BY SURNAME COLLATE RUSSIAN, NUM"_s);
    while (q.next())
        choices.append({q.value(1).toString(), q.value(0)});
    return choices;
}

// Fixed text: the lines without a leading number are headings, and variants 1 to 12 follow in
// order.
QStringList variantLegend()
{
    return {
        u"Варианты проведения соревнований"_s,
        u"Личные соревнования"_s,
        u"1 - 1 предв. тур, 2 предв. тур, Тур прямого выбывания"_s,
        u"2 - Предварительный тур, Тур прямого выбывания"_s,
        u"3  - Тур прямого выбывания"_s,
        u"4 - 1 предварительный тур, 2 предварительный тур"_s,
        u"5 - 1-2-3 предварительные туры"_s,
        u"6 - 1-2-3-4 предварительные туры"_s,
        u"7 - 1-2-3-4-5 предварительные туры"_s,
        u"8 - 1-2-3-4-5-6 предварительные туры"_s,
        u"9 - 1 предв.тур, 2 предв.тур, Тур прямого выб-ния с утешением"_s,
        u"10 - Предв.тур, Тур прямого выбывания с утешением"_s,
        u"11 - Тур прямого выбывания с утешением"_s,
        u"Командные соревнования"_s,
        u"12 - Командные соревнования"_s,
    };
}

void showAllAspects(TDM &dm)
{
    // Only the filtering is switched off; the filter text is not touched here.
    dm.tbl_ASPECT->setFiltered(false);
}

void storeAndRelistAspects(TDM &dm, CurrentContext &context)
{
    // The detach lasts until the function returns. The aspect row is posted before the competition
    // row, and relistAspects runs only if both posts succeed, since a refused post throws.
    DetachedSource detached(*dm.DS_ASPECT);
    dm.tbl_ASPECT->post();
    dm.tbl_COMP->post();
    context.relistAspects();
}

void refreshAspects(TDM &dm, CurrentContext &context)
{
    // The store comes before refresh, so a pending edit is posted rather than lost when the table
    // is re-read.
    storeAndRelistAspects(dm, context);
    dm.tbl_ASPECT->refresh();
}

int generateTourRows(TDM &dm)
{
    Table &aspects = *dm.tbl_ASPECT;
    Table &rows = *dm.tbl_VT;
    // Both filter texts are captured before anything changes, because addMissingTours overwrites
    // them with per-aspect and per-variant filters.
    const QString rowsFilter = rows.filterText();
    const QString aspectsFilter = aspects.filterText();
    // This runs on both the success and the failure path. T_VT gets its text back before filtering
    // is switched on, while T_ASPECT ends on its first row with its old text but filtering off.
    const auto restoreFilters = [&] {
        aspects.first();
        rows.setFilterText(rowsFilter);
        rows.setFiltered(true);
        aspects.setFiltered(false);
        aspects.setFilterText(aspectsFilter);
    };

    // If commit is not reached, the command is left uncommitted when it goes out of scope, after
    // the catch has restored the filters.
    Transaction command(dm.store());
    int added = 0;
    try {
        // Both filters are dropped so that every aspect is visited and T_VT's filter can be
        // replaced for each aspect.
        aspects.setFiltered(false);
        rows.setFiltered(false);
        for (aspects.first(); !aspects.eof(); aspects.next())
            added +=
                addMissingTours(dm, aspects.intValue(u"NUM"_s), aspects.intValue(u"VARIANT"_s));
        restoreFilters();
        command.commit();
    } catch (...) {
        // A row left in append state by a failed post is discarded before the filters change.
        rows.cancel();
        restoreFilters(); // the rollback then re-reads the rows under these filters
        throw;
    }
    return added;
}

// The Prompter is not used. The function returns true whenever it returns; refusals are thrown
// instead.
bool closeCompetition(TDM &dm, CurrentContext &context, Prompter &)
{
    storeAndRelistAspects(dm, context);
    {
        // The aspects' data source stays detached while aspect 0 is selected and the tours are
        // generated, and it is reattached at the closing brace before the final selection.
        DetachedSource detached(*dm.DS_ASPECT);
        context.selectAspect(0);
        generateTourRows(dm);
    }
    // What the main window does once the window has closed: the full current context again.
    context.selectAspect(context.currentAspect());
    return true;
}

// Works in two passes. Every pair is parsed and checked first, so a bad value is refused before
// the row is touched; then all values are written in a single edit.
void setCompetitionFields(TDM &dm, const QList<std::pair<QString, QString>> &fields)
{
    Table &comp = *dm.tbl_COMP;
    QList<std::pair<QString, QVariant>> values;
    for (const auto &[name, text] : fields) {
        // Names are upper-cased before lookup, so any letter case finds the field, while error
        // messages keep the name as it was given.
        const QString field = name.toUpper();
        const FieldDef *def = comp.def().field(field);
        if (!def || !def->isStored())
            throw RuleError(u"У соревнования нет изменяемого поля %1."_s.arg(name));
        QVariant value;
        // An empty text leaves value as a null QVariant, which empties the field whatever its
        // type.
        if (text.isEmpty()) {
        } else if (def->type == FieldType::Date) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            // Besides a valid parse, the text must be exactly ten characters long.
            if (!date.isValid() || text.size() != 10)
                throw RuleError(
                    u"%1: ожидалась дата вида ГГГГ-ММ-ДД, получено «%2»."_s.arg(name, text));
            value = date;
        } else if (field.endsWith(u"_NUM"_s)) {
            bool ok = false;
            const int person = text.toInt(&ok);
            if (!ok)
                throw RuleError(u"%1: ожидался номер человека, получено «%2»."_s.arg(name, text));
            requirePerson(dm, person);
            value = person;
        } else {
            value = text;
        }
        values.append({field, value});
    }
    // Edits go to the first row of the competition table.
    comp.first();
    try {
        atomically(dm.store(), [&] {
            comp.edit();
            for (const auto &[field, value] : values)
                comp.setValue(field, value);
            comp.post();
        });
    } catch (...) {
        // A refused post leaves the row in editing; cancel drops the pending values before the
        // error is passed on.
        comp.cancel();
        throw;
    }
}

// Returns false when nothing is deleted (an empty grid or a declined question) and true otherwise;
// a row still being inserted is only cancelled.
bool deleteAspect(TDM &dm, Prompter &prompter)
{
    Table &aspects = *dm.tbl_ASPECT;
    if (aspects.state() == Table::State::Insert) {
        aspects.cancel(); // a row not yet stored has nothing of its own
        return true;
    }
    if (aspects.isEmpty()) return false;
    if (aspects.beforeRemove) aspects.beforeRemove(aspects); // refused before anything is asked
    const QVariant num = aspects.value(u"NUM"_s);
    // These tables are cleared by SQL keyed on NUM_ASPECT rather than through their Table objects,
    // which is why they are refreshed afterwards.
    const std::vector<Table *> owned{dm.tbl_PART,       dm.tbl_VT,       dm.tbl_TOUR_PR,
                                     dm.tbl_TOUR_OLIMP, dm.tbl_REZ_TOUR, dm.tbl_REZ_OLIMP};
    // The count uses the table's stored name with the aspect number bound as a parameter; a query
    // that yields no row counts as 0.
    const auto count = [&](const Table *t) {
        QSqlQuery q = dm.store().exec(
            u"SELECT COUNT(*) FROM %1 WHERE NUM_ASPECT = ?"_s.arg(t->def().name), {num});
        return q.next() ? q.value(0).toInt() : 0;
    };
    int rows = 0;
    for (const Table *t : owned)
        rows += count(t);
    // The short question is used when the aspect owns nothing. Otherwise the participant count is
    // queried again on its own, so 5 participants and 12 tour rows give rows = 17, but the
    // question shows 5.
    const QString question =
        rows == 0 ? u"Удалить запись?"_s
                  : u"Удалить вид «%1» вместе с его участниками (%2), турами и результатами?"_s
                        .arg(aspects.text(u"NAME"_s))
                        .arg(count(dm.tbl_PART));
    if (!prompter.confirmDestructive(question)) return false;
    // The owned rows are deleted before the aspect row, in one atomic block.
    atomically(dm.store(), [&] {
        for (const Table *t : owned)
            dm.store().exec(u"DELETE FROM %1 WHERE NUM_ASPECT = ?"_s.arg(t->def().name), {num});
        aspects.remove();
    });
    // The refresh comes after the block so that the Table objects drop the rows deleted behind
    // them by SQL.
    for (Table *t : owned)
        t->refresh();
    return true;
}

int addAspect(TDM &dm, CurrentContext &context, const QString &name, int variant,
              Prompter &prompter)
{
    // Checks run in order (empty name, length against the NAME field's size, then the variant's
    // tours), and each throws RuleError before anything is written.
    const QString trimmed = name.trimmed();
    const int nameLength = dm.tbl_ASPECT->def().field(u"NAME"_s)->size;
    if (trimmed.isEmpty()) throw RuleError(u"Введите название вида."_s);
    if (trimmed.size() > nameLength)
        throw RuleError(u"«Название вида»: не более %1 символов."_s.arg(nameLength));
    // A variant counts as known only if VARIANT has at least one row for it.
    QSqlQuery tours = dm.store().exec(u"SELECT COUNT(*) FROM VARIANT WHERE NUM=?"_s, {variant});
    if (!tours.next() || tours.value(0).toInt() == 0)
        throw RuleError(u"Варианта проведения %1 нет в справочнике вариантов."_s.arg(variant));

    // The aspect list shows aspect i as item i, so a new aspect takes the next number.
    QSqlQuery last = dm.store().exec(u"SELECT MAX(NUM) FROM T_ASPECT"_s);
    // MAX is null on an empty table, which gives 0; otherwise the number is one above the largest.
    // For example, aspects 0, 1 and 2 give 3, and gaps are never reused.
    const int num = last.next() && !last.value(0).isNull() ? last.value(0).toInt() + 1 : 0;
    Table &aspects = *dm.tbl_ASPECT;
    showAllAspects(dm);
    atomically(dm.store(), [&] {
        try {
            aspects.append();
            aspects.setValue(u"NUM"_s, num);
            aspects.setValue(u"NAME"_s, trimmed);
            aspects.setValue(u"VARIANT"_s, variant);
            aspects.post();
        } catch (...) {
            aspects.cancel();
            throw;
        }
        // Running the close path inside the same atomic block puts the new aspect's tour rows in
        // the same command as the aspect itself.
        closeCompetition(dm, context, prompter);
    });
    return num;
}

} // namespace vintrel
