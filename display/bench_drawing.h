#pragma once
// The bench drawing: the pictures of the current task joined by wires on
// Img_osn, the task's schematic on Img_shema, and the resistance label over
// the box.

#include "bench/bench_state.h"

class QLabel;
class Surface;
struct Pictures;

// Draws the bench as the record stands, whole, onto both surfaces.
void paint_st(const BenchState& bench, const Pictures& pictures, Surface& Img_osn, Surface& Img_shema);

// Lbl_Rm shows the box's resistance in decimal: its left edge stays, its
// width follows the text.
void show_resistance(QLabel& Lbl_Rm, int r_box);

// Lbl_Rm's place over the task's box.
void place_resistance_label(QLabel& Lbl_Rm, const Task& task);
