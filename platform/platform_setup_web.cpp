// The platform's setting-up in a web browser's page (Qt's wasm platform). The
// page holds the window in its canvas, without a frame, and the font with
// Arial's metrics is compiled in (platform/web/web.cmake), for the web has no
// Arial. The desktop services themselves are those of a platform without any
// (desktop_services_none.cpp): the display mode is the visitor's, no
// calculator can be started from a page, so the program's own opens, and
// there is no termination signal to catch. The browser's screen reader reads
// the platform's mirror of the controls in the page, switched on and
// completed here.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <private/qaccessiblebridgeutils_p.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/html5.h>
#include <emscripten/val.h>

#include "platform/desktop_services.h"
#include "platform/waiting_loop_web.h"

// ---------------------------------------------------------------- after the first frame

namespace {

// Runs work once the window's first picture is on the screen, so that what
// the pupil does not see (the screen reader's mirror, the icon of a title bar
// the window does not show) does not hold the first picture back. The web
// platform puts a window's picture into its canvas in the browser's frame
// after the window has been painted, and that frame is on the screen when
// the next one begins; the work runs in an event of its own after that, so
// that it holds back no frame before.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            watched->removeEventFilter(this);
            // Once the painting has been handed to the platform, which asks
            // for the frame it puts the picture in.
            QMetaObject::invokeMethod(this, [this] { emscripten_request_animation_frame(&picture_put, this); },
                                      Qt::QueuedConnection);
        }
        return false;
    }

private:
    static EM_BOOL picture_put(double, void* self)
    {
        emscripten_request_animation_frame(&picture_shown, self);
        return EM_FALSE;
    }

    static EM_BOOL picture_shown(double, void* self)
    {
        auto* waiting = static_cast<AfterFirstFrame*>(self);
        QTimer::singleShot(0, waiting, [waiting] {
            const std::function<void()> work = std::move(waiting->work_);
            waiting->deleteLater();
            work();
        });
        return EM_FALSE;
    }

    std::function<void()> work_;
    bool painted_ = false;
};

// The window lives until the program ends (the main window) or at least
// until its first frame.
void after_first_frame(QWidget* window, std::function<void()> work) { new AfterFirstFrame(window, std::move(work)); }

}  // namespace

// ---------------------------------------------------------------- the screen reader

