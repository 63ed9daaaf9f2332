/* Loaded into a program before its own libraries (LD_PRELOAD): the
   constructor runs before main and before the program loads SDL, and
   writes how the program handles each end signal by then into the file
   that EARLY_SIGNAL_PROBE_OUT names. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void probe_end_signals(void) {
  static const struct {
    int number;
    const char* name;
  } signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  const char* path = getenv("EARLY_SIGNAL_PROBE_OUT");
  if (path == NULL) return;
  FILE* out = fopen(path, "w");
  if (out == NULL) return;
  for (size_t i = 0; i < sizeof signals / sizeof signals[0]; ++i) {
    struct sigaction action;
    sigaction(signals[i].number, NULL, &action);
    const char* how = action.sa_handler == SIG_DFL ? "default" : action.sa_handler == SIG_IGN ? "ignored" : "caught";
    fprintf(out, "%s %s\n", signals[i].name, how);
  }
  fclose(out);
}
