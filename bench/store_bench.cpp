// Timings of the store layer on a competition of realistic size: 10,000 people, 2,000
// participants in 4 aspects. The database is made once per process in a temporary folder
// (set TMPDIR to choose the disk); every commit is a real one (synchronous=FULL).

#include "app/classificationcommands.h"
#include "app/command.h"
#include "app/currentcontext.h"
#include "app/prompter.h"
#include "data/dm.h"
#include "data/storeerror.h"
#include "data/workspace.h"
#include "registry/competition.h"

#include "benchmarkmain.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <memory>
#include <random>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPeople = 10'000;
constexpr int kParticipants = 2'000;
constexpr int kAspects = 4;
constexpr int kTrainerEvery = 25; // every 25th person is a trainer: 400 trainers
constexpr int kEdits = 1'000;

const QStringList kSurnames{u"Иванов"_s,   u"Петров"_s,   u"Сидоров"_s,  u"Кузнецов"_s,
                            u"Смирнов"_s,  u"Попов"_s,    u"Васильев"_s, u"Соколов"_s,
                            u"Михайлов"_s, u"Новиков"_s,  u"Фёдоров"_s,  u"Морозов"_s,
                            u"Волков"_s,   u"Алексеев"_s, u"Лебедев"_s,  u"Семёнов"_s,
                            u"Егоров"_s,   u"Павлов"_s,   u"Козлов"_s,   u"Степанов"_s};
const QStringList kNames{u"Александр"_s, u"Дмитрий"_s, u"Максим"_s, u"Сергей"_s,
                         u"Андрей"_s,    u"Алексей"_s, u"Артём"_s,  u"Илья"_s,
                         u"Кирилл"_s,    u"Михаил"_s,  u"Никита"_s, u"Матвей"_s};
const QStringList kPatronymics{u"Александрович"_s, u"Дмитриевич"_s, u"Сергеевич"_s, u"Андреевич"_s,
                               u"Алексеевич"_s,    u"Михайлович"_s, u"Игоревич"_s,  u"Олегович"_s};

struct Person {
    QString surname, name, patronymic;
    int org = 0;
};

