// The window's controls: the three screens and the button strip, each
// control at its place, and the object names they are known by.

#include "app/mainUnit.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <limits>
#include <vector>

#include "app/key_box.h"
#include "bench/tasks.h"
#include "display/bench_drawing.h"
#include "display/qt_versions.h"
#include "display/surface.h"

namespace {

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

// The object names of a task's controls, numbered on from the first task's.
QString task_button_name(const Task& task) { return QStringLiteral("Button%1").arg(7 + task.task_no); }
QString schematic_picture_name(const Task& task) { return QStringLiteral("Image%1").arg(2 + task.task_no); }

// The numbers of every task, as the procedure says them: "1, 2 и 3".
QString every_task_number()
{
    QString numbers;
    for (const Task& task : task_table) {
        if (task.task_no > 1) {
            numbers += task.task_no == task_table.back().task_no ? QStringLiteral(" и ") : QStringLiteral(", ");
        }
        numbers += QString::number(task.task_no);
    }
    return numbers;
}

// From the first task on to the others, as the procedure says it: "Перейдите
// к заданию 2, а затем к заданию 3."
QString on_to_the_other_tasks()
{
    QStringList steps;
    for (const Task& task : task_table) {
        if (task.task_no > 1) {
            steps << QStringLiteral("к заданию %1").arg(task.task_no);
        }
    }
    if (steps.isEmpty()) {
        return {};
    }
    const QString last = steps.takeLast();
    const QString all = steps.isEmpty() ? last : steps.join(QStringLiteral(", ")) + QStringLiteral(", а затем ") + last;
    return QStringLiteral("Перейдите ") + all + QStringLiteral(".\n");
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
    const QSize size = device_independent_size(picture).toSize();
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

// While it lives, the application's default font is the given one. A line
// edit lays its text out once in the default font as it is made, before it
// takes its own; made under their own font, the fields load no face they do
// not use (the desktop's, which nothing else on the window needs). The
// toolkit's own setter is used, which touches no widget and no class's font.
class DefaultFont {
public:
    explicit DefaultFont(const QFont& font) : saved_(QGuiApplication::font()) { QGuiApplication::setFont(font); }
    ~DefaultFont() { QGuiApplication::setFont(saved_); }
    DefaultFont(const DefaultFont&) = delete;
    DefaultFont& operator=(const DefaultFont&) = delete;

private:
    QFont saved_;
};

QLineEdit* make_field(QWidget* parent, int left, int top)
{
    const DefaultFont laid_out_in(parent->font());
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

}  // namespace

void MainWindow::build_strip()
{
    StripControls& strip = controls.strip;
    strip.title = make_button(this, QStringLiteral("Заставка"), 5, 630, 120);
    strip.procedure = make_button(this, QStringLiteral("Ход работы"), 141, 630, 140);
    strip.experiment = make_button(this, QStringLiteral("Эксперимент"), 293, 630, 180);
    strip.calculator = make_button(this, QStringLiteral("Калькулятор"), 493, 630, 156);
    strip.close = make_button(this, QStringLiteral("Закрыть"), 856, 630, 120);
}

void MainWindow::build_title_screen()
{
    TitleControls& title = controls.title;
    title.screen = make_screen(this, 617);
    title.heading = make_label(title.screen, QStringLiteral("Лабораторная работа"), 24, 16, 243, 27);
    title.frame = make_frame(title.screen, 8, 104, 977, 385);

    // A plain box in the highlight colour around the photograph.
    QFrame* box = title.photo_frame = place(new QFrame(title.frame), 80, 8, 244, 246);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    box->setLineWidth(1);
    QPalette box_palette = box->palette();
    box_palette.setColor(QPalette::Window, Qt::white);
    box_palette.setColor(QPalette::WindowText, box_palette.color(QPalette::Active, QPalette::Highlight));
    box->setPalette(box_palette);
    box->setAutoFillBackground(true);

    title.lettering = make_picture(title.frame, pictures.title_lettering, 352, 18);
    title.photo = make_picture(title.frame, pictures.ammeter_photo, 85, 13);
}

void MainWindow::build_procedure_screen()
{
    ProcedureControls& procedure = controls.procedure;
    procedure.screen = make_screen(this, 617);
    procedure.frame = make_frame(procedure.screen, 8, 8, 977, 601);

    QLabel* heading = procedure.heading = make_label(procedure.frame, QStringLiteral("Ход работы:"), 16, 16, 147, 28);
    QFont italic = heading->font();
    italic.setItalic(true);
    heading->setFont(italic);
    set_text_colour(heading, QColor(0, 0, 255));

    procedure.aim = make_wrapped_label(
        procedure.frame,
        QStringLiteral("Убедиться на опыте, что сила тока в различных последовательно соединенных участках цепи "
                       "одинакова.\n"
                       "При последовательном соединении проводников сила тока в любой точке цепи одинакова.\n"
                       "Это значит, что в заданиях %1 нашей лабораторной работы сила тока I будет постоянной.")
            .arg(every_task_number()),
        8, 40, 961, 273);

    for (const Task& task : task_table) {
        procedure.schematics.at(task_index(task)) = make_picture(
            procedure.frame, pictures.schematic(task), task.schematic_place.x(), task.schematic_place.y());
    }

    procedure.steps = make_wrapped_label(
        procedure.frame,
        QStringLiteral("Установите нужные ключи в магазине сопротивлений.\n"
                       "Определите сопротивление магазина.\n"
                       "Включите питание от источника тока и определите показания амперметра.\n")
            + on_to_the_other_tasks()
            + QStringLiteral(
                       "Убедитесь, что показания амперметра не зависят от точки его включения в цепь и в любой "
                       "точке цепи, состоящей из последовательно соединенных элементов, одинакова."),
        8, 384, 953, 201);
}

void MainWindow::build_experiment_screen()
{
    ExperimentControls& experiment = controls.experiment;
    QFrame* screen = experiment.screen = make_screen(this, 626);
    screen->setFrameShape(QFrame::Panel);
    screen->setFrameShadow(QFrame::Raised);
    screen->setLineWidth(1);

    // The bench frame; its children stack from bottom to top in this order.
    QGroupBox* bench_frame = experiment.bench_frame = make_frame(screen, 8, 8, 657, 490);
    experiment.drawing = new Surface(bench_frame, QSize(641, 473), pictures.scale);
    experiment.drawing->move(bench_surface_origin);
    experiment.power_switch = place(new ClickArea(bench_frame), 56, 208, 65, 60);
    // The needle and the label stand where the current task puts them.
    const Task& task = task_row(bench.state().task_no);
    const QPoint zero = needle_zero(task);
    experiment.needle = make_picture(bench_frame, pictures.needle, zero.x(), zero.y());
    experiment.resistance = new ResistanceLabel(bench_frame);
    experiment.resistance->place(task);
    experiment.resistance->show_resistance(bench.state().r_box);

    experiment.keys_heading = make_wrapped_label(screen, QStringLiteral("Установка сопротивления"), 669, 116, 300, 29);
    experiment.key_boxes = {
        make_key_box(screen, 1, 144, 121),
        make_key_box(screen, 2, 168, 97),
        make_key_box(screen, 3, 192, 97),
        make_key_box(screen, 4, 216, 97),
    };

    // The task buttons, one under the other; the current task's is disabled.
    for (const Task& task : task_table) {
        experiment.task_buttons.at(task_index(task)) = make_task_button(screen, task);
    }
    enable_task_buttons();

    experiment.schematic = new Surface(screen, QSize(293, 165), pictures.scale, /*white_is_transparent=*/true);
    experiment.schematic->move(680, 256);

    // The answer frame.
    QGroupBox* frame = experiment.answer_frame = make_frame(screen, 8, 502, 977, 118);
    AnswerControls& answers = experiment.answers;
    experiment.division_caption = make_wrapped_label(frame, QStringLiteral("Цена деления амперметра:"), 6, 7, 355, 54);
    answers.division = make_field(frame, 384, 7);
    experiment.division_unit = make_label(frame, QStringLiteral("А/дел"), 477, 7, 62, 27);
    experiment.reading_caption =
        make_wrapped_label(frame, QStringLiteral("Текущее показание амперметра:"), 6, 42, 379, 37);
    answers.reading = make_field(frame, 384, 42);
    experiment.reading_unit = make_label(frame, QStringLiteral("А"), 477, 42, 15, 27);
    experiment.limit_caption = make_wrapped_label(frame, QStringLiteral("Предел измерения амперметра:"), 6, 77, 379, 54);
    answers.limit = make_field(frame, 384, 77);
    experiment.limit_unit = make_label(frame, QStringLiteral("А"), 477, 77, 15, 27);
    experiment.check = make_button(frame, QStringLiteral("Проверить"), 664, 14, 137);
    experiment.reset = make_button(frame, QStringLiteral("Сброс"), 664, 46, 137);
    answers.verdict = make_label(frame, QString(), 813, 14, 0, 27);
}

// The object names: each control is known by its name to tests and to
// scripts that drive the program alike. They are set here and nowhere else.
void MainWindow::name_controls()
{
    const StripControls& strip = controls.strip;
    const TitleControls& title = controls.title;
    const ProcedureControls& procedure = controls.procedure;
    const ExperimentControls& experiment = controls.experiment;
    const AnswerControls& answers = experiment.answers;
    const std::pair<QWidget*, const char*> names[] = {
        {strip.title, "Button4"},
        {strip.procedure, "Button1"},
        {strip.experiment, "Button2"},
        {strip.calculator, "Button3"},
        {strip.close, "Button5"},
        {title.screen, "P1"},
        {title.heading, "Label1"},
        {title.frame, "GroupBox2"},
        {title.photo_frame, "Shape1"},
        {title.lettering, "Image1"},
        {title.photo, "Image2"},
        {procedure.screen, "P2"},
        {procedure.frame, "GroupBox1"},
        {procedure.heading, "Label3"},
        {procedure.aim, "Label9"},
        {procedure.steps, "Label10"},
        {experiment.screen, "P3"},
        {experiment.bench_frame, "GroupBox3"},
        {experiment.drawing, "Img_osn"},
        {experiment.power_switch, "Img_vkl"},
        {experiment.needle, "Img_str"},
        {experiment.resistance, "Lbl_Rm"},
        {experiment.keys_heading, "Label8"},
        {key_box(1), "CheckBox1"},
        {key_box(2), "CheckBox2"},
        {key_box(3), "CheckBox3"},
        {key_box(4), "CheckBox4"},
        {experiment.schematic, "Img_shema"},
        {experiment.answer_frame, "GroupBox4"},
        {experiment.division_caption, "Label13"},
        {answers.division, "Ed_cen"},
        {experiment.division_unit, "Label5"},
        {experiment.reading_caption, "Label2"},
        {answers.reading, "Ed_pok"},
        {experiment.reading_unit, "Label22"},
        {experiment.limit_caption, "Label4"},
        {answers.limit, "Ed_pred"},
        {experiment.limit_unit, "Label6"},
        {experiment.check, "Button6"},
        {experiment.reset, "Button7"},
        {answers.verdict, "Lbl_prav"},
    };
    for (const auto& [control, name] : names) {
        control->setObjectName(QLatin1String(name));
    }
    // A task's button Button8 … and its schematic on the procedure screen
    // Image3 …, for task 1 …
    for (const Task& task : task_table) {
        task_button(task)->setObjectName(task_button_name(task));
        schematic(task)->setObjectName(schematic_picture_name(task));
    }
}

void MainWindow::set_tab_order()
{
    const StripControls& strip = controls.strip;
    const ExperimentControls& experiment = controls.experiment;
    std::vector<QWidget*> order{strip.procedure, strip.experiment, strip.calculator, strip.title, strip.close,
                                experiment.check, experiment.reset, experiment.answers.division,
                                experiment.answers.reading, experiment.answers.limit};
    order.insert(order.end(), experiment.key_boxes.begin(), experiment.key_boxes.end());
    order.insert(order.end(), experiment.task_buttons.begin(), experiment.task_buttons.end());
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    for (QWidget* still :
         std::initializer_list<QWidget*>{experiment.drawing, experiment.power_switch, experiment.schematic}) {
        still->setFocusPolicy(Qt::NoFocus);
    }
}
