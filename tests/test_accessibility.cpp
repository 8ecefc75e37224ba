// What a screen reader hears and does: the controls' accessible names,
// descriptions and roles, read through the accessibility interfaces as an
// assistive tool reads them, the texts that follow the bench, the
// announcements of what changed, and the actions of the controls, which must
// do what the mouse does.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "app/mainUnit.h"
#include "app/key_box.h"
#include "display/needle.h"
#include "display/surface.h"
#include "modal_box.h"

namespace {

struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString description;  // the object's description when the event came
    QString text;         // a label's text when the event came
    QString announced;    // for an announcement: its text
    QObject* announcer = nullptr;  // and the window that made it
};

std::vector<Heard> heard;

void record(QAccessibleEvent* event)
{
    Heard h{event->type(), event->object(), {}, {}, {}};
    if (auto* widget = qobject_cast<QWidget*>(event->object())) {
        h.description = widget->accessibleDescription();
    }
    if (auto* label = qobject_cast<QLabel*>(event->object())) {
        h.text = label->text();
    }
    if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface* shown = event->accessibleInterface();
        if (shown && shown->role() == QAccessible::Notification) {
            h.announced = shown->text(QAccessible::Name);
            h.announcer = shown->parent() ? shown->parent()->object() : nullptr;
        }
    }
    heard.push_back(h);
}

// What the window announced, one entry per announcement as it was shown.
QStringList announcements(const QObject* window)
{
    QStringList result;
    for (const Heard& h : heard) {
        if (!h.announced.isEmpty() && h.announcer == window) {
            result << h.announced;
        }
    }
    return result;
}

// The same, each announcement split into the texts it joined: what was said
// in what order, however the texts happened to be gathered.
QStringList announced_texts(const QObject* window)
{
    QStringList result;
    for (const QString& announcement : announcements(window)) {
        result << announcement.split(QStringLiteral(". "));
    }
    return result;
}

// Handles what is queued and what that queues in turn: an accessible action
// runs from the event queue, and an announcement is made from it.
void handle_queued()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Carries out an action of a control's accessible interface, as an assistive
// tool does: the control must offer it by that name.
void act(QWidget* control, const QString& action)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(control);
    QVERIFY(interface);
    QAccessibleActionInterface* actions = interface->actionInterface();
    QVERIFY2(actions, qPrintable(control->objectName()));
    QVERIFY2(actions->actionNames().contains(action),
             qPrintable(control->objectName() + ": " + actions->actionNames().join(", ")));
    actions->doAction(action);
}

// Closes every message box that opens while it lives, keeping their texts.
class BoxCloser : public QObject {
public:
    BoxCloser()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer_.start(5);
    }

    QStringList texts;

private:
    QTimer timer_;
};

// Watches the needle and presses the switch once more when the needle has
// passed the middle of its way up to 2 A.
class SecondPress : public QObject {
public:
    SecondPress(MainWindow* form, std::function<void()> press) : form_(form), press_(std::move(press))
    {
        form->controls.experiment.needle->installEventFilter(this);
    }

    std::vector<int> path;  // every position the needle was moved to
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            path.push_back(form_->controls.experiment.needle->x() - form_->bench.state().needle_base);
            if (!pressed && path.back() >= 100 && form_->bench.state().power_on == 1) {
                pressed = true;
                press_();
            }
        }
        return false;
    }

private:
    MainWindow* form_;
    std::function<void()> press_;
};

void show_experiment(MainWindow* form)
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
}

QString accessible_text(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    return interface ? interface->text(which) : QStringLiteral("<no interface>");
}

QString name_of(QWidget* widget) { return accessible_text(widget, QAccessible::Name); }
QString description_of(QWidget* widget) { return accessible_text(widget, QAccessible::Description); }

const QString place1 = QStringLiteral("Амперметр между магазином сопротивлений и выключателем");
const QString place2 = QStringLiteral("Амперметр между источником тока и магазином сопротивлений");
const QString place3 = QStringLiteral("Амперметр между источником тока и выключателем");

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Offscreen there is no assistive tool to switch accessibility on, so
        // the test plays that tool: it activates it and takes every event.
        QAccessible::installUpdateHandler(record);
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init()
    {
        form = new MainWindow;
        show_experiment(form);
        heard.clear();
    }

    void cleanup()
    {
        delete form;
        heard.clear();
    }

    void controls_data();
    void controls();
    void every_control_that_takes_input_has_a_name();
    void needle_reading_data();
    void needle_reading();
    void needle_reading_follows_the_motion();
    void switch_state_follows_every_way_of_switching();
    void schematic_follows_the_task_data();
    void schematic_follows_the_task();
    void new_verdict_is_announced();
    void roles_no_screen_reader_takes_for_windows();
    void key_box_actions_act_as_left_clicks_data();
    void key_box_actions_act_as_left_clicks();
    void fourth_key_by_action_brings_the_message();
    void action_during_a_swing_acts_as_a_click_during_a_swing_data();
    void action_during_a_swing_acts_as_a_click_during_a_swing();
    void buttons_press_as_they_click();
    void field_focused_by_action_takes_typed_answers();

