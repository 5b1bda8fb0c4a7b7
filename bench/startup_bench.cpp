// Start-up of the two executables on a large competition: 10,000 people in 40 organizations
// (with trainers, judges and staff) and 2,000 participants in four aspects whose tour rows were
// generated as closing the competition window does. Every repetition starts a fresh process:
//   ProgramToFirstPaint  `vintrel` under the offscreen platform, from the spawn until it says
//                        its main window has been painted (the target is 300 ms); the counter
//                        exit_ms is the spawn to its normal exit, the session closed;
//   CliList              `vintrel-cli --root WS list TABLE` from the spawn to its exit (the
//                        target is 50 ms).
// One repetition is one start; the aggregates give the median, the fastest and the slowest.
// VINTREL_BENCH_PROGRAM and VINTREL_BENCH_CLI name other builds of the two to compare.

#include "app/currentcontext.h"
#include "app/prompter.h"
#include "app/session.h"
#include "data/store.h"
#include "data/workspace.h"
#include "registry/competition.h"

#include "benchmarkmain.h"
#include "quietprompter.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPeople = 10000;
constexpr int kOrgs = 40;
constexpr int kTrainers = 200; // the first people of the register, five an organization
constexpr int kJudges = 30;
constexpr int kStaff = 10;
constexpr int kFirstPerson = 2; // person number 1 means "no trainer"
constexpr int kWaitMs = 30000;

struct AspectRow {
    const char16_t *name;
    int variant;
    int participants;
};

// Variant 10: a pool tour, then a table with repechage; 2: pools, then a plain table; 9: two
// pool tours and a table with repechage; 3: a table only.
const AspectRow kAspects[] = {{u"Шпага, мужчины", 10, 800},
                              {u"Шпага, женщины", 2, 500},
                              {u"Рапира, мужчины", 9, 400},
                              {u"Сабля, юниоры", 3, 300}};

const char16_t *const kSurnames[] = {
    u"Иванов",  u"Петров",      u"Сидоров",   u"Кузнецов", u"Смирнов",  u"Попов",    u"Васильев",
    u"Соколов", u"Михайлов",    u"Новиков",   u"Фёдоров",  u"Морозов",  u"Волков",   u"Алексеев",
    u"Лебедев", u"Семёнов",     u"Егоров",    u"Павлов",   u"Козлов",   u"Степанов", u"Николаев",
    u"Орлов",   u"Андреев",     u"Макаров",   u"Никитин",  u"Захаров",  u"Зайцев",   u"Соловьёв",
    u"Борисов", u"Яковлев",     u"Григорьев", u"Романов",  u"Воробьёв", u"Сергеев",  u"Кузьмин",
    u"Фролов",  u"Александров", u"Дмитриев",  u"Королёв",  u"Гусев"};
const char16_t *const kNames[] = {u"Александр", u"Дмитрий", u"Максим", u"Сергей", u"Андрей",
                                  u"Алексей",   u"Артём",   u"Илья",   u"Кирилл", u"Михаил",
                                  u"Никита",    u"Матвей",  u"Роман",  u"Егор",   u"Арсений"};
const char16_t *const kPatronymics[] = {u"Александрович", u"Дмитриевич",  u"Сергеевич",
                                        u"Андреевич",     u"Алексеевич",  u"Михайлович",
                                        u"Николаевич",    u"Владимирович"};
const char16_t *const kStates[] = {u"МС", u"КМС", u"1 разряд", u"2 разряд", u"3 разряд", u""};

struct Person {
    int num, org, trainer;
    QString surname, name, patronymic;
};

// The large workspace, made once for every benchmark of the run.
class LargeWorkspace {
public:
    LargeWorkspace() : m_workspace(m_dir.path() + u"/ws"_s)
    {
        m_workspace.create(false);
        fill();
        // The tour rows as closing "Соревнования" generates them for every aspect.
        Session session(m_workspace);
        QuietPrompter prompter;
        closeCompetition(session.dm(), session.context(), prompter);
        session.close();
        if (!prompter.errors.isEmpty()) m_error = prompter.errors.first();
    }

