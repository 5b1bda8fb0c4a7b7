/*
 * Turns a bout's typed score into the two pool-sheet cells and gives the order of bouts in a pool.
 * parseBoutScore reads the text into two numbers, checkedBoutScore turns a failed parse into a
 * RuleError, and boutCellsOf checks the range and the winner before building the V and D cells,
 * which it then puts to boutCellsAgree.
 */
#include "boutentry.h"

#include "pooltotals.h"

#include "data/refusal.h"

#include <QRegularExpression>

namespace vintrel {

using namespace Qt::StringLiterals;

std::optional<std::pair<int, int>> parseBoutScore(const QString &typed)
{
    // Either number may carry a minus sign and have several digits, so "-1 3" and "10:2" parse
    // here and are refused later by the range check in boutCellsOf. The separator is one space,
    // colon or hyphen with any spaces around it, so "5 - 3" matches.
    static const QRegularExpression score(u"^\\s*(-?\\d+)\\s*[\\s:\\-]\\s*(-?\\d+)\\s*$"_s);
    // Touches are one digit each, so two digits side by side read as a score too: "53".
    static const QRegularExpression digits(u"^\\s*(\\d)(\\d)\\s*$"_s);
    // The forms are tried in turn: "5 3" matches the first, "53" only the second, and "123" or
    // "5,3" neither, giving nullopt.
    for (const QRegularExpression *form : {&score, &digits})
        if (const QRegularExpressionMatch m = form->match(typed); m.hasMatch())
            return std::pair{m.captured(1).toInt(), m.captured(2).toInt()};
    return std::nullopt;
}

std::pair<int, int> checkedBoutScore(const QString &typed)
{
    if (const auto score = parseBoutScore(typed)) return *score;
    throw RuleError(
        u"«%1» — не счёт боя. Наберите уколы обоих участников через пробел, "
        u"двоеточие или дефис, например 5 3, 5:3 или 3-5 (или 53)."_s.arg(typed.trimmed()));
}

std::pair<QString, QString> boutCellsOf(int scoreA, int scoreB, PoolBoutWinner winner)
{
    // Both touches are checked before the winner, so 10:2 is refused for its range whatever winner
    // is given.
    for (const int touches : {scoreA, scoreB})
        if (touches < 0 || touches > 9)
            throw RuleError(u"Счёт %1:%2 не записать: уколов в бою — от 0 до 9 у каждого "
                            u"участника."_s.arg(scoreA)
                                .arg(scoreB));
    if (scoreA == scoreB && winner == PoolBoutWinner::Unnamed)
        throw RuleError(u"Счёт %1:%2 равный: укажите, кто из участников победил по "
                        u"приоритету."_s.arg(scoreA)
                            .arg(scoreB));
    // A named winner decides even when the scores differ; Unnamed falls back to the larger score.
    const bool aWon =
        winner == PoolBoutWinner::Unnamed ? scoreA > scoreB : winner == PoolBoutWinner::A;
    // Example: 5, 3, Unnamed gives V5 and D3; 4, 4, B gives D4 and V4; 3, 5, A builds V3 and D5,
    // which is then put to boutCellsAgree.
    const QString cellA = (aWon ? u"V"_s : u"D"_s) + QString::number(scoreA);
    const QString cellB = (aWon ? u"D"_s : u"V"_s) + QString::number(scoreB);
    if (!boutCellsAgree(cellA, cellB))
        throw RuleError(u"При счёте %1:%2 победителем не может быть участник, нанёсший меньше "
                        u"уколов."_s.arg(scoreA)
                            .arg(scoreB));
    return {cellA, cellB};
}

QList<std::pair<int, int>> standardBoutOrder(int size)
{
    // The order printed on pool sheets: nobody fences two bouts in a row from five on.
    static const QList<QList<std::pair<int, int>>> kOrders{
        {{1, 4}, {2, 3}, {1, 3}, {2, 4}, {3, 4}, {1, 2}},
        {{1, 2}, {3, 4}, {5, 1}, {2, 3}, {5, 4}, {1, 3}, {2, 5}, {4, 1}, {3, 5}, {4, 2}},
        {{1, 2},
         {4, 5},
         {2, 3},
         {5, 6},
         {3, 1},
         {6, 4},
         {2, 5},
         {1, 4},
         {5, 3},
         {1, 6},
         {4, 2},
         {3, 6},
         {5, 1},
         {3, 4},
         {6, 2}},
        {{1, 4}, {2, 5}, {3, 6}, {7, 1}, {5, 4}, {2, 3}, {6, 7}, {5, 1}, {4, 3}, {6, 2}, {5, 7},
         {3, 1}, {4, 6}, {7, 2}, {3, 5}, {1, 6}, {2, 4}, {7, 3}, {6, 5}, {1, 2}, {4, 7}},
        {{2, 3}, {1, 5}, {7, 4}, {6, 8}, {1, 2}, {3, 4}, {5, 6}, {8, 7}, {4, 1}, {5, 2},
         {8, 3}, {6, 7}, {4, 2}, {8, 1}, {7, 5}, {3, 6}, {2, 8}, {5, 4}, {6, 1}, {3, 7},
         {4, 8}, {2, 6}, {3, 5}, {1, 7}, {4, 6}, {8, 5}, {7, 2}, {1, 3}},
        {{1, 9}, {2, 8}, {3, 7}, {4, 6}, {1, 5}, {2, 9}, {8, 3}, {7, 4}, {6, 5},
         {1, 2}, {9, 3}, {8, 4}, {7, 5}, {6, 1}, {3, 2}, {9, 4}, {5, 8}, {7, 6},
         {3, 1}, {2, 4}, {5, 9}, {8, 6}, {7, 1}, {4, 3}, {5, 2}, {6, 9}, {8, 7},
         {4, 1}, {5, 3}, {6, 2}, {9, 7}, {1, 8}, {4, 5}, {3, 6}, {2, 7}, {9, 8}},
    };
    // Each table lists size*(size-1)/2 bouts: 6 for a pool of 4, 36 for a pool of 9.
    if (size >= 4 && size <= 9) return kOrders[size - 4];
    // Any other size lists the pairs with a before b in order: 3 gives 1-2, 1-3, 2-3, and a size
    // below 2 gives no bouts.
    QList<std::pair<int, int>> pairs;
    for (int a = 1; a <= size; ++a)
        for (int b = a + 1; b <= size; ++b)
            pairs.append({a, b});
    return pairs;
}

} // namespace vintrel