// Qt's web platform mirrors the accessible controls into the page, for the
// browser's screen reader: one element per control, in a container of each
// window's behind its canvas (a button for a button, a check box for a check
// box, a text field for a field, a read-only text area for a label, a plain
// element holding the name for anything else). It does so only once its own
// button has been pressed, an "Enable Screen Reader" hidden first in the
// page, in English on a Russian page. The mirror shows nothing and takes no
// focus of the pupil's, so the program presses the button itself, once the
// window's first picture is on the screen (filling the mirror takes as long
// as a good part of the start-up) and its event loop runs: the platform fills
// the mirror from the application's root object, which the loop's start
// sets.
//
// The page's focus is not in the mirror, though: whenever a control of the
// program has the focus, the platform focuses a text field of its own,
// hidden at the end of the page, through which every key reaches the
// program. So that a screen reader does not find an unnamed field there, that
// field takes the focused control's role, name, description and state; it
// stays a field, named as the field, when a field has the focus. The labels'
// read-only text areas are made plain text, which a screen reader reads as
// such: paragraphs of their text, unavailable, so that the browser does not
// keep them as fields.
//
// What the platform leaves out is put in from the same accessibility events,
// once the event loop is free again: the check boxes' and the fields' names
// (an input element shows no text, so they get a label), the key boxes' marks
// both ways (the platform only ever adds the attribute), the fields' texts,
// the unavailable task button, the pictures as pictures, and the names and
// descriptions that change on them (the needle's reading, the task's
// schematic). The program's announcements, which the platform would leave as
// plain elements, one more for each, are said through a live region instead.
// A control that the screen reader focuses in the page takes the program's
// focus, so that keys pressed there reach it, and while the screen reader
// works in the page its focus follows the program's (Tab, a message box); a
// click on the canvas ends that until the screen reader focuses a control
// again.
namespace {

using emscripten::val;

std::string utf8(const QString& text) { return text.toStdString(); }

// The element that mirrors a control: the platform names it by the control's
// place among the objects (QAccessibleBridgeUtils::accessibleId).
std::string element_id(QAccessibleInterface* iface) { return utf8(QAccessibleBridgeUtils::accessibleId(iface)); }

void set_text(val element, const char* property, const std::string& text)
{
    if (element[property].as<std::string>() != text) {
        element.set(property, text);
    }
}

// Sets an attribute, or takes it away when the value is empty; an attribute
// already right is not written again, which a screen reader would take for a
// change.
void set_attribute(val element, const char* name, const std::string& value)
{
    const val old = element.call<val>("getAttribute", std::string(name));
    if (value.empty()) {
        if (!old.isNull()) {
            element.call<void>("removeAttribute", std::string(name));
        }
    } else if (old.isNull() || old.as<std::string>() != value) {
        element.call<void>("setAttribute", std::string(name), value);
    }
}

class PageMirror : public QObject {
public:
    explicit PageMirror(QWidget* window) : QObject(window), window_(window)
    {
        mirror_ = this;
        QAccessible::installUpdateHandler(&PageMirror::update);
        after_first_frame(window, [mirror = QPointer<PageMirror>(this)] {
            if (mirror) {
                mirror->start();
            }
        });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow_focus(now); });
    }

    ~PageMirror() override { mirror_ = nullptr; }

    // Every accessibility event of the program: the platform's handling, then
    // the rest of the mirror. Announcements go to the live region alone.
    static void update(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (iface && iface->role() == QAccessible::Notification) {
            if (mirror_ && event->type() == QAccessible::ObjectShow) {
                mirror_->announce(iface->text(QAccessible::Name));
            }
            return;
        }
        if (QPlatformAccessibility* platform = platform_accessibility()) {
            platform->notifyAccessibilityUpdate(event);
        }
        if (mirror_ && iface && event->type() == QAccessible::ObjectDestroyed) {
            mirror_->shown_labels_.remove(iface->object());
        }
        if (mirror_ && iface && event->type() != QAccessible::ObjectDestroyed) {
            if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::StaticText) {
                mirror_->shown_labels_.insert(iface->object());
            }
            mirror_->follow(iface->object());
        }
    }

    // The page's events in the mirror: a focus, a change of a check box, and
    // a press of the pointer anywhere in the program's windows.
    static void page_event(val event)
    {
        if (!mirror_) {
            return;
        }
        const std::string type = event["type"].as<std::string>();
        if (type == "compositionstart" || type == "compositionend") {
            mirror_->composing_ = type == "compositionstart";
            return;
        }
        const val target = event["target"];
        const bool mirrored = !target.call<val>("closest", std::string(".qt-window-a11y-container")).isNull();
        if (type == "pointerdown") {
            mirror_->in_page_ = mirror_->in_page_ && mirrored;
            return;
        }
        QWidget* widget = mirrored ? mirror_->widget_of(target["id"].as<std::string>()) : nullptr;
        if (!widget) {
            return;
        }
        if (type == "focusin") {
            mirror_->in_page_ = true;
            if (widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus && !widget->hasFocus()) {
                widget->setFocus(Qt::OtherFocusReason);
            }
        } else {
            mirror_->follow(widget);  // the page has changed a check box's mark: the program's stands
        }
    }

