// A pupil who does everything at random, and one who pastes nonsense.
//
// random_actions: with a fixed seed, thousands of random actions on every
// control of the window — left and right clicks, presses released elsewhere,
// the space bar on the key boxes, typed keys, pasted and set texts in the
// answer fields, the task and screen buttons, "Проверить" and "Сброс" and the
// switch. Each action runs from a timer with a small random delay, so that
// many of them land in the needle's pauses, inside a running swing. Message
// boxes are answered as they appear. After every action whose outermost
// handler has returned, the window must be consistent at rest; a watchdog
// thread aborts the process if nothing progresses for a long time. The run
// ends by closing the window in the middle of a swing.
//
// Where the random actions land depends on the machine's timing, so the run is
// steered to what it claims to test, whatever the timing:
// - every eighth action is one the pupil does while the needle swings: if it
//   comes due at rest while fewer actions have run inside others than such
//   ones have been done, the pupil clicks the switch first and does it in the
//   swing's first pause; so at least an eighth of the actions run nested;
// - halfway, once every action in flight has finished, a short lesson: the
//   space bar leaves a key's field out of step with its box, so that the key
//   code 1111 reaches the box (all four plugged), then the fourth key is
//   plugged by the mouse (the key message), then a reading that is not a
//   number is checked (the conversion error).
//
// bad_input: texts no pupil types — a megabyte pasted, control characters,
// digits of other scripts, readings that are not numbers — and what the check
// makes of them.
//
// The default run is sized for CI. A longer soak, by hand:
//   AMMETER_SOAK_ACTIONS=100000 AMMETER_SOAK_SEED=7 ./test_random_pupil random_actions
// AMMETER_SOAK_ACTIONS: the number of random actions (default 2000);
// AMMETER_SOAK_SEED: the seed of the action sequence (default 20240917).
// The sequence of actions follows from the seed alone (with the same standard
// library); where each lands in a swing depends on the machine's timing.
//
// The calculator button is left out: it starts a program of the desktop.

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "answers/checking.h"
#include "answers/number_reader.h"
#include "app/mainUnit.h"
#include "app/key_box.h"
#include "bench/resistance_box.h"
#include "bench/tasks.h"
#include "display/surface.h"

namespace {

const QString key_message = QStringLiteral("Один из ключей должен быть разомкнут!");
const QString error_tail = QStringLiteral("is not a valid floating point value.");
const QString right_text = QStringLiteral("Правильно");
const QString wrong_text = QStringLiteral("Неправильно");

// One action in this many is done while the needle swings, wherever the timing
// puts it; more than a tenth of the actions then run inside another.
constexpr int swing_action_every = 8;

int env_int(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Aborts the process when no action has finished for `limit`: a hang in a
// nested loop would otherwise only end at the test harness's time-out, with
// nothing said about where it hung.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void progress(const QString& last)
    {
        std::lock_guard lock(mutex_);
        ++count_;
        last_ = last.left(200).toStdString();
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        auto seen = count_;
        auto since = std::chrono::steady_clock::now();
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::seconds(1));
            if (count_ != seen) {
                seen = count_;
                since = std::chrono::steady_clock::now();
            } else if (!stop_ && std::chrono::steady_clock::now() - since > limit_) {
                std::fprintf(stderr, "watchdog: no action finished for %lld s; the last one to finish: %s\n",
                             static_cast<long long>(limit_.count()), last_.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    unsigned long long count_ = 0;
    std::string last_ = "none yet";
    std::thread thread_;
};

// QTest warns about every mouse event no widget accepts (right clicks on
// buttons, clicks on labels); thousands of them would bury the output.
QtMessageHandler previous_handler = nullptr;
void quiet_handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform also warns about every message box it shows, and
    // about the scripts of pasted texts its fonts cannot shape.
    if (type == QtWarningMsg && (message.contains(QLatin1String("not accepted by receiving widget")) ||
                                 message.contains(QLatin1String("does not support propagateSizeHints")) ||
                                 message.contains(QLatin1String("OpenType support missing")))) {
        return;
    }
    previous_handler(type, context, message);
}

// Everything the bench record holds, for comparing before and after.
struct BenchCopy {
    qint32 fields[10];
    explicit BenchCopy(const BenchState& b)
        : fields{b.task_no, b.power_on, b.key1, b.key2, b.key3, b.key4, b.r_box, b.full_scale_px, b.deflection,
                 b.needle_base}
    {
    }
    bool operator==(const BenchCopy& other) const { return std::equal(std::begin(fields), std::end(fields), other.fields); }
};

struct TypedAnswers {
    QString cen, pok, pred, verdict;
    bool operator==(const TypedAnswers&) const = default;
    bool cleared() const { return cen.isEmpty() && pok.isEmpty() && pred.isEmpty() && verdict.isEmpty(); }
};

// How many actions have reached what: counted as each action starts, so that
// the difference over an action tells what the actions inside it reached.
struct Touches {
    int answers_written = 0;  // typed, pasted or set in a field, or checked
    int answers_touched = 0;  // the above, or cleared
    int power = 0;            // the switch, a key box, a task button
    int keys = 0;             // a key box, by mouse or space bar
    Touches operator-(const Touches& o) const
    {
        return {answers_written - o.answers_written, answers_touched - o.answers_touched, power - o.power, keys - o.keys};
    }
};

enum class Kind {
    Screen,           // a strip button: "Заставка", "Ход работы", "Эксперимент"
    KeyBoxLeft,       // a left click on a key box
    KeyBoxRight,      // a right click on a key box
    KeyBoxSpace,      // the space bar on a key box
    Task,             // a task button, enabled or not
    SwitchClick,      // a left click on the switch area
    SwitchMiss,       // pressed on the switch, released off it
    SwitchRight,      // a right click on the switch area
    FieldType,        // characters typed into an answer field
    FieldKey,         // an editing or control key in an answer field
    FieldPaste,       // a text pasted with Shift+Insert
    FieldSetText,     // a text put in by the program's means
    Check,            // "Проверить"
    Reset,            // "Сброс"
    Elsewhere,        // a click on a control without a handler
};

struct Action {
    Kind kind = Kind::Elsewhere;
    int target = 0;  // which control of its kind
    Qt::MouseButton button = Qt::LeftButton;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QPoint pos;  // within the control
    bool during_swing = false;  // to be done while the needle swings
    QString describe() const;
};

const char* kind_name(Kind kind)
{
    switch (kind) {
    case Kind::Screen: return "screen button";
    case Kind::KeyBoxLeft: return "left click on key box";
    case Kind::KeyBoxRight: return "right click on key box";
    case Kind::KeyBoxSpace: return "space on key box";
    case Kind::Task: return "task button";
    case Kind::SwitchClick: return "switch click";
    case Kind::SwitchMiss: return "switch press released off it";
    case Kind::SwitchRight: return "right click on switch";
    case Kind::FieldType: return "typing into field";
    case Kind::FieldKey: return "key in field";
    case Kind::FieldPaste: return "paste into field";
    case Kind::FieldSetText: return "text set in field";
    case Kind::Check: return "Проверить";
    case Kind::Reset: return "Сброс";
    case Kind::Elsewhere: return "click elsewhere";
    }
    return "?";
}

QString Action::describe() const
{
    return QStringLiteral("%1 #%2 (text of %3 characters)").arg(QString::fromUtf8(kind_name(kind))).arg(target).arg(text.size());
}

// Texts for the answer fields: mostly what a pupil might type, sometimes what
// only a paste can bring.
QString random_text(std::mt19937& rng)
{
    static const QString pieces[] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9"),
        QStringLiteral(","), QStringLiteral("."), QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("+"),
        QStringLiteral("e"), QStringLiteral("E"), QStringLiteral("a"), QStringLiteral("Ж"), QStringLiteral("0,05"),
        QStringLiteral("0,4"), QStringLiteral("\t"), QStringLiteral("\n"), QString(QChar(0x01)), QString(QChar(0x7f)),
        QString(QChar(0x0663)), QString(QChar(0xff15)), QString(QChar(0x0966)), QString(QChar(0x00a0)),
        QStringLiteral("😀"), QString(QChar(0x200f)), QStringLiteral("'"), QStringLiteral("%1"),
    };
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(pieces)) - 1);
    const int length = std::uniform_int_distribution<int>(0, 100)(rng) < 2 ? 3000
                                                                          : std::uniform_int_distribution<int>(0, 8)(rng);
    QString text;
    for (int i = 0; i < length; ++i) {
        text += pieces[piece(rng)];
    }
    return text;
}

