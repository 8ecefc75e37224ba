// The main window: its controls, the start-up state, screen switching, the
// keyboard order and the default error handler.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <map>
#include <memory>
#include <stdexcept>

#include "app/build_facts.h"
#include "app/error_handler.h"
#include "app/mainUnit.h"
#include "app/key_box.h"
#include "display/bench_drawing.h"
#include "display/surface.h"
#include "modal_box.h"

namespace {

// The casts are tried in turn and the first that fits supplies the text. QAbstractButton covers
// push buttons and check boxes alike. A widget of some other kind, such as a frame, a picture or a
// QGroupBox, gives an empty string, which is also what the table in controls_data() holds for rows
// without a text, so a group box title is not compared.
QString text_of(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        return field->text();
    }
    return QString();
}

}  // namespace

// Qt Test runs the private slots in the order of declaration, and a slot whose name ends in _data
// fills the table for the slot of the same name without that ending. The test then runs once for
// each row of its table. init() and cleanup() surround every such run, so no test or row sees a
// window changed by another.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init(), so the font is read while no MainWindow has existed
    // yet. Taken later, it could already carry a change made by the window, and the comparison in
    // fonts_and_colours() would prove nothing.
    void initTestCase() { desktop_font = QApplication::font(); }
    // The window is built but not shown. Tests that need real visibility, focus or key input call
    // show() themselves; the others ask isVisibleTo(), which works on a hidden window.
    void init() { form = new MainWindow; }
    // Qt Test calls this after a failed check too, so the window goes away even when a QCOMPARE
    // has left the test early. The pointer is stale until the next init() replaces it.
    void cleanup() { delete form; }

    void controls_data();
    void controls();
    void window_frame();
    void fonts_and_colours();
    void start_up_state();
    void screens_data();
    void screens();
    void switching_screens_changes_nothing_else();
    void bench_changed_behind_another_screen_data();
    void bench_changed_behind_another_screen();
    void bench_frame_stacking();
    void tab_order();
    void no_default_or_cancel_button();
    void enter_and_escape_data();
    void enter_and_escape();
    void error_in_a_handler_is_reported_and_the_program_goes_on();

private:
    // Owned by the test: made in init() without a parent, deleted in cleanup().
    MainWindow* form = nullptr;
    QFont desktop_font;  // the application's default before any window is made
};

