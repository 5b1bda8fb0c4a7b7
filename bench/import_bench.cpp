// The import of an entry list of 2,000 fencers (80 clubs, rankings, birthdays): reading and
// previewing the file, and the whole import into an empty register (every repetition on a
// fresh workspace, set up outside the timing). Target: under a second for the import. And the
// export of 2,000 rows of a results list to XLSX.

#include "app/session.h"
#include "data/dm.h"
#include "data/workspace.h"
#include "interchange/importcommand.h"
#include "interchange/importfile.h"
#include "interchange/xlsxexport.h"

#include "benchmarkmain.h"
#include "quietprompter.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// The row count of both the entry list and the exported sheet.
constexpr int kRows = 2000;

// Rows are separated by semicolons; birthdays are a week apart from 1 January 1970 (row 3 gets
// 22.01.1970), club and city share i % 80, and every third row (i % 3 == 0) has an empty ranking,
// others 1 + i / 2 (row 5 gets 3).
QString writeList(const QString &folder)
{
    const QString path = folder + u"/entries.csv"_s;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the list");
    file.write("Фамилия;Имя;Отчество;Дата рождения;Клуб;Город;Разряд;Рейтинг\n");
    for (int i = 0; i < kRows; ++i) {
        const QDate birthday = QDate(1970, 1, 1).addDays(i * 7);
        file.write(u"Фамилия%1;Имя%2;Отчество%3;%4;Клуб%5;Город%5;КМС;%6\n"_s
                       .arg(i)
                       .arg(i % 37)
                       .arg(i % 11)
                       .arg(birthday.toString(u"dd.MM.yyyy"_s))
                       .arg(i % 80)
                       .arg(i % 3 == 0 ? QString() : QString::number(1 + i / 2))
                       .toUtf8());
    }
    return path;
}

// dir is declared before list, so writeList can use its path; made numbers the workspaces ws1, ws2
// and so on, one new folder for each call.
struct Fixture {
    QTemporaryDir dir;
    QString list = writeList(dir.path());
    int made = 0;

    // A new workspace with one aspect, opened.
    std::unique_ptr<Session> freshSession()
    {
        Workspace ws(dir.filePath(u"ws%1"_s.arg(++made)));
        ws.create(false);
        {
            // The data module is closed at the end of this scope, before the Session opens the
            // same database.
            TDM dm(ws.databaseFile());
            dm.store().exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага', 2)"_s);
        }
        return std::make_unique<Session>(ws);
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    // Built on first use, so the list is written outside any timing; reset by main's cleanUp.
    if (!g_fixture) g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_ReadTheList(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readImportFile(fixture().list).rows.size());
}

void BM_Preview(benchmark::State &state)
{
    // One session serves every repetition; a preview that does not return exactly kRows rows
    // aborts the run.
    auto session = fixture().freshSession();
    for (auto _ : state) {
        const ImportPlan plan = previewImport(session->dm(), session->context(), fixture().list);
        if (plan.rows.size() != kRows) qFatal("rows lost");
    }
}

void BM_PreviewAndImport(benchmark::State &state)
{
    QuietPrompter prompter;
    for (auto _ : state) {
        // Building a fresh workspace and destroying the session are paused, so only the preview
        // and the import are timed.
        state.PauseTiming();
        auto session = fixture().freshSession();
        state.ResumeTiming();
        ImportPlan plan = previewImport(session->dm(), session->context(), fixture().list);
        // qFatal ends the process if the import reports failure.
        if (!applyImport(session->dm(), prompter, plan, false)) qFatal("not imported");
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

void BM_ExportXlsx(benchmark::State &state)
{
    ExportSheet sheet{u"Результаты"_s,
                      {u"Место"_s, u"Фамилия Имя"_s, u"Организация"_s, u"Разряд"_s,
                       u"Дата рождения"_s, u"Боев"_s, u"Побед"_s, u"НУ-ПУ"_s, u"Кл-ция"_s},
                      {}};
    // Each row mixes numbers, strings and a date, in the order of the nine headers.
    for (int i = 0; i < kRows; ++i)
        sheet.rows << QVariantList{i + 1, u"Фамилия%1 Имя%2"_s.arg(i).arg(i % 37),
                                   u"Клуб%1"_s.arg(i % 80), u"КМС"_s,
                                   QDate(1970, 1, 1).addDays(i * 7), 6, i % 7, i % 13 - 6, i + 1};
    const QString path = fixture().dir.filePath(u"results.xlsx"_s);
    // Every run writes over the same file.
    for (auto _ : state)
        writeXlsxBook(path, sheet);
}

} // namespace

BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTheList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);
// Five iterations only, as each needs a workspace of its own.
BENCHMARK(BM_PreviewAndImport)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] { g_fixture.reset(); });
}
