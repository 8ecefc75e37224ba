#include "app/mainUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <limits>

#include "answers/answer_filter.h"
#include "answers/answers.h"
#include "app/accessibility.h"
#include "app/app_title.h"
#include "app/desktop_services.h"
#include "app/error_handler.h"
#include "app/key_box.h"
#include "bench/tasks.h"
#include "display/bench_drawing.h"
#include "display/needle.h"
#include "display/surface.h"

TForm1* Form1 = nullptr;

namespace {

constexpr QSize client_size(992, 669);

template <class Widget>
Widget* place(Widget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* make_button(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* button = place(new QPushButton(text, parent), left, top, width, 28);
    // No default or cancel button: Enter in a field or on a key box, and
    // Escape anywhere, trigger nothing. (Enter on a focused button presses
    // it: see the window's event filter.)
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QPushButton* make_task_button(QWidget* parent, const Task& task)
{
    return make_button(parent, task_caption(task), 672, 16 + 32 * (task.task_no - 1), 137);
}

// Return or Enter (the keypad's too) typed on a focused push button.
bool is_enter_press(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !key.isAutoRepeat()
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QLabel* make_label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = place(new QLabel(text, parent), left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* make_wrapped_label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = make_label(parent, text, left, top, width, height);
    label->setWordWrap(true);
    return label;
}

QLabel* make_picture(QWidget* parent, const QPixmap& picture, int left, int top)
{
    // The picture's size in the window's pixels, whatever its scale.
    const QSize size = picture.deviceIndependentSize().toSize();
    auto* label = place(new QLabel(parent), left, top, size.width(), size.height());
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame* make_screen(QWidget* parent, int height)
{
    auto* screen = place(new QFrame(parent), 0, 0, 992, height);
    screen->setFrameStyle(QFrame::NoFrame);
    return screen;
}

// The desktop's style, except that a frame is a plain etched rectangle with
// nothing filled inside, so the white of the screen shows through it.
class EtchedFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect.adjusted(0, 0, -2, -2);
        painter->save();
        painter->setPen(option->palette.color(QPalette::Mid));
        painter->drawRect(r);
        painter->setPen(option->palette.color(QPalette::Light));
        painter->drawRect(r.translated(1, 1));
        painter->restore();
    }
};

QStyle* etched_frame_style()
{
    static QStyle* style = [] {
        auto* created = new EtchedFrameStyle;
        created->setParent(qApp);  // released with the application
        return created;
    }();
    return style;
}

// A frame without a caption.
QGroupBox* make_frame(QWidget* parent, int left, int top, int width, int height)
{
    auto* frame = place(new QGroupBox(parent), left, top, width, height);
    frame->setStyle(etched_frame_style());
    return frame;
}

QLineEdit* make_field(QWidget* parent, int left, int top)
{
    auto* field = place(new QLineEdit(QStringLiteral("0"), parent), left, top, 89, 35);
    field->setMaxLength(std::numeric_limits<int>::max());  // no limit: a long paste is kept whole
    return field;
}

KeyBox* make_key_box(QWidget* parent, int n, int top, int width)
{
    return place(new KeyBox(key_caption(n), parent), 672, top, width, 17);
}

void set_text_colour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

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
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("  Измерение силы тока амперметром"));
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
    install_accessibility(this);
}

TForm1::~TForm1()
{
    FormDestroy();
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::build_strip()
{
    Button4 = make_button(this, QStringLiteral("Заставка"), 5, 630, 120);
    Button1 = make_button(this, QStringLiteral("Ход работы"), 141, 630, 140);
    Button2 = make_button(this, QStringLiteral("Эксперимент"), 293, 630, 180);
    Button3 = make_button(this, QStringLiteral("Калькулятор"), 493, 630, 156);
    Button5 = make_button(this, QStringLiteral("Закрыть"), 856, 630, 120);
}

void TForm1::build_title_screen()
{
    P1 = make_screen(this, 617);
    Label1 = make_label(P1, QStringLiteral("Лабораторная работа"), 24, 16, 243, 27);
    GroupBox2 = make_frame(P1, 8, 104, 977, 385);

    Shape1 = place(new QFrame(GroupBox2), 80, 8, 244, 246);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    QPalette shape_palette = Shape1->palette();
    shape_palette.setColor(QPalette::Window, Qt::white);
    shape_palette.setColor(QPalette::WindowText, shape_palette.color(QPalette::Active, QPalette::Highlight));
    Shape1->setPalette(shape_palette);
    Shape1->setAutoFillBackground(true);

    Image1 = make_picture(GroupBox2, pictures.Image1, 352, 18);
    Image2 = make_picture(GroupBox2, pictures.Image2, 85, 13);
}

void TForm1::build_procedure_screen()
{
    P2 = make_screen(this, 617);
    GroupBox1 = make_frame(P2, 8, 8, 977, 601);

    Label3 = make_label(GroupBox1, QStringLiteral("Ход работы:"), 16, 16, 147, 28);
    QFont italic = Label3->font();
    italic.setItalic(true);
    Label3->setFont(italic);
    set_text_colour(Label3, QColor(0, 0, 255));

    Label9 = make_wrapped_label(
        GroupBox1,
        QStringLiteral("Убедиться на опыте, что сила тока в различных последовательно соединенных участках цепи "
                       "одинакова.\n"
                       "При последовательном соединении проводников сила тока в любой точке цепи одинакова.\n"
                       "Это значит, что в заданиях 1, 2 и 3 нашей лабораторной работы сила тока I будет постоянной."),
        8, 40, 961, 273);

    Image3 = make_picture(GroupBox1, pictures.schematic(task_row(1)), 24, 208);
    Image4 = make_picture(GroupBox1, pictures.schematic(task_row(2)), 320, 208);
    Image5 = make_picture(GroupBox1, pictures.schematic(task_row(3)), 624, 208);

    Label10 = make_wrapped_label(
        GroupBox1,
        QStringLiteral("Установите нужные ключи в магазине сопротивлений.\n"
                       "Определите сопротивление магазина.\n"
                       "Включите питание от источника тока и определите показания амперметра.\n"
                       "Перейдите к заданию 2, а затем к заданию 3.\n"
                       "Убедитесь, что показания амперметра не зависят от точки его включения в цепь и в любой "
                       "точке цепи, состоящей из последовательно соединенных элементов, одинакова."),
        8, 384, 953, 201);
}

void TForm1::build_experiment_screen()
{
    P3 = make_screen(this, 626);
    P3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    P3->setLineWidth(1);

    // The bench frame; its children stack from bottom to top in this order.
    GroupBox3 = make_frame(P3, 8, 8, 657, 490);
    Img_osn = new Surface(GroupBox3, QSize(641, 473), pictures.scale);
    Img_osn->move(bench_surface_origin);
    Img_vkl = place(new ClickArea(GroupBox3), 56, 208, 65, 60);
    // The needle and the label stand where the current task puts them.
    const Task& task = task_row(bench.state().task_no);
    const QPoint zero = needle_zero(task);
    Img_str = make_picture(GroupBox3, pictures.Img_str, zero.x(), zero.y());
    Lbl_Rm = make_label(GroupBox3, QString(), 0, 0, 0, 0);
    QFont bold = Lbl_Rm->font();
    bold.setBold(true);
    Lbl_Rm->setFont(bold);
    set_text_colour(Lbl_Rm, QColor(255, 0, 0));
    place_resistance_label(*Lbl_Rm, task);
    show_resistance(*Lbl_Rm, bench.state().r_box);

    Label8 = make_wrapped_label(P3, QStringLiteral("Установка сопротивления"), 669, 116, 300, 29);
    CheckBox1 = make_key_box(P3, 1, 144, 121);
    CheckBox2 = make_key_box(P3, 2, 168, 97);
    CheckBox3 = make_key_box(P3, 3, 192, 97);
    CheckBox4 = make_key_box(P3, 4, 216, 97);

    // The task buttons, one under the other; the current task's is disabled.
    Button8 = make_task_button(P3, task_row(1));
    Button9 = make_task_button(P3, task_row(2));
    Button10 = make_task_button(P3, task_row(3));
    static_assert(std::tuple_size_v<TaskButtons> == task_table.size(), "every task has its button");
    enable_task_buttons();

    Img_shema = new Surface(P3, QSize(293, 165), pictures.scale, /*white_is_transparent=*/true);
    Img_shema->move(680, 256);

    // The answer frame.
    GroupBox4 = make_frame(P3, 8, 502, 977, 118);
    Label13 = make_wrapped_label(GroupBox4, QStringLiteral("Цена деления амперметра:"), 6, 7, 355, 54);
    Ed_cen = make_field(GroupBox4, 384, 7);
    Label5 = make_label(GroupBox4, QStringLiteral("А/дел"), 477, 7, 62, 27);
    Label2 = make_wrapped_label(GroupBox4, QStringLiteral("Текущее показание амперметра:"), 6, 42, 379, 37);
    Ed_pok = make_field(GroupBox4, 384, 42);
    Label22 = make_label(GroupBox4, QStringLiteral("А"), 477, 42, 15, 27);
    Label4 = make_wrapped_label(GroupBox4, QStringLiteral("Предел измерения амперметра:"), 6, 77, 379, 54);
    Ed_pred = make_field(GroupBox4, 384, 77);
    Label6 = make_label(GroupBox4, QStringLiteral("А"), 477, 77, 15, 27);
    Button6 = make_button(GroupBox4, QStringLiteral("Проверить"), 664, 14, 137);
    Button7 = make_button(GroupBox4, QStringLiteral("Сброс"), 664, 46, 137);
    Lbl_prav = make_label(GroupBox4, QString(), 813, 14, 0, 27);
}

void TForm1::name_controls()
{
    // Each control is known by its member's name, to tests and tools alike.
    const std::pair<QWidget*, const char*> controls[] = {
        {Button4, "Button4"},
        {Button1, "Button1"},
        {Button2, "Button2"},
        {Button3, "Button3"},
        {Button5, "Button5"},
        {P1, "P1"},
        {Label1, "Label1"},
        {GroupBox2, "GroupBox2"},
        {Shape1, "Shape1"},
        {Image1, "Image1"},
        {Image2, "Image2"},
        {P2, "P2"},
        {GroupBox1, "GroupBox1"},
        {Label3, "Label3"},
        {Label9, "Label9"},
        {Image3, "Image3"},
        {Image4, "Image4"},
        {Image5, "Image5"},
        {Label10, "Label10"},
        {P3, "P3"},
        {GroupBox3, "GroupBox3"},
        {Img_osn, "Img_osn"},
        {Img_vkl, "Img_vkl"},
        {Img_str, "Img_str"},
        {Lbl_Rm, "Lbl_Rm"},
        {Label8, "Label8"},
        {CheckBox1, "CheckBox1"},
        {CheckBox2, "CheckBox2"},
        {CheckBox3, "CheckBox3"},
        {CheckBox4, "CheckBox4"},
        {Button8, "Button8"},
        {Button9, "Button9"},
        {Button10, "Button10"},
        {Img_shema, "Img_shema"},
        {GroupBox4, "GroupBox4"},
        {Label13, "Label13"},
        {Ed_cen, "Ed_cen"},
        {Label5, "Label5"},
        {Label2, "Label2"},
        {Ed_pok, "Ed_pok"},
        {Label22, "Label22"},
        {Label4, "Label4"},
        {Ed_pred, "Ed_pred"},
        {Label6, "Label6"},
        {Button6, "Button6"},
        {Button7, "Button7"},
        {Lbl_prav, "Lbl_prav"},
    };
    for (const auto& [control, name] : controls) {
        control->setObjectName(QLatin1String(name));
    }
}

void TForm1::set_tab_order()
{
    const QWidget* order[] = {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Ed_cen,
                              Ed_pok,  Ed_pred, CheckBox1, CheckBox2, CheckBox3, CheckBox4, Button8, Button9,
                              Button10};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
    for (QWidget* still : std::initializer_list<QWidget*>{Img_osn, Img_vkl, Img_shema}) {
        still->setFocusPolicy(Qt::NoFocus);
    }
}

void TForm1::connect_controls()
{
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));

