// SPDX-License-Identifier: MIT
/* Stands in for the suite's X server in tests: a top-level window of class
 * "TarnClass" that records every client message sent to it.
 *
 *   tarnclass_peer TITLE LOGFILE
 *
 * Prints "ready" and then "window <decimal id>" on stdout once the window is
 * mapped, and appends one line per client message to LOGFILE:
 *   <atom name> <l[0]> <l[1]> <CLOCK_MONOTONIC milliseconds>
 * The clock is the one std::chrono::steady_clock reads, so a test can put
 * its own moments beside these. Ends with status 0 on SIGTERM, and by
 * itself when the process that started it dies.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t stop_requested = 0;

static void OnTerm(int sig) {
  (void)sig;
  stop_requested = 1;
}

static long long MonotonicMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* One write per line, so that a reader never sees half a record. */
static void Record(const char* path, Display* display, const XClientMessageEvent* event) {
  char* name = XGetAtomName(display, event->message_type);
  char line[512];
  int n = snprintf(line, sizeof line, "%s %ld %ld %lld\n", name ? name : "?", event->data.l[0],
                   event->data.l[1], MonotonicMs());
  if (name) XFree(name);
  if (n < 0) return;
  if (n >= (int)sizeof line) n = (int)sizeof line - 1;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line, (size_t)n);
  (void)ignored;
  close(fd);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s TITLE LOGFILE\n", argv[0]);
    return 2;
  }
  const char* title = argv[1];
  const char* log_path = argv[2];

  /* A test that crashes must not leave the window behind for the next. */
  prctl(PR_SET_PDEATHSIG, SIGTERM);

  /* SIGTERM is let through only while waiting, so that it cannot slip in
   * between the test of the flag and the wait. */
  sigset_t term, waiting;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, &waiting);
  sigdelset(&waiting, SIGTERM);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnTerm;
  sigaction(SIGTERM, &action, NULL);

  /* A loaded server refuses connections for a moment now and then. */
  Display* display = NULL;
  for (int attempt = 1; attempt <= 25 && !display; ++attempt) {
    errno = 0;
    display = XOpenDisplay(NULL);
    if (!display && errno != EAGAIN && errno != ECONNRESET && errno != EINTR) break;
    if (!display) usleep(10000 * (attempt < 10 ? attempt : 10));
  }
  if (!display) {
    fprintf(stderr, "tarnclass_peer: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, 240, 80, 1,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XClassHint hint;
  hint.res_name = (char*)"tarnclass_peer";
  hint.res_class = (char*)"TarnClass";
  XSetClassHint(display, window, &hint);
  XStoreName(display, window, title);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  (const unsigned char*)title, (int)strlen(title));
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  XFlush(display);

  int fd = ConnectionNumber(display);
  while (!stop_requested) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.window == window) {
        static int announced = 0;
        if (!announced) {
          announced = 1;
          printf("ready\nwindow %lu\n", (unsigned long)window);
          fflush(stdout);
        }
      } else if (event.type == ClientMessage) {
        Record(log_path, display, &event.xclient);
      }
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    if (pselect(fd + 1, &readable, NULL, NULL, NULL, &waiting) < 0 && errno != EINTR) break;
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
