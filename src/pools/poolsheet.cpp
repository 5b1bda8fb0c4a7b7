/*
 * Backs the pool window: opening it on the current group, switching groups, adding a fencer,
 * typing single cells or whole bouts, colouring disagreeing cells, the live bout list and closing.
 * Every row number here indexes the rows that the filtered tbl_REZ_TOUR shows, so a number taken
 * before a group change points at the wrong row after it. Writes run inside atomically on the
 * store. A bout's two cells are written within one such call.
 */
#include "poolsheet.h"

#include "boutcell.h"
#include "poolcontext.h"
#include "poolsizes.h"
#include "pooltotals.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/prompter.h"
#include "data/dm.h"
#include "data/refusal.h"

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

PoolSheetView currentView(TDM &dm)
{
    // currentView reads whatever TOUR_PR row is current.
    Table &pools = *dm.tbl_TOUR_PR;
    PoolSheetView view;
    view.group = pools.intValue(u"NUM_GROUP"_s);
    view.kol = pools.intValue(u"KOL"_s);
    view.firstTour = isFirstTour(dm);
    // lastGroup is taken from the last record, so it is the largest group number only when the
    // records are in group order.
    if (!pools.isEmpty())
        view.lastGroup =
            pools.cell(pools.recordCount() - 1, pools.fieldIndex(u"NUM_GROUP"_s)).toInt();
    return view;
}

// Stores `stored` (empty: nothing) in cell F`cell` of score row `row`.
void writeBoutCell(Table &scores, int row, int cell, const QString &stored)
{
    // The cursor moves before editing, so `row` must index the currently filtered rows. An empty
    // string stores null, not empty text.
    scores.moveTo(row);
    scores.edit();
    scores.setValue(u"F%1"_s.arg(cell), stored.isEmpty() ? QVariant() : QVariant(stored));
    scores.post();
}

} // namespace

bool poolGroupsDefined(TDM &dm, CurrentContext &context, Prompter &prompter)
{
    requirePoolTour(context);
    // A null NUM_GROUP on the current group row is taken to mean that no groups were made.
    if (!dm.tbl_TOUR_PR->value(u"NUM_GROUP"_s).isNull()) return true;
    prompter.error(u"Группы не заданы! Задайте кол-во групп в виде!"_s);
    return false;
}

PoolSheetView activatePoolSheet(TDM &dm, Prompter &prompter)
{
    // The filter comes first, so currentView and any later row numbers refer to this group's rows.
    filterCurrentGroup(dm, &prompter);
    dm.tbl_PART->setIndexName(u"ind_surname"_s);
    return currentView(dm);
}

PoolSheetView showPoolGroup(TDM &dm, int group, Prompter &prompter)
{
    // Posts any pending grid edit while the old group is still shown.
    dm.tbl_REZ_TOUR->post();
    // The result is ignored. An unknown group leaves the old group showing, and the returned view
    // describes that group.
    selectPoolGroup(dm, group, &prompter);
    return currentView(dm);
}

bool addParticipantToGroup(TDM &dm, CurrentContext &context, Prompter &prompter)
{
    Q_UNUSED(prompter);
    requirePoolTour(context);
    Table &pools = *dm.tbl_TOUR_PR;
    Table &scores = *dm.tbl_REZ_TOUR;
    Table &parts = *dm.tbl_PART;
    if (pools.isEmpty() || parts.isEmpty()) return false;
    scores.post();
    // Positions come from the row count. With 3 rows the next fencer gets position 4 and the
    // diagonal F4.
    const int position = scores.recordCount() + 1;
    // Refuses silently once the count would pass KOL or kMaxPoolSize, whichever is lower.
    if (position > pools.intValue(u"KOL"_s) || position > kMaxPoolSize) return false;
    atomically(dm.store(), [&] {
        scores.append();
        scores.setValue(u"PART"_s, parts.value(u"NUM_PERS"_s));
        scores.setValue(u"NUM_GROUP"_s, pools.value(u"NUM_GROUP"_s));
        scores.setValue(u"NUM_ASPECT"_s, pools.value(u"NUM_ASPECT"_s));
        scores.setValue(u"NUM_TOUR"_s, pools.value(u"NUM_TOUR"_s));
        scores.setValue(u"NUM_START"_s, position);
        // The new row's own cell gets the diagonal marker, so it is never read as a bout.
        scores.setValue(u"F%1"_s.arg(position), diagonalCell());
        scores.post();
    });
    return true;
}

