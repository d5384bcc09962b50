// The overview's screens in full screen, as a user sees them: starts the viewer on a
// picture, presses F11 (through XTEST), notes its peak memory once the picture shows
// again, then presses Enter and reads the screen back until the first screen of tiles
// is whole (what shows changed, the overview's ground shows and no empty frame of a tile
// still waiting shows in any column), then End until the last screen is whole. The columns are read
// as one-pixel strips through the left side of each column's pictures, all asked for at once.
// Prints, in milliseconds, Enter to the first screen whole, Enter to its first change
// shown, End to the first change shown and End to the last screen whole; then the peak
// memory in kB before Enter and at the end.
// Usage: overview_screen_probe SIDE RRGGBB_PICTURE COMMAND [ARGUMENT...]
//   SIDE: the tiles' side in pixels (the scale the viewer's settings name)
//        overview_screen_probe --settle KEYS COMMAND [ARGUMENT...]   (see Settle)
#include "x11_probe.h"

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

using namespace kadromir::probe;

namespace {

// The overview's ground and a waiting tile's frame.
constexpr std::uint32_t Ground = 0x202020;
constexpr std::uint32_t Pending = 0x56566E;
// The layout's gap and the border around each picture.
constexpr int Gap = 8, Border = 8;

void Press(xcb_connection_t* x, xcb_keycode_t key) {
    xcb_test_fake_input(x, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(x);
}

struct Screen {
    std::vector<std::uint32_t> Pixels; // the strips one after another
    bool Whole() const {
        return std::find(Pixels.begin(), Pixels.end(), Ground) != Pixels.end() &&
               std::find(Pixels.begin(), Pixels.end(), Pending) == Pixels.end();
    }
};

// Every strip asked for before the first reply is read: one round trip for all.
Screen ReadStrips(xcb_connection_t* x, xcb_window_t window, const std::vector<int>& lefts,
                  int height) {
    std::vector<xcb_get_image_cookie_t> asked;
    for (const int left : lefts) {
        asked.push_back(xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                      static_cast<std::int16_t>(left), 0, 1,
                                      static_cast<std::uint16_t>(height), ~0u));
    }
    Screen screen;
    for (const xcb_get_image_cookie_t cookie : asked) {
        const auto image = Own(xcb_get_image_reply(x, cookie, nullptr));
        if (!image) {
            continue;
        }
        const auto* pixels =
            reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        const int count = xcb_get_image_data_length(image.get()) / 4;
        for (int i = 0; i < count; ++i) {
            screen.Pixels.push_back(pixels[i] & 0xFFFFFF);
        }
    }
    return screen;
}

// The X server's reports of drawing into a window (Damage).
class DrawingReports {
  public:
    DrawingReports(xcb_connection_t* x, xcb_window_t window) : X(x) {
        const auto* extension = xcb_get_extension_data(x, &xcb_damage_id);
        if (extension == nullptr || !extension->present) {
            return;
        }
        Own(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
        xcb_damage_create(x, xcb_generate_id(x), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(x);
        Notify = extension->first_event + XCB_DAMAGE_NOTIFY;
        Present = true;
    }
    bool Reported() const { return Present; }
    // Takes the drawing reported until none has come for `quietMs`: the times of the
    // first (if none yet) and the last since `start`, below 0 for none.
    void AwaitQuiet(std::uint64_t start, double& first, double& last, int quietMs) {
        pollfd wait{xcb_get_file_descriptor(X), POLLIN, 0};
        for (;;) {
            bool drew = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(X)) {
                if ((event->response_type & 0x7f) == Notify) {
                    last = Milliseconds(start, NowNs());
                    first = first < 0 ? last : first;
                    drew = true;
                }
                std::free(event);
            }
            if (!drew && poll(&wait, 1, quietMs) <= 0) {
                return;
            }
        }
    }
    // Forgets what was reported so far.
    void Drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(X)) {
            std::free(event);
        }
    }

  private:
    xcb_connection_t* X;
    std::uint8_t Notify = 0;
    bool Present = false;
};

