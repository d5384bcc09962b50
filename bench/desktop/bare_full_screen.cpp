// The floor for a step in full screen: a bare X program that covers the screen and, on
// each key, shows the other of two precomputed screen-sized images with one
// shared-memory put of the whole window, and nothing else.
// The images are raw BGRA, the screen's size (ImageMagick's "BGRA:" output).
// Usage: bare_full_screen FIRST.bgra SECOND.bgra
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace {

// Reads exactly `size` bytes into `into`. It returns true only if the file held that many and
// nothing after, so an image shorter or longer than the screen is refused. A missing file reads
// zero bytes and fails too.
bool ReadExactly(const char* path, std::uint8_t* into, std::size_t size) {
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    return file.gcount() == static_cast<std::streamsize>(size) && file.peek() == EOF;
}

// Asks the server for the atom of `name` and waits for the reply. If the request fails it gives
// XCB_ATOM_NONE; the reply is freed here either way.
xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: bare_full_screen FIRST.bgra SECOND.bgra\n", stderr);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("bare_full_screen: no X display\n", stderr);
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint16_t width = screen->width_in_pixels, height = screen->height_in_pixels;
    // Four bytes per pixel; for example, 1920 x 1080 gives 8,294,400 bytes for each image.
    const std::size_t imageBytes = std::size_t{width} * height * 4;

    // One segment holds both images back to back: the first at offset 0, the second at imageBytes.
    const int segment = shmget(IPC_PRIVATE, 2 * imageBytes, IPC_CREAT | 0600);
    auto* pixels = static_cast<std::uint8_t*>(shmat(segment, nullptr, 0));
    shmctl(segment, IPC_RMID, nullptr); // gone once both sides detach
    // shmat reports failure as (void*)-1, and that check comes first so the reads never write
    // through it.
    if (pixels == reinterpret_cast<std::uint8_t*>(-1) ||
        !ReadExactly(argv[1], pixels, imageBytes) ||
        !ReadExactly(argv[2], pixels + imageBytes, imageBytes)) {
        std::fputs("bare_full_screen: the images are not the screen's size\n", stderr);
        return 1;
    }
    const xcb_shm_seg_t shared = xcb_generate_id(x);
    // The server maps the same segment writable, so each put below sends only an offset, not the
    // pixels.
    xcb_shm_attach(x, shared, static_cast<std::uint32_t>(segment), 0);

    const xcb_window_t window = xcb_generate_id(x);
    // The values follow the mask's bit order: override-redirect set to 1 keeps a window manager
    // from framing or placing the window, then the events handled below.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, Atom(x, "_NET_WM_PID"), XCB_ATOM_CARDINAL,
                        32, 1, &pid);
    const xcb_gcontext_t context = xcb_generate_id(x);
    xcb_create_gc(x, context, window, 0, nullptr);
    xcb_map_window(x, window);
    // Focus is set here because no window manager gives an override-redirect window any focus, and
    // key presses would go elsewhere.
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(x);

    int shown = 0;
    // Puts the whole window from offset 0 or imageBytes, as `shown` selects, at the root's depth.
    const auto put = [&] {
        xcb_shm_put_image(x, window, context, width, height, 0, 0, width, height, 0, 0,
                          screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared,
                          static_cast<std::uint32_t>(shown * imageBytes));
        xcb_flush(x);
    };
    // xcb_wait_for_event returns null once the connection breaks, which ends the loop.
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        // Masking the top bit lets events sent by other clients count as well.
        const std::uint8_t type = event->response_type & 0x7f;
        // Exposures come as a run ending in count 0, so one put at its end redraws the window
        // once.
        if (type == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(event)->count == 0) {
            put();
        } else if (type == XCB_KEY_PRESS) {
            shown = 1 - shown;
            put();
        }
        std::free(event);
    }
    shmdt(pixels);
    xcb_disconnect(x);
    return 0;
}
