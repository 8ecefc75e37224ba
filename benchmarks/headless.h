#pragma once
// The benchmarks run on the offscreen platform, with the program's font,
// unless the environment names another platform or font folder.
// run_benchmarks is the main() every benchmark program of this folder shares.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

inline void use_headless_platform_unless_set()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/liberation2");
    }
}

// Takes Google Benchmark's options, makes the application, and calls
// `with_window`, which sets up what the benchmarks need (a window shown, or a
// window made once so that the fonts are loaded) and calls run_them() while
// that stands.
template <typename WithWindow>
int run_benchmarks(int argc, char** argv, WithWindow with_window)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    use_headless_platform_unless_set();
    QApplication application(argc, argv);
    with_window([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    return 0;
}