// Fills an empty competition database inside one command.
void fillCompetition(Store &store)
{
    std::mt19937 rng(20240601);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };

    Transaction tx(store);
    const int orgCount = 6 + pick(15); // 6..20
    QStringList orgShort;
    for (int i = 1; i <= orgCount; ++i) {
        orgShort << u"Клуб-%1"_s.arg(i);
        store.exec(
            u"INSERT INTO T_ORG (ORG_SHORT, CITY, ORG_FULL) VALUES (?, ?, ?)"_s,
            {orgShort.last(), u"Город %1"_s.arg(i), u"Спортивный клуб фехтования № %1"_s.arg(i)});
    }

    // People: NUM is 1..kPeople in insertion order. A trainer reference of 1 means none.
    std::vector<Person> people(kPeople + 1);
    std::vector<int> trainers;
    for (int num = 1; num <= kPeople; ++num) {
        Person &p = people[size_t(num)];
        p = {kSurnames[pick(int(kSurnames.size()))] + (num % 3 ? QString() : u"ский"_s),
             kNames[pick(int(kNames.size()))], kPatronymics[pick(int(kPatronymics.size()))],
             1 + pick(orgCount)};
        if (num % kTrainerEvery == 0) trainers.push_back(num);
    }
    const QString insertPerson =
        u"INSERT INTO T_PERSON (SURNAME, NAME, PATRONYMIC, NUM_ORG, STATE, BIRTHDAY, TRAINER,"
        " NUM_TRAIN1, SURNAME1, NAME1, PATRONYMIC1, NUM_TRAIN2, SURNAME2, NAME2, PATRONYMIC2)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    std::vector<std::pair<int, int>> coaches(kPeople + 1, {1, 1});
    for (int num = 1; num <= kPeople; ++num) {
        const Person &p = people[size_t(num)];
        const bool trainer = num % kTrainerEvery == 0;
        auto &[t1, t2] = coaches[size_t(num)];
        if (!trainer) {
            t1 = pick(10) < 7 ? trainers[size_t(pick(int(trainers.size())))] : 1;
            t2 = pick(10) < 2 ? trainers[size_t(pick(int(trainers.size())))] : 1;
        }
        const auto names = [&people](int t, int part) -> QVariant {
            if (t == 1) return {};
            const Person &c = people[size_t(t)];
            return part == 0 ? c.surname : part == 1 ? c.name : c.patronymic;
        };
        store.exec(insertPerson,
                   {p.surname, p.name, p.patronymic, p.org, u"КМС"_s,
                    QDate(1970 + pick(40), 1 + pick(12), 1 + pick(28)).toString(Qt::ISODate),
                    trainer ? 1 : 0, t1, names(t1, 0), names(t1, 1), names(t1, 2), t2, names(t2, 0),
                    names(t2, 1), names(t2, 2)});
    }
    for (int num : trainers) {
        const Person &p = people[size_t(num)];
        store.exec(u"INSERT INTO T_TRAIN (SURNAME, NAME, PATRONYMIC, ORG, NUM_PERS, NUM_ORG)"
                   " VALUES (?, ?, ?, ?, ?, ?)"_s,
                   {p.surname, p.name, p.patronymic, orgShort[p.org - 1], num, p.org});
    }

    // Aspects of variant 2 (a pool tour, then direct elimination) and their tours.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (int a = 1; a <= kAspects; ++a) {
        store.exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (?, ?, 2)"_s,
                   {a, u"Шпага, группа %1"_s.arg(a)});
        store.exec(u"INSERT INTO T_VT (NUM_ASPECT, NUM_TOUR, NAME_TOUR, TOUR_DATE, KOL, STATE)"
                   " VALUES (?, 1, ?, ?, ?, 0)"_s,
                   {a, u"1 предварительный тур"_s, today, kParticipants / kAspects});
        store.exec(u"INSERT INTO T_VT (NUM_ASPECT, NUM_TOUR, NAME_TOUR, TOUR_DATE, KOL, STATE)"
                   " VALUES (?, 7, ?, ?, NULL, 0)"_s,
                   {a, u"Тур прямого выбывания"_s, today});
    }

    // Participants: people 1, 6, 11, ... (never trainers), spread over the aspects.
    const QString insertPart =
        u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, NAME, ORG, NUM_PERS, NUM_ORG, CLASSIFICATION,"
        " START, NUM_PERS1, SURNAME1, NAME1, PATRONYMIC1, NUM_PERS2, SURNAME2, NAME2, PATRONYMIC2)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    for (int k = 0; k < kParticipants; ++k) {
        const int num = 1 + 5 * k;
        const Person &p = people[size_t(num)];
        const auto [t1, t2] = coaches[size_t(num)];
        const auto coach = [&people](int t, int part) -> QVariant {
            if (t == 1) return {};
            const Person &c = people[size_t(t)];
            return part == 0 ? c.surname : part == 1 ? c.name : c.patronymic;
        };
        store.exec(insertPart,
                   {k % kAspects + 1, p.surname, p.name, orgShort[p.org - 1], num, p.org,
                    1 + k / kAspects, 1 + k / kAspects, t1, coach(t1, 0), coach(t1, 1),
                    coach(t1, 2), t2, coach(t2, 0), coach(t2, 1), coach(t2, 2)});
    }
    tx.commit();
}

// The process-wide competition: one workspace, and one data module on it that benchmarks
// other than the opening one share.
class Sample {
public:
    Sample()
    {
        if (!m_dir.isValid()) throw StoreError(u"Не удалось создать временный каталог."_s);
        const Workspace ws(m_dir.path());
        ws.create(false);
        m_file = ws.databaseFile();
        Store store(m_file);
        fillCompetition(store);
    }

