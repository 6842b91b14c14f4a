// SPDX-License-Identifier: MIT
/*
 * xlaunchwait - launch an X11 program, time until its first top-level window
 * is mapped (and drawn), optionally keep it open, then kill it and all of its
 * descendants by PID and reap them.
 *
 * Build: cc -O2 -Wall -o xlaunchwait xlaunchwait.c -lX11 -lXdamage -lXfixes -lXRes
 * (Debian: gcc libx11-dev libxdamage-dev libxres-dev)
 *
 * Usage: xlaunchwait [-t wait_s] [-q quiet_ms] [-Q drawn_max_s] [-H hold_s] -- cmd [args...]
 *   -t wait_s      give up if no top-level window is mapped within wait_s (default 20)
 *   -q quiet_ms    "drawn" = last DAMAGE on the window before quiet_ms of no damage (default 300)
 *   -Q drawn_max_s stop waiting for the damage to go quiet after this (default 5)
 *   -H hold_s      after READY, keep the program open hold_s seconds (default 0);
 *                  -1 = until SIGTERM/SIGINT/SIGUSR1/SIGHUP is received
 *   -v             log create/map/damage events with timestamps to stderr
 *   -W             no window: don't use X at all, just supervise (READY right after exec);
 *                  used to run a session bus whose activated services must stay our descendants
 *
 * Uses $DISPLAY.  Clock: CLOCK_MONOTONIC, t0 taken immediately before fork().
 * The program runs in its own session (setsid), and this process is a child
 * subreaper, so everything the program spawns stays our descendant and is
 * killed (SIGTERM, then SIGKILL after 3 s) and reaped before we exit.
 *
 * stdout (one line each, flushed):
 *   READY map_ms=.. first_damage_ms=.. drawn_ms=.. settled=0|1 launched_pid=.. win_pid=.. pid_source=netwm|xres|none win=0x.. geom=WxH+X+Y
 *   (win_pid: _NET_WM_PID of the window, else the X-Resource extension's client PID, else -1)
 *   FAIL reason=..        (no window: timeout, program exited, exec failure)
 *   DONE hold_damage_events=.. hold_s=.. app_status=.. sigkilled=..
 * Exit status: 0 ok, 2 failure, 1 usage error.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XRes.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t g_stop = 0;
static int g_chld_pipe[2] = {-1, -1};

static void on_stop(int s) { (void)s; g_stop = 1; }
static void on_chld(int s) {
    (void)s;
    int e = errno;
    if (g_chld_pipe[1] >= 0) { ssize_t r = write(g_chld_pipe[1], "c", 1); (void)r; }
    errno = e;
}

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int ignore_xerror(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

/* ---- process tree handling (all by PID) ---- */
static int read_ppid(pid_t pid, pid_t *ppid) {
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char *p = strrchr(buf, ')');
    if (!p) return -1;
    char st; int pp;
    if (sscanf(p + 1, " %c %d", &st, &pp) != 2) return -1;
    *ppid = pp;
    return 0;
}

/* collect descendants of root_pid into out (max n), returns count */
static int descendants(pid_t root_pid, pid_t *out, int max) {
    pid_t pids[32768], ppids[32768];
    int np = 0;
    DIR *d = opendir("/proc");
    if (!d) return 0;
    struct dirent *de;
    while ((de = readdir(d)) && np < 32768) {
        char *end;
        long v = strtol(de->d_name, &end, 10);
        if (*end || v <= 0) continue;
        pid_t pp;
        if (read_ppid((pid_t)v, &pp) == 0) { pids[np] = (pid_t)v; ppids[np] = pp; np++; }
    }
    closedir(d);
    int cnt = 0;
    /* BFS */
    pid_t queue[4096]; int qh = 0, qt = 0;
    queue[qt++] = root_pid;
    while (qh < qt) {
        pid_t cur = queue[qh++];
        for (int i = 0; i < np; i++) {
            if (ppids[i] == cur && pids[i] != cur) {
                if (cnt < max) out[cnt++] = pids[i];
                if (qt < 4096) queue[qt++] = pids[i];
            }
        }
    }
    return cnt;
}

