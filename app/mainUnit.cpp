#include "app/mainUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "answers/answer_filter.h"
#include "answers/answers.h"
#include "app/accessibility.h"
#include "app/app_title.h"
#include "app/build_facts.h"
#include "platform/desktop_services.h"
#include "app/error_handler.h"
#include "app/key_box.h"
#include "bench/tasks.h"
#include "display/bench_drawing.h"
#include "display/needle.h"
#include "display/surface.h"

namespace {

constexpr QSize client_size(992, 669);

// A light palette of the window's own: the screens are white, so the texts
// must stay dark whatever colour scheme the desktop uses.
QPalette light_palette()
{
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    // Disabled controls keep the style's grey text, so the pupil sees which
    // task button is the current one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    return palette;
}

// Return or Enter (the keypad's too) typed on a focused push button.
bool is_enter_press(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !key.isAutoRepeat()
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The answer to a try to plug the last open key.
void tell_one_key_must_stay_open()
{
    QMessageBox box(QMessageBox::NoIcon, app_title(), one_key_must_stay_open(), QMessageBox::Ok);
    box.exec();  // no parent: the box is centred on the screen
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      pictures(picture_scale(devicePixelRatioF()))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(build_facts::window_title));
    setWindowIcon(QIcon(pictures.icon));
    setPalette(light_palette());
    setAutoFillBackground(true);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    build_title_screen();
    build_procedure_screen();
    build_experiment_screen();
    build_strip();  // after the screens, so the strip stays above them
    name_controls();
    set_tab_order();
    needle = new Needle(controls.experiment.needle, bench, this);
    answers = new Answers(controls.experiment.answers, this);
    follow_bench();
    connect_controls();

    created();
    install_accessibility(*this, controls, bench, *needle, *answers);
}

void MainWindow::connect_controls()
{
    const StripControls& strip = controls.strip;
    connect(strip.title, &QPushButton::clicked, this, guarded(this, [this] { title_chosen(); }));
    connect(strip.procedure, &QPushButton::clicked, this, guarded(this, [this] { procedure_chosen(); }));
    connect(strip.experiment, &QPushButton::clicked, this, guarded(this, [this] { experiment_chosen(); }));
    connect(strip.calculator, &QPushButton::clicked, this, guarded(this, [this] { calculator_chosen(); }));
    connect(strip.close, &QPushButton::clicked, this, guarded(this, [this] { close_chosen(); }));

    // Any mouse button's release on a key box (only a left click has toggled its mark).
    for (int n = 1; n <= key_count; ++n) {
        connect(key_box(n), &KeyBox::mouse_up, this, guarded(this, [this, n] { key_box_released(n); }));
    }
    for (const Task& task : task_table) {
        connect(task_button(task), &QPushButton::clicked, this,
                guarded(this, [this, task_no = task.task_no] { task_chosen(task_no); }));
    }

    const ExperimentControls& experiment = controls.experiment;
    connect(experiment.power_switch, &ClickArea::clicked, this, guarded(this, [this] { power_switch_clicked(); }));

    for (QLineEdit* field : {experiment.answers.division, experiment.answers.reading, experiment.answers.limit}) {
        field->installEventFilter(this);
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->installEventFilter(this);  // Enter presses a focused button
    }
    connect(experiment.check, &QPushButton::clicked, this, guarded(this, [this] { answers_checked(); }));
    connect(experiment.reset, &QPushButton::clicked, this, guarded(this, [this] { answers_cleared(); }));
}

// The window's views follow the bench, in the order of each action: the
// drawing before the needle's swing, the needle at its new zero before the
// answers are cleared.
void MainWindow::follow_bench()
{
    connect(&bench, &Bench::changed, this, [this] { draw_bench(); });
    ResistanceLabel* resistance = controls.experiment.resistance;
    connect(&bench, &Bench::resistance_set, resistance, &ResistanceLabel::show_resistance);
    connect(&bench, &Bench::power_switched, needle, &Needle::move_needle);
    connect(&bench, &Bench::task_changed, this, [this](int task_no) {
        const Task& task = task_row(task_no);
        needle->place_at_zero(task);
        controls.experiment.resistance->place(task);
        enable_task_buttons();
    });
    connect(&bench, &Bench::answers_outdated, answers, &Answers::reset);
    connect(&bench, &Bench::last_open_key_refused, this, [this](int n) {
        tell_one_key_must_stay_open();
        key_box(n)->setChecked(false);
    });
}

void MainWindow::created()
{
    setFixedSize(client_size);  // the client area governs; the frame is the desktop's
    show_screen(controls.title.screen);
    controls.experiment.answers.verdict->clear();
    draw_bench();

    // Centred on the screen, in the display mode the run set before the
    // window was made. Where a window manager adds a frame, its size is known
    // only once the window is shown; then the whole window, frame included,
    // is centred (centre_frame_once).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - client_size.width()) / 2, area.y() + (area.height() - client_size.height()) / 2);
    }
}