    const QString &databaseFile() const { return m_file; }
    TDM &dm()
    {
        if (!m_dm) m_dm = std::make_unique<TDM>(m_file);
        return *m_dm;
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<TDM> m_dm;
};

std::unique_ptr<Sample> g_sample;

// Answers every question with Yes and keeps quiet: the benchmarks time the commands only.
class YesPrompter : public Prompter {
public:
    void info(const QString &) override {}
    void error(const QString &text) override { errors << text; }
    bool confirm(const QString &) override { return true; }
    QStringList errors;
} g_yes;

class StoreFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State &) override
    {
        if (!g_sample) g_sample = std::make_unique<Sample>();
        g_sample->dm(); // opened here, so no benchmark times the first opening
    }
    TDM &dm() { return g_sample->dm(); }
};

// Runs one benchmark body; a refusal of the store ends the benchmark with its message.
template <typename Body> void guarded(benchmark::State &state, Body body)
{
    try {
        body();
    } catch (const StoreError &e) {
        state.SkipWithError(e.what());
    }
}

// Ends the benchmark with an error when the file does not hold what the last post wrote.
void expectStored(benchmark::State &state, Table &t, int row, const QString &field,
                  const QVariant &expected)
{
    t.moveTo(row);
    QSqlQuery q = t.store().exec(u"SELECT %1 FROM %2 WHERE rowid = ?"_s.arg(field, t.def().name),
                                 {t.bookmark()});
    if (!q.next() || q.value(0).toString() != expected.toString())
        state.SkipWithError("the file does not hold the posted value");
}

int totalRows(const TDM &dm)
{
    int rows = 0;
    for (const Table *t : dm.tables())
        rows += t->recordCount();
    return rows;
}

} // namespace

// (1) The data module opened on the file: all sixteen tables read with their lookups.
BENCHMARK_DEFINE_F(StoreFixture, OpenDataModule)(benchmark::State &state)
{
    guarded(state, [&] {
        int rows = 0;
        for (auto _ : state) {
            auto module = std::make_unique<TDM>(g_sample->databaseFile());
            state.PauseTiming();
            rows = totalRows(*module);
            module.reset();
            state.ResumeTiming();
        }
        state.counters["rows"] = rows;
    });
}

// (2) tbl_PART walked from first to eof, every field read by name (lookup and calculated ones
// included), as a protocol or a command does.
static void walkPart(benchmark::State &state, TDM &dm, const QString &filter)
{
    Table *t = dm.tbl_PART;
    if (filter.isEmpty())
        t->setFiltered(false);
    else
        t->applyFilter(filter);
    const QStringList fields = t->fieldNames();
    for (auto _ : state) {
        for (t->first(); !t->eof(); t->next())
            for (const QString &f : fields)
                benchmark::DoNotOptimize(t->value(f));
    }
    state.counters["rows"] = t->recordCount();
    t->setFiltered(false);
}

BENCHMARK_DEFINE_F(StoreFixture, WalkPart)(benchmark::State &state)
{
    guarded(state, [&] { walkPart(state, dm(), {}); });
}

BENCHMARK_DEFINE_F(StoreFixture, WalkPartFiltered)(benchmark::State &state)
{
    guarded(state, [&] { walkPart(state, dm(), u"NUM_ASPECT=1"_s); });
}

// One command of kEdits posts spread evenly over the table's rows; every round writes new
// values, so each post is a real UPDATE, and the last value is checked in the file.
template <typename ValueFor>
void editSpreadRows(benchmark::State &state, TDM &m, Table &t, const QString &field,
                    ValueFor valueFor)
{
    const int step = t.recordCount() / kEdits;
    int round = 0;
    for (auto _ : state) {
        ++round;
        Transaction tx(m.store());
        for (int k = 0; k < kEdits; ++k) {
            t.moveTo(k * step);
            t.edit();
            t.setValue(field, valueFor(round, k));
            t.post();
        }
        tx.commit();
    }
    expectStored(state, t, (kEdits - 1) * step, field, valueFor(round, kEdits - 1));
    state.counters["posts"] = kEdits;
}

// (3) One command of 1,000 posted edits of tbl_PART. Each round writes values that differ
// from the last, and the order of the rows does not depend on them, so rounds are alike.
BENCHMARK_DEFINE_F(StoreFixture, EditPart1000)(benchmark::State &state)
{
    guarded(state, [&] {
        dm().tbl_PART->setFiltered(false);
        editSpreadRows(state, dm(), *dm().tbl_PART, u"CLASSIFICATION"_s,
                       [](int round, int k) { return QVariant(1 + (k + round) % 500); });
    });
}

