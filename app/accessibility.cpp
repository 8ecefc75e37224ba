#include "app/accessibility.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "answers/answers.h"
#include "app/controls.h"
#include "app/key_box.h"
#include "bench/bench.h"
#include "bench/meter.h"
#include "bench/tasks.h"
#include "display/needle.h"
#include "display/resistance_label.h"
#include "display/surface.h"

namespace {

QString schematic_name(int task_no) { return QStringLiteral("Схема задания %1").arg(task_no); }

// The description is the control's "What's This?" text too: Qt's UI
// Automation on Windows gives a screen reader that text as the help text,
// where the other platforms read the description.
void give_help_text(QWidget* widget, const QString& text)
{
#if QT_CONFIG(whatsthis)
    widget->setWhatsThis(text);
#else
    // Qt for the browser is built without "What's This?"; its screen readers
    // read the description.
    Q_UNUSED(widget);
    Q_UNUSED(text);
#endif
}

void describe(QWidget* widget, const QString& name, const QString& description = QString())
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
    give_help_text(widget, description);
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
        give_help_text(widget, description);
    }
}

// ---------------------------------------------------------------- roles and actions

// A press that a screen reader asks for reaches the control as an event of
// the program's own, queued behind the events that came before it, and is
// carried out when the event is handled (PressOnRequest).
QEvent::Type press_request_type()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void request_press(QWidget* control) { QCoreApplication::postEvent(control, new QEvent(press_request_type())); }

// Carries out the press requested of its control, as long as the control is
// there.
class PressOnRequest : public QObject {
public:
    PressOnRequest(QWidget* control, std::function<void()> press) : QObject(control), press_(std::move(press))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != press_request_type()) {
            return false;
        }
        press_();
        return true;
    }

private:
    std::function<void()> press_;
};

// The switch: a button whose press does what a left click on it does. The
// press is carried out once the screen reader's request has been answered, as
// a click arrives from the event queue: a screen reader that waits for the
// answer is not kept waiting through the needle's swing or a message box, and
// a press during a swing runs inside the swing's pause, as a click would.
class SwitchInterface : public QAccessibleWidget {
public:
    explicit SwitchInterface(ClickArea* area) : QAccessibleWidget(area, QAccessible::Button) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (widget()->isEnabled()) {
            request_press(widget());
        }
    }
};

// A key box: a check box whose press and toggle both do what a left click on
// it does (the mark toggles, then the box's release handler runs), carried out
// as the switch's press is. The space bar is left as it is.
class KeyBoxInterface : public QAccessibleWidget {
public:
    explicit KeyBoxInterface(KeyBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* box = static_cast<const KeyBox*>(widget());
        state.checkable = true;
        state.checked = box->isChecked();
        state.pressed = box->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (widget()->isEnabled()) {
            request_press(widget());
        }
    }
};

// Gives a control the interface a screen reader sees from now on. Qt makes an
// interface for a control the first time anything asks for one, and the
// window's construction may already have asked (when a screen reader is
// running, every change of a name or a text does), so any such interface is
// dropped first and ours takes its place.
void expose(QWidget* widget, QAccessibleInterface* interface)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    QAccessible::registerAccessibleInterface(interface);
}

// The window is a window to a screen reader; the screens and every other
// plain frame inside it are panels, never windows: a screen reader ignores
// the focus inside what it takes for a window that is not the active one.
// (Qt gives a plain frame the role "border", which reaches the desktop as a
// frame, the role of a top-level window.)
void expose_roles(QWidget& window, const ExperimentControls& experiment)
{
    expose(&window, new QAccessibleWidget(&window, QAccessible::Window));
    const QList<QFrame*> frames = window.findChildren<QFrame*>();
    for (QFrame* frame : frames) {
        if (frame->metaObject() == &QFrame::staticMetaObject) {
            expose(frame, new QAccessibleWidget(frame, QAccessible::Grouping));
        }
    }
    ClickArea* power_switch = experiment.power_switch;
    expose(power_switch, new SwitchInterface(power_switch));
    new PressOnRequest(power_switch, [power_switch] { emit power_switch->clicked(); });
    for (KeyBox* key_box : experiment.key_boxes) {
        expose(key_box, new KeyBoxInterface(key_box));
        new PressOnRequest(key_box, [key_box] { key_box->left_click(); });
    }
}

// ---------------------------------------------------------------- announcements