// One row per named control. The values must be streamed in the order in which the columns are
// added, and with the same types, or Qt Test stops the run.
void WindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");

    // The name serves both as the row's tag and as the first column. Left and top are relative to
    // the parent, not to the window. The last two arguments default to no text and to shown, so
    // row("P1", "Form1", 0, 0, 992, 617) expects an empty text and a visible control.
    auto row = [](const char* name, const char* parent, int l, int t, int w, int h, const QString& text = {},
                  bool shown = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << QRect(l, t, w, h) << text
                            << shown;
    };
    row("Button4", "Form1", 5, 630, 120, 28, "Заставка");
    row("Button1", "Form1", 141, 630, 140, 28, "Ход работы");
    row("Button2", "Form1", 293, 630, 180, 28, "Эксперимент");
    row("Button3", "Form1", 493, 630, 156, 28, "Калькулятор");
    row("Button5", "Form1", 856, 630, 120, 28, "Закрыть");

    row("P1", "Form1", 0, 0, 992, 617);
    row("Label1", "P1", 24, 16, 243, 27, "Лабораторная работа");
    row("GroupBox2", "P1", 8, 104, 977, 385);
    row("Shape1", "GroupBox2", 80, 8, 244, 246);
    row("Image1", "GroupBox2", 352, 18, 340, 81);
    row("Image2", "GroupBox2", 85, 13, 234, 236);

    // This screen and P3 are expected hidden, while the rows of their children keep the default of
    // shown: visibility is asked relative to the direct parent, so a child counts as shown
    // although its screen is not.
    row("P2", "Form1", 0, 0, 992, 617, {}, false);
    row("GroupBox1", "P2", 8, 8, 977, 601);
    row("Label3", "GroupBox1", 16, 16, 147, 28, "Ход работы:");
    row("Label9", "GroupBox1", 8, 40, 961, 273,
        "Убедиться на опыте, что сила тока в различных последовательно соединенных участках цепи одинакова.\n"
        "При последовательном соединении проводников сила тока в любой точке цепи одинакова.\n"
        "Это значит, что в заданиях 1, 2 и 3 нашей лабораторной работы сила тока I будет постоянной.");
    row("Image3", "GroupBox1", 24, 208, 293, 165);
    row("Image4", "GroupBox1", 320, 208, 293, 165);
    row("Image5", "GroupBox1", 624, 208, 293, 165);
    row("Label10", "GroupBox1", 8, 384, 953, 201,
        "Установите нужные ключи в магазине сопротивлений.\n"
        "Определите сопротивление магазина.\n"
        "Включите питание от источника тока и определите показания амперметра.\n"
        "Перейдите к заданию 2, а затем к заданию 3.\n"
        "Убедитесь, что показания амперметра не зависят от точки его включения в цепь и в любой точке цепи, "
        "состоящей из последовательно соединенных элементов, одинакова.");

    row("P3", "Form1", 0, 0, 992, 626, {}, false);
    row("GroupBox3", "P3", 8, 8, 657, 490);
    row("Img_osn", "GroupBox3", 8, 12, 641, 473);
    row("Img_vkl", "GroupBox3", 56, 208, 65, 60);
    // The left edge of 250 equals the needle_base expected in start_up_state(), and the top of 82
    // is the height expected again in switching_screens_changes_nothing_else(). A change here has
    // to be carried to both.
    row("Img_str", "GroupBox3", 250, 82, 10, 42);
    row("Label8", "P3", 669, 116, 300, 29, "Установка сопротивления");
    row("CheckBox1", "P3", 672, 144, 121, 17, "ключ 1");
    row("CheckBox2", "P3", 672, 168, 97, 17, "ключ 2");
    row("CheckBox3", "P3", 672, 192, 97, 17, "ключ 3");
    row("CheckBox4", "P3", 672, 216, 97, 17, "ключ 4");
    row("Button8", "P3", 672, 16, 137, 28, "задание 1");
    row("Button9", "P3", 672, 48, 137, 28, "задание 2");
    row("Button10", "P3", 672, 80, 137, 28, "задание 3");
    row("Img_shema", "P3", 680, 256, 293, 165);
    row("GroupBox4", "P3", 8, 502, 977, 118);
    // The three lines of this group are 35 px apart, at tops 7, 42 and 77, with a caption, a field
    // and a unit on each.
    row("Label13", "GroupBox4", 6, 7, 355, 54, "Цена деления амперметра:");
    row("Ed_cen", "GroupBox4", 384, 7, 89, 35, "0");
    row("Label5", "GroupBox4", 477, 7, 62, 27, "А/дел");
    row("Label2", "GroupBox4", 6, 42, 379, 37, "Текущее показание амперметра:");
    row("Ed_pok", "GroupBox4", 384, 42, 89, 35, "0");
    row("Label22", "GroupBox4", 477, 42, 15, 27, "А");
    row("Label4", "GroupBox4", 6, 77, 379, 54, "Предел измерения амперметра:");
    row("Ed_pred", "GroupBox4", 384, 77, 89, 35, "0");
    row("Label6", "GroupBox4", 477, 77, 15, 27, "А");
    row("Button6", "GroupBox4", 664, 14, 137, 28, "Проверить");
    row("Button7", "GroupBox4", 664, 46, 137, 28, "Сброс");
}

// The control is found by object name anywhere below the window, so the comparison of the parent's
// name is what fixes its place in the tree.
void WindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, shown);

    const auto* control = form->findChild<QWidget*>(name);
    // A failed check returns from the test at once, so the lines below never follow a null
    // pointer.
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(text_of(control), text);
    // isVisible() would be false for everything here, since the window has not been shown.
    // isVisibleTo() tells whether the control would appear if its parent did.
    QCOMPARE(control->isVisibleTo(control->parentWidget()), shown);
}

void WindowTest::window_frame()
{
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->size(), QSize(992, 669));
    // Minimum and maximum both equal the size itself, which is what keeps the user from resizing
    // the window.
    QCOMPARE(form->minimumSize(), QSize(992, 669));
    QCOMPARE(form->maximumSize(), QSize(992, 669));
    QCOMPARE(form->windowTitle(), QString::fromUtf8(build_facts::window_title));
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(48, 48)));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::white));
}