private:
    static QPlatformAccessibility* platform_accessibility()
    {
        QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
        return integration ? integration->accessibility() : nullptr;
    }

    void start()
    {
        const val host = val::global("document").call<val>("getElementById", std::string("qt-shadow-container"));
        QPlatformAccessibility* platform = platform_accessibility();
        if (host.isNull() || !platform) {
            return;
        }
        const val root = host["shadowRoot"];
        // The platform's buttons that switch the mirror on, one in each
        // window: one press switches it on for every window.
        const val buttons = root.call<val>("querySelectorAll", std::string(".qt-window-a11y-container > button"));
        if (buttons["length"].as<int>() == 0) {
            return;
        }
        press_quietly(buttons[0]);
        root_ = root;
        key_input_ = platform_key_input();
        if (!key_input_.isUndefined()) {
            for (const char* type : {"compositionstart", "compositionend"}) {
                key_input_.call<void>("addEventListener", std::string(type),
                                      val::module_property("ammeterPageMirrorEvent"));
            }
        }
        // From now on a screen reader listens: the program's announcements
        // are made.
        platform->setActive(true);

        const val main = element(window_);
        if (!main.isNull()) {
            live_ = val::global("document").call<val>("createElement", std::string("div"));
            live_.call<void>("setAttribute", std::string("role"), std::string("status"));
            val style = live_["style"];
            for (const auto& [property, value] : {std::pair{"position", "absolute"}, {"width", "1px"},
                                                  {"height", "1px"}, {"overflow", "hidden"},
                                                  {"clipPath", "inset(50%)"}, {"whiteSpace", "nowrap"}}) {
                style.set(property, std::string(value));
            }
            main["parentElement"].call<void>("appendChild", live_);
        }
        const val listener = val::module_property("ammeterPageMirrorEvent");
        for (const char* type : {"focusin", "change"}) {
            root.call<void>("addEventListener", std::string(type), listener);
        }
        root.call<void>("addEventListener", std::string("pointerdown"), listener, true);
        const QList<QWidget*> widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            follow(widget);
        }
    }

    // The platform fills the mirror from the application object down, and
    // warns on the page's console that the application has no window of its
    // own to place an element in; its warnings are left out meanwhile.
    static void press_quietly(val button)
    {
        static QLoggingCategory::CategoryFilter previous = nullptr;
        previous = QLoggingCategory::installFilter([](QLoggingCategory* category) {
            if (previous) {
                previous(category);
            }
            if (qstrcmp(category->categoryName(), "qt.qpa.accessibility") == 0) {
                category->setEnabled(QtWarningMsg, false);
            }
        });
        button.call<void>("click");
        QLoggingCategory::installFilter(previous);
    }

    val element(QObject* object) const
    {
        QAccessibleInterface* iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
        return iface ? root_.call<val>("getElementById", element_id(iface)) : val::null();
    }

    QWidget* widget_of(const std::string& id) const
    {
        if (id.empty()) {
            return nullptr;
        }
        const QList<QWidget*> widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
                iface && element_id(iface) == id) {
                return widget;
            }
        }
        return nullptr;
    }

    // The control's element is brought up to date once events are handled
    // again: some events come before the change they tell of (a text
    // inserted), and a run of them is taken in once.
    void follow(QObject* object)
    {
        if (!object || root_.isUndefined()) {
            return;
        }
        changed_.emplace_back(object);
        if (!pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(this, [this] { bring_up_to_date(); }, Qt::QueuedConnection);
        }
    }

    void bring_up_to_date()
    {
        pending_ = false;
        const std::vector<QPointer<QObject>> changed = std::exchange(changed_, {});
        QSet<QObject*> done;
        for (const QPointer<QObject>& object : changed) {
            if (!object || done.contains(object.data())) {
                continue;
            }
            done.insert(object.data());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object.data());
            const val element = this->element(object.data());
            if (iface && iface->isValid() && !element.isNull()) {
                // The browser keeps a label shown again as the field it made
                // of it while hidden, until its role is set anew.
                if (shown_labels_.remove(object.data())) {
                    element.call<void>("removeAttribute", std::string("role"));
                }
                bring_up_to_date(iface, element);
            }
            if (object.data() == QApplication::focusWidget()) {
                describe_key_input(iface && iface->isValid() ? iface : nullptr);
            }
        }
    }

    static void bring_up_to_date(QAccessibleInterface* iface, val element)
    {
        const std::string name = utf8(iface->text(QAccessible::Name));
        const QAccessible::State state = iface->state();
        if (iface->role() == QAccessible::Graphic) {
            set_attribute(element, "role", "img");  // a picture, called by its name
            set_attribute(element, "aria-label", name);
        } else if (element["tagName"].as<std::string>() == "INPUT") {
            set_attribute(element, "aria-label", name);
        } else {
            set_text(element, "textContent", name);
        }
        set_attribute(element, "aria-description", utf8(iface->text(QAccessible::Description)));
        set_attribute(element, "aria-disabled", state.disabled ? "true" : "");
        switch (iface->role()) {
        case QAccessible::CheckBox:
            if (element["checked"].as<bool>() != bool(state.checked)) {
                element.set("checked", bool(state.checked));
            }
            break;
        case QAccessible::StaticText:
            // Unavailable first: the browser takes the role when it is set,
            // and keeps a field that can take the focus as a field. A
            // paragraph of the label's text, not an element without a role:
            // Chromium keeps an element with a description in a role of its
            // own, and Firefox keeps a text area without a role as a field
            // while it is marked shown (aria-hidden="false") and drops its
            // text once it is not.
            set_attribute(element, "disabled", "true");
            set_attribute(element, "role", "paragraph");
            break;
        case QAccessible::EditableText:
            set_text(element, "value", utf8(iface->text(QAccessible::Value)));
            break;
        default:
            break;
        }
    }

    // A live region is read out when its text changes: the same text again
    // gets a no-break space more or less, so that it is heard again.
    void announce(const QString& text)
    {
        if (live_.isUndefined() || text.isEmpty()) {
            return;
        }
        const QString shown = text == said_ ? text + QChar(0x00A0) : text;
        said_ = shown;
        live_.set("textContent", utf8(shown));
    }

    // The platform's text field that holds the page's focus while the
    // program has it (a child of the page's body, marked by the platform's
    // own property).
    static val platform_key_input()
    {
        const val children = val::global("document")["body"]["children"];
        for (int i = 0, count = children["length"].as<int>(); i < count; ++i) {
            const val child = children[i];
            if (child["tagName"].as<std::string>() == "INPUT" && !child["data-qinputcontext"].isUndefined()) {
                return child;
            }
        }
        return val::undefined();
    }

    // The platform's text field as the focused control (iface), or as no
    // control at all where none has the focus.
    void describe_key_input(QAccessibleInterface* iface)
    {
        if (key_input_.isUndefined()) {
            return;
        }
        const QAccessible::Role role = iface ? iface->role() : QAccessible::NoRole;
        const QAccessible::State state = iface ? iface->state() : QAccessible::State();
        const char* page_role = "";
        switch (role) {
        case QAccessible::Button:
            page_role = "button";
            break;
        case QAccessible::CheckBox:
            page_role = "checkbox";
            break;
        case QAccessible::EditableText:
        case QAccessible::NoRole:
            break;
        default:
            page_role = "generic";
            break;
        }
        set_attribute(key_input_, "role", page_role);
        set_attribute(key_input_, "aria-label", iface ? utf8(iface->text(QAccessible::Name)) : "");
        set_attribute(key_input_, "aria-description", iface ? utf8(iface->text(QAccessible::Description)) : "");
        set_attribute(key_input_, "aria-checked",
                      role == QAccessible::CheckBox ? (state.checked ? "true" : "false") : "");
        set_attribute(key_input_, "aria-disabled", state.disabled ? "true" : "");
        // A tablet opens its on-screen keyboard for the field that has the
        // page's focus: for an answer field the keyboard of numbers with the
        // decimal separator, and none at all for a button or a key box, which
        // hold the page's focus in this same field.
        set_attribute(key_input_, "inputmode", role == QAccessible::EditableText ? "decimal" : "none");
        // The field's text and caret, which the platform writes there only
        // when the field takes the focus, and no text at all for another
        // control (the last field's would be read out as its value). The
        // platform takes typed text from the page's input events, not from
        // the element's value; a composition under way is left alone.
        if (composing_) {
            return;
        }
        if (role != QAccessible::EditableText) {
            set_text(key_input_, "value", "");
            return;
        }
        set_text(key_input_, "value", utf8(iface->text(QAccessible::Value)));
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            const int caret = text->cursorPosition();
            key_input_.call<void>("setSelectionRange", caret, caret);
        }
    }

    void follow_focus(QWidget* now)
    {
        if (now) {
            follow(now);
        } else if (!key_input_.isUndefined()) {
            describe_key_input(nullptr);
        }
        if (now && !in_page_) {
            focus_key_input_anew(now);
        }
        if (!in_page_ || !now) {
            return;
        }
        // After the platform's own moves of the page's focus, which go to its
        // input element when the program's focus changes.
        QMetaObject::invokeMethod(this, [this, widget = QPointer<QWidget>(now)] {
            if (!in_page_ || !widget || !widget->hasFocus()) {
                return;
            }
            const val element = this->element(widget.data());
            if (!element.isNull() && !root_["activeElement"].strictlyEquals(element)) {
                val options = val::object();
                options.set("preventScroll", true);
                element.call<void>("focus", options);
            }
        }, Qt::QueuedConnection);
    }

    // A tablet opens its on-screen keyboard when a text field takes the
    // page's focus, not when the field that has it already becomes another
    // kind: the platform's field keeps the page's focus from a button to an
    // answer field, so it is focused anew once it has become the answer
    // field (its input mode written), while the tap that focused the answer
    // field still counts as the pupil's.
    void focus_key_input_anew(QWidget* now)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(now);
        if (key_input_.isUndefined() || !iface || iface->role() != QAccessible::EditableText) {
            return;
        }
        QMetaObject::invokeMethod(this, [this, widget = QPointer<QWidget>(now)] {
            if (in_page_ || composing_ || !widget || !widget->hasFocus() ||
                !val::global("document")["activeElement"].strictlyEquals(key_input_)) {
                return;
            }
            val options = val::object();
            options.set("preventScroll", true);
            key_input_.call<void>("blur");
            key_input_.call<void>("focus", options);
        }, Qt::QueuedConnection);
    }

    static inline PageMirror* mirror_ = nullptr;
    QWidget* window_;
    val root_ = val::undefined();
    val live_ = val::undefined();
    val key_input_ = val::undefined();  // the platform's field that keys reach the program through
    std::vector<QPointer<QObject>> changed_;
    QSet<QObject*> shown_labels_;  // labels shown since they were last brought up to date
    bool pending_ = false;
    bool composing_ = false;  // a composition (an input method's) is under way in the platform's field
    bool in_page_ = false;  // the screen reader works in the page: its focus follows the program's
    QString said_;
};