    QString root() const { return m_workspace.root(); }
    QString error() const { return m_error; }

private:
    void fill()
    {
        Store store(m_workspace.databaseFile());
        Transaction tx(store);
        const auto run = [&store](const QString &sql, const QVariantList &values) {
            store.execPrepared(sql, values);
        };
        for (int o = 1; o <= kOrgs; ++o)
            run(u"INSERT INTO T_ORG (NUM, ORG_SHORT, CITY, ORG_FULL) VALUES (?, ?, ?, ?)"_s,
                {o, u"Клуб-%1"_s.arg(o), u"Город %1"_s.arg((o - 1) / 4 + 1),
                 u"Спортивный клуб фехтования №%1"_s.arg(o)});

        std::vector<Person> people;
        for (int i = 0; i < kPeople; ++i) {
            const int org = i % kOrgs + 1;
            // A fencer's trainers come from the five of his organization; the trainers have none.
            const int trainer = i < kTrainers ? 1 : kFirstPerson + (i % kTrainers);
            people.push_back({kFirstPerson + i, org, trainer,
                              QString::fromUtf16(kSurnames[(i * 7) % std::size(kSurnames)]) +
                                  (i % 3 == 0 ? QString() : QString::number(i % 97)),
                              QString::fromUtf16(kNames[(i * 3) % std::size(kNames)]),
                              QString::fromUtf16(kPatronymics[i % std::size(kPatronymics)])});
        }
        const auto trainerOf = [&people](int num) -> const Person * {
            return num == 1 ? nullptr : &people[size_t(num - kFirstPerson)];
        };
        for (size_t i = 0; i < people.size(); ++i) {
            const Person &p = people[i];
            const Person *t = trainerOf(p.trainer);
            const QDate birthday = QDate(1975, 1, 1).addDays(int((i * 37) % 12000));
            run(u"INSERT INTO T_PERSON (NUM, SURNAME, NAME, PATRONYMIC, NUM_ORG, STATE, BIRTHDAY, "
                u"PLACE_BIRTH, PASSPORT, TRAINER, NUM_TRAIN1, SURNAME1, NAME1, PATRONYMIC1, "
                u"NUM_TRAIN2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 1)"_s,
                {p.num, p.surname, p.name, p.patronymic, p.org,
                 QString::fromUtf16(kStates[i % std::size(kStates)]),
                 birthday.toString(Qt::ISODate), u"Город %1"_s.arg(p.org), i < kTrainers ? 1 : 0,
                 p.trainer, t ? QVariant(t->surname) : QVariant(),
                 t ? QVariant(t->name) : QVariant(), t ? QVariant(t->patronymic) : QVariant()});
            if (i < kTrainers)
                run(u"INSERT INTO T_TRAIN (SURNAME, NAME, PATRONYMIC, ORG, NUM_PERS, NUM_ORG) "
                    u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {p.surname, p.name, p.patronymic, u"Клуб-%1"_s.arg(p.org), p.num, p.org});
        }
        // Judges and staff are people from the end of the register, who fence in no aspect.
        for (int j = 0; j < kJudges + kStaff; ++j) {
            const Person &p = people[people.size() - 1 - size_t(j)];
            if (j < kJudges)
                run(u"INSERT INTO T_JUDGE (SURNAME, NAME, PATRONYMIC, ORG, NUM_PERS, NUM_ORG) "
                    u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {p.surname, p.name, p.patronymic, u"Клуб-%1"_s.arg(p.org), p.num, p.org});
            else
                run(u"INSERT INTO T_OBSL (NUM_PERS, SURNAME, NAME, PATRONYMIC, JOB) "
                    u"VALUES (?, ?, ?, ?, 'Секретарь')"_s,
                    {p.num, p.surname, p.name, p.patronymic});
        }
        run(u"UPDATE T_COMP SET NAME = 'Первенство области по фехтованию', PLACE = 'Светлогорск', "
            u"JUDGE_NUM = ?, SECR_NUM = ?, JUD1_NUM = ?, JUD2_NUM = ?"_s,
            {people.back().num, people[people.size() - 2].num, people[people.size() - 3].num,
             people[people.size() - 4].num});

        // Participants are fencers (not trainers), each in one aspect.
        int next = kTrainers;
        for (int a = 0; a < int(std::size(kAspects)); ++a) {
            const AspectRow &aspect = kAspects[a];
            run(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (?, ?, ?)"_s,
                {a, QString::fromUtf16(aspect.name), aspect.variant});
            for (int k = 0; k < aspect.participants; ++k, ++next) {
                const Person &p = people[size_t(next)];
                const Person *t = trainerOf(p.trainer);
                run(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, NAME, ORG, NUM_PERS, NUM_ORG, "
                    u"CLASSIFICATION, NUM_PERS1, SURNAME1, NAME1, PATRONYMIC1, NUM_PERS2) "
                    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"_s,
                    {a, p.surname, p.name, u"Клуб-%1"_s.arg(p.org), p.num, p.org,
                     k < 64 ? QVariant(k + 1) : QVariant(), p.trainer,
                     t ? QVariant(t->surname) : QVariant(), t ? QVariant(t->name) : QVariant(),
                     t ? QVariant(t->patronymic) : QVariant()});
            }
        }
        tx.commit();
    }