// Types each character as a key press carrying it, whatever its script.
void type_text(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

}  // namespace

class RandomPupilTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void random_actions();
    void bad_input_data();
    void bad_input();

private:
    // The random run.
    Action make_action();
    int make_delay();
    void issue();
    static Action scripted(Kind kind, int target = 0);
    void act_now(const Action& action);
    void give_lesson();
    void fire(const Action& action);
    void perform(const Action& action);
    struct Before;
    void count_touches(const Action& action);
    void check_after(const Action& action, const Before& before, const Touches& inside);
    void check_at_rest();
    void answer_modal_box();
    void problem(const QString& what);

    QLineEdit* field(int n) const;
    KeyBox* key_box(int n) const;
    QPushButton* task_button(int n) const;
    TypedAnswers answers() const;
    QList<bool> boxes() const;
    bool experiment_shown() const { return form->controls.experiment.screen->isVisible(); }

    MainWindow* form = nullptr;
    QObject* scope = nullptr;  // owns the pending action timers
    QTimer* closer = nullptr;
    std::mt19937 rng;

    int issued = 0;
    int in_flight = 0;
    int depth = 0;              // actions running, one inside another
    int finished = 0;
    int nested_switch_clicks = 0;  // switch clicks inside the running outermost action
    Touches touches;
    QList<Kind> running;  // the actions running now, outermost first
    bool box_closing = false;  // a box was answered, its handler has not yet gone on
    int model_r_box = 10;       // what the last work_out_resistance() left, as the key table gives it
    bool rested_on_at_zero = false;  // the last rest had the power on and the needle at zero
    QStringList problems;
    Watchdog* watchdog = nullptr;

    // What happened, to show that the run reached what it claims to test.
    int key_boxes_seen = 0;
    int error_boxes_seen = 0;
    int nested_actions = 0;
    int swing_actions_done = 0;  // of those to be done during a swing
    int swings_started = 0;      // for one of them that came due at rest
    int all_plugged_seen = 0;
    int power_on_at_zero_seen = 0;
};

void RandomPupilTest::initTestCase()
{
    previous_handler = qInstallMessageHandler(quiet_handler);
}

void RandomPupilTest::init()
{
    form = new MainWindow;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    scope = new QObject;
    closer = new QTimer(scope);
    closer->setInterval(3);
    connect(closer, &QTimer::timeout, this, [this] { answer_modal_box(); });
    closer->start();
}

void RandomPupilTest::cleanup()
{
    delete scope;  // pending action timers die with it
    scope = nullptr;
    closer = nullptr;
    delete form;
    form = nullptr;
}

QLineEdit* RandomPupilTest::field(int n) const
{
    QLineEdit* fields[] = {form->controls.experiment.answers.division, form->controls.experiment.answers.reading, form->controls.experiment.answers.limit};
    return fields[n];
}

KeyBox* RandomPupilTest::key_box(int n) const
{
    KeyBox* boxes[] = {form->key_box(1), form->key_box(2), form->key_box(3), form->key_box(4)};
    return boxes[n];
}

QPushButton* RandomPupilTest::task_button(int n) const
{
    const auto& buttons = form->controls.experiment.task_buttons;
    return buttons[n];
}

TypedAnswers RandomPupilTest::answers() const
{
    return {form->controls.experiment.answers.division->text(), form->controls.experiment.answers.reading->text(), form->controls.experiment.answers.limit->text(), form->controls.experiment.answers.verdict->text()};
}

QList<bool> RandomPupilTest::boxes() const
{
    QList<bool> checked;
    for (int n = 0; n < 4; ++n) {
        checked << key_box(n)->isChecked();
    }
    return checked;
}