private:
    // The events of one kind heard for one object: for each, the object's
    // description, or a label's text, at that moment.
    QStringList heard_for(QObject* object, QAccessible::Event type, bool text) const
    {
        QStringList result;
        for (const Heard& h : heard) {
            if (h.object == object && h.type == type) {
                result << (text ? h.text : h.description);
            }
        }
        return result;
    }

    MainWindow* form = nullptr;
};

void AccessibilityTest::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    auto row = [](const char* control, const QString& name, const QString& description) {
        QTest::newRow(control) << QString::fromLatin1(control) << name << description;
    };
    row("Button4", "Заставка", "Показать заставку");
    row("Button1", "Ход работы", "Показать ход работы");
    row("Button2", "Эксперимент", "Перейти к эксперименту");
    row("Button3", "Калькулятор", "Открыть калькулятор");
    row("Button5", "Закрыть", "Закрыть программу");
    row("Button8", "задание 1", place1);
    row("Button9", "задание 2", place2);
    row("Button10", "задание 3", place3);
    row("Button6", "Проверить", "Проверить ответы");
    row("Button7", "Сброс", "Очистить ответы");
    row("CheckBox1", "ключ 1", "Ключ магазина сопротивлений");
    row("CheckBox4", "ключ 4", "Ключ магазина сопротивлений");
    row("Ed_cen", "Цена деления амперметра", "Ответ в амперах на деление");
    row("Ed_pok", "Текущее показание амперметра", "Ответ в амперах");
    row("Ed_pred", "Предел измерения амперметра", "Ответ в амперах");
    row("Image1", "Измерение силы тока амперметром", "Название работы");
    row("Image2", "Фотография амперметра", "");
    row("Image3", "Схема задания 1", place1);
    row("Image4", "Схема задания 2", place2);
    row("Image5", "Схема задания 3", place3);
    row("Img_osn", "Лабораторный стенд", "Задание 1. " + place1);
    row("Img_shema", "Схема задания 1", place1);
    row("Img_vkl", "Выключатель", "выключен");
    row("Img_str", "Стрелка амперметра", "Показание 0,00 А");
    row("Lbl_Rm", "10", "Сопротивление магазина, Ом");
    row("Lbl_prav", "", "Результат проверки");
}

void AccessibilityTest::controls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(name_of(widget), name);
    QCOMPARE(description_of(widget), description);
    // What UI Automation on Windows gives as the help text.
    QCOMPARE(accessible_text(widget, QAccessible::Help), description);
}

void AccessibilityTest::every_control_that_takes_input_has_a_name()
{
    const QList<QWidget*> widgets = form->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<ClickArea*>(widget)) {
            QVERIFY2(!name_of(widget).isEmpty(), qPrintable(widget->objectName()));
            QVERIFY2(!description_of(widget).isEmpty(), qPrintable(widget->objectName()));
        }
    }
}

void AccessibilityTest::needle_reading_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("deflection");
    QTest::addColumn<QString>("description");

    QTest::newRow("task 1, zero") << 1 << 0 << "Показание 0,00 А";
    QTest::newRow("task 1, 0.40 A") << 1 << 40 << "Показание 0,40 А";
    QTest::newRow("task 1, a step between ticks") << 1 << 7 << "Показание 0,07 А";
    QTest::newRow("task 2, full scale") << 2 << 200 << "Показание 2,00 А";
    QTest::newRow("task 2, past full scale on the way up") << 2 << 204 << "Показание 2,04 А";
    QTest::newRow("task 3, 0.67 A") << 3 << 67 << "Показание 0,67 А";
    QTest::newRow("task 3, below zero on the way back") << 3 << -4 << "Показание -0,04 А";
}

