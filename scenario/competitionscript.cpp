#include "competitionscript.h"

#include "app/classificationcommands.h"
#include "catalog/commandcatalog.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <random>
#include <set>

namespace vintrel::scenario {

using namespace Qt::StringLiterals;

namespace {

constexpr int kVariantPoolsThenRepechage = 10;
constexpr int kPoolTour = 1;
constexpr int kTableTour = 8;
constexpr int kMaxPoolSize = 7;

class Script {
public:
    Script(StepRunner &runner, const FieldSize &field, const StepLog &log)
        : m_runner(runner), m_field(field), m_log(log)
    {
    }

    Outcome run()
    {
        registerClubs();
        registerCompetition();
        for (int a = 0; a < m_field.aspects; ++a) {
            m_aspect = addAspect(a);
            registerFencers(a);
            runPools();
            runTable();
            printProtocols();
        }
        m_outcome.archive = m_runner.root() + u"/competition.zip"_s;
        step({u"archive"_s, m_outcome.archive});
        return m_outcome;
    }

private:
    // One step in the current aspect; `tour` 0 is the aspect's first tour.
    QString step(QStringList args, int tour = 0, bool onAspect = false)
    {
        if (tour) args = QStringList{u"--tour"_s, QString::number(tour)} + args;
        if (onAspect && m_aspect != 0)
            args = QStringList{u"--aspect"_s, QString::number(m_aspect)} + args;
        args.prepend(u"--yes"_s);
        QElapsedTimer timer;
        timer.start();
        const StepResult result = m_runner.run(args);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (m_log) m_log(args, result, ms);
        if (result.status != 0)
            throw StepFailed(u"шаг «%1» завершился с кодом %2: %3%4"_s.arg(args.join(u' '))
                                 .arg(result.status)
                                 .arg(result.err, result.out)
                                 .toStdString());
        return result.out;
    }
    QString onAspect(const QStringList &args, int tour = 0) { return step(args, tour, true); }

    // The number a registering step prints on its last line.
    static int printedNumber(const QString &out)
    {
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        return lines.isEmpty() ? 0 : lines.last().toInt();
    }

    void registerClubs()
    {
        for (int c = 1; c <= m_field.clubs; ++c)
            m_clubs.push_back(printedNumber(step(
                {u"org"_s, u"add"_s, u"Клуб %1"_s.arg(c), u"--city"_s, u"Город %1"_s.arg(c)})));
    }

    // The competition row with its chief judge and chief secretary, whom the protocols name.
    void registerCompetition()
    {
        const auto official = [&](const QString &surname) {
            return QString::number(
                printedNumber(step({u"person"_s, u"add"_s, surname, u"--name"_s, u"Судья"_s,
                                    u"--org"_s, QString::number(m_clubs.front())})));
        };
        const QString judge = official(u"Главный"_s), secretary = official(u"Секретарь"_s);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        step({u"comp"_s, u"set"_s, u"NAME1=Первенство города"_s, u"NAME=по фехтованию"_s,
              u"PLACE=Город 1"_s, u"DATA1="_s + today, u"DATA2="_s + today, u"JUDGE_NUM="_s + judge,
              u"SECR_NUM="_s + secretary});
    }

    int addAspect(int a)
    {
        return printedNumber(step({u"aspect"_s, u"add"_s, u"Шпага, группа %1"_s.arg(a + 1),
                                   QString::number(kVariantPoolsThenRepechage)}));
    }

    // People of the clubs in turn, each a participant of the aspect; then the draw.
    void registerFencers(int a)
    {
        for (int i = 0; i < m_field.fencers; ++i) {
            const int club = m_clubs[size_t(i) % m_clubs.size()];
            const int person = printedNumber(
                step({u"person"_s, u"add"_s, u"Фехтовальщик%1-%2"_s.arg(a + 1).arg(i + 1),
                      u"--name"_s, u"Имя%1"_s.arg(i + 1), u"--org"_s, QString::number(club)}));
            onAspect({u"part"_s, u"add"_s, QString::number(person)});
        }
        onAspect(verbOf(drawClassification));
    }

