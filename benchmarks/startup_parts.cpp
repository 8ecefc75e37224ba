// Times the pieces of the program's start-up that run before its first frame,
// each on its own, to show where the start-up time goes:
//   load_pictures     decoding every built-in picture (Pictures)
//   build_window      constructing the main window (MainWindow), pictures,
//                     controls, created() and its first paint_bench() included
//   first_frame       constructing, showing and painting the window once
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. The
// first construction of a window also loads the fonts; that happens before
// the timing starts, so these figures leave it out (first_frame.cpp measures
// the whole start-up, fonts included).

#include <benchmark/benchmark.h>

#include "app/mainUnit.h"
#include "benchmarks/headless.h"
#include "display/pictures.h"

namespace {

void load_pictures(benchmark::State& state)
{
    for (auto _ : state) {
        Pictures pictures;
        benchmark::DoNotOptimize(pictures.title_lettering);
    }
}

void build_window(benchmark::State& state)
{
    for (auto _ : state) {
        MainWindow form;
        benchmark::DoNotOptimize(form.bench);
    }
}

void first_frame(benchmark::State& state)
{
    for (auto _ : state) {
        MainWindow form;
        form.show();
        form.repaint();
        benchmark::DoNotOptimize(form.bench);
    }
}

}  // namespace

BENCHMARK(load_pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(build_window)->Unit(benchmark::kMillisecond);
BENCHMARK(first_frame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return run_benchmarks(argc, argv, [](auto run_them) {
        {
            MainWindow warm_up;  // loads the fonts once
            warm_up.show();
            warm_up.repaint();
        }
        run_them();
    });
}