void RandomPupilTest::problem(const QString& what)
{
    QStringList inside;
    for (Kind kind : running) {
        inside << QString::fromUtf8(kind_name(kind));
    }
    if (problems.size() < 20) {
        problems << (inside.isEmpty() ? what : what + QStringLiteral(" [running: %1]").arg(inside.join(QStringLiteral(" > "))));
    }
}

// TypedAnswers whatever modal box is open, as the pupil would, and checks it is one
// the program may show.
void RandomPupilTest::answer_modal_box()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
        problem(QStringLiteral("an unexpected modal window: %1").arg(QString::fromUtf8(modal->metaObject()->className())));
        modal->close();
        return;
    }
    const QString text = box->text();
    if (text == key_message && box->icon() == QMessageBox::NoIcon) {
        ++key_boxes_seen;
    } else if (text.startsWith(QLatin1Char('\'')) && text.endsWith(error_tail) && text.size() <= 300 &&
               box->icon() == QMessageBox::Critical) {
        ++error_boxes_seen;
    } else {
        problem(QStringLiteral("an unexpected message box (%1 characters): %2").arg(text.size()).arg(text.left(120)));
    }
    if (box->buttons().size() != 1) {
        problem(QStringLiteral("a message box with %1 buttons").arg(box->buttons().size()));
    }
    box->done(QMessageBox::Ok);
    // Timers already due still run before the box's loop returns; hold the
    // actions back until the handler that opened the box has gone on. The
    // posted reset arrives in the next round of whatever loop then runs.
    box_closing = true;
    QMetaObject::invokeMethod(this, [this] { box_closing = false; }, Qt::QueuedConnection);
}

Action RandomPupilTest::make_action()
{
    // Weights per kind; the switch and key boxes start the needle's swings,
    // the rest are quick and mostly land inside them.
    static const std::pair<Kind, int> weights[] = {
        {Kind::Screen, 3},     {Kind::KeyBoxLeft, 12}, {Kind::KeyBoxRight, 3}, {Kind::KeyBoxSpace, 5},
        {Kind::Task, 5},       {Kind::SwitchClick, 8}, {Kind::SwitchMiss, 1},  {Kind::SwitchRight, 1},
        {Kind::FieldType, 14}, {Kind::FieldKey, 10},   {Kind::FieldPaste, 6},  {Kind::FieldSetText, 6},
        {Kind::Check, 12},     {Kind::Reset, 4},       {Kind::Elsewhere, 3},
    };
    int total = 0;
    for (const auto& [kind, weight] : weights) {
        total += weight;
    }
    int pick = std::uniform_int_distribution<int>(0, total - 1)(rng);
    Action action;
    action.kind = Kind::Elsewhere;
    for (const auto& [kind, weight] : weights) {
        if (pick < weight) {
            action.kind = kind;
            break;
        }
        pick -= weight;
    }
    auto any = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    switch (action.kind) {
    case Kind::Screen:
        action.target = any(4) == 0 ? any(2) : 2;  // mostly back to the experiment
        break;
    case Kind::KeyBoxLeft:
    case Kind::KeyBoxRight:
    case Kind::KeyBoxSpace:
        action.target = any(4);
        action.button = action.kind == Kind::KeyBoxRight ? Qt::RightButton : Qt::LeftButton;
        break;
    case Kind::Task:
        action.target = any(3);
        break;
    case Kind::SwitchClick:
    case Kind::SwitchMiss:
    case Kind::SwitchRight:
        action.pos = QPoint(any(65), any(60));
        break;
    case Kind::FieldType: {
        static const char alphabet[] = "0123456789,.,.-+eaЖ ";
        action.target = any(3);
        const int length = 1 + any(5);
        const QString letters = QString::fromUtf8(alphabet);
        for (int i = 0; i < length; ++i) {
            action.text += letters[any(static_cast<int>(letters.size()))];
        }
        break;
    }
    case Kind::FieldKey: {
        static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_Home, Qt::NoModifier},   {Qt::Key_End, Qt::NoModifier},
            {Qt::Key_C, Qt::ControlModifier},    {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},    {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Home, Qt::ShiftModifier},
        };
        action.target = any(3);
        std::tie(action.key, action.modifiers) = keys[any(static_cast<int>(std::size(keys)))];
        break;
    }
    case Kind::FieldPaste:
    case Kind::FieldSetText:
        action.target = any(3);
        action.text = random_text(rng);
        break;
    case Kind::Elsewhere:
        action.target = any(7);
        action.button = any(2) ? Qt::LeftButton : Qt::RightButton;
        break;
    case Kind::Check:
    case Kind::Reset:
        action.button = any(8) ? Qt::LeftButton : Qt::RightButton;
        break;
    }
    return action;
}

// Most actions follow at once, landing in the first steps of a swing; the
// rest spread over the length of a full swing.
int RandomPupilTest::make_delay()
{
    if (std::uniform_int_distribution<int>(0, 9)(rng) < 3) {
        return std::uniform_int_distribution<int>(0, 20)(rng);
    }
    return std::uniform_int_distribution<int>(0, 800)(rng);
}

void RandomPupilTest::issue()
{
    Action action = make_action();
    action.during_swing = issued % swing_action_every == swing_action_every - 1;
    const int delay = make_delay();
    ++issued;
    ++in_flight;
    QTimer::singleShot(delay, scope, [this, action] { fire(action); });
}

// An action of the pupil's own choosing rather than the dice's.
Action RandomPupilTest::scripted(Kind kind, int target)
{
    Action action;
    action.kind = kind;
    action.target = target;
    action.button = kind == Kind::KeyBoxRight ? Qt::RightButton : Qt::LeftButton;
    action.pos = QPoint(30, 30);  // inside the switch
    return action;
}

// Does an action at once, checked as any other. After a message box it waits
// for the box's handler to have gone on, as fire() would.
void RandomPupilTest::act_now(const Action& action)
{
    while (box_closing) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    ++in_flight;
    fire(action);
}

