/* window_bench: measures a program that waits for a key in an X window.
 *
 *   window_bench PID WINDOW_ID [KEYSYMS] [PRESSES] [IDLE_SECONDS]
 *
 * - CPU while waiting: the run time of all the process's threads
 *   (schedstat of every task in /proc/PID/task, nanoseconds) over IDLE_SECONDS (default 5),
 *   as a percentage of one core.
 * - Key to screen: PRESSES (default 30) key presses sent with XTest, taken in
 *   turn from KEYSYMS, a comma-separated list (default "a"; e.g. "5,BackSpace"
 *   for a field that holds one digit); for each, the time from the press to the first changed pixel
 *   in the window, polling XGetImage in a tight loop. Before each press the
 *   window is watched for a while and pixels that change on their own (a
 *   blinking cursor) are left out of the comparison.
 * - Memory: the peak resident size, VmHWM of /proc/PID/status, at the end.
 *
 * Prints one "name value unit" line a figure; exit code 1 when a measurement
 * could not be made. */
#define _GNU_SOURCE /* strdup */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "bench_time.h"

enum { kSettleMs = 600, kPressTimeoutMs = 1000 };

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
  size_t bytes;
  unsigned char* data; /* copy of the image's pixel bytes */
} Picture;

/* Grabs through shared memory where the server offers it (a grab then costs
 * the server a copy, not a transfer through the socket), else XGetImage. */
typedef struct {
  Display* display;
  Window window;
  XImage* shm_image;
  XShmSegmentInfo shm_info;
} Grabber;

static void grabber_init(Grabber* grabber, Display* display, Window window) {
  memset(grabber, 0, sizeof *grabber);
  grabber->display = display;
  grabber->window = window;
  XWindowAttributes attributes;
  if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &attributes)) return;
  XImage* image = XShmCreateImage(display, attributes.visual, (unsigned)attributes.depth, ZPixmap, NULL,
                                  &grabber->shm_info, (unsigned)attributes.width, (unsigned)attributes.height);
  if (image == NULL) return;
  grabber->shm_info.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height, IPC_CREAT | 0600);
  if (grabber->shm_info.shmid < 0) {
    XDestroyImage(image);
    return;
  }
  grabber->shm_info.shmaddr = image->data = shmat(grabber->shm_info.shmid, NULL, 0);
  grabber->shm_info.readOnly = False;
  shmctl(grabber->shm_info.shmid, IPC_RMID, NULL); /* freed once both sides detach */
  if (!XShmAttach(display, &grabber->shm_info)) {
    shmdt(grabber->shm_info.shmaddr);
    image->data = NULL;
    XDestroyImage(image);
    return;
  }
  XSync(display, False);
  grabber->shm_image = image;
}

static int grab(Grabber* grabber, Picture* picture) {
  XImage* image = grabber->shm_image;
  if (image != NULL) {
    if (!XShmGetImage(grabber->display, grabber->window, image, 0, 0, AllPlanes)) return 0;
  } else {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(grabber->display, grabber->window, &attributes)) return 0;
    image = XGetImage(grabber->display, grabber->window, 0, 0, (unsigned)attributes.width,
                      (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (image == NULL) return 0;
  }
  const size_t bytes = (size_t)image->bytes_per_line * (size_t)image->height;
  if (picture->data == NULL || picture->bytes != bytes) {
    free(picture->data);
    picture->data = malloc(bytes);
    picture->bytes = bytes;
  }
  memcpy(picture->data, image->data, bytes);
  if (image != grabber->shm_image) XDestroyImage(image);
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
    fprintf(stderr, "usage: window_bench PID WINDOW_ID [KEYSYMS] [PRESSES] [IDLE_SECONDS]\n");
    return 2;
  }
  const long pid = strtol(argv[1], NULL, 10);
  const Window window = (Window)strtoul(argv[2], NULL, 0);
  const char* key_names = argc > 3 ? argv[3] : "a";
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
  enum { kMaxKeys = 16 };
  KeyCode keycodes[kMaxKeys];
  int key_count = 0;
  char* names = strdup(key_names);
  for (char* name = strtok(names, ","); name != NULL && key_count < kMaxKeys; name = strtok(NULL, ",")) {
    const KeySym keysym = XStringToKeysym(name);
    keycodes[key_count] = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (keycodes[key_count] == 0) {
      fprintf(stderr, "window_bench: no key for \"%s\"\n", name);
      return 1;
    }
    ++key_count;
  }
  free(names);
  if (key_count == 0) {
    fprintf(stderr, "window_bench: no keys given\n");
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
  Grabber grabber;
  grabber_init(&grabber, display, window);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  Picture before = {0}, current = {0};
  double* latencies_ms = calloc((size_t)presses, sizeof *latencies_ms);
  int measured = 0, missed = 0;
  for (int press = 0; press < presses; ++press) {
    /* Watch the window settle; pixels that still change are masked out. */
    if (!grab(&grabber, &before)) break;
    unsigned char* mask = calloc(before.bytes, 1);
    const double settle_end = now_ms() + kSettleMs;
    while (now_ms() < settle_end) {
      sleep_ms(20);
      if (!grab(&grabber, &current) || current.bytes != before.bytes) break;
      for (size_t i = 0; i < before.bytes; ++i) {
        if (current.data[i] != before.data[i]) mask[i] = 1;
      }
    }
    if (!grab(&grabber, &before)) {
      free(mask);
      break;
    }
    const KeyCode keycode = keycodes[press % key_count];
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XFlush(display);
    const double pressed_at = now_ms();
    double changed_at = -1;
    while (now_ms() - pressed_at < kPressTimeoutMs) {
      if (!grab(&grabber, &current)) break;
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
  /* The resolution of the measurement: one grab of the window. */
  const double grabs_start = now_ms();
  for (int i = 0; i < 20; ++i) grab(&grabber, &current);
  const double grab_ms = (now_ms() - grabs_start) / 20;
  if (measured == 0) {
    fprintf(stderr, "window_bench: no key press changed the window\n");
    return 1;
  }
  qsort(latencies_ms, (size_t)measured, sizeof *latencies_ms, compare_doubles);
  printf("key_to_pixels_median %.2f ms (%d presses of %s, %d without a change)\n", latencies_ms[measured / 2],
         measured, key_names, missed);
  printf("key_to_pixels_p90 %.2f ms\n", latencies_ms[(measured * 9) / 10 < measured ? (measured * 9) / 10 : measured - 1]);
  printf("key_to_pixels_max %.2f ms\n", latencies_ms[measured - 1]);
  printf("grab_time %.2f ms (one %s of the window: the resolution of the figures above)\n", grab_ms,
         grabber.shm_image != NULL ? "XShmGetImage" : "XGetImage");

  const long peak_kb = status_kb(pid, "VmHWM");
  const long resident_kb = status_kb(pid, "VmRSS");
  printf("peak_memory %.2f MB (VmHWM; VmRSS now %.2f MB)\n", peak_kb / 1024.0, resident_kb / 1024.0);
  free(latencies_ms);
  free(before.data);
  free(current.data);
  XCloseDisplay(display);
  return missed == 0 ? 0 : 1;
}
