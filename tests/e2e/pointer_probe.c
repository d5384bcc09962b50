// Says whether the mouse pointer shows on the X display: "hidden" when the cursor the
// server draws now has no pixel that is not fully transparent, "shown" otherwise.
// (A window's cursor cannot be read back through the core protocol; the X fixes
// extension gives the current cursor's image.)
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fputs("pointer_probe: no display\n", stderr);
        return 2;
    }
    int event, error;
    if (!XFixesQueryExtension(display, &event, &error)) {
        fputs("pointer_probe: the server has no XFIXES\n", stderr);
        return 2;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (cursor == NULL) {
        fputs("pointer_probe: no cursor image\n", stderr);
        return 2;
    }
    int visible = 0;
    for (long i = 0; i < (long)cursor->width * cursor->height; ++i) {
        visible |= (cursor->pixels[i] >> 24) != 0;
    }
    puts(visible ? "shown" : "hidden");
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
