/* menu_start_bench: how long a program takes from its start to a fully
 * drawn window, beside a bare SDL2 program that shows the same picture.
 *
 *   menu_start_bench PROGRAM BARE_PROGRAM REFERENCE_RGB WIDTH HEIGHT SKIP_Y0 SKIP_Y1 [STARTS]
 *
 * Starts PROGRAM (no arguments) and BARE_PROGRAM (arguments REFERENCE_RGB
 * WIDTH HEIGHT) STARTS times each (default 20), one start at a time and
 * interleaved, the order swapped every pair (ABBA), so that a change of the
 * machine's load falls on both alike. For each start it looks for the
 * process's window (_NET_WM_PID) and grabs it every millisecond (a pause
 * between grabs leaves the X server to the program) until the window is
 * WIDTH x HEIGHT and shows exactly the picture REFERENCE_RGB (raw 8-bit RGB,
 * WIDTH x HEIGHT), pixel rows SKIP_Y0 to SKIP_Y1 left out (a blinking text
 * cursor). Then it asks the window to close (WM_DELETE_WINDOW) and waits for
 * the process to end.
 *
 * Prints, per start and as median / min / max for each program: start to the
 * window shown, start to the reference picture; then the ratio of the two
 * medians of start to picture (PROGRAM / BARE_PROGRAM). Exit code 1 when a
 * start never showed the picture within 5 s. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

#include "bench_time.h"
#include "raw_rgb.h"
#include <unistd.h>

extern char** environ;

enum { kStartTimeoutMs = 5000, kExitTimeoutMs = 3000 };

static int ignore_x_errors(Display* display, XErrorEvent* event) {
  (void)display;
  (void)event;
  return 0; /* a window that went away between two calls */
}

/* The viewable top-level window whose _NET_WM_PID is `pid`, or 0. */
static Window window_of(Display* display, Atom pid_atom, pid_t pid) {
  Window root_return, parent_return, *children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent_return, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* value = NULL;
    if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &value) == Success &&
        value != NULL && items == 1 && format == 32 && (pid_t)(*(unsigned long*)value) == pid) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
        found = children[i];
      }
    }
    if (value != NULL) XFree(value);
  }
  if (children != NULL) XFree(children);
  return found;
}

static int mask_shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

/* True when WINDOW shows `reference` (rows skip_y0..skip_y1 left out). */
static int shows_reference(Display* display, Window window, const unsigned char* reference, int width, int height,
                           int skip_y0, int skip_y1) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  if (attributes.width != width || attributes.height != height) return 0;
  XImage* image = XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
  if (image == NULL) return 0;
  const int red_shift = mask_shift(image->red_mask), green_shift = mask_shift(image->green_mask),
            blue_shift = mask_shift(image->blue_mask);
  int same = 1;
  for (int y = 0; y < height && same; ++y) {
    if (y >= skip_y0 && y <= skip_y1) continue;
    const unsigned char* expected = reference + (size_t)y * (size_t)width * 3;
    for (int x = 0; x < width; ++x) {
      unsigned long pixel;
      if (image->bits_per_pixel == 32) {
        pixel = ((const uint32_t*)(image->data + (size_t)y * (size_t)image->bytes_per_line))[x];
      } else {
        pixel = XGetPixel(image, x, y);
      }
      if (((pixel & image->red_mask) >> red_shift) != expected[3 * x] ||
          ((pixel & image->green_mask) >> green_shift) != expected[3 * x + 1] ||
          ((pixel & image->blue_mask) >> blue_shift) != expected[3 * x + 2]) {
        same = 0;
        break;
      }
    }
  }
  XDestroyImage(image);
  return same;
}

static void ask_to_close(Display* display, Window window) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

/* Waits for our child to end; kills it when it does not end in time. */
static void reap(pid_t pid) {
  const double deadline = now_ms() + kExitTimeoutMs;
  int status;
  while (now_ms() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    sleep_ms(5);
  }
  fprintf(stderr, "menu_start_bench: process %d did not end when asked to close; killed\n", (int)pid);
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

static int compare_doubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* Sorts `values`; returns their median. */
static double print_figure(const char* series, const char* name, double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, compare_doubles);
  const double median = count % 2 == 1 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
  printf("%s_%s_median %.1f ms (min %.1f, max %.1f, %d starts)\n", series, name, median, values[0],
         values[count - 1], count);
  return median;
}

