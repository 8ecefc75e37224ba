#pragma once
// Names and descriptions of the window's controls for screen readers.
//
// Every button, field, key box and picture gets a Russian accessible name and,
// where it helps, a description. The texts that follow the bench (the needle's
// reading, the switch's position, the current task's schematic) follow what the
// bench, the needle and the answers say has changed, and what changed is
// announced.
// Nothing here changes what the window shows or how it behaves.

#include <QString>
#include <array>

#include "bench/resistance_box.h"
#include "bench/tasks.h"

class Answers;
class Bench;
class ClickArea;
class KeyBox;
class Needle;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Surface;

// What the screen reader's texts are given to, each control by its name in
// the window, and what they follow: the bench, the needle and the answers.
struct AccessibleControls {
    QWidget* window;
    const Bench* bench;
    const Needle* needle;
    const Answers* answers;

    // The button strip.
    QPushButton* Button4;  // "Заставка"
    QPushButton* Button1;  // "Ход работы"
    QPushButton* Button2;  // "Эксперимент"
    QPushButton* Button3;  // "Калькулятор"
    QPushButton* Button5;  // "Закрыть"

    // The title and procedure screens.
    QFrame* P1;
    QLabel* Image1;
    QLabel* Image2;
    QFrame* P2;
    std::array<QLabel*, task_table.size()> schematics;  // Image3 …, in the task table's order

    // The experiment screen.
    QFrame* P3;
    Surface* Img_osn;
    ClickArea* Img_vkl;
    QLabel* Img_str;
    QLabel* Lbl_Rm;
    std::array<KeyBox*, key_count> key_boxes;                  // CheckBox1 …, in key order
    std::array<QPushButton*, task_table.size()> task_buttons;  // Button8 …, in the task table's order
    Surface* Img_shema;
    QGroupBox* GroupBox4;
    QLineEdit* Ed_cen;
    QLineEdit* Ed_pok;
    QLineEdit* Ed_pred;
    QPushButton* Button6;  // "Проверить"
    QPushButton* Button7;  // "Сброс"
    QLabel* Lbl_prav;
};

// Call once, at the end of the window's construction, after the window's own
// followers of the bench are connected: the announcements must run after them.
void install_accessibility(const AccessibleControls& controls);

// The needle's reading for a deflection in pixels, on the meter's scale, as
// the screen reader says it: "Показание 0,40 А".
QString needle_reading_text(int deflection_px);
