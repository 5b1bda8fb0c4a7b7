#pragma once

#include "poolsheetrow.h"

#include <QList>

namespace vintrel {

// The standing of one fencer in a pool as the bouts come in: computed from the cells, never
// stored (the group's totals write what they write).
struct PoolStanding {
    qint64 key = 0;
    int position = 0;
    int victories = 0; // V
    int bouts = 0;     // M: bouts entered in the fencer's own cells
    int scored = 0;    // TS
    int received = 0;  // TR
    int place = 0;     // in the pool, shared when V, M, TS and TR are all equal

    double ratio() const { return bouts > 0 ? double(victories) / double(bouts) : 0.0; } // V/M
    int index() const { return scored - received; }
};

// Every row's standing, in the order given: ranked by V/M, then index, then touches scored,
// all descending, fencers without a bout last (standard competition ranking: 1, 1, 3).
// Only F1 … Fk count; a malformed cell counts for nothing.
QList<PoolStanding> rankPool(const QList<PoolSheetRow> &rows, int k);

// How many bouts of the pool of k are still to be entered: pairs of positions 1 … k whose two
// cells do not yet hold an agreeing result (boutCellsAgree, both entered).
int remainingPoolBouts(const QList<PoolSheetRow> &rows, int k);

} // namespace vintrel