/* The picture every start must show, and how to find it. */
struct Target {
  Display* display;
  Atom pid_atom;
  const unsigned char* reference;
  int width, height, skip_y0, skip_y1;
};

/* One program's starts. */
struct Series {
  const char* name;
  char** argv;
  double* window_ms;
  double* drawn_ms;
  int measured;
  int failures;
};

/* Starts the series' program once and records its times; 0 when it could not
 * be started at all. */
static int measure_start(const struct Target* target, struct Series* series, int start) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const double started_at = now_ms();
  const int result = posix_spawn(&pid, series->argv[0], &actions, NULL, series->argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    fprintf(stderr, "menu_start_bench: cannot start %s\n", series->argv[0]);
    return 0;
  }

  Window window = 0;
  double shown_at = -1, drawn_at = -1;
  while (now_ms() - started_at < kStartTimeoutMs) {
    if (window == 0) {
      window = window_of(target->display, target->pid_atom, pid);
      if (window != 0) shown_at = now_ms();
    }
    if (window != 0 && shows_reference(target->display, window, target->reference, target->width, target->height,
                                       target->skip_y0, target->skip_y1)) {
      drawn_at = now_ms();
      break;
    }
    sleep_ms(1);
  }
  if (drawn_at < 0) {
    fprintf(stderr, "menu_start_bench: %s start %d: %s\n", series->name, start + 1,
            window == 0 ? "no window appeared" : "the window never showed the reference picture");
    ++series->failures;
  } else {
    series->window_ms[series->measured] = shown_at - started_at;
    series->drawn_ms[series->measured] = drawn_at - started_at;
    ++series->measured;
    printf("start %d %s: window %.1f ms, drawn %.1f ms\n", start + 1, series->name, shown_at - started_at,
           drawn_at - started_at);
  }
  if (window != 0) {
    ask_to_close(target->display, window);
  } else {
    kill(pid, SIGTERM);
  }
  reap(pid);
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 8) {
    fprintf(stderr,
            "usage: menu_start_bench PROGRAM BARE_PROGRAM REFERENCE_RGB WIDTH HEIGHT SKIP_Y0 SKIP_Y1 [STARTS]\n");
    return 2;
  }
  const int width = atoi(argv[4]), height = atoi(argv[5]);
  const int starts = argc > 8 ? atoi(argv[8]) : 20;
  if (width <= 0 || height <= 0 || starts <= 0) {
    fprintf(stderr, "menu_start_bench: bad size or count\n");
    return 2;
  }

  unsigned char* reference = read_raw_rgb("menu_start_bench", argv[3], width, height);
  if (reference == NULL) return 1;

  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "menu_start_bench: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_x_errors);
  const struct Target target = {display, XInternAtom(display, "_NET_WM_PID", False), reference, width, height,
                                atoi(argv[6]), atoi(argv[7])};

  char* program_argv[] = {argv[1], NULL};
  char* bare_argv[] = {argv[2], argv[3], argv[4], argv[5], NULL};
  struct Series series[2] = {
      {"program", program_argv, calloc((size_t)starts, sizeof(double)), calloc((size_t)starts, sizeof(double)), 0, 0},
      {"bare", bare_argv, calloc((size_t)starts, sizeof(double)), calloc((size_t)starts, sizeof(double)), 0, 0},
  };
  for (int start = 0; start < starts; ++start) {
    const int first = start % 2;  /* ABBA: program, bare, bare, program, ... */
    for (int i = 0; i < 2; ++i) {
      if (!measure_start(&target, &series[first ^ i], start)) return 1;
    }
  }
  double drawn_median[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (series[i].measured == 0) continue;
    print_figure(series[i].name, "start_to_window", series[i].window_ms, series[i].measured);
    drawn_median[i] = print_figure(series[i].name, "start_to_drawn", series[i].drawn_ms, series[i].measured);
  }
  if (drawn_median[0] > 0 && drawn_median[1] > 0) {
    printf("start_to_drawn_ratio %.2f (program / bare, medians)\n", drawn_median[0] / drawn_median[1]);
  }
  for (int i = 0; i < 2; ++i) {
    free(series[i].window_ms);
    free(series[i].drawn_ms);
  }
  free(reference);
  XCloseDisplay(display);
  return series[0].failures == 0 && series[1].failures == 0 ? 0 : 1;
}
