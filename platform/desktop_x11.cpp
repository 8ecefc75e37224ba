#include "platform/desktop_x11.h"

#include <X11/Xlib.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace desktop_x11 {
namespace {

// A reply of the server, freed with it.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Waits for the answer to a request; an error comes back as no answer. An
// error is the usual answer to a configuration that changed between our
// question and our request: it fails quietly, and nothing is reported.
template <class T, class Cookie>
Reply<T> answer(T* (*read_reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* connection,
                Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply(read_reply(connection, cookie, &error));
    std::free(error);
    return reply;
}

// Whether the server has the RandR extension at all: a RandR request sent to
// a server without it would close the connection. Known from the toolkit's
// own setting-up, so it costs no trip to the server.
bool randr_present(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    return randr != nullptr && randr->present != 0;
}

using OutputInfo = Reply<xcb_randr_get_output_info_reply_t>;
using CrtcInfo = Reply<xcb_randr_get_crtc_info_reply_t>;

// The server's configuration: its outputs, CRTCs and modes, the primary
// output, and what each output and CRTC is doing. Asked in two trips: first
// the lists, then every output and every CRTC at once.
struct Configuration {
    Reply<void> resources;  // holds what the three lists point into
    std::span<const xcb_randr_crtc_t> crtc_ids;
    std::span<const xcb_randr_output_t> output_ids;
    std::span<const xcb_randr_mode_info_t> modes;
    xcb_timestamp_t config_timestamp = 0;
    xcb_randr_output_t primary = XCB_NONE;
    std::vector<OutputInfo> outputs;  // one for each of output_ids, null where unanswered
    std::vector<CrtcInfo> crtcs;      // one for each of crtc_ids, null where unanswered
};

// Keeps either of the server's two answers with the outputs, CRTCs and modes
// (the configuration as it stands, or as probed): they differ in how they
// were got, not in what they hold.
template <class ResourcesReply>
void keep_resources(Configuration& config, Reply<ResourcesReply>& resources, const xcb_randr_crtc_t* crtcs,
                    const xcb_randr_output_t* outputs, const xcb_randr_mode_info_t* modes)
{
    config.crtc_ids = {crtcs, resources->num_crtcs};
    config.output_ids = {outputs, resources->num_outputs};
    config.modes = {modes, resources->num_modes};
    config.config_timestamp = resources->config_timestamp;
    config.resources.reset(resources.release());
}

// The configuration as the server knows it, which it gives at once; or, with
// probe, after asking the outputs for their modes, which may take the
// display's hardware a while. Empty where the server has no RandR 1.3 (which
// has the primary output) or does not answer.
std::optional<Configuration> read_configuration(xcb_connection_t* connection, xcb_window_t root, bool probe)
{
    if (!randr_present(connection)) {
        return std::nullopt;
    }
    const auto version = xcb_randr_query_version(connection, 1, 3);
    const auto primary = xcb_randr_get_output_primary(connection, root);
    Configuration config;
    if (probe) {
        auto resources =
            answer(xcb_randr_get_screen_resources_reply, connection, xcb_randr_get_screen_resources(connection, root));
        if (resources) {
            keep_resources(config, resources, xcb_randr_get_screen_resources_crtcs(resources.get()),
                           xcb_randr_get_screen_resources_outputs(resources.get()),
                           xcb_randr_get_screen_resources_modes(resources.get()));
        }
    } else {
        auto resources = answer(xcb_randr_get_screen_resources_current_reply, connection,
                                xcb_randr_get_screen_resources_current(connection, root));
        if (resources) {
            keep_resources(config, resources, xcb_randr_get_screen_resources_current_crtcs(resources.get()),
                           xcb_randr_get_screen_resources_current_outputs(resources.get()),
                           xcb_randr_get_screen_resources_current_modes(resources.get()));
        }
    }
    // Their answers came in the same trip as the resources.
    const auto version_reply = answer(xcb_randr_query_version_reply, connection, version);
    const auto primary_reply = answer(xcb_randr_get_output_primary_reply, connection, primary);
    const bool randr_1_3 = version_reply
        && (version_reply->major_version > 1 || (version_reply->major_version == 1 && version_reply->minor_version >= 3));
    if (!randr_1_3 || !config.resources) {
        return std::nullopt;
    }
    config.primary = primary_reply ? primary_reply->output : XCB_NONE;

    std::vector<xcb_randr_get_output_info_cookie_t> output_cookies;
    for (const xcb_randr_output_t id : config.output_ids) {
        output_cookies.push_back(xcb_randr_get_output_info(connection, id, config.config_timestamp));
    }
    std::vector<xcb_randr_get_crtc_info_cookie_t> crtc_cookies;
    for (const xcb_randr_crtc_t id : config.crtc_ids) {
        crtc_cookies.push_back(xcb_randr_get_crtc_info(connection, id, config.config_timestamp));
    }
    for (const auto cookie : output_cookies) {
        config.outputs.push_back(answer(xcb_randr_get_output_info_reply, connection, cookie));
    }
    for (const auto cookie : crtc_cookies) {
        config.crtcs.push_back(answer(xcb_randr_get_crtc_info_reply, connection, cookie));
    }
    return config;
}

const xcb_randr_mode_info_t* find_mode(const Configuration& config, xcb_randr_mode_t id)
{
    const auto found = std::ranges::find(config.modes, id, &xcb_randr_mode_info_t::id);
    return found != config.modes.end() ? &*found : nullptr;
}

double refresh_rate(const xcb_randr_mode_info_t& mode)
{
    double lines = mode.vtotal;
    if ((mode.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN) != 0) {
        lines *= 2;
    }
    if ((mode.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE) != 0) {
        lines /= 2;
    }
    if (mode.htotal == 0 || lines == 0) {
        return 0;
    }
    return static_cast<double>(mode.dot_clock) / (mode.htotal * lines);
}

// An output that is lit: its CRTC and the CRTC's current mode.
struct LitOutput {
    const xcb_randr_get_output_info_reply_t* output = nullptr;
    xcb_randr_crtc_t crtc = XCB_NONE;
    const xcb_randr_get_crtc_info_reply_t* crtc_info = nullptr;
    const xcb_randr_mode_info_t* mode = nullptr;
};

std::optional<LitOutput> lit_output(const Configuration& config, xcb_randr_output_t id)
{
    const auto output_at = std::ranges::find(config.output_ids, id);
    if (output_at == config.output_ids.end()) {
        return std::nullopt;
    }
    const auto* output = config.outputs[static_cast<std::size_t>(output_at - config.output_ids.begin())].get();
    if (output == nullptr || output->connection != XCB_RANDR_CONNECTION_CONNECTED || output->crtc == XCB_NONE) {
        return std::nullopt;
    }
    const auto crtc_at = std::ranges::find(config.crtc_ids, output->crtc);
    if (crtc_at == config.crtc_ids.end()) {
        return std::nullopt;
    }
    const auto* crtc = config.crtcs[static_cast<std::size_t>(crtc_at - config.crtc_ids.begin())].get();
    if (crtc == nullptr || crtc->mode == XCB_NONE) {
        return std::nullopt;
    }
    const xcb_randr_mode_info_t* mode = find_mode(config, crtc->mode);
    if (mode == nullptr) {
        return std::nullopt;
    }
    return LitOutput{output, output->crtc, crtc, mode};
}

// The primary output, or where none is marked primary (or it is dark), the
// first connected output that is lit.
std::optional<LitOutput> primary_output(const Configuration& config)
{
    if (config.primary != XCB_NONE) {
        if (auto lit = lit_output(config, config.primary)) {
            return lit;
        }
    }
    for (const xcb_randr_output_t id : config.output_ids) {
        if (auto lit = lit_output(config, id)) {
            return lit;
        }
    }
    return std::nullopt;
}

std::span<const xcb_randr_mode_t> modes_of(const xcb_randr_get_output_info_reply_t& output)
{
    return {xcb_randr_get_output_info_modes(&output),
            static_cast<std::size_t>(xcb_randr_get_output_info_modes_length(&output))};
}

// Among the output's modes of that size, the one nearest its current rate;
// null if it has none.
const xcb_randr_mode_info_t* mode_of_size(const Configuration& config, const LitOutput& lit, std::uint32_t width,
                                          std::uint32_t height)
{
    const double rate = refresh_rate(*lit.mode);
    const xcb_randr_mode_info_t* chosen = nullptr;
    for (const xcb_randr_mode_t id : modes_of(*lit.output)) {
        const xcb_randr_mode_info_t* mode = find_mode(config, id);
        if (mode != nullptr && mode->width == width && mode->height == height
            && (chosen == nullptr || std::abs(refresh_rate(*mode) - rate) < std::abs(refresh_rate(*chosen) - rate))) {
            chosen = mode;
        }
    }
    return chosen;
}

// Physical size for a new screen size, keeping the resolution the server
// started with (96 dots per inch where it gave none).
std::uint32_t millimetres(std::uint32_t pixels, int start_pixels, int start_mm)
{
    if (start_pixels > 0 && start_mm > 0) {
        return static_cast<std::uint32_t>(std::lround(static_cast<double>(pixels) * start_mm / start_pixels));
    }
    return static_cast<std::uint32_t>(std::lround(pixels * 25.4 / 96.0));
}

}  // namespace

const xcb_screen_t* default_screen(_XDisplay* display, xcb_connection_t* connection)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int n = DefaultScreen(display); n > 0 && screens.rem > 0; --n) {
        xcb_screen_next(&screens);
    }
    return screens.rem > 0 ? screens.data : nullptr;
}