// One announcement: a notification that a screen reader reads out when it is
// shown. Each announcement is an object of its own with a text that never
// changes, because a screen reader reads the text some time after the event:
// a later announcement must not change what an earlier one says.
class Announcement : public QAccessibleInterface {
public:
    Announcement(QWidget* window, const QString& text) : window_(window), text_(text) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return window_ ? QAccessible::queryAccessibleInterface(window_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text which) const override { return which == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> window_;
    const QString text_;
};

// Says short texts to the screen reader. What is said while a handler runs
// is gathered and said as one announcement once events are handled again
// (after the handler, or at the next pause of a needle swing), so that a
// quick run of changes is heard whole rather than each cutting off the one
// before. Nothing is made while no assistive tool is listening.
class Announcer : public QObject {
public:
    explicit Announcer(QWidget* window) : QObject(window), window_(window) {}

    ~Announcer() override
    {
        for (QAccessible::Id id : said_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    void say(const QString& text)
    {
        if (!QAccessible::isActive() || text.isEmpty()) {
            return;
        }
        pending_ << text;
        if (pending_.size() == 1) {
            QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
        }
    }

private:
    void flush()
    {
        const QString text = pending_.join(QStringLiteral(". "));
        pending_.clear();
        if (!QAccessible::isActive()) {
            return;
        }
        auto* announcement = new Announcement(window_, text);
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(announcement);
        QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        // A screen reader may still be reading the last few; older ones go.
        said_.push_back(id);
        if (said_.size() > kept_) {
            QAccessible::deleteAccessibleInterface(said_.front());
            said_.pop_front();
        }
    }

    static constexpr std::size_t kept_ = 16;
    QWidget* window_;
    QStringList pending_;
    std::deque<QAccessible::Id> said_;
};

// ---------------------------------------------------------------- following the bench

QString switch_text(qint32 power_on)
{
    return power_on == 1 ? QStringLiteral("включен") : QStringLiteral("выключен");
}

QString resistance_text(int ohms) { return QStringLiteral("Сопротивление магазина %1 Ом").arg(ohms); }

// Follows the bench, the needle and the verdict for the screen reader. It
// only listens: to the bench's, the needle's and the answers' signals,
// connected after the window's own followers so that it sees what they have
// done, and to the showing of message boxes.
//
// The descriptions follow every change; what changed is also announced: the
// key after every release on its box (plugged keys are closed, "замкнут"),
// the switch's position when it changes, the box's resistance when it changes,
// the needle's reading when the needle comes to rest (a task change puts it
// at zero without a motion: then the reading is announced if it changed), a
// new verdict, and the text of every message box when it opens. A screen
// reader presents a message box by itself when it sees the box's window
// become active, but not when that happens while it is still busy with the
// click that opened it; the announcement makes sure the text is heard.
class AccessibilityObserver : public QObject {
public:
    AccessibilityObserver(QWidget& window, const ExperimentControls& experiment, const Bench& bench,
                          const Needle& needle, const Answers& answers)
        : QObject(&window), experiment_(experiment), bench_(bench), needle_(needle), announcer_(new Announcer(&window))
    {
        connect(&bench, &Bench::changed, this, [this] { follow_bench(); });
        connect(&bench, &Bench::key_released, this, [this](int n) { follow_key(n); });
        connect(&bench, &Bench::resistance_set, this, [this](int r_box) { follow_resistance(r_box); });
        connect(&bench, &Bench::task_changed, this, [this] { follow_task_change(); });
        connect(&needle, &Needle::moved, this, [this](int offset) { follow_needle(offset); });
        connect(&needle, &Needle::settled, this, [this] { follow_needle_at_rest(); });
        connect(&answers, &Answers::verdict_shown, this, [this](const QString& verdict) { follow_verdict(verdict); });
        qApp->installEventFilter(this);
        power_on_ = bench.state().power_on;
        ohms_ = bench.state().r_box;
        reading_ = needle_reading_text(needle.offset());
        follow_needle(needle.offset());
        follow_bench();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                announcer_->say(box->text());
            }
        }
        return false;
    }

private:
    // The switch's position and the current task; the switch is announced
    // when it changes.
    void follow_bench()
    {
        const BenchState& bench = bench_.state();
        set_description(experiment_.power_switch, switch_text(bench.power_on));
        const Task& task = task_row(bench.task_no);
        set_name(experiment_.schematic, schematic_name(task.task_no));
        set_description(experiment_.schematic, ammeter_place(task));
        set_description(experiment_.drawing, QStringLiteral("Задание %1. %2").arg(task.task_no).arg(ammeter_place(task)));

        if (bench.power_on != power_on_) {
            power_on_ = bench.power_on;
            announcer_->say(QStringLiteral("Выключатель ") + switch_text(power_on_));
        }
    }

    // After a release on a key box: the key and its position. A screen reader
    // tells a clicked box's mark by itself, but often without its name.
    void follow_key(int n)
    {
        const bool plugged = bench_.state().key(n) == 1;
        announcer_->say(key_caption(n) + (plugged ? QStringLiteral(" замкнут") : QStringLiteral(" разомкнут")));
    }