void WindowTest::fonts_and_colours()
{
    // Every control uses 24-px Arial or the font with its metrics.
    for (const QWidget* control : form->findChildren<QWidget*>()) {
        // findChildren() is recursive and also returns widgets that Qt creates inside its own
        // controls. They are recognised by the missing object name, so a control of the program
        // left without a name would escape this check.
        if (control->objectName().isEmpty()) {
            continue;  // Qt's own inner widgets
        }
        QCOMPARE(control->font().pixelSize(), 24);
        // QFontInfo reports the font that the system really matched, while QFont::family() would
        // repeat the one asked for. That is why a machine without Arial can pass with Liberation
        // Sans.
        const QString family = QFontInfo(control->font()).family();
        QVERIFY2(family == "Arial" || family == "Liberation Sans", qPrintable(control->objectName() + ": " + family));
    }
    QVERIFY(form->controls.procedure.heading->font().italic());
    QCOMPARE(form->controls.procedure.heading->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(form->controls.experiment.resistance->font().bold());
    QCOMPARE(form->controls.experiment.resistance->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The window leaves the application's default alone: message boxes and
    // dialogs keep the desktop's font.
    QCOMPARE(QApplication::font(), desktop_font);

    // Texts stay dark on the white screens whatever the desktop's scheme.
    QCOMPARE(form->controls.title.heading->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The palette role depends on the kind of control: a line edit writes with Text on Base, a
    // push button with ButtonText, a label with WindowText. Checking another role would pass
    // without saying anything about what is seen.
    QCOMPARE(form->controls.experiment.answers.division->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(form->controls.experiment.answers.division->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(form->controls.strip.procedure->palette().color(QPalette::ButtonText), QColor(Qt::black));
    // A disabled button looks disabled: the current task is seen at a glance.
    QVERIFY(form->controls.experiment.task_buttons[0]->palette().color(QPalette::Disabled, QPalette::ButtonText) != QColor(Qt::black));
}

void WindowTest::start_up_state()
{
    QVERIFY(form->controls.title.screen->isVisibleTo(form));
    QVERIFY(!form->controls.procedure.screen->isVisibleTo(form));
    QVERIFY(!form->controls.experiment.screen->isVisibleTo(form));
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QString());
    for (const QLineEdit* field : {form->controls.experiment.answers.division, form->controls.experiment.answers.reading, form->controls.experiment.answers.limit}) {
        QCOMPARE(field->text(), QStringLiteral("0"));
    }
    for (const QCheckBox* box : form->findChildren<QCheckBox*>()) {
        QVERIFY(!box->isChecked());
    }
    // Index 0 belongs to task 1, the task the bench starts with (task_no is 1 below). The button
    // of the current task is the disabled one.
    QVERIFY(!form->controls.experiment.task_buttons[0]->isEnabled());
    QVERIFY(form->controls.experiment.task_buttons[1]->isEnabled());
    QVERIFY(form->controls.experiment.task_buttons[2]->isEnabled());
    // The label shows the same number as r_box in the bench record, checked below.
    QCOMPARE(form->controls.experiment.resistance->text(), QStringLiteral("10"));
    QCOMPARE(form->controls.experiment.resistance->pos(), QPoint(350, 418));

    const BenchState& bench = form->bench.state();
    QCOMPARE(bench.task_no, 1);
    QCOMPARE(bench.power_on, 0);
    QCOMPARE(bench.key1 + bench.key2 + bench.key3 + bench.key4, 0);
    QCOMPARE(bench.r_box, 10);
    QCOMPARE(bench.full_scale_px, 200);
    QCOMPARE(bench.deflection, 20);
    QCOMPARE(bench.needle_base, 250);
}

void WindowTest::screens_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    QTest::newRow("Заставка") << "Button4" << "P1";
    QTest::newRow("Ход работы") << "Button1" << "P2";
    QTest::newRow("Эксперимент") << "Button2" << "P3";
}

// A row names a button and the one screen it must bring up. The window has to be shown first,
// because the check uses isVisible().
void WindowTest::screens()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    form->show();
    // From every screen, including its own, the button leads to its screen.
    for (QPushButton* from : {form->controls.strip.title, form->controls.strip.procedure, form->controls.strip.experiment, form->findChild<QPushButton*>(button)}) {
        QTest::mouseClick(from, Qt::LeftButton);
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
        for (const QFrame* each : {form->controls.title.screen, form->controls.procedure.screen, form->controls.experiment.screen}) {
            // Comparing the two booleans checks both directions: the expected screen is visible
            // and the other two are hidden.
            QCOMPARE(each->isVisible(), each->objectName() == screen);
        }
    }
}

void WindowTest::switching_screens_changes_nothing_else()
{
    form->show();
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    form->key_box(2)->setChecked(true);
    // The widget is moved directly, without going through the bench, so the bench record knows
    // nothing of the new place. With a base of 250 the needle lands at 290, the value compared at
    // the end. Code that placed the needle afresh on a screen change would be noticed by this.
    form->controls.experiment.needle->move(form->bench.state().needle_base + 40, form->controls.experiment.needle->y());
    form->controls.experiment.answers.reading->setText(QStringLiteral("0,4"));
    form->controls.experiment.answers.verdict->setText(QStringLiteral("Правильно"));
    // Taken after key 2 has been set, so the picture compared at the end is that of the changed
    // bench and not the start-up one.
    const QImage bench_before = form->controls.experiment.drawing->grab().toImage();

    // The round trip visits both other screens before it comes back to the experiment.
    QTest::mouseClick(form->controls.strip.title, Qt::LeftButton);
    QTest::mouseClick(form->controls.strip.procedure, Qt::LeftButton);
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);

    QCOMPARE(form->controls.experiment.needle->pos(), QPoint(290, 82));
    QVERIFY(form->key_box(2)->isChecked());
    QCOMPARE(form->controls.experiment.answers.reading->text(), QStringLiteral("0,4"));
    QCOMPARE(form->controls.experiment.answers.division->text(), QStringLiteral("0"));
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QStringLiteral("Правильно"));
    QCOMPARE(form->controls.experiment.drawing->grab().toImage(), bench_before);
}

