#pragma once
// The three tasks: where the ammeter stands in the loop, and so where the
// needle and the resistance label go. Coordinates are in the bench frame.

#include <QPoint>
#include <array>

struct TaskRow {
    int task_no;
    int needle_base;  // needle's left at zero current
    int needle_top;
    QPoint rm_label;  // Lbl_Rm's left, top
};

inline constexpr std::array<TaskRow, 3> task_table{{
    {1, 250, 82, QPoint(350, 418)},
    {2, 308, 322, QPoint(390, 138)},
    {3, 188, 322, QPoint(270, 128)},
}};

// The row of a task, 1 to 3.
constexpr const TaskRow& task_row(int task_no) { return task_table.at(static_cast<std::size_t>(task_no - 1)); }
