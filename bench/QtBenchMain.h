#pragma once
// main() of the benchmarks that need widgets: an offscreen application, a fixed locale
// (so that every run formats money alike), then the registered benchmarks.

#include "platform/Locale.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

inline int runQtBenchmarks(int argc, char** argv, const std::function<void()>& cleanup = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanup)
        cleanup();
    return 0;
}
