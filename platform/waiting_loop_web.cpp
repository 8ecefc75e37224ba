// The web platform has one stack for the program, and a handler that waits in
// an event loop of its own (the needle's swing pausing between steps, a
// message box) sets that stack aside until the browser calls the program
// back. Whatever the browser calls in the meantime (a timer that fell due, the
// platform's handling of queued events, the page's typed text) runs on a fresh
// stack, and a handler run there that waits in turn makes the platform drop
// the stack that was set aside, with the handler that waited on it: the swing
// that a second click on the switch interrupted never goes on, a message box
// opened in a swing never closes.
//
// So every event that can run a handler of the program is kept back while a
// stack is set aside, and handed on, in the order it came, once the loop that
// waits runs again on its own stack. A handler then runs inside the wait it
// interrupted and returns to it, as on the desktop. Painting and the
// window's other news go on meanwhile: they run no handler of the program.
// A finger's touch is the one input not kept itself: Qt makes the mouse's
// events of it as it comes, and those are kept in its place.

#include "platform/waiting_loop_web.h"

#include <deque>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimerEvent>
#include <qpa/qwindowsysteminterface.h>

#include <emscripten.h>

// Qt's own way to hand on an event as the window system's.
bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event);

namespace {

// True while a stack of the program is set aside: the runtime keeps its
// record of that stack from the moment it begins to be unwound until it has
// been wound back.
EM_JS(bool, a_stack_is_set_aside, (), { return !!Asyncify.currData; });

// The events that can run a handler of the program: the page's input, which
// reaches a window first and is handed by it to its controls, the typed text,
// which reaches the focused field at once, shortcuts, timers, and the
// program's own events (a press that a screen reader asked for).
bool can_run_a_handler(const QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return receiver->isWindowType();
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::Timer:
        return true;
    default:
        return event->type() >= QEvent::User;
    }
}

// A touch's beginning, move or end, which Qt makes into the mouse's events
// when the window leaves it (its cancelling is made into none).
bool made_into_mouse_events(const QEvent& event)
{
    return event.type() == QEvent::TouchBegin || event.type() == QEvent::TouchUpdate ||
           event.type() == QEvent::TouchEnd;
}

class EventsKeptForTheWaitingLoop : public QObject {
public:
    explicit EventsKeptForTheWaitingLoop(QObject* parent) : QObject(parent)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == this || !can_run_a_handler(receiver, event)) {
            return false;
        }
        if (event->type() == QEvent::InputMethod && !handing_on_) {
            // Typed text reaches the focused field at once, the keys typed
            // before it (a Backspace) through the queue: those go first, and
            // the text then goes where the focus has gone with them.
            QWindowSystemInterface::flushWindowSystemEvents();
            QObject* focus = QGuiApplication::focusObject();
            if (!a_stack_is_set_aside() && kept_.empty() && focus && focus != receiver) {
                QCoreApplication::sendEvent(focus, event);
                return true;
            }
        }
        // Once events are kept, the ones that come after them wait behind
        // them until they are handed on, even where no stack is set aside any
        // more: a finger's release that came as the loop woke would reach the
        // message box's button before its press, still kept, and the button
        // would stay pressed. What a handed-on event sends on its way goes on
        // at once.
        if (!a_stack_is_set_aside() && (kept_.empty() || handing_on_)) {
            return false;
        }
        if (made_into_mouse_events(*event)) {
            // Qt makes a finger's touch that the window leaves into the
            // mouse's press, moves and release, right after the window has
            // had it, and only then: a touch kept here would reach the
            // window later with no mouse made of it, and the tap would be
            // lost. It is left, none of the controls taking touches, and
            // the mouse's events made of it at once are kept in its place,
            // as a mouse's own are.
            event->setAccepted(false);
            return true;
        }
        keep(receiver, *event);
        return true;
    }

    // The request to hand the kept events on: taken up by the loop that
    // waits, once it runs again. Taken up on a fresh stack, it is asked
    // again: the asking wakes the loop that waits.
    bool event(QEvent* event) override
    {
        if (event->type() != hand_on_type()) {
            return QObject::event(event);
        }
        hand_on_asked_ = false;
        if (a_stack_is_set_aside()) {
            ask_to_hand_on();
        } else {
            hand_on();
        }
        return true;
    }

private:
    struct Kept {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    static QEvent::Type hand_on_type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    void keep(QObject* receiver, const QEvent& event)
    {
        // A timer that is not handed on falls due again: it is kept once.
        if (event.type() == QEvent::Timer) {
            const int timer = static_cast<const QTimerEvent&>(event).timerId();
            for (const Kept& kept : kept_) {
                if (kept.receiver == receiver && kept.event->type() == QEvent::Timer &&
                    static_cast<const QTimerEvent&>(*kept.event).timerId() == timer) {
                    return;
                }
            }
        }
        kept_.push_back({receiver, std::unique_ptr<QEvent>(event.clone())});
        ask_to_hand_on();
    }

    void ask_to_hand_on()
    {
        if (!hand_on_asked_) {
            hand_on_asked_ = true;
            QCoreApplication::postEvent(this, new QEvent(hand_on_type()));
        }
    }

    // One at a time, from the front: a handler that waits while the rest
    // are still kept hands them on from inside its own wait, in their order.
    void hand_on()
    {
        while (!kept_.empty()) {
            Kept next = std::move(kept_.front());
            kept_.pop_front();
            if (next.event->type() == QEvent::InputMethod && QGuiApplication::focusObject()) {
                next.receiver = QGuiApplication::focusObject();
            }
            if (!next.receiver) {
                continue;
            }
            const QScopedValueRollback handing_on(handing_on_, true);
            if (next.event->spontaneous()) {
                qt_sendSpontaneousEvent(next.receiver, next.event.get());
            } else {
                QCoreApplication::sendEvent(next.receiver, next.event.get());
            }
        }
    }

    std::deque<Kept> kept_;
    bool hand_on_asked_ = false;
    bool handing_on_ = false;
};

}  // namespace

void keep_events_for_the_waiting_loop()
{
    // The page's input is queued for the event loop rather than handled in
    // the browser's own call, so that it comes through the same door.
    QWindowSystemInterface::setSynchronousWindowSystemEvents(false);
    new EventsKeptForTheWaitingLoop(QCoreApplication::instance());
}
