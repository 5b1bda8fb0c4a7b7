#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <utility>

namespace vintrel {

class CurrentContext;
class Prompter;
class TDM;

// What the competition window does with the competition row, the aspects and their tours,
// free of widgets: the window, vintrel-cli and the tests call these.

// The people an official can be chosen from: surname shown, person number stored, in
// surname order.
QList<std::pair<QString, QVariant>> officialChoices(TDM &dm);

// The variant legend beside the aspects grid, line by line.
QStringList variantLegend();

// On activation the aspects grid shows every aspect, not just the current one.
void showAllAspects(TDM &dm);

// Posts a pending edit of the aspect and of the competition row (a refusal is thrown as
// StoreError and the row stays in editing) and rebuilds the main window's aspect list from
// T_ASPECT; no item is selected afterwards. The aspects' data source is detached meanwhile.
void storeAndRelistAspects(TDM &dm, CurrentContext &context);

// The navigator's refresh: store and relist, then re-read T_ASPECT from the file.
void refreshAspects(TDM &dm, CurrentContext &context);

// Adds the missing T_VT row of every tour of every aspect's variant (date: the competition's
// start date, no participants, not held), in one transaction, and returns how many it added.
// Existing rows are kept as they are; nothing is ever removed. The filters of T_VT and
// T_ASPECT are as before afterwards, T_ASPECT with filtering off.
int generateTourRows(TDM &dm);

// Closing the competition window: store and relist, select aspect 0, generate the tour
// rows, then the main window's aspect change for the selected item. A refusal (a pending row
// that cannot be posted) is passed on and the window stays open.
bool closeCompetition(TDM &dm, CurrentContext &context, Prompter &prompter);

// The competition window's fields of the competition row, by field name ("NAME1", "DATA1",
// "JUDGE_NUM" …): texts as typed, dates YYYY-MM-DD, officials by person number; an empty
// value empties the field. All are posted together or, on a refusal, none.
void setCompetitionFields(TDM &dm, const QList<std::pair<QString, QString>> &fields);

// A new row in the competition window's aspects grid, numbered after the last aspect, and the
// window closed (tour rows generated, aspect list rebuilt). Returns the aspect's number. An
// empty or too long name or a variant without tours is refused and nothing changes.
// The navigator's delete on the aspects grid. Only the last aspect may go (the table's rule);
// its participants, tour rows, pools and results go with it in the same transaction, so that
// a new aspect given its number starts empty. "Нет" is the default answer.
bool deleteAspect(TDM &dm, Prompter &prompter);

int addAspect(TDM &dm, CurrentContext &context, const QString &name, int variant,
              Prompter &prompter);

} // namespace vintrel