void MainWindow::show_screen(QFrame* screen)
{
    for (QFrame* each : {controls.title.screen, controls.procedure.screen, controls.experiment.screen}) {
        each->setVisible(each == screen);
    }
    if (bench_drawing_due_) {
        draw_bench();  // the experiment screen shown: what changed meanwhile is drawn
    }
}

// The bench drawing and the schematic show the bench record whenever the
// experiment screen is shown. While another screen is shown, the drawing
// waits for the experiment screen: a run that starts at the title screen
// draws nothing and holds no drawing surface until the pupil goes to the
// bench.
void MainWindow::draw_bench()
{
    const ExperimentControls& experiment = controls.experiment;
    if (experiment.screen->isHidden()) {
        bench_drawing_due_ = true;
        return;
    }
    bench_drawing_due_ = false;
    paint_bench(bench.state(), pictures, *experiment.drawing, *experiment.schematic);
}

void MainWindow::title_chosen() { show_screen(controls.title.screen); }

void MainWindow::procedure_chosen() { show_screen(controls.procedure.screen); }

void MainWindow::experiment_chosen() { show_screen(controls.experiment.screen); }

void MainWindow::calculator_chosen() { start_calculator(this); }

void MainWindow::close_chosen() { close(); }

// The boxes' marks are the pupil's hands on the plugs: a left click has
// toggled box n's already.
void MainWindow::key_box_released(int n)
{
    const auto& boxes = controls.experiment.key_boxes;
    KeyMarks marks{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        marks[i] = boxes[i]->isChecked();
    }
    bench.release_key(n, marks);
}

void MainWindow::task_chosen(int task_no) { bench.choose_task(task_no); }

void MainWindow::enable_task_buttons()
{
    for (const Task& task : task_table) {
        task_button(task)->setEnabled(task.task_no != bench.state().task_no);
    }
}

void MainWindow::power_switch_clicked() { bench.click_switch(); }

void MainWindow::answer_typed(const QLineEdit& field, QChar& key) { Answers::filter_key(field, key); }

void MainWindow::answers_checked() { answers->check(bench.state().r_box); }

void MainWindow::answers_cleared() { answers->reset(); }

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    centre_frame_once();
}

// Where the system draws the frame itself (Windows), its size is known as
// soon as the window is shown, and no move follows.
void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centre_frame_once();
}

// The window manager tells the frame's size when it has framed the shown
// window, and moves the client area into the frame; the first such move puts
// the whole frame in the middle of the screen. Later moves are the pupil's.
void MainWindow::centre_frame_once()
{
    if (frame_centred_ || !isVisible()) {
        return;
    }
    const QRect frame = frameGeometry();
    if (frame == geometry()) {
        return;  // no frame (yet): the client area is already centred
    }
    frame_centred_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    quitting_ = true;
    needle->stop();
    QWidget::closeEvent(event);
}

QLineEdit* MainWindow::answer_field(QObject* watched) const
{
    const AnswerControls& answers = controls.experiment.answers;
    auto* field = qobject_cast<QLineEdit*>(watched);
    return field == answers.division || field == answers.reading || field == answers.limit ? field : nullptr;
}

QChar MainWindow::filtered_key(QLineEdit& field, QChar typed)
{
    QChar key = typed;
    run_guarded(this, [&] { answer_typed(field, key); });
    return key;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (auto* button = qobject_cast<QPushButton*>(watched);
            button != nullptr && is_enter_press(*static_cast<QKeyEvent*>(event))) {
            button->click();
            return true;
        }
        if (QLineEdit* field = answer_field(watched)) {
            const std::optional<QChar> typed = typed_character(*static_cast<QKeyEvent*>(event));
            if (!typed) {
                return false;  // a key that types nothing: the field handles it as usual
            }
            const QChar key = filtered_key(*field, *typed);
            if (key == *typed) {
                return false;  // accepted as typed
            }
            if (!key.isNull()) {
                field->insert(QString(key));  // accepted as another character
            }
            return true;
        }
    }
    // Text can also arrive whole, from an input method (the web platform
    // sends all typed text so, and a desktop input method its composed
    // text): each character goes through the field's filter as if typed.
    // While a composition is still open, its preview passes as it is; the
    // text it ends with is filtered.
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        QLineEdit* field = answer_field(watched);
        if (field != nullptr && !input->commitString().isEmpty() && input->replacementLength() == 0) {
            for (const QChar typed : input->commitString()) {
                if (const QChar key = filtered_key(*field, typed); !key.isNull()) {
                    field->insert(QString(key));
                }
            }
            // Ends the composition's preview, if one was shown, with nothing.
            QInputMethodEvent end(input->preeditString(), input->attributes());
            QCoreApplication::sendEvent(field, &end);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
