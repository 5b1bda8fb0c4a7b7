/*
 * Reads the bout cells F1 … Fk of a pool's score rows. findMalformedCell finds the first cell to
 * refuse, and computePoolTotals sums each row's victories and touches. boutCellsAgree and
 * disagreeingBouts check that the two cells of each bout tell one result. Every pass clamps k to 0
 * … 9, the cells a row carries.
 */
#include "pooltotals.h"

#include "boutcell.h"

#include <QHash>

namespace vintrel {

namespace {

int cellsRead(int k)
{
    // Example: KOL 12 reads 9 cells and a negative KOL reads none, so indexing never goes past the
    // nine cells.
    return qBound(0, k, 9);
}

} // namespace

std::optional<MalformedBoutCell> findMalformedCell(const QList<PoolSheetRow> &rows, int k)
{
    for (const PoolSheetRow &row : rows)
        for (int n = 1; n <= cellsRead(k); ++n)
            if (BoutCell::read(row.cells[n - 1]).kind == BoutCell::Malformed)
                return MalformedBoutCell{row.position, n, row.cells[n - 1]};
    return std::nullopt;
}

QList<PoolRowTotals> computePoolTotals(const QList<PoolSheetRow> &rows, int k)
{
    // Indexed by cell number 1 … 9, with slot 0 unused. Touches scored in column n are the touches
    // received by the fencer at position n.
    std::array<int, 10> received{};
    QList<PoolRowTotals> totals;
    totals.reserve(rows.size());
    for (const PoolSheetRow &row : rows) {
        PoolRowTotals t;
        t.key = row.key;
        for (int n = 1; n <= cellsRead(k); ++n) {
            const BoutCell cell = BoutCell::read(row.cells[n - 1]);
            if (!cell.isBout()) continue;
            ++t.entered;
            t.scored += cell.touches;
            // Cell n of the row at position p is p's bout against n, so these touches are the ones
            // n received.
            received[n] += cell.touches;
            if (cell.kind == BoutCell::Victory) ++t.victories;
        }
        // fights is k − 1 whatever has been entered, so ratio divides by the full bout count.
        // Example: 3 victories in a pool of 6 give 3/5 = 0.6, even with bouts still to come.
        t.fights = qMax(k - 1, 0);
        t.ratio = k > 1 ? double(t.victories) / double(k - 1) : 0.0;
        totals << t;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const int position = rows[i].position;
        // received is complete only after every row has been summed, hence this second pass. A
        // position outside 1 … k gets 0.
        totals[i].received = position >= 1 && position <= cellsRead(k) ? received[position] : 0;
    }
    return totals;
}

bool boutCellsAgree(const QString &mine, const QString &theirs)
{
    const BoutCell x = BoutCell::read(mine);
    const BoutCell y = BoutCell::read(theirs);
    // Two cells, neither holding a bout, agree.
    if (!x.isBout() && !y.isBout()) return true;
    if (!x.isBout() || !y.isBout() || x.kind == y.kind) return false;
    const BoutCell &winner = x.kind == BoutCell::Victory ? x : y;
    const BoutCell &loser = x.kind == BoutCell::Victory ? y : x;
    // Equal touches pass, because a level bout can be won on priority. A 4–4 victory against a 4–4
    // defeat agrees; a winner's 3 against the loser's 4 does not.
    return winner.touches >= loser.touches;
}

QList<std::pair<int, int>> disagreeingBouts(const QList<PoolSheetRow> &rows, int k)
{
    QHash<int, const PoolSheetRow *> byPosition;
    for (const PoolSheetRow &row : rows)
        if (!byPosition.contains(row.position)) byPosition.insert(row.position, &row);
    QList<std::pair<int, int>> found;
    const int last = cellsRead(k);
    for (int a = 1; a <= last; ++a)
        for (int b = a + 1; b <= last; ++b) {
            const PoolSheetRow *rowA = byPosition.value(a), *rowB = byPosition.value(b);
            // Each bout is listed once, with a < b. A pair with a missing position is skipped
            // here, while remainingPoolBouts counts it.
            if (!rowA || !rowB) continue;
            if (!boutCellsAgree(rowA->cells[b - 1], rowB->cells[a - 1])) found.append({a, b});
        }
    return found;
}

} // namespace vintrel