bool is_xwayland(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    constexpr std::string_view xwayland = "XWAYLAND";
    const auto extension = answer(xcb_query_extension_reply, connection,
                                  xcb_query_extension(connection, xwayland.size(), xwayland.data()));
    if (extension && extension->present != 0) {
        return true;
    }
    // Older servers lack the extension but name their outputs after it.
    const auto config = read_configuration(connection, screen.root, false);
    if (!config) {
        return false;
    }
    return std::ranges::any_of(config->outputs, [&](const OutputInfo& output) {
        return output
            && std::string_view(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
                                static_cast<std::size_t>(xcb_randr_get_output_info_name_length(output.get())))
                   .starts_with(xwayland);
    });
}

DisplaySize primary_display_size(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    if (const auto config = read_configuration(connection, screen.root, false)) {
        if (const auto lit = primary_output(*config)) {
            return {lit->mode->width, lit->mode->height};
        }
    }
    // Asked of the server: the size the connection was made with may be old.
    const auto geometry = answer(xcb_get_geometry_reply, connection, xcb_get_geometry(connection, screen.root));
    return geometry ? DisplaySize{geometry->width, geometry->height} : DisplaySize{};
}

bool set_mode(xcb_connection_t* connection, const xcb_screen_t& screen, std::uint32_t width, std::uint32_t height)
{
    const xcb_window_t root = screen.root;
    // The server's configuration as it knows it, which is at once; only where
    // that lists no mode of the size are the outputs probed for their modes,
    // which may take the display's hardware a while.
    std::optional<Configuration> config;
    std::optional<LitOutput> lit;
    const xcb_randr_mode_info_t* chosen = nullptr;
    for (const bool probe : {false, true}) {
        config = read_configuration(connection, root, probe);
        lit = config ? primary_output(*config) : std::nullopt;
        if (!lit) {
            return false;
        }
        if (lit->mode->width == width && lit->mode->height == height) {
            return false;  // already there: nothing to change
        }
        chosen = mode_of_size(*config, *lit, width, height);
        if (chosen != nullptr) {
            break;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    const xcb_randr_get_crtc_info_reply_t& crtc = *lit->crtc_info;
    const std::span<const xcb_randr_output_t> crtc_outputs(xcb_randr_get_crtc_info_outputs(&crtc),
                                                           static_cast<std::size_t>(crtc.num_outputs));

    // The screen becomes the bounding box of every lit CRTC, this one at its
    // new size (turned sideways if the output is rotated), the others as they are.
    const bool sideways = (crtc.rotation & (XCB_RANDR_ROTATION_ROTATE_90 | XCB_RANDR_ROTATION_ROTATE_270)) != 0;
    const std::uint32_t new_crtc_width = sideways ? chosen->height : chosen->width;
    const std::uint32_t new_crtc_height = sideways ? chosen->width : chosen->height;
    std::int64_t screen_width = std::int64_t{crtc.x} + new_crtc_width;
    std::int64_t screen_height = std::int64_t{crtc.y} + new_crtc_height;
    for (std::size_t i = 0; i < config->crtc_ids.size(); ++i) {
        const auto* other = config->crtcs[i].get();
        if (config->crtc_ids[i] != lit->crtc && other != nullptr && other->mode != XCB_NONE) {
            screen_width = std::max(screen_width, std::int64_t{other->x} + other->width);
            screen_height = std::max(screen_height, std::int64_t{other->y} + other->height);
        }
    }
    const auto range_cookie = xcb_randr_get_screen_size_range(connection, root);
    const auto geometry_cookie = xcb_get_geometry(connection, root);
    const auto range = answer(xcb_randr_get_screen_size_range_reply, connection, range_cookie);
    const auto geometry = answer(xcb_get_geometry_reply, connection, geometry_cookie);
    if (!range || !geometry || screen_width > range->max_width || screen_height > range->max_height) {
        return false;
    }
    screen_width = std::max<std::int64_t>(screen_width, range->min_width);
    screen_height = std::max<std::int64_t>(screen_height, range->min_height);

    const DisplaySize old_screen{geometry->width, geometry->height};
    const auto new_screen_width = static_cast<std::uint32_t>(screen_width);
    const auto new_screen_height = static_cast<std::uint32_t>(screen_height);
    const bool resize = new_screen_width != old_screen.width || new_screen_height != old_screen.height;
    const bool old_crtc_fits = std::int64_t{crtc.x} + crtc.width <= screen_width
        && std::int64_t{crtc.y} + crtc.height <= screen_height;

    // Each returns its cookie; the answers are read where they are needed.
    auto set_screen = [&](std::uint32_t w, std::uint32_t h) {
        return xcb_randr_set_screen_size_checked(
            connection, root, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
            millimetres(w, screen.width_in_pixels, screen.width_in_millimeters),
            millimetres(h, screen.height_in_pixels, screen.height_in_millimeters));
    };
    auto set_crtc = [&](xcb_randr_mode_t mode, std::span<const xcb_randr_output_t> outputs, std::uint16_t rotation,
                        std::int16_t x, std::int16_t y) {
        return xcb_randr_set_crtc_config(connection, lit->crtc, XCB_CURRENT_TIME, config->config_timestamp, x, y, mode,
                                         rotation, static_cast<std::uint32_t>(outputs.size()), outputs.data());
    };
    auto succeeded = [&](xcb_randr_set_crtc_config_cookie_t cookie) {
        const auto reply = answer(xcb_randr_set_crtc_config_reply, connection, cookie);
        return reply && reply->status == XCB_RANDR_SET_CONFIG_SUCCESS;
    };
    auto give_mode = [&](xcb_randr_mode_t mode) { return set_crtc(mode, crtc_outputs, crtc.rotation, crtc.x, crtc.y); };

    // As the standard tool does: a CRTC whose old picture would not fit the
    // new screen is switched off first, then the screen is resized, then the
    // CRTC gets its new mode. The grab keeps other clients from seeing the
    // states in between.
    xcb_grab_server(connection);
    bool disabled = false;
    if (!old_crtc_fits) {
        disabled = succeeded(set_crtc(XCB_NONE, {}, XCB_RANDR_ROTATION_ROTATE_0, 0, 0));
    }
    std::optional<xcb_void_cookie_t> resized;
    if (resize) {
        resized = set_screen(new_screen_width, new_screen_height);
    }
    const bool changed = succeeded(give_mode(chosen->id));
    if (resized) {
        std::free(xcb_request_check(connection, *resized));  // answered already, by the mode's reply
    }
    if (!changed) {
        // The mode did not take: put back the screen and the mode it had.
        if (resize) {
            std::free(xcb_request_check(connection, set_screen(old_screen.width, old_screen.height)));
        }
        if (disabled || resize) {
            (void)succeeded(give_mode(crtc.mode));
        }
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    return changed;
}

}  // namespace desktop_x11
