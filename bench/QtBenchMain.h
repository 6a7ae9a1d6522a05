#pragma once
// main() of the benchmarks that need widgets: an offscreen application.

#include "BenchMain.h"

#include <QApplication>

inline int runQtBenchmarks(int argc, char** argv, const std::function<void()>& cleanup = {})
{
    return runBenchmarksWith<QApplication>(argc, argv, cleanup);
}
