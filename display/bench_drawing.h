#pragma once
// The bench drawing: the pictures of the current task joined by wires on
// Img_osn, and the task's schematic on Img_shema.

#include "bench/bench_state.h"

class Surface;
struct Pictures;

// Draws the bench as the record stands, whole, onto both surfaces.
void paint_st(const BenchState& bench, const Pictures& pictures, Surface& Img_osn, Surface& Img_shema);