    void follow_resistance(int ohms)
    {
        if (ohms != ohms_) {
            ohms_ = ohms;
            announcer_->say(resistance_text(ohms_));
        }
    }

    void follow_needle(int offset) { set_description(experiment_.needle, needle_reading_text(offset)); }

    void follow_needle_at_rest()
    {
        reading_ = needle_reading_text(needle_.offset());
        announcer_->say(reading_);
    }

    void follow_task_change()
    {
        if (const QString reading = needle_reading_text(needle_.offset()); reading != reading_) {
            reading_ = reading;
            announcer_->say(reading_);
        }
    }

    // A new verdict is announced; a cleared one only changes the label's name,
    // which the label reports by itself.
    void follow_verdict(const QString& verdict)
    {
        if (verdict == verdict_) {
            return;
        }
        verdict_ = verdict;
        if (!verdict.isEmpty()) {
            QAccessibleEvent alert(experiment_.answers.verdict, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
            announcer_->say(verdict);
        }
    }

    const ExperimentControls& experiment_;
    const Bench& bench_;
    const Needle& needle_;
    Announcer* announcer_;
    QString verdict_;
    qint32 power_on_ = 0;
    int ohms_ = 0;
    QString reading_;
};

}  // namespace

QString needle_reading_text(int deflection_px)
{
    return QStringLiteral("Показание %1 А").arg(meter::amperes_text(meter::amperes_for(deflection_px), 2));
}

void install_accessibility(QWidget& window, const WindowControls& controls, const Bench& bench, const Needle& needle,
                           const Answers& answers)
{
    const StripControls& strip = controls.strip;
    const TitleControls& title = controls.title;
    const ExperimentControls& experiment = controls.experiment;

    // Buttons and key boxes are called by their texts.
    const std::pair<QAbstractButton*, QString> buttons[] = {
        {strip.title, QStringLiteral("Показать заставку")},
        {strip.procedure, QStringLiteral("Показать ход работы")},
        {strip.experiment, QStringLiteral("Перейти к эксперименту")},
        {strip.calculator, QStringLiteral("Открыть калькулятор")},
        {strip.close, QStringLiteral("Закрыть программу")},
        {experiment.check, QStringLiteral("Проверить ответы")},
        {experiment.reset, QStringLiteral("Очистить ответы")},
    };
    for (const auto& [button, description] : buttons) {
        describe(button, button->text(), description);
    }
    for (KeyBox* key_box : experiment.key_boxes) {
        describe(key_box, key_box->text(), QStringLiteral("Ключ магазина сопротивлений"));
    }
    // A task button tells where the task puts the ammeter.
    for (const Task& task : task_table) {
        QPushButton* button = experiment.task_buttons.at(task_index(task));
        describe(button, button->text(), ammeter_place(task));
    }

    // The answer fields are called by their labels, without the colon.
    const AnswerControls& answer = experiment.answers;
    describe(answer.division, QStringLiteral("Цена деления амперметра"), QStringLiteral("Ответ в амперах на деление"));
    describe(answer.reading, QStringLiteral("Текущее показание амперметра"), QStringLiteral("Ответ в амперах"));
    describe(answer.limit, QStringLiteral("Предел измерения амперметра"), QStringLiteral("Ответ в амперах"));

    // The screens and the answer frame.
    describe(title.screen, QStringLiteral("Заставка"));
    describe(controls.procedure.screen, QStringLiteral("Ход работы"));
    describe(experiment.screen, QStringLiteral("Эксперимент"));
    describe(experiment.answer_frame, QStringLiteral("Ответы"));

    // The pictures, by what they show.
    describe(title.lettering, QStringLiteral("Измерение силы тока амперметром"), QStringLiteral("Название работы"));
    describe(title.photo, QStringLiteral("Фотография амперметра"));
    // The schematics of the procedure screen, one per task.
    for (const Task& task : task_table) {
        describe(controls.procedure.schematics.at(task_index(task)), schematic_name(task.task_no), ammeter_place(task));
    }
    describe(experiment.drawing, QStringLiteral("Лабораторный стенд"));
    describe(experiment.power_switch, QStringLiteral("Выключатель"));
    describe(experiment.needle, QStringLiteral("Стрелка амперметра"));

    // The labels whose text changes keep their text as their name.
    set_description(experiment.resistance, QStringLiteral("Сопротивление магазина, Ом"));
    set_description(answer.verdict, QStringLiteral("Результат проверки"));

    expose_roles(window, experiment);
    new AccessibilityObserver(window, experiment, bench, needle, answers);
}
