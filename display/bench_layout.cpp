#include "display/bench_layout.h"

namespace {

const std::array<BenchLayout, 3> layouts{{
    {QPoint(250, 330), QPoint(22, 312), QPoint(222, 10), false,
     {
         {{35, 355}, {10, 355}, {10, 295}, {80, 295}, {80, 277}},   // battery, left post – switch, bottom
         {{80, 184}, {80, 175}, {289, 175}, {289, 149}},            // switch, top – ammeter minus
         {{175, 355}, {220, 355}, {220, 341}, {255, 341}},          // battery, right post – box, left
         {{470, 340}, {548, 340}, {548, 179}, {405, 179}, {405, 149}},  // box, right – ammeter plus
     }},
    {QPoint(290, 50), QPoint(22, 312), QPoint(280, 250), false,
     {
         {{35, 355}, {10, 355}, {10, 295}, {80, 295}, {80, 277}},   // battery, left post – switch, bottom
         {{80, 184}, {80, 61}, {295, 61}},                          // switch, top – box, left
         {{175, 355}, {220, 355}, {220, 450}, {463, 450}, {463, 389}},  // battery, right post – ammeter plus
         {{347, 389}, {347, 430}, {250, 430}, {250, 220}, {570, 220}, {570, 61}, {512, 61}},  // ammeter minus – box, right
     }},
    {QPoint(170, 40), QPoint(460, 312), QPoint(160, 250), true,
     {
         {{473, 355}, {450, 355}, {450, 455}, {228, 455}, {228, 390}},  // battery, left post – ammeter minus
         {{342, 390}, {342, 430}, {420, 430}, {420, 230}, {130, 230}},  // ammeter plus – switch, right
         {{31, 230}, {14, 230}, {14, 51}, {174, 51}},                   // switch, left – box, left
         {{392, 51}, {635, 51}, {635, 355}, {612, 355}},                // box, right – battery, right post
     }},
}};

}  // namespace

const BenchLayout& bench_layout(int task_no)
{
    return layouts.at(static_cast<std::size_t>(task_no - 1));
}
