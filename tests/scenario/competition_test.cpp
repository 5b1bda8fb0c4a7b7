#include "competitionscript.h"
#include "filevalue.h"
#include "steprunners.h"
#include "tempworkspace.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace vintrel;
using namespace vintrel::scenario;
using namespace Qt::StringLiterals;

namespace {

constexpr FieldSize kField{32, 8, 1, 16};

// The pool places the bouts call for: victory ratio, then index, then touches scored, all
// descending; equal in all four numbers shares a place (1, 2, 2, 4).
std::map<int, int> expectedPoolPlaces(const std::map<int, PoolRecord> &records)
{
    std::vector<std::pair<int, PoolRecord>> order(records.begin(), records.end());
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        const PoolRecord &x = a.second, &y = b.second;
        const double kx = double(x.victories) / x.fights, ky = double(y.victories) / y.fights;
        if (kx != ky) return kx > ky;
        if (x.scored - x.received != y.scored - y.received)
            return x.scored - x.received > y.scored - y.received;
        return x.scored > y.scored;
    });
    std::map<int, int> places;
    for (size_t i = 0; i < order.size(); ++i)
        places[order[i].first] = i > 0 && order[i].second == order[i - 1].second
                                     ? places[order[i - 1].first]
                                     : int(i) + 1;
    return places;
}

struct Participant {
    int start = 0, place = 0;
    PoolRecord record;
};

std::map<int, Participant> participants(const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"competition-test"_s);
    db.setDatabaseName(database);
    std::map<int, Participant> rows;
    {
        db.open();
        QSqlQuery q(
            u"SELECT NUM_PERS, START, PLACE, FIGHT, VICTORY, PRICK, PRICK_PASS FROM T_PART"_s, db);
        while (q.next())
            rows[q.value(0).toInt()] = {
                q.value(1).toInt(),
                q.value(2).toInt(),
                {q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt()}};
        db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"competition-test"_s);
    return rows;
}

bool isRtf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(6) == "{\\rtf1" && f.size() > 1000;
}

} // namespace

// The whole competition on 32 fencers, each step through the tool's verbs on one session:
// every step succeeds, the pool round ranks as its bouts say, the table (where the lower start
// number wins every bout) ends in start-number order, every protocol and the archive are written.
TEST(ScriptedCompetition, RunsFromTheRegistersToTheArchive)
{
    test::TempWorkspace ws;
    Outcome outcome;
    int steps = 0;
    {
        InProcessRunner runner(ws.workspace());
        try {
            outcome = runCompetition(
                runner, kField, [&](const QStringList &, const StepResult &, double) { ++steps; });
        } catch (const StepFailed &e) {
            FAIL() << e.what();
        }
    }
    EXPECT_GT(steps, 300);

    const std::map<int, Participant> rows = participants(ws.databaseFile());
    ASSERT_EQ(rows.size(), size_t(kField.fencers));
    ASSERT_EQ(outcome.poolRecords.size(), size_t(kField.fencers));
    const std::map<int, int> poolPlaces = expectedPoolPlaces(outcome.poolRecords);
    std::set<int> starts;
    for (const auto &[person, row] : rows) {
        SCOPED_TRACE(person);
        // Places of the pool round became the start numbers of the table.
        EXPECT_EQ(row.start, poolPlaces.at(person));
        starts.insert(row.start);
        // The table's winners are always the better seeds, so its final places follow the
        // seeding; the rest keep their pool place and their pool record.
        EXPECT_EQ(row.place, row.start);
        if (row.start > kField.table) {
            EXPECT_EQ(row.record, outcome.poolRecords.at(person));
        } else {
            EXPECT_GT(row.record.fights, outcome.poolRecords.at(person).fights);
        }
    }
    EXPECT_EQ(starts.size(), rows.size()) << "shared pool places";
    // Every bout counted once in the totals, the final too after its correction: the pool
    // bouts and one for each entrant of a table bout.
    EXPECT_EQ(test::fileValue(ws.databaseFile(), u"SELECT SUM(FIGHT) FROM T_PART"_s).toInt(),
              test::fileValue(ws.databaseFile(),
                              u"SELECT (SELECT SUM(FIGHT) FROM REZ_TOUR) + (SELECT COUNT(*) FROM "
                              u"REZ_OLIMP WHERE PRICK IS NOT NULL)"_s)
                  .toInt());

    // Every fencer fenced in exactly one pool, every bout of it typed.
    EXPECT_EQ(test::fileValue(ws.databaseFile(),
                              u"SELECT COUNT(DISTINCT PART) || '/' || COUNT(*) FROM REZ_TOUR"_s)
                  .toString(),
              u"32/32"_s);
    EXPECT_EQ(test::fileValue(ws.databaseFile(),
                              u"SELECT COUNT(*) FROM REZ_TOUR WHERE FIGHT IS NULL OR FIGHT < 5"_s)
                  .toInt(),
              0);
    EXPECT_EQ(
        test::fileValue(ws.databaseFile(), u"SELECT STATE FROM T_VT WHERE NUM_TOUR = 1"_s).toInt(),
        1);

    const int pools = (kField.fencers + 6) / 7;
    EXPECT_EQ(outcome.protocols.size(), 8 + pools); // no repechage up to 16 in a table of 16
    for (const QString &path : outcome.protocols)
        EXPECT_TRUE(isRtf(path)) << path.toStdString();
    QFile archive(outcome.archive);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray zip = archive.readAll();
    EXPECT_TRUE(zip.startsWith("PK\x03\x04"));
    EXPECT_TRUE(zip.contains("Nusk.sqlite"));
}
