// Key to picture as a user sees it: starts the viewer on the first of two pictures
// that alternate in its directory, then presses Right (through XTEST) STEPS times, each
// time reading the screen back until the other picture's colour shows. Prints the
// 50th and 99th percentile and the longest of those times in milliseconds, then the
// viewer's peak memory in kB, and ends it. A few steps before those are not timed. With --enter,
// presses the key (a key symbol in hex) once the first picture shows, before the steps; with
// --strip, reads only the strip of 4 columns from LEFT (reading a 4K window whole takes longer than
// a step). A second line counts the steps whose screen showed neither picture on the way (a frame
// of the border or black alone). Usage: key_latency_probe [--enter KEYSYM] [--strip LEFT] STEPS
// RRGGBB_FIRST RRGGBB_SECOND
//        COMMAND [ARGUMENT...]
#include "x11_probe.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <thread>

using namespace kadromir::probe;

namespace {

struct Reading {
    int left = 0;
    int width = 1 << 15;
};

// Waits until the window shows the colour; false after 5 s. Counts in `between` whether
// a reading on the way showed neither it nor `other`.
bool WaitForColour(xcb_connection_t* x, xcb_window_t window, std::uint32_t rgb,
                   const Reading& reading, std::uint32_t other, int& between) {
    const std::uint64_t start = NowNs();
    bool neither = false;
    while (Milliseconds(start, NowNs()) < 5000) {
        const std::vector<std::uint32_t> pixels =
            WindowPixels(x, window, reading.left, reading.width);
        if (std::find(pixels.begin(), pixels.end(), rgb) != pixels.end()) {
            between += neither;
            return true;
        }
        neither = neither || (!pixels.empty() &&
                              std::find(pixels.begin(), pixels.end(), other) == pixels.end());
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    xcb_keysym_t enter = 0;
    Reading reading;
    while (argc >= 3 && std::strncmp(argv[1], "--", 2) == 0) {
        if (std::strcmp(argv[1], "--enter") == 0) {
            enter = static_cast<xcb_keysym_t>(std::strtoul(argv[2], nullptr, 16));
        } else if (std::strcmp(argv[1], "--strip") == 0) {
            reading = {std::atoi(argv[2]), 4};
        } else {
            break;
        }
        argc -= 2;
        argv += 2;
    }
    if (argc < 5) {
        std::fputs("usage: key_latency_probe [--enter KEYSYM] [--strip LEFT] STEPS RRGGBB RRGGBB "
                   "COMMAND [ARGUMENT...]\n",
                   stderr);
        return 2;
    }
    const int steps = std::atoi(argv[1]);
    const std::uint32_t colours[2] = {
        static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16)),
        static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 16))};
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("key_latency_probe: no X display\n", stderr);
        return 2;
    }
    const xcb_keycode_t right = KeycodeOf(x, 0xff53); // Right
    const pid_t child = Start(argv + 4);
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "key_latency_probe: %s\n", what);
        Stop(child);
        return 1;
    };
    const auto press = [&](xcb_keycode_t key) {
        xcb_test_fake_input(x, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(x, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(x);
    };
    xcb_window_t window = WindowShowing(x, child, colours[0]);
    if (window == XCB_NONE) {
        return fail("the first picture never showed");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // settled, focused
    if (enter != 0) {
        press(KeycodeOf(x, enter));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        window = WindowShowing(x, child, colours[0], reading.left, reading.width);
        if (window == XCB_NONE) {
            return fail("the picture never showed after the first key");
        }
    }
    // A few steps first, untimed: the caches and the window system's buffers warm.
    constexpr int WarmUp = 6;
    int between = 0;
    std::vector<double> times;
    int shown = 0;
    for (int i = 0; i < WarmUp + steps; ++i) {
        const std::uint64_t start = NowNs();
        press(right);
        shown = 1 - shown;
        int before = between;
        if (!WaitForColour(x, window, colours[shown], reading, colours[1 - shown], before)) {
            return fail("a step never showed its picture");
        }
        if (i >= WarmUp) {
            times.push_back(Milliseconds(start, NowNs()));
            between = before;
        }
        // A person's pace, and every phase of the refresh period gets its share.
        std::this_thread::sleep_for(std::chrono::milliseconds(23 + (i * 37) % 61));
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times[static_cast<std::size_t>(q * (times.size() - 1))];
    };
    std::printf("%.1f %.1f %.1f %ld\nbetween %d\n", at(0.5), at(0.99), times.back(),
                PeakKilobytes(child), between);
    Stop(child);
    xcb_disconnect(x);
    return 0;
}