    QTemporaryDir m_dir;
    Workspace m_workspace;
    QString m_error;
};

std::unique_ptr<LargeWorkspace> g_workspace;

LargeWorkspace &workspace()
{
    if (!g_workspace) g_workspace = std::make_unique<LargeWorkspace>();
    return *g_workspace;
}

QString executable(const char *variable, const char *built)
{
    const QString other = qEnvironmentVariable(variable);
    return other.isEmpty() ? QString::fromLocal8Bit(built) : other;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Why a finished process did not do what was asked, or empty.
std::string failure(const QProcess &process)
{
    if (process.exitStatus() != QProcess::NormalExit) return "the process crashed";
    if (process.exitCode() != 0) return "exit status " + std::to_string(process.exitCode());
    return {};
}

void ProgramToFirstPaint(benchmark::State &state)
{
    LargeWorkspace &ws = workspace();
    if (!ws.error().isEmpty()) {
        state.SkipWithError(ws.error().toStdString().c_str());
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"VINTREL_QUIT_AFTER_FIRST_PAINT"_s, u"1"_s);
    double exitMs = 0;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        const auto start = std::chrono::steady_clock::now();
        program.start(executable("VINTREL_BENCH_PROGRAM", VINTREL_PROGRAM),
                      {u"--root"_s, ws.root()});
        QByteArray said;
        while (!said.contains("first-paint") && program.waitForReadyRead(kWaitMs))
            said += program.readAllStandardOutput();
        const double paintMs = msSince(start);
        const bool finished = program.waitForFinished(kWaitMs);
        exitMs = msSince(start);
        if (!said.contains("first-paint") || !finished || !failure(program).empty()) {
            const std::string why = !finished ? "the program did not exit"
                                    : !said.contains("first-paint")
                                        ? "the program never painted its main window"
                                        : failure(program);
            state.SkipWithError(
                (why + ": " + program.readAllStandardError().toStdString()).c_str());
            return;
        }
        state.SetIterationTime(paintMs / 1000.0);
    }
    state.counters["exit_ms"] = exitMs;
}

void CliList(benchmark::State &state, const char *table, int rows)
{
    LargeWorkspace &ws = workspace();
    if (!ws.error().isEmpty()) {
        state.SkipWithError(ws.error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QProcess cli;
        const auto start = std::chrono::steady_clock::now();
        cli.start(executable("VINTREL_BENCH_CLI", VINTREL_CLI),
                  {u"--root"_s, ws.root(), u"list"_s, QString::fromLatin1(table)});
        const bool finished = cli.waitForFinished(kWaitMs);
        const double ms = msSince(start);
        const QByteArray out = cli.readAllStandardOutput();
        if (!finished || !failure(cli).empty()) {
            state.SkipWithError((finished ? failure(cli) : std::string("no exit")).c_str());
            return;
        }
        // The heading and one line a visible row: the aspect's participants, or the aspects.
        if (out.count('\n') != rows + 1) {
            state.SkipWithError(
                ("unexpected output of list: " + std::to_string(out.count('\n')) + " lines")
                    .c_str());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

double fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

double slowest(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

} // namespace

// Each repetition one start of a fresh process; the aggregates with the fastest and slowest.
benchmark::internal::Benchmark *startsOfAProcess(benchmark::internal::Benchmark *b, int starts)
{
    return b->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(starts)
        ->ComputeStatistics("min", fastest)
        ->ComputeStatistics("max", slowest)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(ProgramToFirstPaint)->Apply([](auto *b) { startsOfAProcess(b, 15); });
BENCHMARK_CAPTURE(CliList, tbl_PART, "tbl_PART", kAspects[0].participants)->Apply([](auto *b) {
    startsOfAProcess(b, 25);
});
BENCHMARK_CAPTURE(CliList, tbl_ASPECT, "tbl_ASPECT", 1)->Apply([](auto *b) {
    startsOfAProcess(b, 25);
});

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] { g_workspace.reset(); });
}