void AccessibilityTest::needle_reading()
{
    QFETCH(int, task);
    QFETCH(int, deflection);
    QFETCH(QString, description);

    const auto& buttons = form->controls.experiment.task_buttons;
    if (task != 1) {
        QTest::mouseClick(buttons[task - 1], Qt::LeftButton);
    }
    QCOMPARE(form->bench.state().task_no, task);

    // The reading counts from the task's own zero.
    form->needle->show_deflection(deflection);
    QCOMPARE(form->controls.experiment.needle->x(), form->bench.state().needle_base + deflection);
    QCOMPARE(description_of(form->controls.experiment.needle), description);
    QCOMPARE(accessible_text(form->controls.experiment.needle, QAccessible::Help), description);
}

void AccessibilityTest::needle_reading_follows_the_motion()
{
    QTest::mouseClick(form->key_box(4), Qt::LeftButton);  // 5 ohm: 0.40 A
    heard.clear();

    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);  // on: the needle swings up
    QCOMPARE(description_of(form->controls.experiment.needle), QStringLiteral("Показание 0,40 А"));
    const QStringList up = heard_for(form->controls.experiment.needle, QAccessible::DescriptionChanged, false);
    // Told at every step, the overshoot included, then settled on the reading.
    QVERIFY2(up.contains(QStringLiteral("Показание 0,20 А")), qPrintable(up.join(" | ")));
    QVERIFY2(up.contains(QStringLiteral("Показание 0,44 А")), qPrintable(up.join(" | ")));
    QCOMPARE(up.last(), QStringLiteral("Показание 0,40 А"));

    heard.clear();
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);  // off: it swings back
    QCOMPARE(description_of(form->controls.experiment.needle), QStringLiteral("Показание 0,00 А"));
    const QStringList back = heard_for(form->controls.experiment.needle, QAccessible::DescriptionChanged, false);
    QVERIFY2(back.contains(QStringLiteral("Показание 0,20 А")), qPrintable(back.join(" | ")));
    QCOMPARE(back.last(), QStringLiteral("Показание 0,00 А"));
}

void AccessibilityTest::switch_state_follows_every_way_of_switching()
{
    const QString on = QStringLiteral("включен");
    const QString off = QStringLiteral("выключен");

    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    QCOMPARE(description_of(form->controls.experiment.power_switch), on);
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    QCOMPARE(description_of(form->controls.experiment.power_switch), off);

    // A key change switches the power off.
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    QCOMPARE(description_of(form->controls.experiment.power_switch), on);
    QTest::mouseClick(form->key_box(2), Qt::LeftButton);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(description_of(form->controls.experiment.power_switch), off);

    // So does a task change, without a swing back.
    handle_queued();  // events are handled between two clicks of the pupil
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    QCOMPARE(description_of(form->controls.experiment.power_switch), on);
    handle_queued();  // events are handled between two clicks of the pupil
    QTest::mouseClick(form->controls.experiment.task_buttons[2], Qt::LeftButton);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(description_of(form->controls.experiment.power_switch), off);
    QCOMPARE(description_of(form->controls.experiment.needle), QStringLiteral("Показание 0,00 А"));

    // Each change of the switch is announced, and the needle's reading only
    // where the needle came to rest, never on the way.
    handle_queued();
    QCOMPARE(announced_texts(form), (QStringList{
                                        "Выключатель включен", "Показание 0,20 А",
                                        "Выключатель выключен", "Показание 0,00 А",
                                        "Выключатель включен", "Показание 0,20 А",
                                        "Выключатель выключен", "Показание 0,00 А", "ключ 2 замкнут",
                                        "Сопротивление магазина 8 Ом",
                                        "Выключатель включен", "Показание 0,25 А",
                                        "Выключатель выключен", "Показание 0,00 А",
                                    }));
    // What one handler changes after the needle's last pause is heard as one
    // announcement: the rest of a key change, and a task change.
    const QStringList whole = announcements(form);
    QVERIFY2(whole.contains(QStringLiteral("Показание 0,00 А. ключ 2 замкнут. Сопротивление магазина 8 Ом")),
             qPrintable(whole.join(" | ")));
    QCOMPARE(whole.last(), QStringLiteral("Выключатель выключен. Показание 0,00 А"));
}

void AccessibilityTest::schematic_follows_the_task_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");

    QTest::newRow("task 2") << QList<int>{2} << "Схема задания 2" << place2;
    QTest::newRow("task 3") << QList<int>{3} << "Схема задания 3" << place3;
    QTest::newRow("task 3, then back to 1") << QList<int>{3, 1} << "Схема задания 1" << place1;
}