// Run at rest with nothing else in flight, so that no other action lands in
// its swings: each step meets the window its predecessor left. It brings the
// window to what the random actions reach only with the right timing.
void RandomPupilTest::give_lesson()
{
    const int plugged_before = all_plugged_seen;
    const int key_messages_before = key_boxes_seen;
    const int errors_before = error_boxes_seen;
    act_now(scripted(Kind::Screen, 2));

    // All four keys open, box and field alike: a checked box is clicked open;
    // an open one gets a right click, which leaves its mark and sets its field.
    for (int n = 0; n < 4; ++n) {
        act_now(scripted(key_box(n)->isChecked() ? Kind::KeyBoxLeft : Kind::KeyBoxRight, n));
    }
    // The fourth key plugged by the mouse and unplugged by the space bar: its
    // field stays 1. Plugging the other three by the mouse makes the code 1111,
    // with one box open, so no key message stops it.
    act_now(scripted(Kind::KeyBoxLeft, 3));
    act_now(scripted(Kind::KeyBoxSpace, 3));
    for (int n = 0; n < 3; ++n) {
        act_now(scripted(Kind::KeyBoxLeft, n));
    }
    if (all_plugged_seen == plugged_before) {
        const BenchState& b = form->bench.state();
        problem(QStringLiteral("the lesson: the keys came to %1, not to all four plugged")
                    .arg(key_code(b.key1, b.key2, b.key3, b.key4), 4, 10, QLatin1Char('0')));
    }
    // Plugging the fourth box as well: the key message, and the box opens again.
    act_now(scripted(Kind::KeyBoxLeft, 3));
    if (key_boxes_seen == key_messages_before) {
        problem(QStringLiteral("the lesson: plugging the fourth key brought no key message"));
    }
    // A reading with its unit: not a number.
    Action reading = scripted(Kind::FieldSetText, 1);
    reading.text = QStringLiteral("0,2 А");
    act_now(reading);
    act_now(scripted(Kind::Check));
    if (error_boxes_seen == errors_before) {
        problem(QStringLiteral("the lesson: checking the reading '%1' brought no conversion error").arg(reading.text));
    }
}

// The window as an action found it.
struct RandomPupilTest::Before {
    BenchCopy bench;
    TypedAnswers answers;
    QList<bool> boxes;
    int key_boxes_seen;
    int error_boxes_seen;
    bool key_message_due;          // a key box click that makes four plugged
    std::optional<double> reading;  // what "Проверить" reads
    Touches touches;
};

void RandomPupilTest::count_touches(const Action& action)
{
    if (!form->isVisible() || !experiment_shown()) {
        return;  // it will reach nothing of the bench or the answers
    }
    switch (action.kind) {
    case Kind::FieldType:
    case Kind::FieldKey:
    case Kind::FieldPaste:
    case Kind::FieldSetText:
    case Kind::Check:
        ++touches.answers_written;
        ++touches.answers_touched;
        break;
    case Kind::Reset:
        ++touches.answers_touched;
        break;
    case Kind::KeyBoxSpace:
        ++touches.keys;
        break;
    case Kind::KeyBoxLeft:
    case Kind::KeyBoxRight:
        ++touches.keys;
        ++touches.power;
        ++touches.answers_touched;
        break;
    case Kind::SwitchClick:
    case Kind::Task:
        ++touches.power;
        ++touches.answers_touched;
        break;
    default:
        break;
    }
}

void RandomPupilTest::fire(const Action& action)
{
    if (QApplication::activeModalWidget() || box_closing) {
        // A message box is open: the pupil cannot reach the window until it is
        // answered.
        QTimer::singleShot(2, scope, [this, action] { fire(action); });
        return;
    }
    if (action.during_swing && depth == 0 && nested_actions <= swing_actions_done && form->isVisible() &&
        !form->quitting()) {
        // To be done during a swing, it came due at rest, and the timing has
        // not nested enough actions so far: the pupil starts a swing with the
        // switch and acts in its first pause. Thus the actions nested never
        // fall behind the ones of this kind done.
        if (!experiment_shown()) {
            act_now(scripted(Kind::Screen, 2));
        }
        QTimer::singleShot(0, scope, [this, action] { fire(action); });
        ++swings_started;
        act_now(scripted(Kind::SwitchClick));
        return;
    }
    swing_actions_done += action.during_swing;
    if (depth > 0) {
        ++nested_actions;
    } else {
        nested_switch_clicks = 0;
    }
    if (action.kind == Kind::SwitchClick && depth > 0 && experiment_shown()) {
        ++nested_switch_clicks;
    }
    count_touches(action);
    Before before{BenchCopy(form->bench.state()), answers(), boxes(), key_boxes_seen, error_boxes_seen, false, {}, touches};
    if ((action.kind == Kind::KeyBoxLeft || action.kind == Kind::KeyBoxRight) && experiment_shown()) {
        // What the key box's handler will meet: all four checked after the click.
        QList<bool> after = before.boxes;
        if (action.kind == Kind::KeyBoxLeft) {
            after[action.target] = !after[action.target];
        }
        before.key_message_due = !after.contains(false);
    }
    if (action.kind == Kind::Check) {
        before.reading = parse_number(form->controls.experiment.answers.reading->text());
    }

    ++depth;
    running << action.kind;
    perform(action);
    running.removeLast();
    --depth;

    if (action.kind == Kind::KeyBoxLeft || action.kind == Kind::KeyBoxRight) {
        // The handler ended with work_out_resistance(): the box now holds what the key
        // table gives for these keys, or its previous value for 1111.
        const BenchState& b = form->bench.state();
        if (const std::optional<int> ohms = resistance_for_key_code(key_code(b.key1, b.key2, b.key3, b.key4))) {
            model_r_box = *ohms;
        }
    }
    ++finished;
    check_after(action, before, touches - before.touches);
    if (depth == 0) {
        check_at_rest();
    }
    --in_flight;
    if (watchdog) {
        watchdog->progress(action.describe());
    }
    // A line in the log now and then, so that whoever runs the test (under
    // Wine, on a loaded machine) sees it move on.
    if (finished % 100 == 0) {
        qInfo("%d actions finished", finished);
    }
}

