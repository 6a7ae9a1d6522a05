#pragma once
// main() of the benchmarks: an application object of the kind they need, a fixed locale
// (so that every run formats money alike), then the registered benchmarks.

#include "platform/Locale.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>

template <class App>
int runBenchmarksWith(int argc, char** argv, const std::function<void()>& cleanup = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The lists the benchmarks open and save do not become the user's recent lists, and
    // their unsaved changes are not kept among the user's.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    App app(argc, argv);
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
