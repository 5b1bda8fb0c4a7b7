/*
 * Turns a pool's score rows into live standings and a count of unfinished bouts. rankPool takes
 * computePoolTotals' figures row for row and ranks them through tourPlaces, so a pool is ranked by
 * the same rule as the tour. remainingPoolBouts walks every pair of positions and counts the pairs
 * that lack an entered, agreeing result.
 */
#include "poolranking.h"

#include "boutcell.h"
#include "pooltotals.h"
#include "tourranking.h"

#include <QHash>


namespace vintrel {

QList<PoolStanding> rankPool(const QList<PoolSheetRow> &rows, int k)
{
    // totals is row for row with rows, so index i pairs them.
    const QList<PoolRowTotals> totals = computePoolTotals(rows, k);
    QList<PoolStanding> standings;
    standings.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        PoolStanding s;
        s.key = rows[i].key;
        s.position = rows[i].position;
        s.victories = totals[i].victories;
        s.bouts = totals[i].entered;
        s.scored = totals[i].scored;
        s.received = totals[i].received;
        standings << s;
    }
    // The same ranking as the tour's, within the pool.
    std::vector<TourRecord> records;
    records.reserve(size_t(standings.size()));
    // The field order must match TourRecord's: bouts, victories, scored, received.
    for (const PoolStanding &s : standings)
        records.push_back({s.bouts, s.victories, s.scored, s.received});
    const std::vector<int> places = tourPlaces(records);
    for (qsizetype i = 0; i < standings.size(); ++i)
        standings[i].place = places[size_t(i)];
    return standings;
}

int remainingPoolBouts(const QList<PoolSheetRow> &rows, int k)
{
    QHash<int, const PoolSheetRow *> byPosition;
    // When two rows share a position, the first one is kept.
    for (const PoolSheetRow &row : rows)
        if (!byPosition.contains(row.position)) byPosition.insert(row.position, &row);
    const int last = qBound(0, k, 9);
    int remaining = 0;
    for (int a = 1; a <= last; ++a)
        for (int b = a + 1; b <= last; ++b) {
            const PoolSheetRow *rowA = byPosition.value(a), *rowB = byPosition.value(b);
            const bool entered = rowA && rowB && BoutCell::read(rowA->cells[b - 1]).isBout() &&
                                 boutCellsAgree(rowA->cells[b - 1], rowB->cells[a - 1]);
            // A pair also counts as remaining when a position has no row. Example: k = 4 with rows
            // only at 1, 2 and 3 leaves (1,4), (2,4) and (3,4) remaining. Two empty cells agree,
            // but they are not a bout, so that pair is counted too.
            if (!entered) ++remaining;
        }
    return remaining;
}

} // namespace vintrel
