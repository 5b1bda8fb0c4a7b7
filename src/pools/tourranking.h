#pragma once

#include <vector>

namespace vintrel {

// One participant's totals of a pool tour; empty counts as 0.
struct TourRecord {
    int fight = 0, victory = 0, prick = 0, prickPass = 0;
};

// The places of a pool tour, one per record: ratio of victories to bouts, index (touches
// scored less received), touches scored, all descending; those without bouts after everyone
// who fenced. A place is shared only when all four numbers are equal (1, 2, 2, 4); records
// equal in the ranking but not in all four take consecutive places in the order given.
std::vector<int> tourPlaces(const std::vector<TourRecord> &records);

} // namespace vintrel