bool locateSurnamePrefix(TDM &dm, const QString &text)
{
    Table &parts = *dm.tbl_PART;
    const int surname = parts.fieldIndex(u"SURNAME"_s);
    // The first match in the table's row order wins. moveTo's result is returned.
    for (int r = 0; r < parts.recordCount(); ++r)
        if (parts.cell(r, surname).toString().startsWith(text, Qt::CaseInsensitive))
            return parts.moveTo(r);
    return false;
}

int poolRowOfPosition(const TDM &dm, int position)
{
    const Table &scores = *dm.tbl_REZ_TOUR;
    const int field = scores.fieldIndex(u"NUM_START"_s);
    // A null NUM_START is skipped so it cannot match position 0. With duplicate positions, the
    // first row is returned.
    for (int r = 0; r < scores.recordCount(); ++r)
        if (!scores.cell(r, field).isNull() && scores.cell(r, field).toInt() == position) return r;
    return -1;
}

bool poolCellDisagrees(const TDM &dm, int row, int cell)
{
    const Table &scores = *dm.tbl_REZ_TOUR;
    if (row < 0 || row >= scores.recordCount() || dm.tbl_TOUR_PR->isEmpty()) return false;
    // Only the cells the totals read: F1 … Fk of positions 1 … k.
    const int k = qMin(dm.tbl_TOUR_PR->intValue(u"KOL"_s), kMaxPoolSize);
    const QVariant position = scores.cell(row, scores.fieldIndex(u"NUM_START"_s));
    const int p = position.isNull() ? 0 : position.toInt();
    // Out-of-range cells, a row without a position and the diagonal all count as in order.
    // Example: the row at position 2 with cell 5 compares its F5 with the F2 of the row at
    // position 5.
    if (cell < 1 || cell > k || p < 1 || p > k || p == cell) return false;
    const int other = poolRowOfPosition(dm, cell);
    if (other < 0) return false;
    const int firstCell = scores.fieldIndex(u"F1"_s);
    return !boutCellsAgree(scores.cell(row, firstCell + cell - 1).toString(),
                           scores.cell(other, firstCell + p - 1).toString());
}

bool enterBoutCell(TDM &dm, CurrentContext &context, int row, int cell, const QString &typed,
                   Prompter &prompter)
{
    Q_UNUSED(prompter);
    requirePoolTour(context);
    Table &scores = *dm.tbl_REZ_TOUR;
    if (row < 0 || row >= scores.recordCount()) throw RuleError(u"В группе нет такой строки."_s);
    if (cell < 1 || cell > kMaxPoolSize)
        throw RuleError(u"Клетки F%1 нет в протоколе группы."_s.arg(cell));
    // The checked text is what gets stored. When it is empty, the cell is cleared.
    const QString stored = checkedBoutCellInput(typed);
    const QVariant position = scores.cell(row, scores.fieldIndex(u"NUM_START"_s));
    // A row without a position has no diagonal to protect.
    if (!position.isNull() && position.toInt() == cell)
        throw RuleError(u"Клетка F%1 участника под номером %1 — диагональ («--»): в ней боя нет, "
                        u"изменить её нельзя."_s.arg(cell));
    const int kol = dm.tbl_TOUR_PR->intValue(u"KOL"_s);
    // Only a non-empty value beyond KOL is refused, so stray results there can still be cleared.
    // In a group of 5, typing into F7 is refused but emptying F7 is not.
    if (!stored.isEmpty() && cell > kol)
        throw RuleError(u"В группе %1 участников: участника под номером %2 в ней нет, клетка F%2 "
                        u"не заполняется."_s.arg(kol)
                            .arg(cell));
    atomically(dm.store(), [&] { writeBoutCell(scores, row, cell, stored); });
    return true;
}

