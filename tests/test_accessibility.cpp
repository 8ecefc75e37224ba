// What a screen reader hears: the controls' accessible names and descriptions,
// read through the accessibility interfaces as an assistive tool reads them,
// the texts that follow the bench, and the announcement of a new verdict.

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "app/mainUnit.h"
#include "bench/key_box.h"
#include "display/surface.h"

namespace {

struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString description;  // the object's description when the event came
    QString text;         // a label's text when the event came
};

std::vector<Heard> heard;

void record(QAccessibleEvent* event)
{
    Heard h{event->type(), event->object(), {}, {}};
    if (auto* widget = qobject_cast<QWidget*>(event->object())) {
        h.description = widget->accessibleDescription();
    }
    if (auto* label = qobject_cast<QLabel*>(event->object())) {
        h.text = label->text();
    }
    heard.push_back(h);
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
        form = new TForm1;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::mouseClick(form->Button2, Qt::LeftButton);  // the experiment screen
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

    TForm1* form = nullptr;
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

    QPushButton* buttons[] = {form->Button8, form->Button9, form->Button10};
    if (task != 1) {
        QTest::mouseClick(buttons[task - 1], Qt::LeftButton);
    }
    QCOMPARE(form->bench.task_no, task);

    // The reading counts from the task's own zero.
    form->Img_str->move(form->bench.needle_base + deflection, form->Img_str->y());
    QCOMPARE(description_of(form->Img_str), description);
}

void AccessibilityTest::needle_reading_follows_the_motion()
{
    QTest::mouseClick(form->CheckBox4, Qt::LeftButton);  // 5 ohm: 0.40 A
    heard.clear();

    QTest::mouseClick(form->Img_vkl, Qt::LeftButton);  // on: the needle swings up
    QCOMPARE(description_of(form->Img_str), QStringLiteral("Показание 0,40 А"));
    const QStringList up = heard_for(form->Img_str, QAccessible::DescriptionChanged, false);
    // Told at every step, the overshoot included, then settled on the reading.
    QVERIFY2(up.contains(QStringLiteral("Показание 0,20 А")), qPrintable(up.join(" | ")));
    QVERIFY2(up.contains(QStringLiteral("Показание 0,44 А")), qPrintable(up.join(" | ")));
    QCOMPARE(up.last(), QStringLiteral("Показание 0,40 А"));

    heard.clear();
    QTest::mouseClick(form->Img_vkl, Qt::LeftButton);  // off: it swings back
    QCOMPARE(description_of(form->Img_str), QStringLiteral("Показание 0,00 А"));
    const QStringList back = heard_for(form->Img_str, QAccessible::DescriptionChanged, false);
    QVERIFY2(back.contains(QStringLiteral("Показание 0,20 А")), qPrintable(back.join(" | ")));
    QCOMPARE(back.last(), QStringLiteral("Показание 0,00 А"));
}

void AccessibilityTest::switch_state_follows_every_way_of_switching()
{
    const QString on = QStringLiteral("включен");
    const QString off = QStringLiteral("выключен");

    QTest::mouseClick(form->Img_vkl, Qt::LeftButton);
    QCOMPARE(description_of(form->Img_vkl), on);
    QTest::mouseClick(form->Img_vkl, Qt::LeftButton);
    QCOMPARE(description_of(form->Img_vkl), off);

    // A key change switches the power off.
    QTest::mouseClick(form->Img_vkl, Qt::LeftButton);
    QCOMPARE(description_of(form->Img_vkl), on);
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
    QCOMPARE(form->bench.power_on, 0);
    QCOMPARE(description_of(form->Img_vkl), off);

    // So does a task change, without a swing back.
    QTest::mouseClick(form->Img_vkl, Qt::LeftButton);
    QCOMPARE(description_of(form->Img_vkl), on);
    QTest::mouseClick(form->Button10, Qt::LeftButton);
    QCOMPARE(form->bench.power_on, 0);
    QCOMPARE(description_of(form->Img_vkl), off);
    QCOMPARE(description_of(form->Img_str), QStringLiteral("Показание 0,00 А"));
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

    QPushButton* buttons[] = {form->Button8, form->Button9, form->Button10};
    for (int task : chosen) {
        QTest::mouseClick(buttons[task - 1], Qt::LeftButton);
    }
    QCOMPARE(name_of(form->Img_shema), name);
    QCOMPARE(description_of(form->Img_shema), place);
    QCOMPARE(description_of(form->Img_osn), QStringLiteral("Задание %1. ").arg(chosen.last()) + place);
    QVERIFY(heard_for(form->Img_shema, QAccessible::NameChanged, false).size() >= 1);
}

void AccessibilityTest::new_verdict_is_announced()
{
    auto check = [this] { QTest::mouseClick(form->Button6, Qt::LeftButton); };
    auto alerts = [this] { return heard_for(form->Lbl_prav, QAccessible::Alert, true); };

    form->Ed_cen->setText(QStringLiteral("0,05"));
    form->Ed_pok->setText(QStringLiteral("0,2"));
    form->Ed_pred->setText(QStringLiteral("2"));
    check();
    // Announced once the label already shows the verdict.
    QCOMPARE(alerts(), QStringList{QStringLiteral("Правильно")});

    check();  // the same verdict again: nothing new to announce
    QCOMPARE(alerts().size(), 1);

    form->Ed_pok->setText(QStringLiteral("0,5"));
    check();
    QCOMPARE(alerts(), (QStringList{QStringLiteral("Правильно"), QStringLiteral("Неправильно")}));

    // A reading that is not a number: the error box, and the old verdict is
    // not announced as if it were new.
    form->Ed_pok->clear();
    bool box_seen = false;
    QTimer::singleShot(0, form, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box_seen = true;
            box->accept();
        }
    });
    check();
    QVERIFY(box_seen);
    QCOMPARE(form->Lbl_prav->text(), QStringLiteral("Неправильно"));
    QCOMPARE(alerts().size(), 2);

    // Cleared, then the same verdict as before: it is new again.
    QTest::mouseClick(form->Button7, Qt::LeftButton);
    QCOMPARE(alerts().size(), 2);
    form->Ed_cen->setText(QStringLiteral("0,05"));
    form->Ed_pok->setText(QStringLiteral("0,5"));
    form->Ed_pred->setText(QStringLiteral("2"));
    check();
    QCOMPARE(alerts().size(), 3);
    QCOMPARE(alerts().last(), QStringLiteral("Неправильно"));
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
