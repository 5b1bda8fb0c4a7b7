#include "poolranking.h"

#include "boutcell.h"
#include "pooltotals.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace vintrel {

QList<PoolStanding> rankPool(const QList<PoolSheetRow> &rows, int k)
{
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
    // Ratios compared as cross products: exact, and no division by a fencer without bouts.
    const auto ahead = [](const PoolStanding *a, const PoolStanding *b) {
        if ((a->bouts == 0) != (b->bouts == 0)) return b->bouts == 0;
        const qint64 left = qint64(a->victories) * b->bouts;
        const qint64 right = qint64(b->victories) * a->bouts;
        if (left != right) return left > right;
        if (a->index() != b->index()) return a->index() > b->index();
        return a->scored > b->scored;
    };
    QList<PoolStanding *> order;
    for (PoolStanding &s : standings)
        order << &s;
    std::stable_sort(order.begin(), order.end(), ahead);
    const auto record = [](const PoolStanding *s) {
        return std::tuple(s->bouts, s->victories, s->scored, s->received);
    };
    for (int i = 0; i < order.size(); ++i)
        order[i]->place =
            i > 0 && record(order[i]) == record(order[i - 1]) ? order[i - 1]->place : i + 1;
    return standings;
}

int remainingPoolBouts(const QList<PoolSheetRow> &rows, int k)
{
    QHash<int, const PoolSheetRow *> byPosition;
    for (const PoolSheetRow &row : rows)
        if (!byPosition.contains(row.position)) byPosition.insert(row.position, &row);
    const int last = qBound(0, k, 9);
    int remaining = 0;
    for (int a = 1; a <= last; ++a)
        for (int b = a + 1; b <= last; ++b) {
            const PoolSheetRow *rowA = byPosition.value(a), *rowB = byPosition.value(b);
            const bool entered = rowA && rowB && BoutCell::read(rowA->cells[b - 1]).isBout() &&
                                 boutCellsAgree(rowA->cells[b - 1], rowB->cells[a - 1]);
            if (!entered) ++remaining;
        }
    return remaining;
}

} // namespace vintrel