static int g_app_status = -1;
static pid_t g_launched = -1;

static void reap_some(void) {
    int st; pid_t r;
    while ((r = waitpid(-1, &st, WNOHANG)) > 0) {
        if (r == g_launched) g_app_status = st;
    }
}

static int kill_all_descendants(void) {
    pid_t self = getpid(), list[4096];
    int n = descendants(self, list, 4096);
    for (int i = 0; i < n; i++) kill(list[i], SIGTERM);
    if (g_launched > 0) kill(-g_launched, SIGTERM); /* our own session/process group */
    double t_end = now_ms() + 3000;
    int sigkilled = 0;
    for (;;) {
        reap_some();
        n = descendants(self, list, 4096);
        if (n == 0) break;
        if (now_ms() > t_end) {
            for (int i = 0; i < n; i++) { kill(list[i], SIGKILL); sigkilled++; }
            double t2 = now_ms() + 2000;
            while (now_ms() < t2) {
                reap_some();
                if (descendants(self, list, 4096) == 0) break;
                usleep(10000);
            }
            break;
        }
        usleep(5000);
    }
    reap_some();
    return sigkilled;
}

/* ---- window tracking ---- */
#define MAXW 256
struct tw { Window w; Damage dmg; };
static struct tw g_w[MAXW];
static int g_nw = 0;

static long win_pid(Display *dpy, Window w) {
    Atom a = XInternAtom(dpy, "_NET_WM_PID", False), type;
    int fmt; unsigned long n, after; unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, a, 0, 1, False, XA_CARDINAL, &type, &fmt, &n, &after, &data) == Success
        && data && n == 1 && fmt == 32)
        pid = (long)(*(unsigned long *)data);
    if (data) XFree(data);
    return pid;
}

/* PID of the X client that created window w, via X-Resource >= 1.2 */
static long xres_pid(Display *dpy, Window w) {
    int ev, er, maj = 0, min = 0;
    if (!XResQueryExtension(dpy, &ev, &er) || !XResQueryVersion(dpy, &maj, &min)) return -1;
    if (maj < 1 || (maj == 1 && min < 2)) return -1;
    XResClientIdSpec spec = { w, XRES_CLIENT_ID_PID_MASK };
    long n = 0; XResClientIdValue *vals = NULL; long pid = -1;
    if (XResQueryClientIds(dpy, 1, &spec, &n, &vals) == Success) {
        for (long i = 0; i < n; i++)
            if (XResGetClientIdType(&vals[i]) == XRES_CLIENT_ID_PID) { pid = XResGetClientPid(&vals[i]); break; }
        XResClientIdsDestroy(n, vals);
    }
    return pid;
}

static void usage(void) {
    fprintf(stderr, "usage: xlaunchwait [-t wait_s] [-q quiet_ms] [-Q drawn_max_s] [-H hold_s] -- cmd [args...]\n");
    exit(1);
}