void AccessibilityTest::schematic_follows_the_task()
{
    QFETCH(QList<int>, chosen);
    QFETCH(QString, name);
    QFETCH(QString, place);

    const auto& buttons = form->controls.experiment.task_buttons;
    for (int task : chosen) {
        QTest::mouseClick(buttons[task - 1], Qt::LeftButton);
    }
    QCOMPARE(name_of(form->controls.experiment.schematic), name);
    QCOMPARE(description_of(form->controls.experiment.schematic), place);
    QCOMPARE(description_of(form->controls.experiment.drawing), QStringLiteral("Задание %1. ").arg(chosen.last()) + place);
    QVERIFY(heard_for(form->controls.experiment.schematic, QAccessible::NameChanged, false).size() >= 1);
}

void AccessibilityTest::new_verdict_is_announced()
{
    auto check = [this] { QTest::mouseClick(form->controls.experiment.check, Qt::LeftButton); };
    auto alerts = [this] { return heard_for(form->controls.experiment.answers.verdict, QAccessible::Alert, true); };

    form->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
    form->controls.experiment.answers.reading->setText(QStringLiteral("0,2"));
    form->controls.experiment.answers.limit->setText(QStringLiteral("2"));
    check();
    // Announced once the label already shows the verdict.
    QCOMPARE(alerts(), QStringList{QStringLiteral("Правильно")});

    check();  // the same verdict again: nothing new to announce
    QCOMPARE(alerts().size(), 1);

    form->controls.experiment.answers.reading->setText(QStringLiteral("0,5"));
    check();
    QCOMPARE(alerts(), (QStringList{QStringLiteral("Правильно"), QStringLiteral("Неправильно")}));

    // A reading that is not a number: the error box, and the old verdict is
    // not announced as if it were new.
    form->controls.experiment.answers.reading->clear();
    const ModalBoxAnswerer answerer;
    check();
    QVERIFY(answerer.seen());
    QCOMPARE(form->controls.experiment.answers.verdict->text(), QStringLiteral("Неправильно"));
    QCOMPARE(alerts().size(), 2);
    // The verdicts and the error box's text were announced.
    handle_queued();
    QCOMPARE(announced_texts(form), (QStringList{QStringLiteral("Правильно"), QStringLiteral("Неправильно"),
                                                 QStringLiteral("'' is not a valid floating point value.")}));

    // Cleared, then the same verdict as before: it is new again.
    QTest::mouseClick(form->controls.experiment.reset, Qt::LeftButton);
    QCOMPARE(alerts().size(), 2);
    form->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
    form->controls.experiment.answers.reading->setText(QStringLiteral("0,5"));
    form->controls.experiment.answers.limit->setText(QStringLiteral("2"));
    check();
    QCOMPARE(alerts().size(), 3);
    QCOMPARE(alerts().last(), QStringLiteral("Неправильно"));
}

void AccessibilityTest::roles_no_screen_reader_takes_for_windows()
{
    // The window is a window; the screens are named panels.
    QCOMPARE(QAccessible::queryAccessibleInterface(form)->role(), QAccessible::Window);
    const std::pair<QWidget*, QString> screens[] = {
        {form->controls.title.screen, "Заставка"}, {form->controls.procedure.screen, "Ход работы"}, {form->controls.experiment.screen, "Эксперимент"}};
    for (const auto& [screen, name] : screens) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(screen);
        QCOMPARE(interface->role(), QAccessible::Grouping);
        QCOMPARE(interface->text(QAccessible::Name), name);
    }

    // Nothing inside the window has a role that reaches the desktop as a
    // top-level window: a screen reader would ignore the focus inside it.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* interface) {
        for (int i = 0; i < interface->childCount(); ++i) {
            QAccessibleInterface* child = interface->child(i);
            QVERIFY(child);
            const QAccessible::Role role = child->role();
            QVERIFY2(role != QAccessible::Window && role != QAccessible::Border && role != QAccessible::Dialog,
                     qPrintable(child->object()->objectName() + QStringLiteral(" has role %1").arg(role)));
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(form));

    // The switch is a button, the key boxes check boxes that tell their mark.
    QCOMPARE(QAccessible::queryAccessibleInterface(form->controls.experiment.power_switch)->role(), QAccessible::Button);
    QTest::mouseClick(form->key_box(3), Qt::LeftButton);
    QAccessibleInterface* key_box = QAccessible::queryAccessibleInterface(form->key_box(3));
    QCOMPARE(key_box->role(), QAccessible::CheckBox);
    QVERIFY(key_box->state().checkable);
    QVERIFY(key_box->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(form->key_box(2))->state().checked);
}

