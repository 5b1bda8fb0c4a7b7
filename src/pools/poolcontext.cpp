/*
 * Reads the current aspect, tour and group off the data module and keeps tbl_REZ_TOUR filtered to
 * the group that tbl_TOUR_PR stands on. selectPoolGroup moves the group cursor first and then
 * re-filters, so the score rows follow the current group row. sheetRowsOf then copies those
 * filtered rows into plain values for the totals and the ranking.
 */
#include "poolcontext.h"

#include "app/currentcontext.h"
#include "app/prompter.h"
#include "data/dm.h"
#include "data/refusal.h"

namespace vintrel {

using namespace Qt::StringLiterals;

bool isFirstTour(const TDM &dm)
{
    // Any tour number up to 1 counts as first, so 0 does too.
    return dm.tbl_VT->intValue(u"NUM_TOUR"_s) <= 1;
}

int tourParticipantCount(const TDM &dm)
{
    // Example: NUM_TOUR 2 with KOL 12 gives 12, whatever tbl_PART holds.
    return isFirstTour(dm) ? dm.tbl_PART->recordCount() : dm.tbl_VT->intValue(u"KOL"_s);
}

void requirePoolTour(const CurrentContext &context)
{
    // The checks run in this order so the message names the first missing piece: aspect, then
    // tour, then the tour's kind.
    if (!context.hasAspect())
        throw RuleError(u"Нет текущего вида: выберите вид соревнований в списке видов."_s);
    if (!context.hasTour()) throw RuleError(u"У текущего вида нет туров."_s);
    if (!TDM::isPoolTour(context.currentTourKind()))
        throw RuleError(u"Текущий тур — тур прямого выбывания, а не предварительный."_s);
}

QString currentGroupFilter(const TDM &dm)
{
    const Table &groups = *dm.tbl_TOUR_PR;
    // A null aspect number means no usable group row. The empty filter returned then is what
    // filterCurrentGroup reports.
    if (groups.value(u"NUM_ASPECT"_s).isNull()) return {};
    return u"NUM_ASPECT=%1 AND NUM_TOUR=%2 AND NUM_GROUP=%3"_s.arg(groups.intValue(u"NUM_ASPECT"_s))
        .arg(groups.intValue(u"NUM_TOUR"_s))
        .arg(groups.intValue(u"NUM_GROUP"_s));
}

void filterCurrentGroup(TDM &dm, Prompter *prompter)
{
    const QString filter = currentGroupFilter(dm);
    // The empty filter is still applied after the error.
    if (filter.isEmpty() && prompter) prompter->error(u"Вид неопределен! Задайте вид!"_s);
    dm.tbl_REZ_TOUR->applyFilter(filter);
}

bool selectPoolGroup(TDM &dm, int group, Prompter *prompter)
{
    // When the locate fails, the filter is left alone and tbl_REZ_TOUR keeps showing the previous
    // group.
    if (!dm.tbl_TOUR_PR->locate(u"NUM_GROUP"_s, group)) return false;
    filterCurrentGroup(dm, prompter);
    return true;
}

QList<PoolSheetRow> sheetRowsOf(const Table &scores)
{
    const int key = scores.fieldIndex(u"NUM"_s);
    const int position = scores.fieldIndex(u"NUM_START"_s);
    const int firstCell = scores.fieldIndex(u"F1"_s);
    QList<PoolSheetRow> rows;
    rows.reserve(scores.recordCount());
    for (int r = 0; r < scores.recordCount(); ++r) {
        PoolSheetRow row;
        row.key = scores.cell(r, key).toLongLong();
        row.position = scores.cell(r, position).toInt();
        // F1 … F9 are read by offset from F1, so the nine columns must stay adjacent and in order.
        // A null cell becomes an empty string.
        for (int n = 0; n < 9; ++n)
            row.cells[size_t(n)] = scores.cell(r, firstCell + n).toString();
        rows << row;
    }
    return rows;
}

} // namespace vintrel