// The bench drawing waits while another screen shows: whatever changed on the
// bench meanwhile (from the start, or after a visit to the bench) is drawn
// when the experiment screen shows again, as paint_bench() draws that record.
void WindowTest::bench_changed_behind_another_screen_data()
{
    QTest::addColumn<QString>("away");  // the screen shown while the bench changes
    QTest::addColumn<bool>("visited");  // the experiment screen shown once before
    QTest::newRow("from the title screen at start") << "Button4" << false;
    QTest::newRow("on the procedure screen at start") << "Button1" << false;
    QTest::newRow("after a visit to the bench") << "Button4" << true;
}

// The bench is changed through its own methods while its screen is hidden. The result is then
// compared with two fresh surfaces on which paint_bench() has drawn the final record in one go, so
// drawing put off must give the same picture as drawing from scratch.
void WindowTest::bench_changed_behind_another_screen()
{
    QFETCH(QString, away);
    QFETCH(bool, visited);
    form->show();
    if (visited) {
        QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    }
    QTest::mouseClick(form->findChild<QPushButton*>(away), Qt::LeftButton);
    // What a screen reader may do while the experiment screen is hidden.
    form->bench.choose_task(3);
    // The list holds the state of the four keys, with the second one set. The record shows it as
    // key2 equal to 1 below.
    form->bench.release_key(2, {false, true, false, false});
    form->bench.click_switch();
    // Lets events already posted be handled while the experiment screen is still hidden, so that
    // the test does not depend on their arriving after the switch.
    QCoreApplication::processEvents();
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);

    // The reference surfaces take their sizes and scale from the window's own, since canvases of
    // different sizes could not compare equal.
    Surface drawing(nullptr, form->controls.experiment.drawing->size(), form->pictures.scale);
    Surface schematic(nullptr, form->controls.experiment.schematic->size(), form->pictures.scale, true);
    paint_bench(form->bench.state(), form->pictures, drawing, schematic);
    QCOMPARE(form->bench.state().task_no, 3);
    QCOMPARE(form->bench.state().key2, 1);
    QCOMPARE(form->controls.experiment.drawing->canvas(), drawing.canvas());
    QCOMPARE(form->controls.experiment.schematic->canvas(), schematic.canvas());
    // The canvas comparison covers what was drawn; this one covers what the widget puts on the
    // screen. Both images are brought to one pixel format, because QImage treats images of
    // different formats as unequal even when they look the same.
    QCOMPARE(form->controls.experiment.drawing->grab().toImage().convertToFormat(QImage::Format_RGB32),
             drawing.grab().toImage().convertToFormat(QImage::Format_RGB32));
    // The resistance label, changed while hidden, fits its new text once seen.
    QCOMPARE(form->controls.experiment.resistance->text(), QString::number(form->bench.state().r_box));
    // The place depends on the task: the expected point is worked out for task 3, not the (350,
    // 418) of the start-up state.
    QCOMPARE(form->controls.experiment.resistance->pos(), resistance_label_place(task_row(3)));
    QCOMPARE(form->controls.experiment.resistance->size(), form->controls.experiment.resistance->sizeHint());
}

