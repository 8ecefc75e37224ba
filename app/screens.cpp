// The window's controls: the three screens and the button strip, each
// control at its place, named by its member.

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

// The object names of a task's controls, numbered on from the first task's:
// its button Button8 …, its schematic on the procedure screen Image3 ….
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
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Plain);
    Shape1->setLineWidth(1);
    QPalette shape_palette = Shape1->palette();
    shape_palette.setColor(QPalette::Window, Qt::white);
    shape_palette.setColor(QPalette::WindowText, shape_palette.color(QPalette::Active, QPalette::Highlight));
    Shape1->setPalette(shape_palette);
    Shape1->setAutoFillBackground(true);

    Image1 = make_picture(GroupBox2, pictures.title_lettering, 352, 18);
    Image2 = make_picture(GroupBox2, pictures.ammeter_photo, 85, 13);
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
                       "Это значит, что в заданиях %1 нашей лабораторной работы сила тока I будет постоянной.")
            .arg(every_task_number()),
        8, 40, 961, 273);

    for (const Task& task : task_table) {
        schematics.at(task_index(task)) =
            make_picture(GroupBox1, pictures.schematic(task), task.schematic_place.x(), task.schematic_place.y());
    }

    Label10 = make_wrapped_label(
        GroupBox1,
        QStringLiteral("Установите нужные ключи в магазине сопротивлений.\n"
                       "Определите сопротивление магазина.\n"
                       "Включите питание от источника тока и определите показания амперметра.\n")
            + on_to_the_other_tasks()
            + QStringLiteral(
                       "Убедитесь, что показания амперметра не зависят от точки его включения в цепь и в любой "
                       "точке цепи, состоящей из последовательно соединенных элементов, одинакова."),
        8, 384, 953, 201);
}

void TForm1::build_experiment_screen()
{
    P3 = make_screen(this, 626);
    P3->setFrameShape(QFrame::Panel);
    P3->setFrameShadow(QFrame::Raised);
    P3->setLineWidth(1);

    // The bench frame; its children stack from bottom to top in this order.
    GroupBox3 = make_frame(P3, 8, 8, 657, 490);
    Img_osn = new Surface(GroupBox3, QSize(641, 473), pictures.scale);
    Img_osn->move(bench_surface_origin);
    Img_vkl = place(new ClickArea(GroupBox3), 56, 208, 65, 60);
    // The needle and the label stand where the current task puts them.
    const Task& task = task_row(bench.state().task_no);
    const QPoint zero = needle_zero(task);
    Img_str = make_picture(GroupBox3, pictures.needle, zero.x(), zero.y());
    Lbl_Rm = new ResistanceLabel(GroupBox3);
    Lbl_Rm->place(task);
    Lbl_Rm->show_resistance(bench.state().r_box);

    Label8 = make_wrapped_label(P3, QStringLiteral("Установка сопротивления"), 669, 116, 300, 29);
    CheckBox1 = make_key_box(P3, 1, 144, 121);
    CheckBox2 = make_key_box(P3, 2, 168, 97);
    CheckBox3 = make_key_box(P3, 3, 192, 97);
    CheckBox4 = make_key_box(P3, 4, 216, 97);

    // The task buttons, one under the other; the current task's is disabled.
    for (const Task& task : task_table) {
        task_buttons.at(task_index(task)) = make_task_button(P3, task);
    }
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
    for (const Task& task : task_table) {
        task_button(task)->setObjectName(task_button_name(task));
        schematic(task)->setObjectName(schematic_picture_name(task));
    }
}

void TForm1::set_tab_order()
{
    std::vector<QWidget*> order{Button1, Button2, Button3,   Button4,   Button5,   Button6,  Button7,
                                Ed_cen,  Ed_pok,  Ed_pred,   CheckBox1, CheckBox2, CheckBox3, CheckBox4};
    order.insert(order.end(), task_buttons.begin(), task_buttons.end());
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    for (QWidget* still : std::initializer_list<QWidget*>{Img_osn, Img_vkl, Img_shema}) {
        still->setFocusPolicy(Qt::NoFocus);
    }
}
