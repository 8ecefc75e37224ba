// A UI Automation client that reads a program's window as a Windows screen
// reader does, for the screen-reader tests under Wine: the tree of elements
// with their names, control types, help texts, values, toggle states and
// enabled states, the element that has the keyboard focus, and the events a
// screen reader waits for. It types keys into the program as a pupil's
// keyboard does.
//
// It speaks UI Automation's core API (UiaNodeFromHandle, UiaNavigate,
// UiaGetPropertyValue, UiaNodeFromFocus, UiaAddEvent): Wine's COM client
// leaves the tree walkers of the raw and control views, GetCurrentPattern and
// GetCurrentPropertyValue unimplemented, while the core API reaches every
// property, the patterns' values and toggle states included.
//
//   uia_client.exe TITLE    reads commands on its standard input, one a line,
//                           and answers each with one line of JSON:
//     tree           every element under the window, in the tree's order
//     get NAME       the element whose automation id ends with the object
//                    name NAME (Qt's automation id is the path of names)
//     focused        the automation id of the element inside the window
//                    whose HasKeyboardFocus is true
//     focus          the element that UiaNodeFromFocus finds
//     others         the program's other top-level windows, each as a tree
//     events         the events heard since the last "events", in order
//     keys KEY...    presses keys: tab, shift+tab, space, return, or
//                    "text:" and the characters to type
//     quit
// It first listens for the focus over the whole desktop and says so (a line
// with "listening"), then waits for the top-level window whose title is
// TITLE and says it is ready (a line with "ready").