void WindowTest::bench_frame_stacking()
{
    // From bottom to top: the drawing, the switch area, the needle, the label.
    const QObjectList& children = form->controls.experiment.bench_frame->children();
    QList<QObject*> order;
    for (QObject* child : children) {
        if (child->isWidgetType()) {
            order << child;
        }
    }
    const QList<QObject*> expected{static_cast<QObject*>(form->controls.experiment.drawing), form->controls.experiment.power_switch, form->controls.experiment.needle, form->controls.experiment.resistance};
    QCOMPARE(order, expected);
    QCOMPARE(form->controls.experiment.power_switch->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(form->controls.experiment.power_switch->isVisibleTo(form->controls.experiment.bench_frame));
}

void WindowTest::tab_order()
{
    form->show();
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    // Keyboard focus is given only in an active window. Without the wait, focusWidget() could
    // still be null when the first Tab is sent.
    QVERIFY(QTest::qWaitForWindowActive(form));

    // The full cycle of 16 stops: five buttons in the strip, check and reset, three answer fields,
    // four key boxes and two task buttons. The strip's order here is not its order from left to
    // right: the title button stands leftmost but comes fourth.
    const QList<QWidget*> expected{static_cast<QWidget*>(form->controls.strip.procedure),   form->controls.strip.experiment,   form->controls.strip.calculator,   form->controls.strip.title,   form->controls.strip.close,
                                   form->controls.experiment.check,   form->controls.experiment.reset,   form->controls.experiment.answers.division,    form->controls.experiment.answers.reading,    form->controls.experiment.answers.limit,
                                   form->key_box(1), form->key_box(2), form->key_box(3), form->key_box(4), form->controls.experiment.task_buttons[1],
                                   form->controls.experiment.task_buttons[2]};  // Button8 is disabled at start
    form->controls.strip.procedure->setFocus();
    QList<QWidget*> visited{QApplication::focusWidget()};
    // The first stop is already in the list, so 15 Tabs are sent, each to the widget that holds
    // the focus at that moment.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);

    // Hidden controls are skipped: on the title screen Tab stays in the strip.
    QTest::mouseClick(form->controls.strip.title, Qt::LeftButton);
    // The close button is the last stop of the strip. The stops after it are on the hidden
    // experiment screen, so one Tab passes them all and wraps round to the first button.
    form->controls.strip.close->setFocus();
    QTest::keyClick(form->controls.strip.close, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->controls.strip.procedure);
}

void WindowTest::no_default_or_cancel_button()
{
    for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        // Both properties are checked, as either can make a button answer to Enter pressed in
        // another control of a dialog.
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }
    // Enter and Escape in a field trigger no check and no reset.
    form->show();
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    form->controls.experiment.answers.reading->setFocus();
    QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_Return);
    QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_Escape);
    // An empty verdict shows that no check ran, and the reading still at "0" that the keys left
    // the text alone.
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QString());
    QCOMPARE(form->controls.experiment.answers.reading->text(), QStringLiteral("0"));
}