    void runPools()
    {
        const int pools = (m_field.fencers + kMaxPoolSize - 1) / kMaxPoolSize;
        onAspect({u"prepare"_s, u"--groups"_s, QString::number(pools)}, kPoolTour);
        onAspect({u"distribute"_s}, kPoolTour);
        std::map<int, std::vector<int>> pools_; // group -> persons by position
        for (const QVariantList &r :
             m_runner.rows(u"SELECT NUM_GROUP, NUM_START, PART FROM REZ_TOUR WHERE NUM_ASPECT=? "
                           u"AND NUM_TOUR=? ORDER BY NUM_GROUP, NUM_START"_s,
                           {m_aspect, kPoolTour}))
            pools_[r[0].toInt()].push_back(r[2].toInt());
        std::set<PoolRecord> taken;
        for (const auto &[group, persons] : pools_) {
            const Scores scores = drawScores(group, persons.size(), taken);
            const int n = int(persons.size());
            for (int i = 1; i <= n; ++i)
                for (int j = i + 1; j <= n; ++j) {
                    const QString g = QString::number(group);
                    onAspect({u"cell"_s, g, QString::number(i), QString::number(j),
                              u"V%1"_s.arg(scores.winner[i - 1][j - 1])},
                             kPoolTour);
                    onAspect({u"cell"_s, g, QString::number(j), QString::number(i),
                              u"D%1"_s.arg(scores.loser[i - 1][j - 1])},
                             kPoolTour);
                }
            for (int p = 1; p <= n; ++p) {
                const PoolRecord record = recordAt(scores, p);
                taken.insert(record);
                m_outcome.poolRecords[persons[p - 1]] = record;
            }
            onAspect({u"group-totals"_s, QString::number(group)}, kPoolTour);
        }
        onAspect({u"summary"_s}, kPoolTour);
        onAspect(verbOf(copyPlaceToStart));
    }

    // Touches of the bouts of one pool: [winner][loser] from 0, the lower position winning.
    struct Scores {
        std::vector<std::vector<int>> winner, loser;
    };

    // The record of the fencer at `position` (from 1).
    static PoolRecord recordAt(const Scores &scores, int position)
    {
        const int n = int(scores.winner.size()), p = position - 1;
        PoolRecord r{n - 1, n - position, 0, 0};
        for (int w = 0; w < p; ++w) {
            r.scored += scores.loser[w][p];
            r.received += scores.winner[w][p];
        }
        for (int l = p + 1; l < n; ++l) {
            r.scored += scores.winner[p][l];
            r.received += scores.loser[p][l];
        }
        return r;
    }

    // The touches of one pool (mostly 5 to less, now and then a bout ended on time at 4 or 3),
    // drawn again until no record near the top of the pool equals one already given: fencers
    // with equal records share a place, and shared places among the table's fencers would
    // give two of them one start number.
    Scores drawScores(int group, size_t size, const std::set<PoolRecord> &taken) const
    {
        const int n = int(size);
        Scores best;
        int bestClashes = -1;
        for (int attempt = 0; attempt < 500 && bestClashes != 0; ++attempt) {
            std::mt19937 random(unsigned(m_aspect * 100000 + group * 1000 + attempt));
            Scores scores{std::vector(size, std::vector<int>(size, 0)),
                          std::vector(size, std::vector<int>(size, 0))};
            for (int w = 0; w < n; ++w)
                for (int l = w + 1; l < n; ++l) {
                    const unsigned draw = random() % 10;
                    const int top = draw < 7 ? 5 : draw < 9 ? 4 : 3;
                    scores.winner[w][l] = top;
                    scores.loser[w][l] = int(random() % unsigned(top));
                }
            int clashes = 0;
            for (int p = 1; p <= n; ++p)
                if (taken.count(recordAt(scores, p))) clashes += p <= 4 ? 100 : 1;
            if (bestClashes < 0 || clashes < bestClashes) {
                best = scores;
                bestClashes = clashes;
            }
        }
        return best;
    }

