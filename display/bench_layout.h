#pragma once
// Where each task puts the bench pictures on the drawing surface, and the
// wires joining them. Coordinates are pixels on Img_osn.

#include <QPoint>
#include <array>
#include <vector>

struct BenchLayout {
    QPoint box;      // Img_Rm, the resistance box; the key plugs hang off it
    QPoint battery;  // Img_akum
    QPoint meter;    // Img_amp, the ammeter
    bool battery_after_switch;  // drawing order: task 3 draws the battery later
    std::vector<std::vector<QPoint>> wires;  // each one stroke
};

// The switch plate stands at the same place in every task.
inline constexpr QPoint switch_position(30, 180);

// Where the plug of key N (1 to 4) goes, relative to the box.
inline constexpr std::array<QPoint, 4> plug_offsets{{QPoint(39, -13), QPoint(83, -13), QPoint(126, -13), QPoint(170, -13)}};

// The layout of a task, 1 to 3.
const BenchLayout& bench_layout(int task_no);