void AccessibilityTest::key_box_actions_act_as_left_clicks_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
}

void AccessibilityTest::key_box_actions_act_as_left_clicks()
{
    QFETCH(QString, action);

    // The road with the mouse, on a window of its own: keys 2, 3 and 4, then
    // the switch.
    MainWindow by_mouse;
    show_experiment(&by_mouse);
    for (KeyBox* box : {by_mouse.key_box(2), by_mouse.key_box(3), by_mouse.key_box(4)}) {
        QTest::mouseClick(box, Qt::LeftButton);
    }
    const QImage keys_by_mouse = by_mouse.controls.experiment.drawing->canvas().copy();
    QTest::mouseClick(by_mouse.controls.experiment.power_switch, Qt::LeftButton);
    handle_queued();

    // The same road by actions.
    for (KeyBox* box : {form->key_box(2), form->key_box(3), form->key_box(4)}) {
        form->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
        act(box, action);
        QVERIFY(!box->isChecked());  // carried out from the event queue, after the request
        handle_queued();
        QVERIFY(box->isChecked());
        QCOMPARE(form->controls.experiment.answers.division->text(), QString());  // the release handler reset the answers
    }
    QCOMPARE(form->bench.state().r_box, 1);
    QCOMPARE(form->controls.experiment.resistance->text(), QStringLiteral("1"));
    QCOMPARE((QList<int>{form->bench.state().key1, form->bench.state().key2, form->bench.state().key3, form->bench.state().key4}),
             (QList<int>{0, 1, 1, 1}));
    QCOMPARE(form->controls.experiment.drawing->canvas(), keys_by_mouse);  // the plugs drawn as after the clicks

    act(form->controls.experiment.power_switch, QAccessibleActionInterface::pressAction());
    handle_queued();
    QCOMPARE(form->bench.state().power_on, 1);
    QCOMPARE(form->controls.experiment.needle->x() - form->bench.state().needle_base, 200);
    QCOMPARE(description_of(form->controls.experiment.needle), QStringLiteral("Показание 2,00 А"));
    QCOMPARE(form->controls.experiment.drawing->canvas(), by_mouse.controls.experiment.drawing->canvas());  // the switch drawn on

    // Both roads were heard alike, the reading once the needle had settled.
    const QStringList expected{"ключ 2 замкнут", "Сопротивление магазина 8 Ом", "ключ 3 замкнут",
                               "Сопротивление магазина 6 Ом", "ключ 4 замкнут", "Сопротивление магазина 1 Ом",
                               "Выключатель включен", "Показание 2,00 А"};
    QCOMPARE(announced_texts(&by_mouse), expected);
    QCOMPARE(announced_texts(form), expected);
}

void AccessibilityTest::fourth_key_by_action_brings_the_message()
{
    for (KeyBox* box : {form->key_box(1), form->key_box(2), form->key_box(3)}) {
        act(box, QAccessibleActionInterface::toggleAction());
        handle_queued();
    }
    QCOMPARE(form->bench.state().r_box, 5);
    act(form->controls.experiment.power_switch, QAccessibleActionInterface::pressAction());
    handle_queued();
    QCOMPARE(form->bench.state().power_on, 1);
    heard.clear();

    BoxCloser closer;
    act(form->key_box(4), QAccessibleActionInterface::pressAction());
    handle_queued();
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Один из ключей должен быть разомкнут!")});
    QVERIFY(!form->key_box(4)->isChecked());  // the box stays open
    QCOMPARE(form->bench.state().key4, 0);
    QCOMPARE(form->bench.state().r_box, 5);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->controls.experiment.needle->x() - form->bench.state().needle_base, 0);
    QCOMPARE(announced_texts(form), (QStringList{"Один из ключей должен быть разомкнут!", "Выключатель выключен",
                                                  "Показание 0,00 А", "ключ 4 разомкнут"}));
}

void AccessibilityTest::action_during_a_swing_acts_as_a_click_during_a_swing_data()
{
    QTest::addColumn<bool>("by_action");
    QTest::newRow("a click") << false;
    QTest::newRow("the press action") << true;
}