    connect(CheckBox1, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded([&] { CheckBox1MouseUp(b); }); });
    connect(CheckBox2, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded([&] { CheckBox2MouseUp(b); }); });
    connect(CheckBox3, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded([&] { CheckBox3MouseUp(b); }); });
    connect(CheckBox4, &KeyBox::mouse_up, this, [this](Qt::MouseButton b) { run_guarded([&] { CheckBox4MouseUp(b); }); });
    connect(Button8, &QPushButton::clicked, this, guarded([this] { Button8Click(); }));
    connect(Button9, &QPushButton::clicked, this, guarded([this] { Button9Click(); }));
    connect(Button10, &QPushButton::clicked, this, guarded([this] { Button10Click(); }));

    connect(Img_vkl, &ClickArea::clicked, this, guarded([this] { Img_vklClick(); }));

    for (QLineEdit* field : {Ed_cen, Ed_pok, Ed_pred}) {
        field->installEventFilter(this);
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->installEventFilter(this);  // Enter presses a focused button
    }
    connect(Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
}

// The window's views follow the bench, in the order of each action: the
// drawing before the needle's swing, the needle at its new zero before the
// answers are cleared.
void TForm1::follow_bench()
{
    connect(&bench, &Bench::changed, this, [this] { paint_st(bench.state(), pictures, *Img_osn, *Img_shema); });
    connect(&bench, &Bench::resistance_set, this, [this](int r_box) { show_resistance(*Lbl_Rm, r_box); });
    connect(&bench, &Bench::power_switched, needle, &Needle::move_needle);
    connect(&bench, &Bench::task_changed, this, [this](int task_no) {
        const Task& task = task_row(task_no);
        needle->place_at_zero(task);
        place_resistance_label(*Lbl_Rm, task);
        enable_task_buttons();
    });
    connect(&bench, &Bench::answers_outdated, answers, &Answers::reset);
}

