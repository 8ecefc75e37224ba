#pragma once
// The bench drawing: the pictures of the current task joined by wires on the
// bench's surface, and the task's schematic on the schematic's surface.

#include "bench/bench_state.h"

class Surface;
struct Pictures;

// Draws the bench as the record stands, whole, onto both surfaces.
void paint_bench(const BenchState& bench, const Pictures& pictures, Surface& drawing, Surface& schematic);
