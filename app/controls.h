#pragma once
// The window's controls, one struct a screen and one for the button strip,
// each control declared once. The window makes and places them
// (screens.cpp) and sets each one's object name there, the name by which
// tests and a teacher's scripts find it; its handlers and views work on
// them, and the screen reader's texts describe them through a reference to
// the same structs.

#include <array>

#include "answers/answers.h"
#include "bench/resistance_box.h"
#include "bench/tasks.h"

class ClickArea;
class KeyBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class ResistanceLabel;
class Surface;

// The strip under the screens: a button a screen, the calculator, the end.
struct StripControls {
    QPushButton* title = nullptr;
    QPushButton* procedure = nullptr;
    QPushButton* experiment = nullptr;
    QPushButton* calculator = nullptr;
    QPushButton* close = nullptr;
};

// The title screen: the heading, and in a frame the work's title lettering
// beside the photograph of an ammeter in its box.
struct TitleControls {
    QFrame* screen = nullptr;
    QLabel* heading = nullptr;
    QGroupBox* frame = nullptr;
    QFrame* photo_frame = nullptr;
    QLabel* lettering = nullptr;
    QLabel* photo = nullptr;
};

// The procedure screen: in a frame, the heading, the aim, a schematic a task
// (in the task table's order) and the steps.
struct ProcedureControls {
    QFrame* screen = nullptr;
    QGroupBox* frame = nullptr;
    QLabel* heading = nullptr;
    QLabel* aim = nullptr;
    QLabel* steps = nullptr;
    std::array<QLabel*, task_table.size()> schematics{};
};

// The experiment screen: the bench frame with its drawing, the switch, the
// needle and the resistance label over it; the key boxes (in key order), the
// task buttons (in the task table's order) and the current task's schematic;
// the answer frame with the three fields, their captions and units, the
// buttons and the verdict.
struct ExperimentControls {
    QFrame* screen = nullptr;

    QGroupBox* bench_frame = nullptr;
    Surface* drawing = nullptr;
    ClickArea* power_switch = nullptr;
    QLabel* needle = nullptr;
    ResistanceLabel* resistance = nullptr;

    QLabel* keys_heading = nullptr;
    std::array<KeyBox*, key_count> key_boxes{};
    std::array<QPushButton*, task_table.size()> task_buttons{};
    Surface* schematic = nullptr;

    QGroupBox* answer_frame = nullptr;
    QLabel* division_caption = nullptr;
    QLabel* division_unit = nullptr;
    QLabel* reading_caption = nullptr;
    QLabel* reading_unit = nullptr;
    QLabel* limit_caption = nullptr;
    QLabel* limit_unit = nullptr;
    AnswerControls answers{};  // the fields and the verdict
    QPushButton* check = nullptr;
    QPushButton* reset = nullptr;
};

struct WindowControls {
    StripControls strip;
    TitleControls title;
    ProcedureControls procedure;
    ExperimentControls experiment;
};