void AccessibilityTest::action_during_a_swing_acts_as_a_click_during_a_swing()
{
    QFETCH(bool, by_action);
    for (KeyBox* box : {form->key_box(2), form->key_box(3), form->key_box(4)}) {
        QTest::mouseClick(box, Qt::LeftButton);  // 1 ohm: a swing to 200 px
    }
    handle_queued();
    heard.clear();

    // The second press reaches the window from the event queue while the
    // needle pauses on its way up, as a click during the swing would.
    MainWindow* const window = form;
    SecondPress second(window, [window, by_action] {
        if (by_action) {
            act(window->controls.experiment.power_switch, QAccessibleActionInterface::pressAction());
        } else {
            QTimer::singleShot(0, window, [window] { QTest::mouseClick(window->controls.experiment.power_switch, Qt::LeftButton); });
        }
    });
    QSignalSpy settled(form->needle, &Needle::settled);
    form->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
    QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton);
    handle_queued();
    QVERIFY(second.pressed);

    // The second press ran inside the swing: the nested swing back started
    // from the reading, then the first swing went on up to its end and, the
    // power being off, back to zero.
    const std::vector<int>& path = second.path;
    const auto nested = std::adjacent_find(path.begin(), path.end(), [](int a, int b) { return a >= 100 && a < 200 && b == 200; });
    QVERIFY2(nested != path.end(), "no swing back from the reading inside the swing up");
    QVERIFY(std::find(nested, path.end(), 204) != path.end());
    QCOMPARE(path.back(), 0);
    QCOMPARE(form->bench.state().power_on, 0);
    QCOMPARE(form->controls.experiment.answers.division->text(), QString());  // switching off reset the answers
    QCOMPARE(description_of(form->controls.experiment.power_switch), QStringLiteral("выключен"));

    // The needle came to rest once: the reading is told once, at the end.
    QCOMPARE(settled.count(), 1);
    QCOMPARE(announced_texts(form),
             (QStringList{"Выключатель включен", "Выключатель выключен", "Показание 0,00 А"}));
}

void AccessibilityTest::buttons_press_as_they_click()
{
    // Qt's own press action of each button, against what its click does.
    struct Case {
        QPushButton* button;
        std::function<void()> before;
        std::function<bool()> done;
    };
    MainWindow* const f = form;
    const Case cases[] = {
        {f->controls.strip.procedure, [] {}, [f] { return f->controls.procedure.screen->isVisible() && !f->controls.experiment.screen->isVisible(); }},
        {f->controls.strip.title, [] {}, [f] { return f->controls.title.screen->isVisible() && !f->controls.procedure.screen->isVisible(); }},
        {f->controls.strip.experiment, [] {}, [f] { return f->controls.experiment.screen->isVisible() && !f->controls.title.screen->isVisible(); }},
        {f->controls.experiment.task_buttons[1], [] {}, [f] { return f->bench.state().task_no == 2 && !f->controls.experiment.task_buttons[1]->isEnabled(); }},
        {f->controls.experiment.task_buttons[2], [] {}, [f] { return f->bench.state().task_no == 3 && f->controls.experiment.task_buttons[1]->isEnabled(); }},
        {f->controls.experiment.task_buttons[0], [] {}, [f] { return f->bench.state().task_no == 1 && !f->controls.experiment.task_buttons[0]->isEnabled(); }},
        {f->controls.experiment.check,
         [f] {
             f->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
             f->controls.experiment.answers.reading->setText(QStringLiteral("0,2"));
             f->controls.experiment.answers.limit->setText(QStringLiteral("2"));
         },
         [f] { return f->controls.experiment.answers.verdict->text() == QStringLiteral("Правильно"); }},
        {f->controls.experiment.reset, [] {}, [f] { return f->controls.experiment.answers.verdict->text().isEmpty() && f->controls.experiment.answers.reading->text().isEmpty(); }},
        {f->controls.strip.close, [] {}, [f] { return !f->isVisible(); }},
    };
    for (const Case& c : cases) {
        c.before();
        act(c.button, QAccessibleActionInterface::pressAction());
        QTRY_VERIFY2_WITH_TIMEOUT(c.done(), qPrintable(c.button->objectName()), 30000);
    }
}

void AccessibilityTest::field_focused_by_action_takes_typed_answers()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    for (QLineEdit* field : {form->controls.experiment.answers.division, form->controls.experiment.answers.reading, form->controls.experiment.answers.limit}) {
        field->clear();
        act(field, QAccessibleActionInterface::setFocusAction());
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(QAccessible::queryAccessibleInterface(field)->state().focused);
        // Typed to whatever has the focus, through the fields' key filter.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.5.a,-"));
        QCOMPARE(field->text(), QStringLiteral("1,5"));
    }
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