bool enterPoolBout(TDM &dm, CurrentContext &context, int positionA, int positionB, int scoreA,
                   int scoreB, PoolBoutWinner winner, Prompter &prompter)
{
    Q_UNUSED(prompter);
    requirePoolTour(context);
    if (dm.tbl_TOUR_PR->isEmpty())
        throw RuleError(u"Группы не заданы! Задайте кол-во групп в виде!"_s);
    const int group = dm.tbl_TOUR_PR->intValue(u"NUM_GROUP"_s);
    const int kol = qMin(dm.tbl_TOUR_PR->intValue(u"KOL"_s), kMaxPoolSize);
    if (positionA == positionB)
        throw RuleError(u"Участник под номером %1 не фехтует сам с собой."_s.arg(positionA));
    Table &scores = *dm.tbl_REZ_TOUR;
    // Posts any pending grid edit before the rows are searched and rewritten.
    scores.post();
    const int rowA = poolRowOfPosition(dm, positionA), rowB = poolRowOfPosition(dm, positionB);
    // Each position needs a row and must lie within 1 … KOL, with KOL capped at kMaxPoolSize. The
    // message names A first if both fail.
    for (const auto &[position, row] : {std::pair{positionA, rowA}, std::pair{positionB, rowB}})
        if (row < 0 || position < 1 || position > kol)
            throw RuleError(
                u"В группе %1 нет участника под номером %2."_s.arg(group).arg(position));
    // cellA goes into A's row at column B and cellB into B's row at column A. Example: positions 2
    // and 5 write F5 of row 2 and F2 of row 5.
    const auto [cellA, cellB] = boutCellsOf(scoreA, scoreB, winner);
    atomically(dm.store(), [&] {
        writeBoutCell(scores, rowA, positionB, cellA);
        writeBoutCell(scores, rowB, positionA, cellB);
    });
    return true;
}

PoolLiveView livePoolView(const TDM &dm)
{
    const Table &scores = *dm.tbl_REZ_TOUR;
    PoolLiveView view;
    // With no group row, the view stays empty: no bouts, no standings and 0 remaining.
    if (dm.tbl_TOUR_PR->isEmpty()) return view;
    const int k = qMin(dm.tbl_TOUR_PR->intValue(u"KOL"_s), kMaxPoolSize);
    const QList<PoolSheetRow> rows = sheetRowsOf(scores);
    view.standings = rankPool(rows, k);
    view.remaining = remainingPoolBouts(rows, k);
    const int name = scores.fieldIndex(u"famname"_s);
    // rows comes from the same table in the same order, so a row number from poolRowOfPosition
    // indexes rows directly.
    for (const auto &[a, b] : standardBoutOrder(k)) {
        PoolBoutLine line{a, b, {}, {}, {}};
        const int rowA = poolRowOfPosition(dm, a), rowB = poolRowOfPosition(dm, b);
        if (rowA >= 0) line.nameA = scores.cell(rowA, name).toString();
        if (rowB >= 0) line.nameB = scores.cell(rowB, name).toString();
        if (rowA >= 0 && rowB >= 0) {
            const QString cellA = rows[rowA].cells[size_t(b - 1)];
            const QString cellB = rows[rowB].cells[size_t(a - 1)];
            const BoutCell x = BoutCell::read(cellA), y = BoutCell::read(cellB);
            // The score shows only when A's cell holds a bout and both cells agree. x.touches are
            // then A's touches and y.touches are B's.
            if (x.isBout() && boutCellsAgree(cellA, cellB)) {
                line.score = u"%1:%2"_s.arg(x.touches).arg(y.touches);
                // On a level score the winner is named by position: A when A's cell is the
                // victory, otherwise B. Example: A at 2 winning 4:4 gives "4:4 (победа 2)".
                if (x.touches == y.touches)
                    line.score += x.kind == BoutCell::Victory ? u" (победа %1)"_s.arg(a)
                                                              : u" (победа %1)"_s.arg(b);
            }
        }
        view.bouts << line;
    }
    return view;
}

void closePoolSheet(TDM &dm, CurrentContext &context)
{
    dm.tbl_REZ_TOUR->post();
    // Re-applying the context's own sort order replaces the surname order that activatePoolSheet
    // set on tbl_PART.
    context.setSortOrder(context.sortOrder());
}

} // namespace vintrel
