#pragma once

#include <QString>
#include <QVariant>

namespace vintrel {

class CurrentContext;
class Prompter;
class TDM;

// The commands of a direct-elimination tour. Each works on the current aspect and tour of the
// main window; those of the elimination window take the circle it shows. Each writes in one
// transaction and refuses bad input or an unfinished circle with a message, changing nothing.

// "Подготовка к туру" on a direct-elimination tour: the circles of the tour for its number of
// participants replace the tour's circle rows. A tour kind above 8 does nothing.
bool prepareEliminationTour(TDM &dm, CurrentContext &context, Prompter &prompter);

// "Проведение тура" on a direct-elimination tour: the start numbers of the aspect must run
// 1 … KOL; true when the elimination window may open.
bool openEliminationTour(TDM &dm, CurrentContext &context, Prompter &prompter);

// Shows circle `circle` of the current tour: TOUR_OLIMP on its row, REZ_OLIMP filtered to it
// in pair order. False (nothing changed) when the tour has no such circle.
bool showCircle(TDM &dm, CurrentContext &context, int circle);
// The number of circles of the current tour (its visible TOUR_OLIMP rows).
int eliminationCircleCount(TDM &dm);

// "Сформировать 1 круг" with circle `circle` shown.
bool buildFirstCircle(TDM &dm, CurrentContext &context, int circle, Prompter &prompter);

// Touches typed into PRICK of the row of circle `circle` whose NUM_START is `start`; an empty
// text clears them. The second form also sets the row's mark «Победа по приоритету» (true) or
// takes it off (false), as vintrel-cli de-touches [--priority] does, in the same transaction.
// A circle already added to the totals keeps its touches and marks (refused).
bool setCircleTouches(TDM &dm, CurrentContext &context, int circle, int start,
                      const QString &touches, Prompter &prompter);
bool setCircleTouches(TDM &dm, CurrentContext &context, int circle, int start,
                      const QString &touches, bool priority, Prompter &prompter);

// The tick «Победа по приоритету» of the elimination grid: the entrant with that start number
// won a level bout on priority (true), or not (false). Only one entrant of a pair holds the
// mark: ticking one takes it off the other.
bool setCirclePriority(TDM &dm, CurrentContext &context, int circle, int start, bool priority,
                       Prompter &prompter);

// "Подвести итоги круга". A bout of two ends with more touches for its winner, or level with the
// winner marked as winning on priority; a level bout without the mark, or a mark on the entrant
// with fewer touches, is refused naming pair and circle, and nothing is written. Empty touches
// count as 0; only the bout for third place may stay unfenced (no touches on either side).
bool totalCircle(TDM &dm, CurrentContext &context, int circle, Prompter &prompter);

// "Сформировать след-щий круг". `shownCircle`, when given, receives the circle to show
// afterwards: the next one when rows were written, else `circle`.
bool buildNextCircle(TDM &dm, CurrentContext &context, int circle, Prompter &prompter,
                     int *shownCircle = nullptr);

// "Добавить рез-ты к итоговым". The circle's rows are marked as added: a second press is
// refused («Результаты круга N уже добавлены к итоговым.») and changes nothing.
bool addCircleToTotals(TDM &dm, CurrentContext &context, int circle, Prompter &prompter);

// "Вывести итоговое место".
bool giveCirclePlaces(TDM &dm, CurrentContext &context, int circle, Prompter &prompter);

// "Завершить круг": totals, adding to the totals, places and the next circle of `circle` as
// one command, with one message at the end. A pair of two without touches on a side is refused
// first («В паре N круга C не введены уколы.»; the bout for third place may go unfenced on
// both sides), then each step's own refusals in that order; a refusal writes nothing. On the
// last circle there is no next circle. `shownCircle` receives the circle to show afterwards.
bool finishCircle(TDM &dm, CurrentContext &context, int circle, Prompter &prompter,
                  int *shownCircle = nullptr);

// "Удалить участников тура": the aspect's rows of that circle number, in every
// direct-elimination tour of the aspect, after confirmation. The bouts of rows that were added
// to the totals are taken back out of them, so that a corrected circle can be added again.
bool clearCircle(TDM &dm, CurrentContext &context, int circle, Prompter &prompter);

// Touches are empty (no bout, or a bye) or a whole number 0 … 99. Throws StoreError with the
// operator's message otherwise; returns the value to store.
QVariant checkedTouches(const QVariant &typed);
// Installs that rule on REZ_OLIMP's posts, for touches typed into a grid.
void guardTypedTouches(TDM &dm);

} // namespace vintrel