int main(int argc, char **argv) {
    double wait_s = 20, quiet_ms = 300, drawn_max_s = 5, hold_s = 0;
    int opt, verbose = 0, nowin = 0;
    while ((opt = getopt(argc, argv, "+t:q:Q:H:vW")) != -1) {
        switch (opt) {
        case 't': wait_s = atof(optarg); break;
        case 'q': quiet_ms = atof(optarg); break;
        case 'Q': drawn_max_s = atof(optarg); break;
        case 'H': hold_s = atof(optarg); break;
        case 'v': verbose = 1; break;
        case 'W': nowin = 1; break;
        default: usage();
        }
    }
    if (optind >= argc) usage();
    char **cmd = argv + optind;
    setvbuf(stdout, NULL, _IOLBF, 0);

    if (pipe2(g_chld_pipe, O_CLOEXEC | O_NONBLOCK) != 0) { perror("pipe2"); return 2; }
    struct sigaction sa; memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stop; sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, NULL); sigaction(SIGINT, &sa, NULL);
    sigaction(SIGUSR1, &sa, NULL); sigaction(SIGHUP, &sa, NULL);
    sa.sa_handler = on_chld; sa.sa_flags = SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, NULL);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    Display *dpy = NULL;
    int dmg_ev = 0, dmg_err = 0, have_damage = 0, xfd = -1;
    Window root = 0;
    if (!nowin) {
        dpy = XOpenDisplay(NULL);
        if (!dpy) { printf("FAIL reason=cannot_open_display\n"); return 2; }
        XSetErrorHandler(ignore_xerror);
        have_damage = XDamageQueryExtension(dpy, &dmg_ev, &dmg_err);
        root = DefaultRootWindow(dpy);
        XSelectInput(dpy, root, SubstructureNotifyMask);
        XSync(dpy, False);
        xfd = ConnectionNumber(dpy);
    }

    int execpipe[2];
    if (pipe2(execpipe, O_CLOEXEC) != 0) { perror("pipe2"); return 2; }

    double t0 = now_ms();
    pid_t pid = fork();
    if (pid < 0) { perror("fork"); return 2; }
    if (pid == 0) {
        close(execpipe[0]);
        setsid();
        signal(SIGTERM, SIG_DFL); signal(SIGINT, SIG_DFL); signal(SIGUSR1, SIG_DFL);
        signal(SIGHUP, SIG_DFL); signal(SIGCHLD, SIG_DFL);
        execvp(cmd[0], cmd);
        int e = errno;
        ssize_t r = write(execpipe[1], &e, sizeof e); (void)r;
        _exit(127);
    }
    g_launched = pid;
    close(execpipe[1]);
    {
        int e = 0;
        ssize_t r;
        do { r = read(execpipe[0], &e, sizeof e); } while (r < 0 && errno == EINTR);
        close(execpipe[0]);
        if (r == (ssize_t)sizeof e) {
            printf("FAIL reason=exec_failed errno=%d (%s) cmd=%s\n", e, strerror(e), cmd[0]);
            reap_some();
            return 2;
        }
    }

    /* phase 1: wait for first top-level map; phase 2: wait for damage to go quiet */
    Window mapped = 0;
    double t_map = -1, t_first_dmg = -1, t_last_dmg = -1;
    long wpid = -1;
    const char *pid_src = "none";
    int gw = 0, gh = 0, gx = 0, gy = 0;
    int settled = 0, fail = 0;
    const char *fail_reason = NULL;
    long hold_damage = 0;
    int phase = 1; /* 1 wait map, 2 wait quiet, 3 hold */
    double deadline = t0 + wait_s * 1000.0, t_ready = 0;
    if (nowin) {
        printf("READY nowindow launched_pid=%d\n", (int)pid);
        fflush(stdout);
        phase = 3; t_ready = now_ms();
    }

    for (;;) {
        while (dpy && XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            double t = now_ms();
            if (ev.type == CreateNotify) {
                XCreateWindowEvent *c = &ev.xcreatewindow;
                if (verbose) fprintf(stderr, "xlw %8.1f create 0x%lx parent=0x%lx or=%d %dx%d\n", t - t0,
                                     c->window, c->parent, c->override_redirect, c->width, c->height);
                if (c->parent == root && !c->override_redirect && g_nw < MAXW) {
                    g_w[g_nw].w = c->window;
                    g_w[g_nw].dmg = have_damage ? XDamageCreate(dpy, c->window, XDamageReportNonEmpty) : 0;
                    g_nw++;
                }
            } else if (ev.type == MapNotify && phase == 1) {
                XMapEvent *m = &ev.xmap;
                if (verbose) fprintf(stderr, "xlw %8.1f map 0x%lx or=%d\n", t - t0, m->window, m->override_redirect);
                if (m->event != root || m->override_redirect) continue;
                XWindowAttributes wa;
                if (!XGetWindowAttributes(dpy, m->window, &wa)) continue;
                if (wa.width < 10 || wa.height < 10) continue; /* helper/leader windows */
                mapped = m->window; t_map = t;
                wpid = win_pid(dpy, mapped);
                pid_src = "netwm";
                if (wpid <= 0) { wpid = xres_pid(dpy, mapped); pid_src = wpid > 0 ? "xres" : "none"; }
                gw = wa.width; gh = wa.height; gx = wa.x; gy = wa.y;
                phase = 2;
                deadline = t_map + drawn_max_s * 1000.0;
            } else if (have_damage && ev.type == dmg_ev + XDamageNotify) {
                XDamageNotifyEvent *d = (XDamageNotifyEvent *)&ev;
                XDamageSubtract(dpy, d->damage, None, None);
                if (verbose) fprintf(stderr, "xlw %8.1f damage 0x%lx area=%dx%d+%d+%d\n", t - t0, d->drawable,
                                     d->area.width, d->area.height, d->area.x, d->area.y);
                if (mapped && d->drawable == mapped) {
                    if (phase == 2) {
                        if (t_first_dmg < 0) t_first_dmg = t;
                        t_last_dmg = t;
                    } else if (phase == 3) {
                        hold_damage++;
                    }
                }
            }
        }
        if (dpy) XFlush(dpy);
        reap_some();
        double t = now_ms();
        if (g_app_status != -1 && phase != 3) { fail = 1; fail_reason = "program_exited_before_ready"; break; }
        if (g_app_status != -1 && phase == 3) break;
        if (g_stop) { if (phase != 3) { fail = 1; fail_reason = "interrupted"; } break; }
        if (phase == 1 && t > deadline) { fail = 1; fail_reason = "timeout_no_window"; break; }
        if (phase == 2) {
            double ref = t_last_dmg >= 0 ? t_last_dmg : t_map;
            int quiet = quiet_ms <= 0 || (t - ref) >= quiet_ms;
            if (quiet || t > deadline) {
                settled = quiet;
                if (t_first_dmg < 0) { t_first_dmg = t_map; t_last_dmg = t_map; }
                printf("READY map_ms=%.1f first_damage_ms=%.1f drawn_ms=%.1f settled=%d launched_pid=%d win_pid=%ld pid_source=%s win=0x%lx geom=%dx%d+%d+%d\n",
                       t_map - t0, t_first_dmg - t0, t_last_dmg - t0, settled, (int)pid, wpid, pid_src,
                       (unsigned long)mapped, gw, gh, gx, gy);
                fflush(stdout);
                phase = 3;
                t_ready = t;
                if (hold_s == 0) break;
            }
        }
        if (phase == 3 && hold_s > 0 && t - t_ready >= hold_s * 1000.0) break;
        if (phase == 3 && hold_s == 0 && nowin) break;

        int timeout = 50;
        if (phase == 2) timeout = 5;
        if (phase == 1) timeout = 10;
        struct pollfd pf[2] = { { xfd, POLLIN, 0 }, { g_chld_pipe[0], POLLIN, 0 } };
        poll(pf, 2, timeout);
        if (pf[1].revents) { char b[64]; while (read(g_chld_pipe[0], b, sizeof b) > 0) {} }
    }
    double held = phase == 3 ? (now_ms() - t_ready) / 1000.0 : 0;
    if (fail) printf("FAIL reason=%s launched_pid=%d elapsed_ms=%.1f\n", fail_reason, (int)pid, now_ms() - t0);
    int app_exited_itself = g_app_status != -1;
    int sigkilled = kill_all_descendants();
    char st[64] = "unknown";
    if (g_app_status != -1) {
        if (WIFEXITED(g_app_status)) snprintf(st, sizeof st, "exit:%d", WEXITSTATUS(g_app_status));
        else if (WIFSIGNALED(g_app_status)) snprintf(st, sizeof st, "signal:%d", WTERMSIG(g_app_status));
    }
    printf("DONE hold_damage_events=%ld hold_s=%.2f app_status=%s app_exited_itself=%d sigkilled=%d\n",
           hold_damage, held, st, app_exited_itself, sigkilled);
    if (dpy) XCloseDisplay(dpy);
    return fail ? 2 : 0;
}
