/* window_bench: measures a program that waits for a key in an X window.
 *
 *   window_bench PID WINDOW_ID [KEYSYM] [PRESSES] [IDLE_SECONDS]
 *
 * - CPU while waiting: the run time of all the process's threads
 *   (schedstat of every task in /proc/PID/task, nanoseconds) over IDLE_SECONDS (default 5),
 *   as a percentage of one core.
 * - Key to screen: PRESSES (default 30) presses of KEYSYM (default "a") sent
 *   with XTest; for each, the time from the press to the first changed pixel
 *   in the window, polling XGetImage in a tight loop. Before each press the
 *   window is watched for a while and pixels that change on their own (a
 *   blinking cursor) are left out of the comparison.
 * - Memory: the peak resident size, VmHWM of /proc/PID/status, at the end.
 *
 * Prints one "name value unit" line a figure; exit code 1 when a measurement
 * could not be made. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kSettleMs = 600, kPressTimeoutMs = 1000 };

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec ts = {(time_t)(ms / 1e3), (long)((ms - (time_t)(ms / 1e3) * 1e3) * 1e6)};
  nanosleep(&ts, NULL);
}

/* Sum of the CPU time of every thread of `pid`, in nanoseconds; -1 when the
 * process is gone. */
static long long process_cpu_ns(long pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/task", pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) return -1;
  long long total = 0;
  struct dirent* entry;
  while ((entry = readdir(tasks)) != NULL) {
    if (entry->d_name[0] == '.') continue;
    char stat_path[320];
    snprintf(stat_path, sizeof stat_path, "/proc/%ld/task/%s/schedstat", pid, entry->d_name);
    FILE* file = fopen(stat_path, "r");
    if (file == NULL) continue; /* the thread just ended */
    long long run_ns = 0;
    if (fscanf(file, "%lld", &run_ns) == 1) total += run_ns;
    fclose(file);
  }
  closedir(tasks);
  return total;
}

/* A line "Field:   N kB" of /proc/PID/status, in kB; -1 when missing. */
static long status_kb(long pid, const char* field) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/status", pid);
  FILE* file = fopen(path, "r");
  if (file == NULL) return -1;
  char line[256];
  long value = -1;
  const size_t length = strlen(field);
  while (fgets(line, sizeof line, file) != NULL) {
    if (strncmp(line, field, length) == 0 && line[length] == ':') {
      value = strtol(line + length + 1, NULL, 10);
      break;
    }
  }
  fclose(file);
  return value;
}

typedef struct {
  int width, height;
  size_t bytes;
  unsigned char* data; /* copy of the image's pixel bytes */
  int bytes_per_line;
} Picture;

static int grab(Display* display, Window window, Picture* picture) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height,
                            AllPlanes, ZPixmap);
  if (image == NULL) return 0;
  const size_t bytes = (size_t)image->bytes_per_line * (size_t)image->height;
  if (picture->data == NULL || picture->bytes != bytes) {
    free(picture->data);
    picture->data = malloc(bytes);
    picture->bytes = bytes;
  }
  memcpy(picture->data, image->data, bytes);
  picture->width = image->width;
  picture->height = image->height;
  picture->bytes_per_line = image->bytes_per_line;
  XDestroyImage(image);
  return 1;
}

/* True when `a` and `b` differ in a byte that `mask` does not exclude. */
static int differs(const Picture* a, const Picture* b, const unsigned char* mask) {
  if (a->bytes != b->bytes) return 1;
  for (size_t i = 0; i < a->bytes; ++i) {
    if (a->data[i] != b->data[i] && (mask == NULL || mask[i] == 0)) return 1;
  }
  return 0;
}

static int compare_doubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: window_bench PID WINDOW_ID [KEYSYM] [PRESSES] [IDLE_SECONDS]\n");
    return 2;
  }
  const long pid = strtol(argv[1], NULL, 10);
  const Window window = (Window)strtoul(argv[2], NULL, 0);
  const char* key_name = argc > 3 ? argv[3] : "a";
  const int presses = argc > 4 ? atoi(argv[4]) : 30;
  const double idle_seconds = argc > 5 ? atof(argv[5]) : 5.0;

  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "window_bench: cannot open the display\n");
    return 1;
  }
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    fprintf(stderr, "window_bench: the display has no XTest\n");
    return 1;
  }
  const KeySym keysym = XStringToKeysym(key_name);
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  if (keycode == 0) {
    fprintf(stderr, "window_bench: no key for \"%s\"\n", key_name);
    return 1;
  }

  /* CPU while the program waits for a key. */
  const long long cpu_before = process_cpu_ns(pid);
  const double wall_before = now_ms();
  sleep_ms(idle_seconds * 1e3);
  const long long cpu_after = process_cpu_ns(pid);
  const double wall_after = now_ms();
  if (cpu_before < 0 || cpu_after < 0) {
    fprintf(stderr, "window_bench: process %ld is gone\n", pid);
    return 1;
  }
  const double idle_cpu_percent = (double)(cpu_after - cpu_before) / 1e6 / (wall_after - wall_before) * 100.0;
  printf("idle_cpu %.3f %%_of_one_core (over %.1f s)\n", idle_cpu_percent, (wall_after - wall_before) / 1e3);
  fflush(stdout);

  /* Key to changed pixels. */
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  Picture before = {0}, current = {0};
  double* latencies_ms = calloc((size_t)presses, sizeof *latencies_ms);
  int measured = 0, missed = 0;
  for (int press = 0; press < presses; ++press) {
    /* Watch the window settle; pixels that still change are masked out. */
    if (!grab(display, window, &before)) break;
    unsigned char* mask = calloc(before.bytes, 1);
    const double settle_end = now_ms() + kSettleMs;
    while (now_ms() < settle_end) {
      sleep_ms(20);
      if (!grab(display, window, &current) || current.bytes != before.bytes) break;
      for (size_t i = 0; i < before.bytes; ++i) {
        if (current.data[i] != before.data[i]) mask[i] = 1;
      }
    }
    if (!grab(display, window, &before)) {
      free(mask);
      break;
    }
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XFlush(display);
    const double pressed_at = now_ms();
    double changed_at = -1;
    while (now_ms() - pressed_at < kPressTimeoutMs) {
      if (!grab(display, window, &current)) break;
      if (differs(&before, &current, mask)) {
        changed_at = now_ms();
        break;
      }
    }
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    XFlush(display);
    free(mask);
    if (changed_at < 0) {
      ++missed;
    } else {
      latencies_ms[measured++] = changed_at - pressed_at;
    }
  }
  if (measured == 0) {
    fprintf(stderr, "window_bench: no key press changed the window\n");
    return 1;
  }
  qsort(latencies_ms, (size_t)measured, sizeof *latencies_ms, compare_doubles);
  printf("key_to_pixels_median %.2f ms (%d presses of %s, %d without a change)\n", latencies_ms[measured / 2],
         measured, key_name, missed);
  printf("key_to_pixels_p90 %.2f ms\n", latencies_ms[(measured * 9) / 10 < measured ? (measured * 9) / 10 : measured - 1]);
  printf("key_to_pixels_max %.2f ms\n", latencies_ms[measured - 1]);

  const long peak_kb = status_kb(pid, "VmHWM");
  const long resident_kb = status_kb(pid, "VmRSS");
  printf("peak_memory %.2f MB (VmHWM; VmRSS now %.2f MB)\n", peak_kb / 1024.0, resident_kb / 1024.0);
  free(latencies_ms);
  free(before.data);
  free(current.data);
  XCloseDisplay(display);
  return missed == 0 ? 0 : 1;
}