void TForm1::FormCreate()
{
    display_mode_startup();
    setFixedSize(client_size);  // the client area governs; the frame is the desktop's
    show_screen(P1);
    Lbl_prav->clear();
    paint_st(bench.state(), pictures, *Img_osn, *Img_shema);

    // Centred on the screen, in the display mode just set. Where a window
    // manager adds a frame, its size is known only once the window is shown;
    // then the whole window, frame included, is centred (centre_frame_once).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - client_size.width()) / 2, area.y() + (area.height() - client_size.height()) / 2);
    }
}

void TForm1::FormDestroy()
{
    display_mode_shutdown();
}

void TForm1::show_screen(QFrame* screen)
{
    for (QFrame* each : {P1, P2, P3}) {
        each->setVisible(each == screen);
    }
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

// The box's mark is the pupil's hand on the plug: a left click has toggled it
// already. Plugging the last open key is refused, and the mark taken back.
void TForm1::key_box_released(int n)
{
    const KeyBoxes boxes = key_boxes();
    KeyBox* box = boxes[static_cast<std::size_t>(n - 1)];
    std::array<bool, key_count> marked{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        marked[i] = boxes[i]->isChecked();
    }
    if (every_key_plugged(marked)) {
        tell_one_key_must_stay_open();
        box->setChecked(false);
    }
    bench.release_key(n, box->isChecked());
}

void TForm1::Button8Click() { bench.choose_task(1); }

void TForm1::Button9Click() { bench.choose_task(2); }

void TForm1::Button10Click() { bench.choose_task(3); }

void TForm1::enable_task_buttons()
{
    const TaskButtons buttons = task_buttons();
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        buttons[n]->setEnabled(task_table[n].task_no != bench.state().task_no);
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

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (auto* button = qobject_cast<QPushButton*>(watched);
            button != nullptr && is_enter_press(*static_cast<QKeyEvent*>(event))) {
            button->click();
            return true;
        }
        if (auto* field = qobject_cast<QLineEdit*>(watched); field == Ed_cen || field == Ed_pok || field == Ed_pred) {
            auto* key_event = static_cast<QKeyEvent*>(event);
            const std::optional<QChar> typed = typed_character(*key_event);
            if (!typed) {
                return false;  // a key that types nothing: the field handles it as usual
            }
            QChar key = *typed;
            run_guarded([&] {
                if (field == Ed_cen) {
                    Ed_cenKeyPress(key);
                } else if (field == Ed_pok) {
                    Ed_pokKeyPress(key);
                } else {
                    Ed_predKeyPress(key);
                }
            });
            if (key == *typed) {
                return false;  // accepted as typed
            }
            if (!key.isNull()) {
                field->insert(QString(key));  // accepted as another character
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
