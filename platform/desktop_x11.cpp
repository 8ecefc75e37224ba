#include "platform/desktop_x11.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace desktop_x11 {
namespace {

struct FreeResources {
    void operator()(XRRScreenResources* p) const { XRRFreeScreenResources(p); }
};
struct FreeOutputInfo {
    void operator()(XRROutputInfo* p) const { XRRFreeOutputInfo(p); }
};
struct FreeCrtcInfo {
    void operator()(XRRCrtcInfo* p) const { XRRFreeCrtcInfo(p); }
};
using Resources = std::unique_ptr<XRRScreenResources, FreeResources>;
using OutputInfo = std::unique_ptr<XRROutputInfo, FreeOutputInfo>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, FreeCrtcInfo>;

// While it lives, X errors are swallowed rather than sent to the process-wide
// handler: a configuration that changed between our query and our request
// fails quietly, and nothing is reported.
class QuietErrors {
public:
    explicit QuietErrors(Display* display) : display_(display), previous_(XSetErrorHandler(&ignore)) {}
    ~QuietErrors()
    {
        XSync(display_, False);  // collect the errors of our requests before handing back
        XSetErrorHandler(previous_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }

    Display* display_;
    XErrorHandler previous_;
};

// Primary outputs are RandR 1.3.
bool randr_usable(Display* display)
{
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &event_base, &error_base) != 0 && XRRQueryVersion(display, &major, &minor) != 0
        && (major > 1 || (major == 1 && minor >= 3));
}

const XRRModeInfo* find_mode(const XRRScreenResources& resources, RRMode id)
{
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id) {
            return &resources.modes[i];
        }
    }
    return nullptr;
}

double refresh_rate(const XRRModeInfo& mode)
{
    double lines = mode.vTotal;
    if ((mode.modeFlags & RR_DoubleScan) != 0) {
        lines *= 2;
    }
    if ((mode.modeFlags & RR_Interlace) != 0) {
        lines /= 2;
    }
    if (mode.hTotal == 0 || lines == 0) {
        return 0;
    }
    return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

// An output that is lit: its CRTC and the CRTC's current mode.
struct LitOutput {
    OutputInfo output;
    RRCrtc crtc = None;
    CrtcInfo crtc_info;
    const XRRModeInfo* mode = nullptr;
};

std::unique_ptr<LitOutput> lit_output(Display* display, XRRScreenResources& resources, RROutput id)
{
    auto lit = std::make_unique<LitOutput>();
    lit->output.reset(XRRGetOutputInfo(display, &resources, id));
    if (!lit->output || lit->output->connection != RR_Connected || lit->output->crtc == None) {
        return nullptr;
    }
    lit->crtc = lit->output->crtc;
    lit->crtc_info.reset(XRRGetCrtcInfo(display, &resources, lit->crtc));
    if (!lit->crtc_info || lit->crtc_info->mode == None) {
        return nullptr;
    }
    lit->mode = find_mode(resources, lit->crtc_info->mode);
    if (lit->mode == nullptr) {
        return nullptr;
    }
    return lit;
}

// The primary output, or where none is marked primary (or it is dark), the
// first connected output that is lit.
std::unique_ptr<LitOutput> primary_output(Display* display, Window root, XRRScreenResources& resources)
{
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary != None) {
        if (auto lit = lit_output(display, resources, primary)) {
            return lit;
        }
    }
    for (int i = 0; i < resources.noutput; ++i) {
        if (auto lit = lit_output(display, resources, resources.outputs[i])) {
            return lit;
        }
    }
    return nullptr;
}

DisplaySize root_size(Display* display, Window root)
{
    Window ignored_root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // Asked of the server: Xlib's own copy of the screen size is not updated
    // while the toolkit owns the event queue.
    if (XGetGeometry(display, root, &ignored_root, &x, &y, &width, &height, &border, &depth) == 0) {
        return {};
    }
    return {width, height};
}

// Physical size for a new screen size, keeping the resolution the server
// started with (96 dots per inch where it gave none).
int millimetres(std::uint32_t pixels, int start_pixels, int start_mm)
{
    if (start_pixels > 0 && start_mm > 0) {
        return static_cast<int>(std::lround(static_cast<double>(pixels) * start_mm / start_pixels));
    }
    return static_cast<int>(std::lround(pixels * 25.4 / 96.0));
}

// Among the output's modes of that size, the one nearest its current rate;
// null if it has none.
const XRRModeInfo* mode_of_size(const XRRScreenResources& resources, const LitOutput& lit, std::uint32_t width,
                                std::uint32_t height)
{
    const double rate = refresh_rate(*lit.mode);
    const XRRModeInfo* chosen = nullptr;
    for (int i = 0; i < lit.output->nmode; ++i) {
        const XRRModeInfo* mode = find_mode(resources, lit.output->modes[i]);
        if (mode != nullptr && mode->width == width && mode->height == height
            && (chosen == nullptr || std::abs(refresh_rate(*mode) - rate) < std::abs(refresh_rate(*chosen) - rate))) {
            chosen = mode;
        }
    }
    return chosen;
}

}  // namespace

