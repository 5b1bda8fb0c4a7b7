/*
 * Closes a pool tour. summarizeTour asks for confirmation and checks that a pool tour is current.
 * Inside one atomically block on the store it then optionally recalculates every group, copies
 * each score row's pool totals onto the aspect's participants, and ranks them with tourPlaces. The
 * result is opened in qr_Temp as a preview sorted by place. The steps share the aspect and tour
 * read at the start, and tourCondition narrows every later tour to the participants within its
 * size.
 */
#include "toursummary.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/prompter.h"
#include "app/tourstrip.h"
#include "pools/grouptotals.h"
#include "pools/tourranking.h"
#include "data/datasource.h"
#include "data/dm.h"
#include "data/refusal.h"

#include <QHash>
#include <QSqlQuery>

#include <vector>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Later tours take the participants whose start number is within the tour's size.
QString tourCondition(TDM &dm, int tour)
{
    // Tour 1 or lower adds no condition, so all of the aspect's participants take part.
    if (tour <= 1) return {};
    return u" AND  P.START<=%1"_s.arg(dm.tbl_VT->intValue(u"KOL"_s));
}

// Every score row of the tour gives its participant the pool totals. A row whose participant
// is not in the aspect is reported, and the others go on.
void copyPoolResults(TDM &dm, Prompter &prompter, int aspect, int tour)
{
    // The aspect's participants by person, read once: matching each score row in SQL would
    // scan the participants for every row.
    QHash<int, QList<qlonglong>> participantsOf;
    // One person can have several participant rows in the aspect, so each person maps to a list,
    // and every one of those rows gets the same totals.
    QSqlQuery parts = dm.store().exec(
        u"SELECT NUM, NUM_PERS FROM T_PART WHERE NUM_ASPECT = ? AND NUM_PERS IS NOT NULL"_s,
        {aspect});
    while (parts.next())
        participantsOf[parts.value(1).toInt()].append(parts.value(0).toLongLong());
    QSqlQuery rows =
        dm.store().exec(u"SELECT PART, FIGHT, VICTORY, PRICK, PRICK_PASS FROM REZ_TOUR "
                        u"WHERE NUM_ASPECT = ? AND NUM_TOUR = ? ORDER BY NUM"_s,
                        {aspect, tour});
    while (rows.next()) {
        // A row with a null PART is treated like an unknown participant and is reported rather
        // than matched.
        const auto found = rows.value(0).isNull() ? participantsOf.cend()
                                                  : participantsOf.constFind(rows.value(0).toInt());
        if (found == participantsOf.cend()) {
            prompter.error(u"Возможна ошибка! Необходима дополнительная проверка. В результатах "
                           u"имеется участник, которого нет в таблице участников [T_PART]."_s);
            continue;
        }
        // The totals are written as they come, nulls included; rankTour reads them back with
        // toInt, which turns a null into 0.
        for (const qlonglong participant : *found)
            dm.store().execPrepared(
                u"UPDATE T_PART SET FIGHT = ?, VICTORY = ?, PRICK = ?, "
                u"PRICK_PASS = ? WHERE NUM = ?"_s,
                {rows.value(1), rows.value(2), rows.value(3), rows.value(4), participant});
    }
}

// Places of the tour's participants by the tour ranking; equal rankings keep the order of
// the participants' rows.
void rankTour(TDM &dm, int aspect, int tour)
{
    // ORDER BY P.NUM fixes the order that tourPlaces keeps among equal rankings, so ties fall in
    // participant-number order.
    QSqlQuery ranked = dm.store().exec(
        u"SELECT P.NUM, P.FIGHT, P.VICTORY, P.PRICK, P.PRICK_PASS FROM T_PART P "
        u"WHERE P.NUM_ASPECT = %1%2 ORDER BY P.NUM"_s.arg(aspect).arg(tourCondition(dm, tour)));
    std::vector<QVariant> keys;
    std::vector<TourRecord> records;
    while (ranked.next()) {
        keys.push_back(ranked.value(0));
        records.push_back({ranked.value(1).toInt(), ranked.value(2).toInt(),
                           ranked.value(3).toInt(), ranked.value(4).toInt()});
    }
    // places[i] belongs to keys[i], because both vectors were filled in the same pass over the
    // query.
    const std::vector<int> places = tourPlaces(records);
    for (size_t i = 0; i < keys.size(); ++i)
        dm.store().execPrepared(u"UPDATE T_PART SET PLACE = ? WHERE NUM = ?"_s,
                                {places[i], keys[i]});
}

void openPreview(TDM &dm, int aspect, int tour)
{
    Query &preview = *dm.qr_Temp;
    preview.clear();
    for (const QString &line :
         {u"SELECT place AS Место,"_s, u"SURNAME AS Фамилия,"_s, u"NAME AS Имя,"_s,
          u"ORG AS Организация,"_s, u"FIGHT AS Боев,"_s, u"VICTORY AS Побед,"_s, u"PRICK AS НУ,"_s,
          u"PRICK_PASS AS ПУ,"_s,
          u"VICTORY*(1.0/FIGHT) AS K, PRICK-PRICK_PASS AS НУ_ПУ, PRICK AS НУ_ "_s,
          u"FROM T_PART P"_s, u"WHERE NUM_ASPECT=%1%2"_s.arg(aspect).arg(tourCondition(dm, tour)),
          u"ORDER BY place"_s})
        preview.add(line);
    preview.open();
}

} // namespace

QString summaryPreviewHeading()
{
    return u"Просмотр результатов текущих результатов"_s;
}

bool summarizeTour(TDM &dm, CurrentContext &context, Prompter &prompter)
{
    // Declining here changes nothing and returns false before the current tour is even checked.
    if (!prompter.confirm(u"Вы уверены, что имеются все результаты боев?"_s)) return false;
    if (!context.hasAspect() || dm.tbl_VT->isEmpty())
        throw RuleError(u"Нет текущего тура: выберите вид соревнований и тур в списке туров."_s);
    const int aspect = context.currentAspect();
    const int tour = dm.currentTourKind();
    // An elimination tour is only reported and is left untouched.
    if (!TDM::isPoolTour(tour)) {
        prompter.info(u"Результаты подводятся в форме проведения тура прямого выбывания!"_s);
        return false;
    }
    // The question is asked before anything is written, so the whole summary then runs without
    // stopping to ask.
    const bool recalculate =
        prompter.confirm(u"Перед подведением итогов пересчитать еще раз результаты в группах?"_s);

    dm.tbl_PART->post(); // what is being typed into the grid is stored first
    {
        DetachedSource detached(*dm.DS_PART);
        // Recalculation comes first so that the copied totals are the recalculated group totals,
        // and ranking comes last because it reads what the copy wrote.
        atomically(dm.store(), [&] {
            if (recalculate) recalculateAllGroups(dm, context, prompter);
            copyPoolResults(dm, prompter, aspect, tour);
            rankTour(dm, aspect, tour);
        });
        // The participant grid is re-read after the store has changed, while the source is still
        // detached.
        dm.tbl_PART->refresh();
    }
    // The preview's K column is victories times 1.0/FIGHT, so it is a fraction rather than an
    // integer division.
    openPreview(dm, aspect, tour);
    return true;
}

bool finishTourSummary(TDM &dm, CurrentContext &context, Prompter &prompter)
{
    // Finishing marks the current tour as held through setTourHeld and returns its result.
    return setTourHeld(dm, context, true, prompter);
}

} // namespace vintrel
