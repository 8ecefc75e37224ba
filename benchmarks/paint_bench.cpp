// Times paint_bench(), the full redraw of the bench, on the real main window
// for every task with the power off and on. Three keys are plugged, the most
// plugs the bench allows, so every case draws the most pictures it can.
//
//   bench_paint                          all of them
//   bench_paint --benchmark_filter=^paint/
//                                        redraw only
//   bench_paint --benchmark_filter=shown
//                                        redraw, then let the shown window
//                                        repaint the two surfaces
//   bench_paint --benchmark_filter=schematic
//                                        the schematic surface's share of the
//                                        repaint: making its white transparent
//
// Run with --benchmark_repetitions=5 or more: the machine's load moves the
// times. benchmarks/instructions.sh counts the instructions of paint_bench(),
// which hardly move.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include "app/mainUnit.h"
#include "benchmarks/headless.h"
#include "display/bench_drawing.h"
#include "display/surface.h"

namespace {

// The shown main window every benchmark here works on.
MainWindow* window = nullptr;

BenchState bench_for(const benchmark::State& state)
{
    BenchState bench;
    bench.task_no = static_cast<qint32>(state.range(0));
    bench.power_on = static_cast<qint32>(state.range(1));
    bench.key1 = 1;
    bench.key2 = 1;
    bench.key3 = 1;
    bench.key4 = 0;
    return bench;
}

void redraw(MainWindow& form, const BenchState& bench)
{
    paint_bench(bench, form.pictures, *form.controls.experiment.drawing, *form.controls.experiment.schematic);
}

void paint(benchmark::State& state)
{
    MainWindow& form = *window;
    const BenchState bench = bench_for(state);
    for (auto _ : state) {
        redraw(form, bench);
    }
}

// The redraw as the pupil gets it: paint_bench() followed by the window's
// repaint of the bench drawing and the schematic, with the experiment screen shown.
void paint_shown(benchmark::State& state)
{
    MainWindow& form = *window;
    const BenchState bench = bench_for(state);
    form.experiment_chosen();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        redraw(form, bench);
        QCoreApplication::processEvents();
    }
}

// Making the schematic's white transparent: what its surface does with its
// canvas once after each redraw, when it is next painted.
void schematic_surface_changed(benchmark::State& state)
{
    MainWindow& form = *window;
    for (auto _ : state) {
        form.controls.experiment.schematic->changed();
        benchmark::DoNotOptimize(form.controls.experiment.schematic->shown().constBits());
    }
}

void tasks_and_power(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"task", "power"})->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(paint)->Apply(tasks_and_power);
BENCHMARK(paint_shown)->Apply(tasks_and_power);
BENCHMARK(schematic_surface_changed)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return run_benchmarks(argc, argv, [](auto run_them) {
        MainWindow form;
        form.show();
        QCoreApplication::processEvents();
        window = &form;
        run_them();
        window = nullptr;
    });
}
