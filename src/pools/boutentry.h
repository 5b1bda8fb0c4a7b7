#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vintrel {

// Entering a pool bout once, as the two fencers' scores, instead of typing each fencer's cell.

// Which of the two fencers of a bout (A, the first named, or B) won on priority.
enum class PoolBoutWinner { Unnamed, A, B };

// Two scores as the operator types them: "5 3", "5:3", "5-3" or "53" (A's touches first). Anything
// else is no score (nullopt); the range is checked by boutCellsOf.
std::optional<std::pair<int, int>> parseBoutScore(const QString &typed);

// The typed score, or a RuleError that says how to type one.
std::pair<int, int> checkedBoutScore(const QString &typed);

// The two stored cells of a bout that A won or lost scoreA to scoreB: A's cell (in A's row,
// the column of B) and B's. The winner is the one with more touches; a level score needs
// `winner`, and a winner with fewer touches than the other is refused, since the two cells
// would not agree (boutCellsAgree). Touches are 0 to 9. Refusals are RuleErrors.
std::pair<QString, QString> boutCellsOf(int scoreA, int scoreB, PoolBoutWinner winner);

// The bouts of a pool of `size` fencers (positions a-b) in the order they are fenced; pools
// of 4 to 9 follow the international order, any other size every pair by position.
QList<std::pair<int, int>> standardBoutOrder(int size);

} // namespace vintrel
