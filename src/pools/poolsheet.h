#pragma once

#include "boutentry.h"
#include "poolranking.h"

#include <QString>

namespace vintrel {

class CurrentContext;
class Prompter;
class TDM;

// What the pool window shows of the current group.
struct PoolSheetView {
    int group = 0;          // NUM_GROUP of the current TOUR_PR row
    int kol = 0;            // its KOL
    int lastGroup = 0;      // NUM_GROUP of the tour's last group: the group selector's maximum
    bool firstTour = false; // the organization option is offered (and ticked) only then
};

// "Проведение тура" on a pool tour, before the pool window opens: false after the error
// "Группы не заданы! …" when the tour has no groups.
bool poolGroupsDefined(TDM &dm, CurrentContext &context, Prompter &prompter);

// The pool window's activation: the current group's rows are shown (an error when its row has
// no aspect number) and the participant list is put in surname order.
PoolSheetView activatePoolSheet(TDM &dm, Prompter &prompter);

// The group selector moved to `group`.
PoolSheetView showPoolGroup(TDM &dm, int group, Prompter &prompter);

// Adds the participant that tbl_PART stands on to the current group at the next position,
// with "--" on its diagonal. A full group takes nobody (silently): false then.
bool addParticipantToGroup(TDM &dm, CurrentContext &context, Prompter &prompter);

// Moves tbl_PART to the first participant whose surname begins with `text`, ignoring case;
// false (the cursor stays) when there is none.
bool locateSurnamePrefix(TDM &dm, const QString &text);

// The score row of position `position` among the rows tbl_REZ_TOUR shows, -1 when none.
int poolRowOfPosition(const TDM &dm, int position);

// Whether bout cell F`cell` of row `row` of the shown group disagrees with the other cell of
// its bout (boutCellsAgree); cells beyond the group's KOL, the diagonal and a bout with a
// position nobody holds count as in order. The pool window colours disagreeing cells.
bool poolCellDisagrees(const TDM &dm, int row, int cell);

// Typing `typed` into bout cell F`cell` of row `row` of the shown group: the text is checked
// (checkedBoutCellInput), the diagonal cannot be changed, and a result beyond the group's
// size is refused. True when the cell was stored.
bool enterBoutCell(TDM &dm, CurrentContext &context, int row, int cell, const QString &typed,
                   Prompter &prompter);

// One bout of the shown group entered at once: positions `positionA` and `positionB` scored
// `scoreA` and `scoreB` (boutCellsOf: 0 to 9, a level score needs `winner`). Both cells are
// written in one transaction, replacing what they held. True when stored.
bool enterPoolBout(TDM &dm, CurrentContext &context, int positionA, int positionB, int scoreA,
                   int scoreB, PoolBoutWinner winner, Prompter &prompter);

// One bout of the shown group in the bout list: positions, the fencers' names and the score as
// entered ("5:3", A's touches first; empty while the bout is not entered or its cells disagree).
struct PoolBoutLine {
    int a = 0, b = 0;
    QString nameA, nameB;
    QString score;
    bool entered() const { return !score.isEmpty(); }
};

// What the pool window shows beside the grid as the bouts come in: the bouts in the order they
// are fenced, each row's standing (in tbl_REZ_TOUR's row order, so row for row with the grid)
// and how many bouts remain.
struct PoolLiveView {
    QList<PoolBoutLine> bouts;
    QList<PoolStanding> standings;
    int remaining = 0;
};
PoolLiveView livePoolView(const TDM &dm);

// "Закрыть": the participants are put back in the main window's order.
void closePoolSheet(TDM &dm, CurrentContext &context);

} // namespace vintrel