#include <windows.h>
#include <ole2.h>
#include <uiautomation.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text, int length = -1)
{
    if (text == nullptr || length == 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    if (length < 0 && !result.empty()) {
        result.pop_back();  // the terminating zero
    }
    return result;
}

std::wstring wide(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string json_string(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// A property's value as JSON: a string, a number, a truth, a list of numbers
// (a rectangle), or null where the element does not support the property.
std::string json_value(const VARIANT& value)
{
    switch (V_VT(&value)) {
    case VT_BSTR: return json_string(utf8(V_BSTR(&value), static_cast<int>(SysStringLen(V_BSTR(&value)))));
    case VT_I4: return std::to_string(V_I4(&value));
    case VT_BOOL: return V_BOOL(&value) ? "true" : "false";
    case VT_R8: return std::to_string(V_R8(&value));
    case VT_ARRAY | VT_R8: {
        SAFEARRAY* array = V_ARRAY(&value);
        LONG low = 0;
        LONG high = -1;
        SafeArrayGetLBound(array, 1, &low);
        SafeArrayGetUBound(array, 1, &high);
        std::string out = "[";
        for (LONG i = low; i <= high; ++i) {
            double number = 0;
            SafeArrayGetElement(array, &i, &number);
            out += (i > low ? "," : "") + std::to_string(static_cast<long>(number));
        }
        return out + "]";
    }
    default: return "null";  // VT_EMPTY, or the reserved "not supported" object
    }
}

const char* control_type_name(int id)
{
    static const char* const names[] = {
        "Button", "Calendar", "CheckBox", "ComboBox", "Edit", "Hyperlink", "Image", "ListItem", "List",
        "Menu", "MenuBar", "MenuItem", "ProgressBar", "RadioButton", "ScrollBar", "Slider", "Spinner",
        "StatusBar", "Tab", "TabItem", "Text", "ToolBar", "ToolTip", "Tree", "TreeItem", "Custom", "Group",
        "Thumb", "DataGrid", "DataItem", "Document", "SplitButton", "Window", "Pane", "Header", "HeaderItem",
        "Table", "TitleBar", "Separator", "SemanticZoom", "AppBar"};
    const int index = id - UIA_ButtonControlTypeId;
    return index >= 0 && index < static_cast<int>(std::size(names)) ? names[index] : "Unknown";
}

VARIANT property(HUIANODE node, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(UiaGetPropertyValue(node, id, &value))) {
        VariantInit(&value);
    }
    return value;
}

// What a screen reader says of an element, as a JSON object; a property the
// element does not support is null. The value and the toggle state are asked
// for on every element: Wine has no IsValuePatternAvailable or
// IsTogglePatternAvailable, but says "not supported" where the pattern is
// missing.
std::string describe(HUIANODE node)
{
    struct Field {
        const char* key;
        PROPERTYID id;
    };
    static const Field fields[] = {
        {"name", UIA_NamePropertyId},
        {"help", UIA_HelpTextPropertyId},
        {"id", UIA_AutomationIdPropertyId},
        {"class", UIA_ClassNamePropertyId},
        {"enabled", UIA_IsEnabledPropertyId},
        {"focused", UIA_HasKeyboardFocusPropertyId},
        {"focusable", UIA_IsKeyboardFocusablePropertyId},
        {"offscreen", UIA_IsOffscreenPropertyId},
        {"rect", UIA_BoundingRectanglePropertyId},
        {"live", UIA_LiveSettingPropertyId},
        {"value", UIA_ValueValuePropertyId},
        {"readonly", UIA_ValueIsReadOnlyPropertyId},
        {"toggle", UIA_ToggleToggleStatePropertyId},
    };
    VARIANT type = property(node, UIA_ControlTypePropertyId);
    std::string out = std::string("{\"type\":") +
                      json_string(V_VT(&type) == VT_I4 ? control_type_name(V_I4(&type)) : "Unknown");
    VariantClear(&type);
    for (const Field& field : fields) {
        VARIANT value = property(node, field.id);
        out += std::string(",\"") + field.key + "\":" + json_value(value);
        VariantClear(&value);
    }
    return out + "}";
}

// The node that a cache request's answer holds first; nullptr when none.
HUIANODE first_node(SAFEARRAY* answer)
{
    HUIANODE node = nullptr;
    if (answer != nullptr) {
        LONG at[2] = {0, 0};
        VARIANT value;
        VariantInit(&value);
        if (SUCCEEDED(SafeArrayGetElement(answer, at, &value))) {
            if (FAILED(UiaHUiaNodeFromVariant(&value, &node))) {
                node = nullptr;
            }
            VariantClear(&value);
        }
        SafeArrayDestroy(answer);
    }
    return node;
}

UiaCondition true_condition{ConditionType_True};
UiaCacheRequest node_only{&true_condition, TreeScope_Element, nullptr, 0, nullptr, 0, AutomationElementMode_Full};

// The next element that way, or nullptr at the end. A question that fails
// (across processes, on a loaded machine, one may) is asked again, and
// said on the standard error where it fails every time.
HUIANODE navigate(HUIANODE node, NavigateDirection direction)
{
    HRESULT result = E_FAIL;
    for (int tries = 0; tries < 5; ++tries) {
        SAFEARRAY* answer = nullptr;
        BSTR structure = nullptr;
        result = UiaNavigate(node, direction, &true_condition, &node_only, &answer, &structure);
        if (SUCCEEDED(result)) {
            SysFreeString(structure);
            return first_node(answer);
        }
    }
    std::fprintf(stderr, "UiaNavigate failed: %08lx\n", static_cast<unsigned long>(result));
    std::fflush(stderr);
    return nullptr;
}

void walk(HUIANODE node, int depth, std::string& out)
{
    std::string element = describe(node);
    element.insert(1, "\"depth\":" + std::to_string(depth) + ",");
    out += (out.size() > 1 ? "," : "") + element;
    for (HUIANODE child = navigate(node, NavigateDirection_FirstChild); child != nullptr;) {
        walk(child, depth + 1, out);
        HUIANODE next = navigate(child, NavigateDirection_NextSibling);
        UiaNodeRelease(child);
        child = next;
    }
}

std::string automation_id(HUIANODE node)
{
    VARIANT id = property(node, UIA_AutomationIdPropertyId);
    std::string result =
        V_VT(&id) == VT_BSTR ? utf8(V_BSTR(&id), static_cast<int>(SysStringLen(V_BSTR(&id)))) : std::string();
    VariantClear(&id);
    return result;
}

// Walks the elements under node, node first, until visit(element) says it
// is done (returns true).
template <typename Visit>
bool visit_all(HUIANODE node, Visit& visit)
{
    if (visit(node)) {
        return true;
    }
    bool done = false;
    for (HUIANODE child = navigate(node, NavigateDirection_FirstChild); child != nullptr && !done;) {
        done = visit_all(child, visit);
        HUIANODE next = done ? nullptr : navigate(child, NavigateDirection_NextSibling);
        UiaNodeRelease(child);
        child = next;
    }
    return done;
}

// Whether a Qt automation id (the path of object names) names the object.
bool names(const std::string& id, const std::string& object)
{
    return id == object || (id.size() > object.size() && id.ends_with("." + object));
}

// The automation id, as JSON, of the element inside the window that says it
// has the keyboard focus (what UiaNodeFromFocus would find), or null: the
// window's frames never say so, so the first that does is the control.
// Each element is asked by itself: Wine's UiaGetUpdatedCache asks for one
// element only (E_NOTIMPL for a subtree).
std::string focused_id(HUIANODE window)
{
    std::string found = "null";
    auto visit = [&](HUIANODE node) {
        VARIANT has = property(node, UIA_HasKeyboardFocusPropertyId);
        const bool focused = node != window && V_VT(&has) == VT_BOOL && V_BOOL(&has);
        VariantClear(&has);
        if (focused) {
            found = json_string(automation_id(node));
        }
        return focused;  // one control inside the window has the focus
    };
    visit_all(window, visit);
    return found;
}

// The visible top-level windows of the window's process but the window.
std::vector<HWND> other_windows(HWND window)
{
    struct Search {
        HWND window;
        DWORD process;
        std::vector<HWND> found;
    } search{window, 0, {}};
    GetWindowThreadProcessId(window, &search.process);
    EnumWindows(
        [](HWND candidate, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(candidate, &process);
            if (candidate != search->window && process == search->process && IsWindowVisible(candidate)) {
                search->found.push_back(candidate);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// ------------------------------------------------------------------ events

std::mutex events_lock;
std::vector<std::string> heard;  // each a JSON object

// What an event's source said of itself when the event came: its automation
// id, name and control type, asked for with the event (heard_with), so the
// callback asks the program nothing: the program may be waiting in the call
// that raised the event.
PROPERTYID heard_with[] = {UIA_AutomationIdPropertyId, UIA_NamePropertyId, UIA_ControlTypePropertyId};
UiaCacheRequest event_source{&true_condition, TreeScope_Element, heard_with,
                             static_cast<int>(std::size(heard_with)), nullptr, 0, AutomationElementMode_Full};

std::string source_of(SAFEARRAY* data)
{
    if (data == nullptr) {
        return "null";
    }
    std::string out = "{";
    static const char* const keys[] = {"id", "name", "type"};
    for (LONG column = 1; column <= static_cast<LONG>(std::size(heard_with)); ++column) {
        LONG at[2] = {0, column};
        VARIANT value;
        VariantInit(&value);
        SafeArrayGetElement(data, at, &value);
        std::string said = json_value(value);
        if (column == 3 && V_VT(&value) == VT_I4) {
            said = json_string(control_type_name(V_I4(&value)));
        }
        out += std::string(column > 1 ? "," : "") + "\"" + keys[column - 1] + "\":" + said;
        VariantClear(&value);
    }
    return out + "}";
}

void WINAPI hear(UiaEventArgs* args, SAFEARRAY* data, BSTR structure)
{
    std::string event = "{\"event\":";
    switch (args->EventId) {
    case UIA_AutomationFocusChangedEventId: event += "\"focus\""; break;
    case UIA_AutomationPropertyChangedEventId: {
        const auto* changed = reinterpret_cast<UiaPropertyChangedEventArgs*>(args);
        event += "\"property\",\"property\":" + std::to_string(changed->PropertyId) +
                 ",\"new\":" + json_value(changed->NewValue);
        break;
    }
    case UIA_StructureChangedEventId: event += "\"structure\""; break;
    case UIA_LiveRegionChangedEventId: event += "\"live\""; break;
    case UIA_NotificationEventId: event += "\"notification\""; break;
    case UIA_Text_TextChangedEventId: event += "\"text\""; break;
    default: event += "\"other\",\"id\":" + std::to_string(args->EventId);
    }
    event += ",\"element\":" + source_of(data) + "}";
    (void)structure;
    const std::lock_guard<std::mutex> guard(events_lock);
    heard.push_back(event);
}

// Listens for the events a screen reader waits for, on the node given: the
// focus over the whole desktop (node null), the rest within the window. Says
// which events Wine refused to listen for, so that a test knows what it
// leaves out.
std::string listen(HUIANODE window)
{
    static PROPERTYID followed[] = {UIA_NamePropertyId, UIA_HelpTextPropertyId, UIA_ValueValuePropertyId,
                                    UIA_ToggleToggleStatePropertyId, UIA_IsEnabledPropertyId};
    struct Listened {
        const char* name;
        EVENTID id;
    };
    static const Listened focus[] = {{"focus", UIA_AutomationFocusChangedEventId}};
    static const Listened within_window[] = {
        {"property", UIA_AutomationPropertyChangedEventId},
        {"structure", UIA_StructureChangedEventId},
        {"live", UIA_LiveRegionChangedEventId},
        {"notification", UIA_NotificationEventId},
        {"text", UIA_Text_TextChangedEventId},
    };
    HUIANODE node = window;
    if (node == nullptr && FAILED(UiaGetRootNode(&node))) {
        return "[{\"event\":\"focus\",\"error\":\"no desktop\"}]";
    }
    std::string refused;
    for (const Listened& event : window == nullptr ? std::span<const Listened>(focus) : std::span<const Listened>(within_window)) {
        HUIAEVENT handle = nullptr;
        const bool with_properties = event.id == UIA_AutomationPropertyChangedEventId;
        const HRESULT result = UiaAddEvent(node, event.id, hear, TreeScope_Subtree,
                                           with_properties ? followed : nullptr,
                                           with_properties ? static_cast<int>(std::size(followed)) : 0,
                                           &event_source, &handle);
        if (FAILED(result)) {
            char code[16];
            std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
            refused += std::string(refused.empty() ? "" : ",") + "{\"event\":\"" + event.name +
                       "\",\"error\":\"" + code + "\"}";
        }
    }
    return "[" + refused + "]";
}

// ------------------------------------------------------------------- input

void press(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void stroke(WORD key, bool shift)
{
    if (shift) {
        press(VK_SHIFT, false);
    }
    press(key, false);
    press(key, true);
    if (shift) {
        press(VK_SHIFT, true);
    }
}

// Presses the keys named; false when a name is not known.
bool type_keys(std::istringstream& names)
{
    std::string name;
    while (names >> name) {
        if (name == "tab") {
            stroke(VK_TAB, false);
        } else if (name == "shift+tab") {
            stroke(VK_TAB, true);
        } else if (name == "space") {
            stroke(VK_SPACE, false);
        } else if (name == "return") {
            stroke(VK_RETURN, false);
        } else if (name.rfind("text:", 0) == 0) {
            for (const wchar_t c : wide(name.substr(5))) {
                const SHORT key = VkKeyScanW(c);
                if (key == -1) {
                    return false;
                }
                stroke(LOBYTE(key), (HIBYTE(key) & 1) != 0);
            }
        } else {
            return false;
        }
    }
    return true;
}

void answer(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: uia_client.exe TITLE\n", stderr);
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The focus is followed from before the window opens, as a screen reader
    // that runs when the program starts follows it.
    answer("{\"listening\":true,\"not_heard\":" + listen(nullptr) + "}");
    HWND window = nullptr;
    for (int tries = 0; window == nullptr && tries < 1200; ++tries) {  // a guard of some two minutes
        window = FindWindowW(nullptr, argv[1]);
        if (window == nullptr) {
            Sleep(100);
        }
    }
    HUIANODE root = nullptr;
    if (window == nullptr || FAILED(UiaNodeFromHandle(window, &root))) {
        answer(std::string("{\"error\":\"no window titled ") + utf8(argv[1]) + "\"}");
        return 1;
    }
    answer("{\"ready\":true,\"not_heard\":" + listen(root) + "}");

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "tree") {
            std::string elements = "[";
            walk(root, 0, elements);
            answer("{\"tree\":" + elements + "]}");
        } else if (command == "get") {
            // One element, by its object name.
            std::string object;
            words >> object;
            std::string found = "null";
            auto visit = [&](HUIANODE node) {
                if (names(automation_id(node), object)) {
                    found = describe(node);
                    return true;
                }
                return false;
            };
            visit_all(root, visit);
            answer("{\"element\":" + found + "}");
        } else if (command == "others") {
            // The program's other top-level windows (a message box), each
            // with the elements under it.
            std::string out = "{\"others\":[";
            for (HWND other : other_windows(window)) {
                HUIANODE node = nullptr;
                if (SUCCEEDED(UiaNodeFromHandle(other, &node))) {
                    std::string elements = "[";
                    walk(node, 0, elements);
                    out += (out.back() == '[' ? "" : ",") + elements + "]";
                    UiaNodeRelease(node);
                }
            }
            answer(out + "]}");
        } else if (command == "focused") {
            answer("{\"focused\":" + focused_id(root) + "}");
        } else if (command == "focus") {
            SAFEARRAY* found = nullptr;
            BSTR structure = nullptr;
            HUIANODE focused = nullptr;
            if (SUCCEEDED(UiaNodeFromFocus(&node_only, &found, &structure))) {
                SysFreeString(structure);
                focused = first_node(found);
            }
            answer("{\"focus\":" + (focused != nullptr ? describe(focused) : std::string("null")) + "}");
            if (focused != nullptr) {
                UiaNodeRelease(focused);
            }
        } else if (command == "events") {
            std::vector<std::string> taken;
            {
                const std::lock_guard<std::mutex> guard(events_lock);
                taken.swap(heard);
            }
            std::string out = "{\"events\":[";
            for (size_t i = 0; i < taken.size(); ++i) {
                out += (i > 0 ? "," : "") + taken[i];
            }
            answer(out + "]}");
        } else if (command == "keys") {
            // To the program: its window, or a message box of its own.
            DWORD program = 0;
            DWORD foreground = 0;
            GetWindowThreadProcessId(window, &program);
            GetWindowThreadProcessId(GetForegroundWindow(), &foreground);
            if (foreground != program) {
                SetForegroundWindow(window);
            }
            answer(type_keys(words) ? "{\"typed\":true}" : "{\"error\":\"unknown key\"}");
        } else if (command == "quit") {
            break;
        } else {
            answer("{\"error\":\"unknown command\"}");
        }
    }
    UiaNodeRelease(root);
    CoUninitialize();
    return 0;
}
