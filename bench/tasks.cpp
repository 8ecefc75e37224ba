// Choosing a task: where the ammeter stands in the loop.

#include <QLabel>
#include <QPushButton>

#include "app/mainUnit.h"
#include "bench/tasks.h"

void TForm1::choose_task(int task_no)
{
    const Task& task = task_row(task_no);
    bench.task_no = task.task_no;
    const QPoint zero = needle_zero(task);
    bench.needle_base = zero.x();
    Img_str->move(bench.needle_base, zero.y());  // a zero reading, at once
    Lbl_Rm->move(rm_label_place(task));
    bench.power_on = 0;  // off, without the needle's motion
    paint_st();
    enable_task_buttons();
    Button7->click();  // reset the answers
}

void TForm1::enable_task_buttons()
{
    const auto buttons = task_buttons();
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        buttons[n]->setEnabled(task_table[n].task_no != bench.task_no);
    }
}

void TForm1::Button8Click() { choose_task(1); }

void TForm1::Button9Click() { choose_task(2); }

void TForm1::Button10Click() { choose_task(3); }
