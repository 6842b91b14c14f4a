// SPDX-License-Identifier: MIT
/* Small X11 probe for the end-to-end checks: a close request as a window
 * manager sends it, a pixel of a window, the window on top at a point, a
 * window to cover others with, and over a rectangle of a window the number of
 * dark pixels or a hash of all of them. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr,
                "usage: xprobe close WINDOW | pixel WINDOW X Y | top X Y | cover X Y W H | dark|hash WINDOW X Y W H\n");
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
    } else if (strcmp(argv[1], "top") == 0 && argc == 4) {
        /* The uppermost viewable top-level window at a screen point. */
        Window root, parent, *children = NULL;
        unsigned int count = 0;
        int x = atoi(argv[2]), y = atoi(argv[3]);
        XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
        for (unsigned int i = count; i-- > 0;) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
            if (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) {
                printf("%lu\n", (unsigned long)children[i]);
                break;
            }
        }
        if (children) XFree(children);
    } else if (strcmp(argv[1], "cover") == 0 && argc == 6) {
        /* A plain window over the given screen rectangle, until killed. */
        Window w2 = XCreateSimpleWindow(d, DefaultRootWindow(d), atoi(argv[2]), atoi(argv[3]), (unsigned)atoi(argv[4]),
                                        (unsigned)atoi(argv[5]), 0, 0, 0);
        XSetWindowAttributes attr;
        attr.override_redirect = True;
        XChangeWindowAttributes(d, w2, CWOverrideRedirect, &attr);
        XMapRaised(d, w2);
        XSync(d, False);
        printf("%lu\n", (unsigned long)w2);
        fflush(stdout);
        for (;;) {
            XEvent e;
            XNextEvent(d, &e);
        }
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
