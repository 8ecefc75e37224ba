#pragma once
// The main window: the controls of the three screens and of the button strip
// (controls.h), and every event handler as a method, named for what the pupil
// did. A handler hands the pupil's action to the floor below: the bench
// (bench/), the answers (answers/); the window's views (the drawing, the
// needle, the resistance label, the task buttons, the answers' reset) follow
// what the bench says has changed. The controls are made, placed and named in
// screens.cpp; the handlers and the window's own events are in mainUnit.cpp.

#include <QFrame>
#include <QWidget>

#include "app/controls.h"
#include "bench/bench.h"
#include "bench/tasks.h"
#include "display/pictures.h"
#include "display/resistance_label.h"

class QKeyEvent;
class QLineEdit;
class QMoveEvent;
class QShowEvent;
class Answers;
class KeyBox;
class Needle;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The bench of the run, with its one record.
    Bench bench;

    // Built-in pictures, at the scale of the window's screen.
    const Pictures pictures;

    // The strip's and the three screens' controls.
    WindowControls controls;

    // The needle's motion over the scale and the answer frame's check.
    Needle* needle = nullptr;
    Answers* answers = nullptr;

    // The window created: its size, the title screen, the bench drawn.
    void created();

    // A strip button: a screen chosen, the calculator, the end.
    void title_chosen();
    void procedure_chosen();
    void experiment_chosen();
    void calculator_chosen();
    void close_chosen();

    // The bench: key box n (1 to 4) released, a task chosen, the switch
    // clicked.
    void key_box_released(int n);
    void task_chosen(int task_no);
    void power_switch_clicked();

    // Answers. A character typed into an answer field, which the handler may
    // change; a null character drops it.
    void answer_typed(const QLineEdit& field, QChar& key);
    void answers_checked();
    void answers_cleared();

    // Key box n, 1 to 4.
    KeyBox* key_box(int n) const { return controls.experiment.key_boxes.at(static_cast<std::size_t>(n - 1)); }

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

    QPushButton* task_button(const Task& task) const
    {
        return controls.experiment.task_buttons.at(task_index(task));
    }
    QLabel* schematic(const Task& task) const { return controls.procedure.schematics.at(task_index(task)); }

    void enable_task_buttons();  // all but the current task's

    bool quitting_ = false;
    bool bench_drawing_due_ = false;  // the bench changed while the experiment screen was hidden
    bool frame_centred_ = false;
};