// Another program's thumbnails, timed the same way, where no colour tells a tile still
// waiting: a screen counts as whole at the last drawing before the drawing has paused
// for half a second. Starts COMMAND, times its first screen from the start, then each of
// KEYS (key symbols in hex, comma-separated; an upper-case letter with Shift) from its
// press. Prints those times in milliseconds and the peak memory in kB.
int Settle(xcb_connection_t* x, const std::string& keys, char** command) {
    constexpr int QuietMs = 500;
    const std::uint64_t start = NowNs();
    const pid_t child = Start(command);
    xcb_window_t window = XCB_NONE;
    while (window == XCB_NONE && Milliseconds(start, NowNs()) < 10000) {
        const std::vector<xcb_window_t> windows = WindowsOf(x, child);
        window = windows.empty() ? XCB_NONE : windows.front();
    }
    if (window == XCB_NONE) {
        std::fputs("overview_screen_probe: no window came\n", stderr);
        Stop(child);
        return 1;
    }
    DrawingReports reports(x, window);
    double first = -1, last = -1;
    reports.AwaitQuiet(start, first, last, QuietMs);
    std::printf("%.1f", last);
    const xcb_keycode_t shift = KeycodeOf(x, 0xffe1);
    for (std::size_t at = 0; at < keys.size();) {
        const std::size_t comma = std::min(keys.find(',', at), keys.size());
        const auto symbol = static_cast<xcb_keysym_t>(
            std::strtoul(keys.substr(at, comma - at).c_str(), nullptr, 16));
        at = comma + 1;
        const bool upper = symbol >= 'A' && symbol <= 'Z';
        const xcb_keycode_t key = KeycodeOf(x, upper ? symbol + ('a' - 'A') : symbol);
        reports.Drain();
        const std::uint64_t pressed = NowNs();
        if (upper) {
            xcb_test_fake_input(x, XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        Press(x, key);
        if (upper) {
            xcb_test_fake_input(x, XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(x);
        }
        double from = -1, to = -1;
        reports.AwaitQuiet(pressed, from, to, QuietMs);
        std::printf(" %.1f", to);
    }
    std::printf(" %ld\n", PeakKilobytes(child));
    Stop(child);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--settle") {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x)) {
            std::fputs("overview_screen_probe: no X display\n", stderr);
            return 2;
        }
        const int result = Settle(x, argv[2], argv + 3);
        xcb_disconnect(x);
        return result;
    }
    if (argc < 4) {
        std::fputs("usage: overview_screen_probe SIDE RRGGBB COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int side = std::atoi(argv[1]);
    const auto picture = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) || side <= 0) {
        std::fputs("overview_screen_probe: no X display, or no side\n", stderr);
        return 2;
    }
    const xcb_keycode_t enter = KeycodeOf(x, 0xff0d), end = KeycodeOf(x, 0xff57),
                        fullScreen = KeycodeOf(x, 0xffc8);
    const pid_t child = Start(argv + 3);
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "overview_screen_probe: %s\n", what);
        Stop(child);
        return 1;
    };
    xcb_window_t window = WindowShowing(x, child, picture);
    if (window == XCB_NONE) {
        return fail("the picture never showed");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // settled, focused
    Press(x, fullScreen);
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const int width = root->width_in_pixels, height = root->height_in_pixels;
    for (const std::uint64_t start = NowNs(); Milliseconds(start, NowNs()) < 10000;) {
        const auto geometry = Own(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
        if (geometry && geometry->width == width && geometry->height == height &&
            ShowsColour(x, window, picture)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // settled in full screen
    const long ownKb = PeakKilobytes(child);

    std::vector<int> lefts;
    for (int left = Gap + Border; left + side <= width - Gap; left += side + 2 * Border + Gap) {
        lefts.push_back(left);
    }
    DrawingReports reports(x, window);
    if (!reports.Reported()) {
        return fail("the X server reports no drawing (no Damage)");
    }

    // Presses the key and waits until the columns differ from what they showed before
    // and the screen is whole; the time of the first drawing goes to `firstMs`.
    const auto pressUntilWhole = [&](xcb_keycode_t key, double* firstMs) -> double {
        const Screen before = ReadStrips(x, window, lefts, height);
        reports.Drain();
        const std::uint64_t start = NowNs();
        Press(x, key);
        double first = -1, last = -1;
        while (Milliseconds(start, NowNs()) < 20000) {
            reports.AwaitQuiet(start, first, last, 30);
            if (firstMs != nullptr) {
                *firstMs = first;
            }
            const Screen now = ReadStrips(x, window, lefts, height);
            if (last >= 0 && now.Pixels != before.Pixels && now.Whole()) {
                return last;
            }
        }
        return -1;
    };

    double enterFirstMs = -1;
    const double enterMs = pressUntilWhole(enter, &enterFirstMs);
    if (enterMs < 0) {
        return fail("the overview never showed whole");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the look-ahead decoded
    double endFirstMs = -1;
    const double endMs = pressUntilWhole(end, &endFirstMs);
    if (endMs < 0) {
        return fail("the last screen never showed whole");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::printf("%.1f %.1f %.1f %.1f %ld %ld\n", enterMs, enterFirstMs, endFirstMs, endMs, ownKb,
                PeakKilobytes(child));
    Stop(child);
    xcb_disconnect(x);
    return 0;
}