void WindowTest::enter_and_escape_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("presses");  // whether the focused button is pressed, once

    // Qt Test stores a value under the exact type it is streamed with and demands that type of the
    // column. The bare enumerator Qt::NoModifier has another type than Qt::KeyboardModifiers,
    // hence these typed constants, the conversion in the Ctrl+Return row and int() around the
    // keys.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // A focused push button is pressed by Return and Enter, the keypad's too.
    for (const char* button : {"Button1", "Button4", "Button9", "Button6", "Button7"}) {
        QTest::addRow("Return on %s", button) << button << int(Qt::Key_Return) << none << true;
        QTest::addRow("keypad Enter on %s", button) << button << int(Qt::Key_Enter) << keypad << true;
        QTest::addRow("Escape on %s", button) << button << int(Qt::Key_Escape) << none << false;
    }
    QTest::newRow("Ctrl+Return on a button") << "Button6" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                             << false;
    // In a field or on a key box Enter triggers nothing; Escape nowhere.
    for (const char* other : {"Ed_pok", "Ed_pred", "CheckBox1"}) {
        QTest::addRow("Return in %s", other) << other << int(Qt::Key_Return) << none << false;
        QTest::addRow("keypad Enter in %s", other) << other << int(Qt::Key_Enter) << keypad << false;
        QTest::addRow("Escape in %s", other) << other << int(Qt::Key_Escape) << none << false;
    }
}

// Sends one key to the focused control and counts the clicks of all push buttons, so that a press
// landing on the wrong button is caught too.
void WindowTest::enter_and_escape()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, presses);

    form->show();
    // Called directly and before the spies exist, so opening the screen adds no click to the
    // counts. The screen has to be open because a hidden field or button cannot take the focus.
    form->experiment_chosen();
    QVERIFY(QTest::qWaitForWindowActive(form));
    std::map<QString, std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        // QSignalSpy cannot be copied, so the map holds it through a pointer. The object name is
        // the map's key, which lets the focused control's name from the table find its spy.
        clicks[button->objectName()] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    }
    auto* widget = form->findChild<QWidget*>(focused);
    QVERIFY(widget != nullptr);
    widget->setFocus();
    // setFocus() reports no failure. Without this check a control that refused the focus would
    // make the rows expecting no press pass for the wrong reason.
    QCOMPARE(QApplication::focusWidget(), widget);
    const bool checked = form->key_box(1)->isChecked();

    QTest::keyClick(widget, Qt::Key(key), modifiers);

    if (presses) {
        QCOMPARE(clicks.at(focused)->count(), 1);  // (its handler may press "Сброс" itself)
    } else {
        for (const auto& [name, spy] : clicks) {
            QVERIFY2(spy->count() == 0, qPrintable(name));
        }
    }
    // Guards the row with the focus on CheckBox1: neither Enter nor Escape may toggle the box, and
    // the bench must not have seen its key change either.
    QCOMPARE(form->key_box(1)->isChecked(), checked);
    QCOMPARE(form->bench.state().key1, 0);
}

void WindowTest::error_in_a_handler_is_reported_and_the_program_goes_on()
{
    QPushButton trigger;
    bool rest_of_handler_ran = false;
    // The handler is wrapped by guarded(), which must turn the exception into a message box
    // instead of letting it leave the slot; Qt does not support exceptions passing through its
    // signal delivery.
    QObject::connect(&trigger, &QPushButton::clicked, &trigger, guarded(form, [&] {
                         throw std::invalid_argument("'x' is not a valid floating point value");
                         rest_of_handler_ran = true;
                     }));

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    QMessageBox::StandardButtons standard_buttons;
    // Set up before the click, since the box appears while click() is still running. The callback
    // copies what it reads into the locals, and the comparisons use the copies after click() has
    // returned. Of the buttons only their number is used afterwards, so the stored pointers are
    // not followed.
    const ModalBoxAnswerer answerer([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        buttons = box.buttons();
        standard_buttons = box.standardButtons();
    });
    trigger.click();
    // Without this check a box that never appeared would be reported as a wrong title or icon
    // instead of as missing.
    QVERIFY(answerer.seen());
    QCOMPARE(standard_buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QVERIFY(!rest_of_handler_ran);
    QCOMPARE(title, QStringLiteral("Измерение силы тока"));
    // The exception's text has no full stop at the end; the box is expected to add one.
    QCOMPARE(text, QStringLiteral("'x' is not a valid floating point value."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);

    // The program carries on: the window still works.
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    // The window is not shown in this test, so the screen is asked for relative to the form.
    QVERIFY(form->controls.experiment.screen->isVisibleTo(form));
}

// Supplies main() with a QApplication, which widgets need. The generated moc file has to be
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(WindowTest)
#include "test_window.moc"