bool is_xwayland(_XDisplay* display)
{
    int opcode = 0;
    int event_base = 0;
    int error_base = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event_base, &error_base) != 0) {
        return true;
    }
    // Older servers lack the extension but name their outputs after it.
    if (!randr_usable(display)) {
        return false;
    }
    const Resources resources(XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display)));
    if (!resources) {
        return false;
    }
    for (int i = 0; i < resources->noutput; ++i) {
        const OutputInfo output(XRRGetOutputInfo(display, resources.get(), resources->outputs[i]));
        if (output && std::string_view(output->name, static_cast<std::size_t>(output->nameLen)).starts_with("XWAYLAND")) {
            return true;
        }
    }
    return false;
}

DisplaySize primary_display_size(_XDisplay* display)
{
    const Window root = DefaultRootWindow(display);
    if (randr_usable(display)) {
        Resources resources(XRRGetScreenResourcesCurrent(display, root));
        if (resources) {
            if (const auto lit = primary_output(display, root, *resources)) {
                return {lit->mode->width, lit->mode->height};
            }
        }
    }
    return root_size(display, root);
}

bool set_mode(_XDisplay* display, std::uint32_t width, std::uint32_t height)
{
    if (!randr_usable(display)) {
        return false;
    }
    const QuietErrors quiet(display);
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);

    // The server's configuration as it knows it, which is at once; only where
    // that lists no mode of the size are the outputs probed for their modes,
    // which may take the display's hardware a while.
    Resources resources;
    std::unique_ptr<LitOutput> lit;
    const XRRModeInfo* chosen = nullptr;
    for (const auto get_resources : {XRRGetScreenResourcesCurrent, XRRGetScreenResources}) {
        resources.reset(get_resources(display, root));
        lit = resources ? primary_output(display, root, *resources) : nullptr;
        if (!lit) {
            return false;
        }
        if (lit->mode->width == width && lit->mode->height == height) {
            return false;  // already there: nothing to change
        }
        chosen = mode_of_size(*resources, *lit, width, height);
        if (chosen != nullptr) {
            break;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    const XRRCrtcInfo& crtc = *lit->crtc_info;

    // The screen becomes the bounding box of every lit CRTC, this one at its
    // new size (turned sideways if the output is rotated), the others as they are.
    const bool sideways = (crtc.rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
    const std::uint32_t new_crtc_width = sideways ? chosen->height : chosen->width;
    const std::uint32_t new_crtc_height = sideways ? chosen->width : chosen->height;
    std::int64_t screen_width = std::int64_t{crtc.x} + new_crtc_width;
    std::int64_t screen_height = std::int64_t{crtc.y} + new_crtc_height;
    for (int i = 0; i < resources->ncrtc; ++i) {
        if (resources->crtcs[i] == lit->crtc) {
            continue;
        }
        const CrtcInfo other(XRRGetCrtcInfo(display, resources.get(), resources->crtcs[i]));
        if (other && other->mode != None) {
            screen_width = std::max(screen_width, std::int64_t{other->x} + other->width);
            screen_height = std::max(screen_height, std::int64_t{other->y} + other->height);
        }
    }
    int min_width = 0;
    int min_height = 0;
    int max_width = 0;
    int max_height = 0;
    if (XRRGetScreenSizeRange(display, root, &min_width, &min_height, &max_width, &max_height) == 0
        || screen_width > max_width || screen_height > max_height) {
        return false;
    }
    screen_width = std::max<std::int64_t>(screen_width, min_width);
    screen_height = std::max<std::int64_t>(screen_height, min_height);

    const DisplaySize old_screen = root_size(display, root);
    const auto new_screen_width = static_cast<std::uint32_t>(screen_width);
    const auto new_screen_height = static_cast<std::uint32_t>(screen_height);
    const bool resize = new_screen_width != old_screen.width || new_screen_height != old_screen.height;
    const bool old_crtc_fits = std::int64_t{crtc.x} + crtc.width <= screen_width
        && std::int64_t{crtc.y} + crtc.height <= screen_height;

    auto set_screen = [&](std::uint32_t w, std::uint32_t h) {
        XRRSetScreenSize(display, root, static_cast<int>(w), static_cast<int>(h),
                         millimetres(w, DisplayWidth(display, screen), DisplayWidthMM(display, screen)),
                         millimetres(h, DisplayHeight(display, screen), DisplayHeightMM(display, screen)));
    };
    auto set_crtc = [&](RRMode mode) {
        return XRRSetCrtcConfig(display, resources.get(), lit->crtc, CurrentTime, crtc.x, crtc.y, mode, crtc.rotation,
                                crtc.outputs, crtc.noutput);
    };

    // As the standard tool does: a CRTC whose old picture would not fit the
    // new screen is switched off first, then the screen is resized, then the
    // CRTC gets its new mode. The grab keeps other clients from seeing the
    // states in between.
    XGrabServer(display);
    bool disabled = false;
    if (!old_crtc_fits) {
        disabled = XRRSetCrtcConfig(display, resources.get(), lit->crtc, CurrentTime, 0, 0, None, RR_Rotate_0,
                                    nullptr, 0) == RRSetConfigSuccess;
    }
    if (resize) {
        set_screen(new_screen_width, new_screen_height);
    }
    const bool changed = set_crtc(chosen->id) == RRSetConfigSuccess;
    if (!changed) {
        // The mode did not take: put back the screen and the mode it had.
        if (resize) {
            set_screen(old_screen.width, old_screen.height);
        }
        if (disabled || resize) {
            set_crtc(crtc.mode);
        }
    }
    XUngrabServer(display);
    return changed;
}

}  // namespace desktop_x11
