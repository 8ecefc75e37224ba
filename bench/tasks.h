#pragma once
// The tasks. Each shows the same series loop with the ammeter at another
// point of it; one row of task_table holds every fact of a task's bench, and
// what follows from those facts (where the needle stands at zero, where the
// resistance label goes) is worked out from them here. The window makes a
// task button on the experiment screen and a schematic picture on the
// procedure screen for each row, and its texts count the rows.
//
// Two frames: places on the bench drawing's surface, and places in the bench
// frame that holds it, where the needle and the resistance label are placed.

#include <QPoint>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

#include "bench/picture_points.h"

// The bench drawing's top-left corner in the bench frame.
inline constexpr QPoint bench_surface_origin(8, 12);

// The switch plate stands at the same place on the bench drawing in every
// task, so that its click area (in the bench frame) never moves.
inline constexpr QPoint switch_position(30, 180);

// Where the plug of key N (1 to 4) goes, relative to the box.
inline constexpr std::array<QPoint, 4> plug_offsets{{QPoint(39, -13), QPoint(83, -13), QPoint(126, -13), QPoint(170, -13)}};

// What the bench drawing draws, one after another; a later item covers an
// earlier one where they meet.
enum class BenchItem { box, plugs, battery, switch_plate, schematic, ammeter, wires };

// One wire: a pen stroke through a few points on the bench drawing.
class Stroke {
public:
    constexpr Stroke(std::initializer_list<QPoint> points) : size_(points.size())
    {
        std::copy(points.begin(), points.end(), points_.begin());
    }

    constexpr std::size_t size() const { return size_; }
    constexpr const QPoint* data() const { return points_.data(); }
    constexpr const QPoint* begin() const { return points_.data(); }
    constexpr const QPoint* end() const { return points_.data() + size_; }
    constexpr const QPoint& operator[](std::size_t i) const { return points_[i]; }
    constexpr const QPoint& front() const { return points_[0]; }
    constexpr const QPoint& back() const { return points_[size_ - 1]; }

private:
    std::array<QPoint, 8> points_{};
    std::size_t size_;
};

struct Task {
    int task_no;
    // Places on the bench drawing: the resistance box, whose key plugs hang
    // off it, the battery and the ammeter.
    QPoint box;
    QPoint battery;
    QPoint meter;
    std::array<BenchItem, 7> drawing_order;
    std::array<Stroke, 4> wires;
    const char* ammeter_place;  // where the ammeter stands in the loop, in words (UTF-8)
    const char* schematic;      // the name of the task's schematic picture, drawn whole beside the bench
    QPoint schematic_place;     // where the procedure screen shows the schematic, in its frame
};

// One row a task; the program makes as many tasks as there are rows.
inline constexpr auto task_table = std::to_array<Task>({
    {1, QPoint(250, 330), QPoint(22, 312), QPoint(222, 10),
     {BenchItem::box, BenchItem::plugs, BenchItem::battery, BenchItem::switch_plate, BenchItem::schematic,
      BenchItem::ammeter, BenchItem::wires},
     {{
         {{35, 355}, {10, 355}, {10, 295}, {80, 295}, {80, 277}},       // battery, left post – switch, bottom
         {{80, 184}, {80, 175}, {289, 175}, {289, 149}},                // switch, top – ammeter minus
         {{175, 355}, {220, 355}, {220, 341}, {255, 341}},              // battery, right post – box, left
         {{470, 340}, {548, 340}, {548, 179}, {405, 179}, {405, 149}},  // box, right – ammeter plus
     }},
     "Амперметр между магазином сопротивлений и выключателем", "Img_sh1", QPoint(24, 208)},
    {2, QPoint(290, 50), QPoint(22, 312), QPoint(280, 250),
     {BenchItem::box, BenchItem::plugs, BenchItem::battery, BenchItem::switch_plate, BenchItem::schematic,
      BenchItem::ammeter, BenchItem::wires},
     {{
         {{35, 355}, {10, 355}, {10, 295}, {80, 295}, {80, 277}},       // battery, left post – switch, bottom
         {{80, 184}, {80, 61}, {295, 61}},                              // switch, top – box, left
         {{175, 355}, {220, 355}, {220, 450}, {463, 450}, {463, 389}},  // battery, right post – ammeter plus
         {{347, 389}, {347, 430}, {250, 430}, {250, 220}, {570, 220}, {570, 61}, {512, 61}},  // ammeter minus – box, right
     }},
     "Амперметр между источником тока и магазином сопротивлений", "Img_sh2", QPoint(320, 208)},
    {3, QPoint(170, 40), QPoint(460, 312), QPoint(160, 250),
     {BenchItem::box, BenchItem::plugs, BenchItem::switch_plate, BenchItem::schematic, BenchItem::battery,
      BenchItem::ammeter, BenchItem::wires},
     {{
         {{473, 355}, {450, 355}, {450, 455}, {228, 455}, {228, 390}},  // battery, left post – ammeter minus
         {{342, 390}, {342, 430}, {420, 430}, {420, 230}, {130, 230}},  // ammeter plus – switch, right
         {{31, 230}, {14, 230}, {14, 51}, {174, 51}},                   // switch, left – box, left
         {{392, 51}, {635, 51}, {635, 355}, {612, 355}},                // box, right – battery, right post
     }},
     "Амперметр между источником тока и выключателем", "Img_sh3", QPoint(624, 208)},
});

// Where task number task_no (1 on) stands in the task table, and in every
// array kept one element a task in the table's order.
constexpr std::size_t task_index(int task_no) { return static_cast<std::size_t>(task_no - 1); }
constexpr std::size_t task_index(const Task& task) { return task_index(task.task_no); }

// The row of a task, 1 to the number of rows.
constexpr const Task& task_row(int task_no) { return task_table.at(task_index(task_no)); }

// The needle's picture at a zero reading, in the bench frame: its left is the
// task's needle_base, its top stays while the needle swings.
constexpr QPoint needle_zero(const Task& task) { return bench_surface_origin + task.meter + needle_on_dial; }

// The resistance label's top-left corner in the bench frame.
constexpr QPoint resistance_label_place(const Task& task) { return bench_surface_origin + task.box + label_on_box; }

// The caption of the task's button.
inline QString task_caption(const Task& task) { return QStringLiteral("задание %1").arg(task.task_no); }

// The ammeter's place in words.
inline QString ammeter_place(const Task& task) { return QString::fromUtf8(task.ammeter_place); }
