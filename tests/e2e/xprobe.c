/* Small X11 probe for the end-to-end checks: a close request as a window
 * manager sends it, a pixel of a window, and over a rectangle of a window the
 * number of dark pixels or a hash of all of them. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: xprobe close WINDOW | pixel WINDOW X Y | dark|hash WINDOW X Y W H\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xprobe: no display\n");
        return 2;
    }
    Window w = (Window)strtoul(argv[2], NULL, 0);
    if (strcmp(argv[1], "close") == 0) {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
    } else if (strcmp(argv[1], "pixel") == 0 && argc == 5) {
        XImage* img = XGetImage(d, w, atoi(argv[3]), atoi(argv[4]), 1, 1, AllPlanes, ZPixmap);
        if (!img) return 1;
        unsigned long p = XGetPixel(img, 0, 0);
        printf("%lu %lu %lu\n", (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        XDestroyImage(img);
    } else if ((strcmp(argv[1], "dark") == 0 || strcmp(argv[1], "hash") == 0) && argc == 7) {
        const int cw = atoi(argv[5]), ch = atoi(argv[6]);
        XImage* img = XGetImage(d, w, atoi(argv[3]), atoi(argv[4]), (unsigned)cw, (unsigned)ch, AllPlanes, ZPixmap);
        if (!img) return 1;
        unsigned long dark = 0, hash = 2166136261u;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                const unsigned long p = XGetPixel(img, x, y) & 0xFFFFFF;
                if (((p >> 16) & 0xFF) < 110 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110) ++dark;
                hash = ((hash ^ p) * 16777619u) & 0xFFFFFFFFu;
            }
        printf("%lu\n", strcmp(argv[1], "dark") == 0 ? dark : hash);
        XDestroyImage(img);
    } else {
        return 2;
    }
    XCloseDisplay(d);
    return 0;
}