    void runTable()
    {
        onAspect({u"set-kol"_s, QString::number(m_field.table)}, kTableTour);
        onAspect({u"prepare"_s}, kTableTour);
        onAspect({u"de-open"_s}, kTableTour);
        onAspect({u"de-first"_s}, kTableTour);
        const int circles =
            m_runner
                .rows(u"SELECT COUNT(*) FROM TOUR_OLIMP WHERE NUM_ASPECT=? AND NUM_TOUR=?"_s,
                      {m_aspect, kTableTour})
                .value(0)
                .value(0)
                .toInt();
        for (int c = 1; c <= circles; ++c) {
            playCircle(c);
            if (c < circles) onAspect({u"de-next"_s, QString::number(c)}, kTableTour);
        }
        // The final corrected: cleared (what it added to the totals goes back out of them),
        // built again from the semi-finals, played and added once more.
        if (circles < 2) return;
        onAspect({u"de-clear"_s, QString::number(circles)}, kTableTour);
        onAspect({u"de-next"_s, QString::number(circles - 1)}, kTableTour);
        playCircle(circles);
    }

    // Every bout of circle `c` typed (the lower start number wins), then its totals, its
    // addition to the participants' totals and its places.
    void playCircle(int c)
    {
        const QString circle = QString::number(c);
        std::map<int, std::vector<int>> pairs;
        for (const QVariantList &r :
             m_runner.rows(u"SELECT NUM_PAIR, NUM_START FROM REZ_OLIMP WHERE NUM_ASPECT=? AND "
                           u"NUM_TOUR=? AND NUM_CIRCLE=? ORDER BY NUM_PAIR, NUM"_s,
                           {m_aspect, kTableTour, c}))
            pairs[r[0].toInt()].push_back(r[1].toInt());
        for (const auto &[pair, starts] : pairs) {
            if (starts.size() != 2) continue; // a bye
            const int winner = std::min(starts[0], starts[1]);
            for (int s : starts)
                onAspect({u"de-touches"_s, circle, QString::number(s),
                          QString::number(s == winner ? 15 : 5 + s % 10)},
                         kTableTour);
        }
        onAspect({u"de-totals"_s, circle}, kTableTour);
        onAspect({u"de-add"_s, circle}, kTableTour);
        onAspect({u"de-places"_s, circle}, kTableTour);
    }

    void printProtocols()
    {
        const auto report = [&](QStringList args, int tour) {
            args.prepend(u"report"_s);
            m_outcome.protocols << onAspect(args, tour).trimmed();
        };
        for (const QString &kind :
             {u"list-surname"_s, u"list-org"_s, u"rating"_s, u"final-results"_s})
            report({kind}, 0);
        for (const QString &kind : {u"tour-results"_s, u"pool-tour"_s})
            report({kind}, kPoolTour);
        const int pools = (m_field.fencers + kMaxPoolSize - 1) / kMaxPoolSize;
        for (int g = 1; g <= pools; ++g)
            report({u"pool-sheet"_s, u"--group"_s, QString::number(g)}, kPoolTour);
        // The repechage up to the last sixteen exists in tables of more than sixteen only.
        if (m_field.table > 16) report({u"de-rep-to16"_s}, kTableTour);
        for (const QString &kind : {u"de-rep-16"_s, u"de-final"_s})
            report({kind}, kTableTour);
    }

    StepRunner &m_runner;
    FieldSize m_field;
    const StepLog &m_log;
    std::vector<int> m_clubs;
    int m_aspect = 0;
    Outcome m_outcome;
};

} // namespace

Outcome runCompetition(StepRunner &runner, const FieldSize &field, const StepLog &log)
{
    return Script(runner, field, log).run();
}

QString stepName(const QStringList &args)
{
    qsizetype i = 0;
    while (i < args.size() && args[i].startsWith(u"--"_s))
        i += args[i] == u"--yes"_s ? 1 : 2;
    const QString verb = args.value(i), next = args.value(i + 1);
    // A word after the verb names its subcommand ("person add", "report pool-sheet"); numbers,
    // touches, paths and options are its arguments.
    static const QRegularExpression word(u"^[a-z][a-z0-9-]*$"_s);
    return word.match(next).hasMatch() ? verb + u' ' + next : verb;
}

} // namespace vintrel::scenario