// (4) One command of 1,000 posted edits of tbl_PERSON: each post runs the trainer rules
// (copying the trainers' names, checking the T_TRAIN row).
BENCHMARK_DEFINE_F(StoreFixture, EditPerson1000)(benchmark::State &state)
{
    guarded(state, [&] {
        editSpreadRows(state, dm(), *dm().tbl_PERSON, u"TEL_HOME"_s, [](int round, int k) {
            return QVariant(QString::number(round * 10'000 + k));
        });
    });
}

// (4b) One command that makes 100 people trainers and then takes it back: 200 posts, each
// adding or deleting a T_TRAIN row. The table ends as it began.
BENCHMARK_DEFINE_F(StoreFixture, PersonTrainerToggle100)(benchmark::State &state)
{
    guarded(state, [&] {
        TDM &m = dm();
        Table *t = m.tbl_PERSON;
        constexpr int kToggles = 100;
        const int step = t->recordCount() / kToggles;
        std::vector<Bookmark> chosen;
        for (int k = 0; chosen.size() < size_t(kToggles); ++k) {
            t->moveTo((k * step + 1) % t->recordCount());
            if (!t->value(u"TRAINER"_s).toBool()) chosen.push_back(t->bookmark());
        }
        for (auto _ : state) {
            Transaction tx(m.store());
            for (const bool on : {true, false})
                for (const Bookmark b : chosen) {
                    t->gotoBookmark(b);
                    t->edit();
                    t->setValue(u"TRAINER"_s, on);
                    t->post();
                }
            tx.commit();
        }
        if (m.tbl_TRAIN->recordCount() != kPeople / kTrainerEvery)
            state.SkipWithError("T_TRAIN did not end as it began");
        state.counters["posts"] = 2 * kToggles;
    });
}

// (5) What an aspect change does to the participants: filter on the aspect and refresh.
BENCHMARK_DEFINE_F(StoreFixture, AspectChange)(benchmark::State &state)
{
    guarded(state, [&] {
        Table *t = dm().tbl_PART;
        int aspect = 0;
        for (auto _ : state) {
            aspect = aspect % kAspects + 1;
            t->applyFilter(u"NUM_ASPECT=%1"_s.arg(aspect));
            t->refresh();
        }
        state.counters["rows"] = t->recordCount();
        t->setFiltered(false);
    });
}

// (6) Closing the competition window: posts, relists the aspects, selects aspect 0 and gives
// every aspect the tour rows of its variant; here all of them are missing, the most it writes.
BENCHMARK_DEFINE_F(StoreFixture, CloseCompetition)(benchmark::State &state)
{
    guarded(state, [&] {
        TDM &m = dm();
        CurrentContext context(m);
        context.loadAspects();
        for (auto _ : state) {
            state.PauseTiming();
            m.store().exec(u"DELETE FROM T_VT"_s);
            m.tbl_VT->refresh();
            state.ResumeTiming();
            closeCompetition(m, context, g_yes);
        }
        QSqlQuery q = m.store().exec(u"SELECT COUNT(*) FROM T_VT"_s);
        if (!q.next() || q.value(0).toInt() != kAspects * 2)
            state.SkipWithError("not every aspect got its two tours");
        m.tbl_PART->setFiltered(false);
    });
}

// (7) The classification commands of the context menu on one aspect of the sample, the
// participants shown by classification so that every write moves rows: each must answer at once.
BENCHMARK_DEFINE_F(StoreFixture, ClassificationCommands)(benchmark::State &state)
{
    guarded(state, [&] {
        TDM &m = dm();
        CurrentContext context(m);
        context.loadAspects();
        context.selectAspect(1); // the sample's aspects are numbered from 1
        context.setSortOrder(2);
        const std::array<ContextCommand, 4> commands{drawClassification, drawMissingClassification,
                                                     copyClassificationToStart, zeroResults};
        const ContextCommand command = commands[size_t(state.range(0))];
        for (auto _ : state)
            command(m, context, g_yes);
        if (!g_yes.errors.isEmpty()) state.SkipWithError(qPrintable(g_yes.errors.join(u' ')));
        state.counters["participants"] = m.tbl_PART->recordCount();
        m.tbl_PART->setFiltered(false);
    });
}

// The store against SQLite alone: the same statements through the C API on a copy of the
// database, under the store's durability (journal DELETE, synchronous FULL). Each round times
// the store's command and the raw statements one after the other, so that both see the same
// load; the counters give both times and their ratio.
class RawCopy {
public:
    explicit RawCopy(const QString &original)
    {
        const QString copy = m_dir.path() + u"/copy.sqlite"_s;
        if (!m_dir.isValid() || !QFile::copy(original, copy))
            throw StoreError(u"Не удалось скопировать базу данных для сравнения."_s);
        if (sqlite3_open_v2(copy.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw StoreError(u"Не удалось открыть копию базы данных."_s);
        exec("PRAGMA journal_mode=DELETE");
        exec("PRAGMA synchronous=FULL");
    }
    ~RawCopy() { sqlite3_close_v2(m_db); }
    RawCopy(const RawCopy &) = delete;
    RawCopy &operator=(const RawCopy &) = delete;

    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }
    // One statement prepared once and run once for each set of values, inside one transaction.
    void runEach(const QString &sql, const std::vector<QVariantList> &rows)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK)
            fail();
        exec("BEGIN");
        for (const QVariantList &values : rows) {
            for (int i = 0; i < values.size(); ++i) {
                const QVariant &v = values[i];
                if (v.isNull())
                    sqlite3_bind_null(statement, i + 1);
                else if (v.typeId() == QMetaType::QString) {
                    const QByteArray utf8 = v.toString().toUtf8();
                    sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()),
                                      SQLITE_TRANSIENT);
                } else
                    sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            }
            if (sqlite3_step(statement) != SQLITE_DONE) fail();
            sqlite3_reset(statement);
        }
        exec("COMMIT");
        sqlite3_finalize(statement);
    }

