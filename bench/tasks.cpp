// Choosing a task: where the ammeter stands in the loop.

#include <QLabel>
#include <QPushButton>

#include "app/mainUnit.h"
#include "bench/tasks.h"

void TForm1::choose_task(int task_no, QPushButton* pressed)
{
    const TaskRow& row = task_row(task_no);
    bench.task_no = row.task_no;
    bench.needle_base = row.needle_base;
    Img_str->move(bench.needle_base, row.needle_top);  // a zero reading, at once
    Lbl_Rm->move(row.rm_label);
    bench.power_on = 0;  // off, without the needle's motion
    paint_st();
    for (QPushButton* button : {Button8, Button9, Button10}) {
        button->setEnabled(button != pressed);
    }
    Button7->click();  // reset the answers
}

void TForm1::Button8Click() { choose_task(1, Button8); }

void TForm1::Button9Click() { choose_task(2, Button9); }

void TForm1::Button10Click() { choose_task(3, Button10); }
