// The scripted competition end to end: 128 fencers of 16 clubs in one aspect, and 512 in two
// aspects of 256; one pool round, a table of 64 with repechage, every protocol, the archive.
// In-process each step runs on one session kept open (the times are the commands'); through
// vintrel-cli each step is a process of its own (the times include the tool's start). The
// counters give each step's median and slowest time in milliseconds, the whole run and the
// peak resident memory; the full table of steps goes to standard error.

#include "competitionscript.h"
#include "steprunners.h"
#include "steptimes.h"

#include "data/workspace.h"

#include "benchmarkmain.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace vintrel;
using namespace vintrel::scenario;
using namespace Qt::StringLiterals;

namespace {

FieldSize fieldOf(const benchmark::State &state)
{
    const int fencers = int(state.range(0));
    return fencers > 256 ? FieldSize{256, 16, fencers / 256, 64} : FieldSize{fencers, 16, 1, 64};
}

void report(benchmark::State &state, const StepTimes &times, double wholeMs, bool children)
{
    for (const auto &[name, list] : times.all()) {
        QString key = name;
        key.replace(u' ', u'_');
        state.counters[(key + u"_median_ms"_s).toStdString()] = times.median(name);
        state.counters[(key + u"_max_ms"_s).toStdString()] = times.slowest(name);
    }
    state.counters["whole_run_ms"] = wholeMs;
    state.counters["steps"] = times.count();
    state.counters["peak_memory_MiB"] = peakMemoryMiB(children);
    std::fprintf(stderr, "%lld fencers%s: whole run %.0f ms (the last)\n%s\n",
                 static_cast<long long>(state.range(0)), children ? " through vintrel-cli" : "",
                 wholeMs, qPrintable(times.table()));
}

template <bool throughCli> void Competition(benchmark::State &state)
{
    const FieldSize field = fieldOf(state);
    StepTimes times;
    double wholeMs = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const Workspace workspace(dir.path() + u"/ws"_s);
        workspace.create(false);
        std::unique_ptr<StepRunner> runner;
        if constexpr (throughCli)
            runner = std::make_unique<CliProcessRunner>(QStringLiteral(VINTREL_CLI_PATH),
                                                        workspace.root());
        else
            runner = std::make_unique<InProcessRunner>(workspace);
        QElapsedTimer whole;
        whole.start();
        try {
            runCompetition(*runner, field,
                           [&](const QStringList &args, const StepResult &, double ms) {
                               times.add(stepName(args), ms);
                           });
        } catch (const StepFailed &e) {
            state.SkipWithError(e.what());
            return;
        }
        wholeMs = whole.nsecsElapsed() / 1e6;
        state.SetIterationTime(wholeMs / 1000);
    }
    report(state, times, wholeMs, throughCli);
}

} // namespace

// Three whole competitions in-process, so that each step's median has more than one call
// behind it; the times of the three are pooled.
BENCHMARK(Competition<false>)
    ->Name("CompetitionInProcess")
    ->Arg(128)
    ->Arg(512)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Competition<true>)
    ->Name("CompetitionThroughCli")
    ->Arg(128)
    ->Arg(512)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
