#include "app/accessibility.h"

#include <array>

#include <QAccessible>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/mainUnit.h"
#include "bench/key_box.h"
#include "display/surface.h"

namespace {

// Where the ammeter stands in the loop, for tasks 1 to 3.
QString ammeter_place(int task_no)
{
    switch (task_no) {
    case 1:
        return QStringLiteral("Амперметр между магазином сопротивлений и выключателем");
    case 2:
        return QStringLiteral("Амперметр между источником тока и магазином сопротивлений");
    case 3:
        return QStringLiteral("Амперметр между источником тока и выключателем");
    default:
        return QString();
    }
}

QString schematic_name(int task_no) { return QStringLiteral("Схема задания %1").arg(task_no); }

void describe(QWidget* widget, const QString& name, const QString& description = QString())
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// Setting a name or a description tells the screen reader that it changed, so
// only what really changed is set again.
void set_name(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
}

void set_description(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description) {
        widget->setAccessibleDescription(description);
    }
}

// Follows the bench and the verdict for the screen reader. It only watches:
// the needle's moves, the task buttons' enabling, and the click signals of the
// switch, the key boxes and the answer buttons, connected after the window's
// own handlers so that it sees what they have done.
class AccessibilityObserver : public QObject {
public:
    explicit AccessibilityObserver(TForm1* form)
        : QObject(form), form_(form), needle_(form->Img_str), task_buttons_{form->Button8, form->Button9, form->Button10}
    {
        form->Img_str->installEventFilter(this);
        for (QObject* task_button : task_buttons_) {
            task_button->installEventFilter(this);
        }
        connect(form_->Img_vkl, &ClickArea::clicked, this, [this] { follow_bench(); });
        for (KeyBox* key_box : {form_->CheckBox1, form_->CheckBox2, form_->CheckBox3, form_->CheckBox4}) {
            connect(key_box, &KeyBox::mouse_up, this, [this] { follow_bench(); });
        }
        connect(form_->Button6, &QPushButton::clicked, this, [this] { follow_verdict(); });
        connect(form_->Button7, &QPushButton::clicked, this, [this] { follow_verdict(); });
        verdict_ = form_->Lbl_prav->text();
        follow_bench();
    }

protected:
    // Events also reach the watched controls while the window is being torn
    // down, so the filter tells them apart by its own copies of their
    // addresses; the window is only read for the events that matter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((watched == needle_ && event->type() == QEvent::Move) ||
            (watched != needle_ && event->type() == QEvent::EnabledChange)) {
            follow_bench();
        }
        return false;
    }

private:
    // The needle's reading, the switch's position and the current task.
    void follow_bench()
    {
        const BenchState& bench = form_->bench;
        set_description(form_->Img_str, needle_reading_text(form_->Img_str->x() - bench.needle_base));
        set_description(form_->Img_vkl, bench.power_on == 1 ? QStringLiteral("включен") : QStringLiteral("выключен"));
        set_name(form_->Img_shema, schematic_name(bench.task_no));
        set_description(form_->Img_shema, ammeter_place(bench.task_no));
        set_description(form_->Img_osn, QStringLiteral("Задание %1. %2").arg(bench.task_no).arg(ammeter_place(bench.task_no)));
    }

    // A new verdict is announced; a cleared one only changes the label's name,
    // which the label reports by itself.
    void follow_verdict()
    {
        const QString verdict = form_->Lbl_prav->text();
        if (verdict == verdict_) {
            return;
        }
        verdict_ = verdict;
        if (!verdict.isEmpty()) {
            QAccessibleEvent alert(form_->Lbl_prav, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }

    TForm1* form_;
    const QObject* needle_;
    const std::array<QObject*, 3> task_buttons_;
    QString verdict_;
};

}  // namespace

QString needle_reading_text(int deflection_px)
{
    QString amperes = QString::number(deflection_px / 100.0, 'f', 2);
    amperes.replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("Показание %1 А").arg(amperes);
}

void install_accessibility(TForm1* form)
{
    // Buttons and key boxes are called by their texts.
    const std::pair<QAbstractButton*, QString> buttons[] = {
        {form->Button4, QStringLiteral("Показать заставку")},
        {form->Button1, QStringLiteral("Показать ход работы")},
        {form->Button2, QStringLiteral("Перейти к эксперименту")},
        {form->Button3, QStringLiteral("Открыть калькулятор")},
        {form->Button5, QStringLiteral("Закрыть программу")},
        {form->Button8, ammeter_place(1)},
        {form->Button9, ammeter_place(2)},
        {form->Button10, ammeter_place(3)},
        {form->Button6, QStringLiteral("Проверить ответы")},
        {form->Button7, QStringLiteral("Очистить ответы")},
        {form->CheckBox1, QStringLiteral("Ключ магазина сопротивлений")},
        {form->CheckBox2, QStringLiteral("Ключ магазина сопротивлений")},
        {form->CheckBox3, QStringLiteral("Ключ магазина сопротивлений")},
        {form->CheckBox4, QStringLiteral("Ключ магазина сопротивлений")},
    };
    for (const auto& [button, description] : buttons) {
        describe(button, button->text(), description);
    }

    // The answer fields are called by their labels, without the colon.
    describe(form->Ed_cen, QStringLiteral("Цена деления амперметра"), QStringLiteral("Ответ в амперах на деление"));
    describe(form->Ed_pok, QStringLiteral("Текущее показание амперметра"), QStringLiteral("Ответ в амперах"));
    describe(form->Ed_pred, QStringLiteral("Предел измерения амперметра"), QStringLiteral("Ответ в амперах"));

    // The screens and the answer frame.
    describe(form->P1, QStringLiteral("Заставка"));
    describe(form->P2, QStringLiteral("Ход работы"));
    describe(form->P3, QStringLiteral("Эксперимент"));
    describe(form->GroupBox4, QStringLiteral("Ответы"));

    // The pictures, by what they show.
    describe(form->Image1, QStringLiteral("Измерение силы тока амперметром"), QStringLiteral("Название работы"));
    describe(form->Image2, QStringLiteral("Фотография амперметра"));
    describe(form->Image3, schematic_name(1), ammeter_place(1));
    describe(form->Image4, schematic_name(2), ammeter_place(2));
    describe(form->Image5, schematic_name(3), ammeter_place(3));
    describe(form->Img_osn, QStringLiteral("Лабораторный стенд"));
    describe(form->Img_vkl, QStringLiteral("Выключатель"));
    describe(form->Img_str, QStringLiteral("Стрелка амперметра"));

    // The labels whose text changes keep their text as their name.
    form->Lbl_Rm->setAccessibleDescription(QStringLiteral("Сопротивление магазина, Ом"));
    form->Lbl_prav->setAccessibleDescription(QStringLiteral("Результат проверки"));

    new AccessibilityObserver(form);
}
