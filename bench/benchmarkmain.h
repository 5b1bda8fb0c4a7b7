#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <functional>

// The benchmarks' main: Google Benchmark under a Qt application. `cleanUp` drops what the
// benchmarks kept between runs (data modules and their connections) before the application
// goes.
inline int runBenchmarks(int argc, char **argv, const std::function<void()> &cleanUp = {})
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanUp) cleanUp();
    return 0;
}