private:
    [[noreturn]] void fail() const { throw StoreError(QString::fromUtf8(sqlite3_errmsg(m_db))); }

    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
};

// Adds up each side's wall-clock and processor time; the counters give milliseconds per round
// and the ratios. The wall clock includes waiting for the disk at each commit (the same for
// both), the processor time only what each side computes.
class Comparison {
public:
    template <typename Body> void timeStore(Body body) { m_store.add(body); }
    template <typename Body> void timeSqlite(Body body) { m_sqlite.add(body); }
    void report(benchmark::State &state) const
    {
        const double rounds = double(state.iterations());
        state.counters["store_ms"] = m_store.wallMs / rounds;
        state.counters["sqlite_ms"] = m_sqlite.wallMs / rounds;
        state.counters["ratio"] = m_sqlite.wallMs > 0 ? m_store.wallMs / m_sqlite.wallMs : 0;
        state.counters["store_cpu_ms"] = m_store.cpuMs / rounds;
        state.counters["sqlite_cpu_ms"] = m_sqlite.cpuMs / rounds;
        state.counters["cpu_ratio"] = m_sqlite.cpuMs > 0 ? m_store.cpuMs / m_sqlite.cpuMs : 0;
    }

private:
    struct Side {
        double wallMs = 0, cpuMs = 0;
        template <typename Body> void add(Body body)
        {
            QElapsedTimer timer;
            const double cpuStart = threadCpuMs();
            timer.start();
            body();
            wallMs += double(timer.nsecsElapsed()) / 1e6;
            cpuMs += threadCpuMs() - cpuStart;
        }
    };
    static double threadCpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    Side m_store, m_sqlite;
};

