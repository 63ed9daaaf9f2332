/* xmaps SECONDS: for SECONDS, prints a line "mapped WIDTHxHEIGHT" each time a
 * top-level window is mapped on the display, however briefly it stays. It
 * listens on the root window, so it needs no window manager. It prints
 * "ready" first, once it listens: start what it should watch only then.
 * Exit code 0 unless the display cannot be opened. */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kMaxWindows = 256 };

/* The last size the server reported for each top-level window. */
struct Sizes {
  Window windows[kMaxWindows];
  int widths[kMaxWindows], heights[kMaxWindows];
  int count;
};

static int slot_of(struct Sizes* sizes, Window window) {
  for (int i = 0; i < sizes->count; ++i) {
    if (sizes->windows[i] == window) return i;
  }
  if (sizes->count == kMaxWindows) return -1;
  sizes->windows[sizes->count] = window;
  sizes->widths[sizes->count] = sizes->heights[sizes->count] = 0;
  return sizes->count++;
}

static void remember(struct Sizes* sizes, Window window, int width, int height) {
  const int i = slot_of(sizes, window);
  if (i < 0) return;
  sizes->widths[i] = width;
  sizes->heights[i] = height;
}

static double now_s(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 2 || atof(argv[1]) <= 0) {
    fprintf(stderr, "usage: xmaps SECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "xmaps: cannot open the display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);

  static struct Sizes sizes;
  const double deadline = now_s() + atof(argv[1]);
  for (double left = deadline - now_s(); left > 0; left = deadline - now_s()) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify) {
        remember(&sizes, event.xcreatewindow.window, event.xcreatewindow.width, event.xcreatewindow.height);
      } else if (event.type == ConfigureNotify) {
        remember(&sizes, event.xconfigure.window, event.xconfigure.width, event.xconfigure.height);
      } else if (event.type == MapNotify) {
        const int i = slot_of(&sizes, event.xmap.window);
        if (i >= 0) printf("mapped %dx%d\n", sizes.widths[i], sizes.heights[i]);
        fflush(stdout);
      }
    }
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, (int)(left * 1000) + 1);
  }
  XCloseDisplay(display);
  return 0;
}
