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

TForm1::TForm1(QWidget* parent)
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
    needle = new Needle(Img_str, bench, this);
    answers = new Answers({Ed_cen, Ed_pok, Ed_pred, Lbl_prav}, this);
    follow_bench();
    connect_controls();

    FormCreate();
    install_accessibility({
        .window = this, .bench = &bench, .needle = needle, .answers = answers,
        .Button4 = Button4, .Button1 = Button1, .Button2 = Button2, .Button3 = Button3, .Button5 = Button5,
        .P1 = P1, .Image1 = Image1, .Image2 = Image2, .P2 = P2, .schematics = schematics,
        .P3 = P3, .Img_osn = Img_osn, .Img_vkl = Img_vkl, .Img_str = Img_str, .Lbl_Rm = Lbl_Rm,
        .key_boxes = key_boxes(), .task_buttons = task_buttons, .Img_shema = Img_shema,
        .GroupBox4 = GroupBox4, .Ed_cen = Ed_cen, .Ed_pok = Ed_pok, .Ed_pred = Ed_pred,
        .Button6 = Button6, .Button7 = Button7, .Lbl_prav = Lbl_prav,
    });
}

void TForm1::connect_controls()
{
    connect(Button4, &QPushButton::clicked, this, guarded(this, [this] { Button4Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded(this, [this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded(this, [this] { Button3Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded(this, [this] { Button5Click(); }));

    connect(CheckBox1, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded(this, [&] { CheckBox1MouseUp(b); }); });
    connect(CheckBox2, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded(this, [&] { CheckBox2MouseUp(b); }); });
    connect(CheckBox3, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded(this, [&] { CheckBox3MouseUp(b); }); });
    connect(CheckBox4, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded(this, [&] { CheckBox4MouseUp(b); }); });
    for (const Task& task : task_table) {
        connect(task_button(task), &QPushButton::clicked, this,
                guarded(this, [this, task_no = task.task_no] { TaskButtonClick(task_no); }));
    }

    connect(Img_vkl, &ClickArea::clicked, this, guarded(this, [this] { Img_vklClick(); }));

    for (QLineEdit* field : {Ed_cen, Ed_pok, Ed_pred}) {
        field->installEventFilter(this);
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->installEventFilter(this);  // Enter presses a focused button
    }
    connect(Button6, &QPushButton::clicked, this, guarded(this, [this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, guarded(this, [this] { Button7Click(); }));
}

// The window's views follow the bench, in the order of each action: the
// drawing before the needle's swing, the needle at its new zero before the
// answers are cleared.
void TForm1::follow_bench()
{
    connect(&bench, &Bench::changed, this, [this] { draw_bench(); });
    connect(&bench, &Bench::resistance_set, this, [this](int r_box) { Lbl_Rm->show_resistance(r_box); });
    connect(&bench, &Bench::power_switched, needle, &Needle::move_needle);
    connect(&bench, &Bench::task_changed, this, [this](int task_no) {
        const Task& task = task_row(task_no);
        needle->place_at_zero(task);
        Lbl_Rm->place(task);
        enable_task_buttons();
    });
    connect(&bench, &Bench::answers_outdated, answers, &Answers::reset);
    connect(&bench, &Bench::last_open_key_refused, this, [this](int n) {
        tell_one_key_must_stay_open();
        key_boxes()[static_cast<std::size_t>(n - 1)]->setChecked(false);
    });
}

void TForm1::FormCreate()
{
    setFixedSize(client_size);  // the client area governs; the frame is the desktop's
    show_screen(P1);
    Lbl_prav->clear();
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

void TForm1::show_screen(QFrame* screen)
{
    for (QFrame* each : {P1, P2, P3}) {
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
void TForm1::draw_bench()
{
    if (P3->isHidden()) {
        bench_drawing_due_ = true;
        return;
    }
    bench_drawing_due_ = false;
    paint_bench(bench.state(), pictures, *Img_osn, *Img_shema);
}

void TForm1::Button4Click() { show_screen(P1); }

void TForm1::Button1Click() { show_screen(P2); }

void TForm1::Button2Click() { show_screen(P3); }

void TForm1::Button3Click() { start_calculator(this); }

void TForm1::Button5Click() { close(); }

void TForm1::CheckBox1MouseUp(Qt::MouseButton) { key_box_released(1); }

void TForm1::CheckBox2MouseUp(Qt::MouseButton) { key_box_released(2); }

void TForm1::CheckBox3MouseUp(Qt::MouseButton) { key_box_released(3); }

void TForm1::CheckBox4MouseUp(Qt::MouseButton) { key_box_released(4); }

// The boxes' marks are the pupil's hands on the plugs: a left click has
// toggled box n's already.
void TForm1::key_box_released(int n)
{
    const KeyBoxes boxes = key_boxes();
    KeyMarks marks{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        marks[i] = boxes[i]->isChecked();
    }
    bench.release_key(n, marks);
}

void TForm1::TaskButtonClick(int task_no) { bench.choose_task(task_no); }

void TForm1::enable_task_buttons()
{
    for (const Task& task : task_table) {
        task_button(task)->setEnabled(task.task_no != bench.state().task_no);
    }
}

void TForm1::Img_vklClick() { bench.click_switch(); }

void TForm1::Ed_cenKeyPress(QChar& key) { Answers::filter_key(*Ed_cen, key); }

void TForm1::Ed_pokKeyPress(QChar& key) { Answers::filter_key(*Ed_pok, key); }

void TForm1::Ed_predKeyPress(QChar& key) { Answers::filter_key(*Ed_pred, key); }

void TForm1::Button6Click() { answers->check(bench.state().r_box); }

void TForm1::Button7Click() { answers->reset(); }

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    centre_frame_once();
}

// Where the system draws the frame itself (Windows), its size is known as
// soon as the window is shown, and no move follows.
void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centre_frame_once();
}

// The window manager tells the frame's size when it has framed the shown
// window, and moves the client area into the frame; the first such move puts
// the whole frame in the middle of the screen. Later moves are the pupil's.
void TForm1::centre_frame_once()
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

void TForm1::closeEvent(QCloseEvent* event)
{
    quitting_ = true;
    needle->stop();
    QWidget::closeEvent(event);
}

QLineEdit* TForm1::answer_field(QObject* watched) const
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    return field == Ed_cen || field == Ed_pok || field == Ed_pred ? field : nullptr;
}

QChar TForm1::filtered_key(QLineEdit& field, QChar typed)
{
    QChar key = typed;
    run_guarded(this, [&] {
        if (&field == Ed_cen) {
            Ed_cenKeyPress(key);
        } else if (&field == Ed_pok) {
            Ed_pokKeyPress(key);
        } else {
            Ed_predKeyPress(key);
        }
    });
    return key;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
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