// (8) The 1,000 posted edits of EditPart1000 against the same UPDATE by row id.
BENCHMARK_DEFINE_F(StoreFixture, EditPart1000VersusSqlite)(benchmark::State &state)
{
    guarded(state, [&] {
        TDM &m = dm();
        Table &t = *m.tbl_PART;
        t.setFiltered(false);
        RawCopy raw(g_sample->databaseFile());
        const int step = t.recordCount() / kEdits;
        std::vector<Bookmark> rowids;
        for (int k = 0; k < kEdits; ++k) {
            t.moveTo(k * step);
            rowids.push_back(t.bookmark());
        }
        const auto valueFor = [](int round, int k) { return 1 + (k + round) % 500; };
        Comparison comparison;
        int round = 0;
        for (auto _ : state) {
            ++round;
            comparison.timeStore([&] {
                Transaction tx(m.store());
                for (int k = 0; k < kEdits; ++k) {
                    t.moveTo(k * step);
                    t.edit();
                    t.setValue(u"CLASSIFICATION"_s, valueFor(round, k));
                    t.post();
                }
                tx.commit();
            });
            state.PauseTiming();
            std::vector<QVariantList> rows;
            for (int k = 0; k < kEdits; ++k)
                rows.push_back({valueFor(round, k), rowids[size_t(k)]});
            state.ResumeTiming();
            comparison.timeSqlite([&] {
                raw.runEach(u"UPDATE T_PART SET CLASSIFICATION = ? WHERE rowid = ?"_s, rows);
            });
        }
        expectStored(state, t, (kEdits - 1) * step, u"CLASSIFICATION"_s,
                     valueFor(round, kEdits - 1));
        comparison.report(state);
    });
}

// (9) One command that appends 1,000 participants against the same INSERT. The rows are
// taken away again between rounds, untimed.
BENCHMARK_DEFINE_F(StoreFixture, AppendPart1000VersusSqlite)(benchmark::State &state)
{
    guarded(state, [&] {
        TDM &m = dm();
        Table &t = *m.tbl_PART;
        t.setFiltered(false);
        RawCopy raw(g_sample->databaseFile());
        const QStringList fields{u"NUM_ASPECT"_s, u"SURNAME"_s,        u"NAME"_s,
                                 u"ORG"_s,        u"NUM_PERS"_s,       u"NUM_ORG"_s,
                                 u"START"_s,      u"CLASSIFICATION"_s};
        std::vector<QVariantList> rows;
        for (int k = 0; k < kEdits; ++k)
            rows.push_back({1 + k % kAspects, kSurnames[k % kSurnames.size()],
                            kNames[k % kNames.size()], u"Клуб-%1"_s.arg(1 + k % 6), 20'000 + k,
                            1 + k % 6, 5000 + k, 5000 + k});
        const QString insert = u"INSERT INTO T_PART (%1) VALUES (%2)"_s.arg(
            fields.join(u", "_s), QStringList(fields.size(), u"?"_s).join(u", "_s));
        const int before = t.recordCount();
        Comparison comparison;
        for (auto _ : state) {
            comparison.timeStore([&] {
                Transaction tx(m.store());
                for (const QVariantList &values : rows) {
                    t.append();
                    for (int i = 0; i < fields.size(); ++i)
                        t.setValue(fields[i], values[i]);
                    t.post();
                }
                tx.commit();
            });
            comparison.timeSqlite([&] { raw.runEach(insert, rows); });
            state.PauseTiming();
            if (t.recordCount() != before + kEdits)
                state.SkipWithError("the table does not show every appended row");
            m.store().exec(u"DELETE FROM T_PART WHERE NUM_PERS >= 20000"_s);
            t.refresh();
            raw.exec("DELETE FROM T_PART WHERE NUM_PERS >= 20000");
            state.ResumeTiming();
        }
        comparison.report(state);
        state.counters["rows"] = kEdits;
    });
}

BENCHMARK_REGISTER_F(StoreFixture, OpenDataModule)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, WalkPart)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, WalkPartFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, EditPart1000)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, EditPerson1000)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, PersonTrainerToggle100)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, AspectChange)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, CloseCompetition)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, EditPart1000VersusSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, AppendPart1000VersusSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(StoreFixture, ClassificationCommands)
    ->DenseRange(0, 3)
    ->ArgName("command")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] { g_sample.reset(); });
}
