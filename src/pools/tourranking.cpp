/*
 * Turns pool-tour totals into places. ranksBefore orders two records by victory ratio, then by
 * index, then by touches scored. tourPlaces stably sorts the record positions with it and walks
 * that order. A neighbour whose four totals match the previous one shares its place, and the next
 * different record skips past the whole run.
 */
#include "tourranking.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace vintrel {

namespace {

bool sameNumbers(const TourRecord &a, const TourRecord &b)
{
    return std::tie(a.fight, a.victory, a.prick, a.prickPass) ==
           std::tie(b.fight, b.victory, b.prick, b.prickPass);
}

// Whether a ranks before b. The ratios are compared crosswise in whole numbers, so 2/6 and
// 1/3 are equal rather than apart by a rounding of the division.
bool ranksBefore(const TourRecord &a, const TourRecord &b)
{
    // A record with no bouts ranks after any record with bouts, and two such records go straight
    // to index and touches.
    const bool aFenced = a.fight > 0, bFenced = b.fight > 0;
    if (aFenced != bFenced) return aFenced;
    if (aFenced) {
        const long long left = 1LL * a.victory * b.fight, right = 1LL * b.victory * a.fight;
        if (left != right) return left > right;
    }
    const int aIndex = a.prick - a.prickPass, bIndex = b.prick - b.prickPass;
    if (aIndex != bIndex) return aIndex > bIndex;
    return a.prick > b.prick;
}

} // namespace

std::vector<int> tourPlaces(const std::vector<TourRecord> &records)
{
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ranksBefore(records[a], records[b]); });
    std::vector<int> places(records.size(), 0);
    int place = 0, run = 0;
    const TourRecord *previous = nullptr;
    for (const size_t i : order) {
        if (previous && sameNumbers(records[i], *previous)) {
            ++run;
        } else {
            // Sorted totals A, B, B, C: A gets 0+1 = 1, B gets 2, the second B lengthens the run
            // to 2 and keeps place 2, and C gets 2+2 = 4.
            place += run == 0 ? 1 : run;
            run = 1;
        }
        previous = &records[i];
        places[i] = place;
    }
    return places;
}

} // namespace vintrel
