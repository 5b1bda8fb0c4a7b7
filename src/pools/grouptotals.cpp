#include "grouptotals.h"

#include "poolcontext.h"
#include "pooltotals.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/prompter.h"
#include "data/datasource.h"
#include "data/dm.h"
#include "data/refusal.h"

#include <algorithm>
#include <vector>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// The score rows tbl_REZ_TOUR shows, by position (rows of one position by key).
QList<PoolSheetRow> shownSheetRows(const Table &scores)
{
    QList<PoolSheetRow> rows = sheetRowsOf(scores);
    std::stable_sort(rows.begin(), rows.end(), [](const PoolSheetRow &a, const PoolSheetRow &b) {
        return a.position < b.position;
    });
    return rows;
}

QString boutList(const QList<std::pair<int, int>> &bouts)
{
    QStringList pairs;
    for (const auto &[a, b] : bouts)
        pairs << u"%1-%2"_s.arg(a).arg(b);
    return pairs.join(u", "_s);
}

// The score rows of the current group with every cell checked: a malformed cell is refused
// first, then bouts whose two cells disagree (`disagreeing` collects them instead when given,
// so that a recalculation of every group can name them all).
QList<PoolSheetRow> checkedGroupRows(TDM &dm, QStringList *disagreeing = nullptr)
{
    const int group = dm.tbl_TOUR_PR->intValue(u"NUM_GROUP"_s);
    const int k = dm.tbl_TOUR_PR->intValue(u"KOL"_s);
    const QList<PoolSheetRow> rows = shownSheetRows(*dm.tbl_REZ_TOUR);
    if (const auto bad = findMalformedCell(rows, k))
        throw RuleError(u"Итоги группы %1 не подведены: у участника под номером %2 в клетке F%3 "
                        u"записано «%4», а нужно V или D и одна цифра (например, V5 или D3). "
                        u"Исправьте клетку и подведите итоги снова."_s.arg(group)
                            .arg(bad->position)
                            .arg(bad->cell)
                            .arg(bad->text));
    // Totals of a bout typed two ways would count it for both fencers or for neither.
    const QList<std::pair<int, int>> bouts = disagreeingBouts(rows, k);
    if (!bouts.isEmpty()) {
        if (!disagreeing)
            throw RuleError(u"Несогласованные результаты боёв: %1."_s.arg(boutList(bouts)));
        *disagreeing << u"группа %1: %2"_s.arg(group).arg(boutList(bouts));
    }
    return rows;
}

// Totals of the current group's checked rows written into them. `show` re-reads the rows so
// that the pool sheet shows the totals (a recalculation of every group re-reads them once, at
// its end).
void writeGroupTotals(TDM &dm, const QList<PoolSheetRow> &rows, int k, bool show = true)
{
    for (const PoolRowTotals &t : computePoolTotals(rows, k))
        dm.store().execPrepared(u"UPDATE REZ_TOUR SET PRICK = ?, FIGHT = ?, VICTORY = ?, "
                                u"VIC_FIGHT_A = ?, PRICK_PASS = ? WHERE NUM = ?"_s,
                                {t.scored, t.fights, t.victories, t.ratio, t.received, t.key});
    if (show) {
        dm.tbl_REZ_TOUR->refresh();
        dm.tbl_REZ_TOUR->first();
    }
}

void postPendingEdits(TDM &dm)
{
    dm.tbl_REZ_TOUR->post();
    dm.tbl_TOUR_PR->post();
}

} // namespace

bool totalCurrentGroup(TDM &dm, CurrentContext &context, Prompter &prompter)
{
    Q_UNUSED(prompter);
    requirePoolTour(context);
    if (dm.tbl_TOUR_PR->isEmpty())
        throw RuleError(u"Группы не заданы! Задайте кол-во групп в виде!"_s);
    postPendingEdits(dm);
    const QList<PoolSheetRow> rows = checkedGroupRows(dm);
    DetachedSource detached(*dm.DS_REZ_TOUR);
    const int k = dm.tbl_TOUR_PR->intValue(u"KOL"_s);
    atomically(dm.store(), [&] { writeGroupTotals(dm, rows, k); });
    return true;
}

bool recalculateAllGroups(TDM &dm, CurrentContext &context, Prompter &prompter)
{
    Q_UNUSED(prompter);
    requirePoolTour(context);
    postPendingEdits(dm);
    DetachedSource detached(*dm.DS_REZ_TOUR);
    atomically(dm.store(), [&] {
        // Every group is checked before any is written; the refusal names every disagreement.
        QStringList disagreeing;
        std::vector<std::pair<int, QList<PoolSheetRow>>> checked; // KOL and rows of a group
        const int groups = dm.tbl_TOUR_PR->recordCount();
        for (int g = 1; g <= groups; ++g) {
            // A tour whose groups are not numbered 1 … g has no group g to total.
            if (!selectPoolGroup(dm, g, nullptr)) continue;
            const int k = dm.tbl_TOUR_PR->intValue(u"KOL"_s);
            checked.emplace_back(k, checkedGroupRows(dm, &disagreeing));
        }
        if (!disagreeing.isEmpty())
            throw RuleError(
                u"Несогласованные результаты боёв: %1."_s.arg(disagreeing.join(u"; "_s)));
        for (const auto &[k, rows] : checked)
            writeGroupTotals(dm, rows, k, false);
        dm.tbl_REZ_TOUR->refresh(); // the group shown last, with its totals
        dm.tbl_REZ_TOUR->first();
    });
    return true;
}

} // namespace vintrel
