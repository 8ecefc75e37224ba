#pragma once
// The main window: every control of the three screens and of the button strip
// as a named member, and every event handler as a method. A handler hands the
// pupil's action to the floor below: the bench (bench/), the answers
// (answers/); the window's views (the drawing, the needle, the resistance
// label, the task buttons, the answers' reset) follow what the bench says has
// changed. The controls are made and placed in screens.cpp; the handlers and
// the window's own events are in mainUnit.cpp.

#include <QFrame>
#include <QWidget>
#include <array>

#include "bench/bench.h"
#include "bench/resistance_box.h"
#include "bench/tasks.h"
#include "display/pictures.h"
#include "display/resistance_label.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMoveEvent;
class QShowEvent;
class QPushButton;
class Answers;
class ClickArea;
class KeyBox;
class Needle;
class Surface;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The bench of the run, with its one record.
    Bench bench;

    // Built-in pictures, at the scale of the window's screen.
    const Pictures pictures;

    // Bottom strip.
    QPushButton* Button4 = nullptr;  // "Заставка"
    QPushButton* Button1 = nullptr;  // "Ход работы"
    QPushButton* Button2 = nullptr;  // "Эксперимент"
    QPushButton* Button3 = nullptr;  // "Калькулятор"
    QPushButton* Button5 = nullptr;  // "Закрыть"

    // Title screen.
    QFrame* P1 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;

    // Procedure screen.
    QFrame* P2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    // The schematics, Image3 … for tasks 1 …, one per row of the task table.
    std::array<QLabel*, task_table.size()> schematics{};

    // Experiment screen.
    QFrame* P3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;  // the bench frame
    Surface* Img_osn = nullptr;      // the bench drawing
    ClickArea* Img_vkl = nullptr;    // the power switch
    QLabel* Img_str = nullptr;       // the ammeter needle
    ResistanceLabel* Lbl_Rm = nullptr;  // the box's resistance
    QLabel* Label8 = nullptr;
    KeyBox* CheckBox1 = nullptr;
    KeyBox* CheckBox2 = nullptr;
    KeyBox* CheckBox3 = nullptr;
    KeyBox* CheckBox4 = nullptr;
    // The task buttons, Button8 … ("задание 1" …), one per row of the task
    // table, in its order.
    using TaskButtons = std::array<QPushButton*, task_table.size()>;
    TaskButtons task_buttons{};
    Surface* Img_shema = nullptr;    // schematic of the current task
    QGroupBox* GroupBox4 = nullptr;  // the answer frame
    QLabel* Label13 = nullptr;
    QLineEdit* Ed_cen = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Ed_pok = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Ed_pred = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Button6 = nullptr;  // "Проверить"
    QPushButton* Button7 = nullptr;  // "Сброс"
    QLabel* Lbl_prav = nullptr;      // the verdict

    // The needle's motion over the scale and the answer frame's check.
    Needle* needle = nullptr;
    Answers* answers = nullptr;

    // The window's creation: its size, the title screen, the bench drawn.
    void FormCreate();

    // Screens and strip.
    void Button4Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

    // The bench: key boxes, task buttons, the switch.
    void CheckBox1MouseUp(Qt::MouseButton button);
    void CheckBox2MouseUp(Qt::MouseButton button);
    void CheckBox3MouseUp(Qt::MouseButton button);
    void CheckBox4MouseUp(Qt::MouseButton button);
    void TaskButtonClick(int task_no);  // a task button: Button8 for task 1, …
    void Img_vklClick();

    // Answers. A key handler gets the typed character and may change it; a
    // null character drops it.
    void Ed_cenKeyPress(QChar& key);
    void Ed_pokKeyPress(QChar& key);
    void Ed_predKeyPress(QChar& key);
    void Button6Click();
    void Button7Click();

    // The key boxes, in key order.
    using KeyBoxes = std::array<KeyBox*, key_count>;
    KeyBoxes key_boxes() const { return {CheckBox1, CheckBox2, CheckBox3, CheckBox4}; }

    // True once the window has been closed: the needle's pauses stop waiting.
    bool quitting() const { return quitting_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The answer field that watched is, or null; what the field's key handler
    // makes of a typed character (a null character: dropped).
    QLineEdit* answer_field(QObject* watched) const;
    QChar filtered_key(QLineEdit& field, QChar typed);

    void build_strip();
    void build_title_screen();
    void build_procedure_screen();
    void build_experiment_screen();
    void name_controls();
    void connect_controls();
    void follow_bench();
    void set_tab_order();
    void show_screen(QFrame* screen);
    void draw_bench();
    void centre_frame_once();

    QPushButton* task_button(const Task& task) const { return task_buttons.at(task_index(task)); }
    QLabel* schematic(const Task& task) const { return schematics.at(task_index(task)); }

    // The shared body of the key boxes' handlers, for key n (1 to 4).
    void key_box_released(int n);
    void enable_task_buttons();  // all but the current task's

    bool quitting_ = false;
    bool bench_drawing_due_ = false;  // the bench changed while the experiment screen was hidden
    bool frame_centred_ = false;
};