EMSCRIPTEN_BINDINGS(ammeter_page_mirror)
{
    emscripten::function("ammeterPageMirrorEvent", &PageMirror::page_event);
}

// The mirror of the main window and of every window opened later.
void mirror_for_screen_readers(QWidget* window) { new PageMirror(window); }

}  // namespace

// ---------------------------------------------------------------- the platform's setting-up

namespace {

}  // namespace

void prepare_platform()
{
    keep_events_for_the_waiting_loop();
    // Liberation Sans for the program's own texts, and DejaVu Sans, the web
    // platform's default font, in which the message boxes are written: the
    // platform's own copy is left out of the link (platform/web/web.cmake).
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString& file : fonts.entryList(QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // The glyphs hinted as on a Linux desktop, whose font configuration
    // (Debian's default) asks for slight hinting: the outlines fitted to the
    // pixel rows alone. Without a font configuration the web platform hints
    // none, and the letters' horizontal edges fall between two rows, drawn
    // greyer than on the desktop. A font that sets no hinting of its own
    // takes the application's.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
}

void prepare_main_window(QWidget* window)
{
    window->setWindowFlag(Qt::FramelessWindowHint);
    // The web platform frames every other window itself (the message boxes,
    // the calculator) and shows its icon in the title bar, Qt's logo where it
    // has none: the application's icon, which a window without its own
    // takes, is the main window's. Both are given once the main window's
    // first picture is on the screen, and it has none until then: the
    // platform makes a window's icon into a picture file for its title bar,
    // which the frameless window never shows. (A window of the program's
    // takes the icon of the window it belongs to, an empty one too.)
    const QIcon icon = window->windowIcon();
    window->setWindowIcon(QIcon());
    after_first_frame(window, [window, icon] {
        window->setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    });
    // The web platform's event loop never returns to main(): once the last
    // window has closed («Закрыть»), the program ends here, and the page
    // learns it from the runtime's exit (onExit) and says so.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] { emscripten_force_exit(0); },
                     Qt::QueuedConnection);
    mirror_for_screen_readers(window);
}