void RandomPupilTest::perform(const Action& action)
{
    if (!form->isVisible()) {
        return;  // the window is closed: nothing left to click
    }
    QWidget* const strip[] = {form->controls.strip.title, form->controls.strip.procedure, form->controls.strip.experiment};
    if (action.kind == Kind::Screen) {
        QTest::mouseClick(strip[action.target], Qt::LeftButton);
        return;
    }
    if (!experiment_shown()) {
        return;  // the bench and the answers are out of reach on the other screens
    }
    switch (action.kind) {
    case Kind::Screen:
        break;
    case Kind::KeyBoxLeft:
    case Kind::KeyBoxRight:
        QTest::mouseClick(key_box(action.target), action.button);
        break;
    case Kind::KeyBoxSpace:
        QTest::keyClick(key_box(action.target), Qt::Key_Space);
        break;
    case Kind::Task:
        QTest::mouseClick(task_button(action.target), Qt::LeftButton);
        break;
    case Kind::SwitchClick:
        QTest::mouseClick(form->controls.experiment.power_switch, Qt::LeftButton, {}, action.pos);
        break;
    case Kind::SwitchMiss:
        QTest::mousePress(form->controls.experiment.power_switch, Qt::LeftButton, {}, action.pos);
        QTest::mouseRelease(form->controls.experiment.power_switch, Qt::LeftButton, {}, QPoint(action.pos.x() + 70, action.pos.y()));
        break;
    case Kind::SwitchRight:
        QTest::mouseClick(form->controls.experiment.power_switch, Qt::RightButton, {}, action.pos);
        break;
    case Kind::FieldType:
        type_text(field(action.target), action.text);
        break;
    case Kind::FieldKey:
        QTest::keyClick(field(action.target), action.key, action.modifiers);
        break;
    case Kind::FieldPaste:
        QGuiApplication::clipboard()->setText(action.text);
        field(action.target)->setFocus();
        QTest::keyClick(field(action.target), Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Kind::FieldSetText:
        field(action.target)->setText(action.text);
        break;
    case Kind::Check:
        QTest::mouseClick(form->controls.experiment.check, action.button);
        break;
    case Kind::Reset:
        QTest::mouseClick(form->controls.experiment.reset, action.button);
        break;
    case Kind::Elsewhere: {
        QWidget* const still[] = {form->controls.experiment.drawing, form->controls.experiment.needle, form->controls.experiment.resistance, form->controls.experiment.schematic,
                                  form->controls.experiment.keys_heading,  form->controls.experiment.answers.verdict, form->controls.experiment.answer_frame};
        QTest::mouseClick(still[action.target], action.button);
        break;
    }
    }
}

// The effect of one action. Only the switch and the key boxes start a swing
// that other actions can land in; each of their effects is checked unless an
// action inside reached the same thing.
void RandomPupilTest::check_after(const Action& action, const Before& before, const Touches& inside)
{
    const BenchState& b = form->bench.state();
    const QString what = action.describe();
    if (!form->isVisible() || !(experiment_shown() || action.kind == Kind::Screen)) {
        return;
    }
    const bool bench_same = BenchCopy(b) == before.bench;
    const bool answers_same = answers() == before.answers;
    switch (action.kind) {
    case Kind::KeyBoxLeft:
    case Kind::KeyBoxRight: {
        const int n = action.target;
        const int key_field[] = {b.key1, b.key2, b.key3, b.key4};
        if (inside.keys == 0) {
            if ((key_boxes_seen - before.key_boxes_seen == 1) != before.key_message_due) {
                problem(QStringLiteral("%1: the key message was %2expected").arg(what, before.key_message_due ? "" : "not "));
            }
            if (before.key_message_due && key_box(n)->isChecked()) {
                problem(QStringLiteral("%1: the fourth key stayed plugged").arg(what));
            }
            if (!before.key_message_due && action.kind == Kind::KeyBoxRight && key_box(n)->isChecked() != before.boxes[n]) {
                problem(QStringLiteral("%1: a right click toggled the box").arg(what));
            }
            if (key_field[n] != (key_box(n)->isChecked() ? 1 : 0)) {
                problem(QStringLiteral("%1: key field %2 is %3, the box shows %4").arg(what).arg(n + 1).arg(key_field[n]).arg(key_box(n)->isChecked()));
            }
        }
        if (inside.power == 0 && b.power_on != 0) {
            problem(QStringLiteral("%1: the power stayed on").arg(what));
        }
        if (inside.answers_written == 0 && !answers().cleared()) {
            problem(QStringLiteral("%1: the answers were not cleared").arg(what));
        }
        break;
    }
    case Kind::SwitchClick: {
        const bool was_on = before.bench.fields[1] == 1;
        if (inside.power == 0 && b.power_on != (was_on ? 0 : 1)) {
            problem(QStringLiteral("%1: the power did not toggle").arg(what));
        }
        if (was_on && inside.answers_written == 0 && !answers().cleared()) {
            problem(QStringLiteral("%1: switching off did not clear the answers").arg(what));
        }
        if (!was_on && inside.answers_touched == 0 && !answers_same) {
            problem(QStringLiteral("%1: switching on changed the answers").arg(what));
        }
        break;
    }
    case Kind::KeyBoxSpace: {
        const int n = action.target;
        if (key_box(n)->isChecked() == before.boxes[n]) {
            problem(QStringLiteral("%1: the box did not toggle").arg(what));
        }
        if (!bench_same || !answers_same) {
            problem(QStringLiteral("%1: the space bar ran the key handler").arg(what));
        }
        break;
    }
    case Kind::Task: {
        const int task = action.target + 1;
        if (before.bench.fields[0] == task) {
            if (!bench_same || !answers_same) {
                problem(QStringLiteral("%1: the disabled button of the current task acted").arg(what));
            }
            break;
        }
        if (b.task_no != task || b.power_on != 0 || b.needle_base != needle_zero(task_row(task)).x() ||
            form->controls.experiment.needle->x() != b.needle_base) {
            problem(QStringLiteral("%1: task %2, power %3, needle at %4 (base %5)").arg(what).arg(b.task_no).arg(b.power_on).arg(form->controls.experiment.needle->x()).arg(b.needle_base));
        }
        if (!answers().cleared()) {
            problem(QStringLiteral("%1: the answers were not cleared").arg(what));
        }
        break;
    }
    case Kind::SwitchMiss:
    case Kind::SwitchRight:
    case Kind::Elsewhere:
        if (!bench_same || !answers_same) {
            problem(QStringLiteral("%1: changed the bench or the answers").arg(what));
        }
        break;
    case Kind::Check:
        if (action.button != Qt::LeftButton) {
            if (!answers_same || error_boxes_seen != before.error_boxes_seen) {
                problem(QStringLiteral("%1: a right click checked").arg(what));
            }
        } else if (!before.reading) {
            if (error_boxes_seen != before.error_boxes_seen + 1) {
                problem(QStringLiteral("%1: no conversion error for the reading '%2'").arg(what, before.answers.pok.left(40)));
            }
            if (!answers_same) {
                const TypedAnswers now = answers();
                problem(QStringLiteral("%1: the failed check changed the answers from '%2' '%3' '%4' '%5' to '%6' '%7' '%8' '%9'")
                            .arg(what, before.answers.cen.left(20), before.answers.pok.left(20), before.answers.pred.left(20),
                                 before.answers.verdict, now.cen.left(20), now.pok.left(20), now.pred.left(20))
                            .arg(now.verdict));
            }
        } else {
            const bool right = answers_are_right(form->controls.experiment.answers.division->text(), right_current(b.r_box), *before.reading, form->controls.experiment.answers.limit->text());
            if (error_boxes_seen != before.error_boxes_seen || form->controls.experiment.answers.verdict->text() != (right ? right_text : wrong_text)) {
                problem(QStringLiteral("%1: the verdict '%2' for the reading %3 at %4 Ω").arg(what, form->controls.experiment.answers.verdict->text()).arg(*before.reading).arg(b.r_box));
            }
        }
        break;
    case Kind::Reset:
        if (action.button == Qt::LeftButton && !answers().cleared()) {
            problem(QStringLiteral("%1: the answers were not cleared").arg(what));
        }
        break;
    case Kind::Screen: {
        QFrame* const screens[] = {form->controls.title.screen, form->controls.procedure.screen, form->controls.experiment.screen};
        if (!screens[action.target]->isVisible()) {
            problem(QStringLiteral("%1: its screen is not shown").arg(what));
        }
        if (!bench_same || !answers_same || boxes() != before.boxes) {
            problem(QStringLiteral("%1: changed the bench").arg(what));
        }
        break;
    }
    case Kind::FieldType:
    case Kind::FieldKey:
    case Kind::FieldPaste:
    case Kind::FieldSetText:
        if (!bench_same) {
            problem(QStringLiteral("%1: changed the bench").arg(what));
        }
        break;
    }
}

// What must hold whenever no handler is running.
void RandomPupilTest::check_at_rest()
{
    const BenchState& b = form->bench.state();
    const QString where = QStringLiteral("at rest after %1 actions").arg(finished);
    if (b.task_no < 1 || b.task_no > 3 || (b.power_on != 0 && b.power_on != 1) || b.full_scale_px != 200) {
        problem(QStringLiteral("%1: task %2, power %3, full scale %4").arg(where).arg(b.task_no).arg(b.power_on).arg(b.full_scale_px));
        return;
    }

    // The box: the key table, or the previous value for all four plugged.
    const int code = key_code(b.key1, b.key2, b.key3, b.key4);
    const std::optional<int> ohms = resistance_for_key_code(code);
    if (!ohms) {
        ++all_plugged_seen;
    }
    const int expected_r = ohms ? *ohms : model_r_box;
    if (b.r_box != expected_r || b.deflection != deflection_for(200, b.r_box)) {
        problem(QStringLiteral("%1: keys %2 give %3 Ω, %4 px; expected %5 Ω").arg(where).arg(code, 4, 10, QLatin1Char('0')).arg(b.r_box).arg(b.deflection).arg(expected_r));
    }
    if (form->controls.experiment.resistance->text() != QString::number(b.r_box)) {
        problem(QStringLiteral("%1: the label shows %2 for %3 Ω").arg(where, form->controls.experiment.resistance->text()).arg(b.r_box));
    }
    const Task& row = task_row(b.task_no);
    if (form->controls.experiment.resistance->pos() != resistance_label_place(row) || b.needle_base != needle_zero(row).x()) {
        problem(QStringLiteral("%1: task %2 with the label at %3,%4 and the needle base %5").arg(where).arg(b.task_no).arg(form->controls.experiment.resistance->x()).arg(form->controls.experiment.resistance->y()).arg(b.needle_base));
    }

    // Exactly one task button is disabled: the current task's.
    for (int n = 0; n < 3; ++n) {
        if (task_button(n)->isEnabled() == (n + 1 == b.task_no)) {
            problem(QStringLiteral("%1: task button %2 is %3 in task %4").arg(where).arg(n + 1).arg(task_button(n)->isEnabled() ? "enabled" : "disabled").arg(b.task_no));
        }
    }

    // The needle rests where the last motion to end settled it. Power off:
    // at zero. Power on: at the reading — unless a switch click inside an
    // interrupted swing back turned the power on again; the outer swing back
    // then ran on from its own step and settled at zero, so the needle rests
    // at zero with the power on. A motion with no switch click inside never
    // leaves it so, so it can only be this action's doing or left from before.
    const int offset = form->controls.experiment.needle->x() - b.needle_base;
    if (form->controls.experiment.needle->y() != needle_zero(row).y()) {
        problem(QStringLiteral("%1: the needle's top is %2 in task %3").arg(where).arg(form->controls.experiment.needle->y()).arg(b.task_no));
    }
    if (b.power_on == 0 && offset != 0) {
        problem(QStringLiteral("%1: power off, the needle rests at %2 px").arg(where).arg(offset));
    }
    const bool on_at_zero = b.power_on == 1 && offset == 0;
    if (b.power_on == 1 && offset != b.deflection) {
        if (offset == 0 && (nested_switch_clicks > 0 || rested_on_at_zero)) {
            power_on_at_zero_seen += nested_switch_clicks > 0;
        } else {
            problem(QStringLiteral("%1: power on, the needle rests at %2 px, the reading is %3 px (%4 switch clicks inside)")
                        .arg(where).arg(offset).arg(b.deflection).arg(nested_switch_clicks));
        }
    }

    rested_on_at_zero = on_at_zero;  // stays so until the needle or the power moves

    // The verdict is one of the two, in its colour, or empty.
    const QString verdict = form->controls.experiment.answers.verdict->text();
    const QColor colour = form->controls.experiment.answers.verdict->palette().color(QPalette::WindowText);
    if (!verdict.isEmpty() && !(verdict == right_text && colour == QColor(0, 128, 0)) &&
        !(verdict == wrong_text && colour == QColor(255, 0, 0))) {
        problem(QStringLiteral("%1: the verdict '%2' in %3").arg(where, verdict, colour.name()));
    }

    // One screen at a time.
    const int screens = form->controls.title.screen->isVisible() + form->controls.procedure.screen->isVisible() + form->controls.experiment.screen->isVisible();
    if (form->isVisible() && screens != 1) {
        problem(QStringLiteral("%1: %2 screens shown").arg(where).arg(screens));
    }
}

void RandomPupilTest::random_actions()
{
    const int actions = env_int("AMMETER_SOAK_ACTIONS", 2000);
    const int seed = env_int("AMMETER_SOAK_SEED", 20240917);
    qInfo("%d random actions, seed %d", actions, seed);
    rng.seed(static_cast<std::mt19937::result_type>(seed));
    Watchdog dog(std::chrono::seconds(120));
    watchdog = &dog;
    const auto forget_watchdog = qScopeGuard([this] { watchdog = nullptr; });

    // Halfway, the actions are held back until all in flight have finished,
    // and the lesson runs.
    constexpr int most_in_flight = 16;
    const int lesson_at = actions / 2;
    bool lesson_given = false;
    while ((issued < actions || in_flight > 0 || !lesson_given) && problems.isEmpty()) {
        if (!lesson_given && issued >= lesson_at && in_flight == 0 && !box_closing) {
            lesson_given = true;
            give_lesson();
            continue;
        }
        while (issued < actions && in_flight < most_in_flight && (lesson_given || issued < lesson_at)) {
            issue();
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    // At the end, the window is closed in the middle of a swing: the motion
    // runs out without pausing, and the program is left to end.
    Action switch_click;
    switch_click.kind = Kind::SwitchClick;
    switch_click.pos = QPoint(30, 30);
    QCoreApplication::processEvents();  // lets the last answered box's handler go on
    QVERIFY(!box_closing && !QApplication::activeModalWidget());
    QTest::mouseClick(form->controls.strip.experiment, Qt::LeftButton);
    if (form->bench.state().power_on == 1) {
        ++in_flight;
        fire(switch_click);
    }
    bool closed_inside_swing = false;
    QTimer::singleShot(0, scope, [&] {
        closed_inside_swing = depth > 0;  // runs in the swing's first pause
        form->controls.strip.close->click();
    });
    for (int i = 0; i < 4; ++i) {
        issue();  // these find the window closed
    }
    ++in_flight;
    fire(switch_click);
    while (in_flight > 0 && problems.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY(closed_inside_swing);
    QVERIFY(!form->isVisible());
    QVERIFY(form->quitting());

    qInfo("%d actions finished, %d of them inside another; all four keys plugged seen %d times; %d key messages, "
          "%d conversion errors; power on with the needle at zero after an interrupted swing back: %d; "
          "swings started for an action due in one: %d",
          finished, nested_actions, all_plugged_seen, key_boxes_seen, error_boxes_seen, power_on_at_zero_seen,
          swings_started);
    if (actions >= 1000) {
        // The run must have reached what it claims to test.
        QVERIFY(nested_actions > actions / 10);
        QVERIFY(all_plugged_seen > 0);
        QVERIFY(key_boxes_seen > 0);
        QVERIFY(error_boxes_seen > 0);
    }
}

// ---------------------------------------------------------------- bad input

enum class Means { Paste, SetText, Type };
enum class Outcome { NotANumber, Right, Wrong };

void RandomPupilTest::bad_input_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("means");
    QTest::addColumn<int>("outcome");

    const int paste = static_cast<int>(Means::Paste);
    const int set = static_cast<int>(Means::SetText);
    const int type = static_cast<int>(Means::Type);
    const int nan = static_cast<int>(Outcome::NotANumber);
    const int right = static_cast<int>(Outcome::Right);
    const int wrong = static_cast<int>(Outcome::Wrong);
    constexpr qsizetype megabyte = 1 << 20;

    // 10 Ω: the right reading is 0.2.
    QTest::newRow("empty") << QString() << set << nan;
    QTest::newRow("a megabyte of digits: beyond a double") << QString(megabyte, QLatin1Char('1')) << paste << nan;
    QTest::newRow("a megabyte of letters") << QString(megabyte, QLatin1Char('x')) << paste << nan;
    QTest::newRow("a megabyte of Cyrillic letters set") << QString(megabyte, QChar(0x0416)) << set << nan;
    QTest::newRow("the reading, then a megabyte of blanks") << QStringLiteral("0,2") + QString(megabyte, QLatin1Char(' ')) << paste << right;
    QTest::newRow("the reading with a megabyte of zeros") << QStringLiteral("0,2") + QString(megabyte, QLatin1Char('0')) << paste << right;
    QTest::newRow("a megabyte of zeros after the comma: 0") << QStringLiteral("0,") + QString(megabyte, QLatin1Char('0')) + QStringLiteral("2") << paste << wrong;
    QTest::newRow("a megabyte with a line break in it") << QString(megabyte / 2, QLatin1Char('5')) + QStringLiteral("\n") + QString(megabyte / 2, QLatin1Char('5')) << set << nan;
    QTest::newRow("full stop pasted") << QStringLiteral("0.2") << paste << nan;
    QTest::newRow("tab before") << QStringLiteral("\t0,2") << set << nan;
    QTest::newRow("line break after") << QStringLiteral("0,2\n") << set << nan;
    QTest::newRow("NUL after") << QStringLiteral("0,2") + QChar(0) << set << nan;
    QTest::newRow("NUL alone") << QString(QChar(0)) << set << nan;
    QTest::newRow("DEL") << QString(QChar(0x7f)) << set << nan;
    QTest::newRow("escape sequence") << QStringLiteral("\x1b[2J0,2") << paste << nan;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٠٫٢") << paste << nan;
    QTest::newRow("fullwidth digits") << QStringLiteral("０，２") << paste << nan;
    QTest::newRow("Devanagari digits") << QStringLiteral("०,२") << set << nan;
    QTest::newRow("superscript two") << QStringLiteral("²") << paste << nan;
    QTest::newRow("an emoji") << QStringLiteral("😀") << paste << nan;
    QTest::newRow("right-to-left mark before") << QString(QChar(0x200f)) + QStringLiteral("0,2") << paste << nan;
    QTest::newRow("no-break space before") << QString(QChar(0x00a0)) + QStringLiteral("0,2") << paste << nan;
    QTest::newRow("two commas") << QStringLiteral("0,,2") << paste << nan;
    QTest::newRow("exponent beyond a double") << QStringLiteral("1e400") << paste << nan;
    QTest::newRow("exponent below a double: 0") << QStringLiteral("1E-400") << paste << wrong;
    QTest::newRow("exponent without digits") << QStringLiteral("2e") << paste << nan;
    QTest::newRow("markup") << QStringLiteral("<b>0,2</b>") << paste << nan;
    QTest::newRow("a quote and a format sign") << QStringLiteral("'%1'") << paste << nan;
    QTest::newRow("blanks around") << QStringLiteral("  0,2  ") << paste << right;
    QTest::newRow("sign and comma") << QStringLiteral("+,2") << paste << right;
    QTest::newRow("a lone comma: 0") << QStringLiteral(",") << paste << wrong;
    QTest::newRow("Arabic-Indic digits typed: only the comma stays") << QStringLiteral("٠,٢") << type << wrong;
    QTest::newRow("control keys typed: nothing stays") << QStringLiteral("\x01\x03\x16\x1a") << type << nan;
}

void RandomPupilTest::bad_input()
{
    QFETCH(QString, text);
    QFETCH(int, means);
    QFETCH(int, outcome);

    Watchdog dog(std::chrono::seconds(120));
    closer->stop();  // this test answers the boxes itself
    form->controls.experiment.answers.division->setText(QStringLiteral("0,05"));
    form->controls.experiment.answers.limit->setText(QStringLiteral("2"));
    form->controls.experiment.answers.reading->setText(QStringLiteral("0,2"));
    QTest::mouseClick(form->controls.experiment.check, Qt::LeftButton);
    QCOMPARE(form->controls.experiment.answers.verdict->text(), right_text);

    form->controls.experiment.answers.reading->clear();
    switch (static_cast<Means>(means)) {
    case Means::Paste:
        QGuiApplication::clipboard()->setText(text);
        form->controls.experiment.answers.reading->setFocus();
        QTest::keyClick(form->controls.experiment.answers.reading, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(form->controls.experiment.answers.reading->text().size(), text.size());  // kept whole: no length limit
        QVERIFY(form->controls.experiment.answers.reading->text() == text);
        break;
    case Means::SetText:
        form->controls.experiment.answers.reading->setText(text);
        QVERIFY(form->controls.experiment.answers.reading->text() == text);
        break;
    case Means::Type:
        type_text(form->controls.experiment.answers.reading, text);
        break;
    }
    dog.progress(QStringLiteral("text in place"));
    const QString held = form->controls.experiment.answers.reading->text();

    QStringList messages;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    answer.start();
    QTest::mouseClick(form->controls.experiment.check, Qt::LeftButton);
    answer.stop();
    dog.progress(QStringLiteral("checked"));

    switch (static_cast<Outcome>(outcome)) {
    case Outcome::NotANumber: {
        QCOMPARE(messages.size(), 1);
        const QString& message = messages.front();
        QVERIFY2(message.startsWith(QLatin1Char('\'')), qPrintable(message.left(100)));
        QVERIFY2(message.endsWith(QStringLiteral("' ") + error_tail), qPrintable(message.right(100)));
        QVERIFY2(message.size() <= 300, qPrintable(QStringLiteral("%1 characters").arg(message.size())));
        const bool printable = std::all_of(held.begin(), held.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7f; });
        if (held.size() <= 40 && printable) {
            QCOMPARE(message, QStringLiteral("'%1' %2").arg(held, error_tail));  // short texts are quoted whole
        }
        QCOMPARE(form->controls.experiment.answers.verdict->text(), right_text);  // the verdict keeps what it showed
        break;
    }
    case Outcome::Right:
    case Outcome::Wrong:
        QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).left(100)));
        QCOMPARE(form->controls.experiment.answers.verdict->text(), static_cast<Outcome>(outcome) == Outcome::Right ? right_text : wrong_text);
        break;
    }
    QCOMPARE(form->controls.experiment.answers.reading->text(), held);
    QCOMPARE(form->bench.state().r_box, 10);
}

// As QTEST_MAIN, but without Qt Test's limit of five minutes per test
// function, which a long soak exceeds: the watchdog above watches for hangs.
// Nor its cap of 2,000 messages, after which it writes nothing more, the
// walk's progress lines included: under Wine, Qt warns at every error box
// that the system gave it no icon for it (Wine's SHGetStockIconInfo leaves
// the error icon out), and a long walk opens thousands.
int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        qputenv("QTEST_FUNCTION_TIMEOUT", "2000000000");
    }
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    RandomPupilTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.contains(QStringLiteral("-maxwarnings"))) {
        arguments.insert(1, QStringLiteral("-maxwarnings"));
        arguments.insert(2, QStringLiteral("0"));
    }
    return QTest::qExec(&test, arguments);
}
#include "test_random_pupil.moc"
