// A panel along the bottom of the screen, as a desktop's task bar is: a dock window that
// reserves HEIGHT pixels (_NET_WM_STRUT_PARTIAL), which the window manager takes out of
// the work area (_NET_WORKAREA). Stays until it is ended.
// Usage: panel_window HEIGHT
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    Display* display = argc == 2 ? XOpenDisplay(NULL) : NULL;
    if (display == NULL) {
        fputs("usage: panel_window HEIGHT (with a display)\n", stderr);
        return 2;
    }
    const int height = atoi(argv[1]);
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int top = DisplayHeight(display, screen) - height;
    const Window panel = XCreateSimpleWindow(display, RootWindow(display, screen), 0, top,
                                             (unsigned)width, (unsigned)height, 0, 0, 0x404040);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, type, XA_ATOM, 32, PropModeReplace, (unsigned char*)&dock, 1);
    // left, right, top, bottom, then the start and end of each along its edge.
    long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, (unsigned char*)strut, 12);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char*)strut, 4);
    XMapWindow(display, panel);
    XFlush(display);
    for (;;) {
        pause();
    }
}
