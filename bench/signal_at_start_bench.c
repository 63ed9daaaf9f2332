/* How soon after its start a program answers SIGTERM as it should (exit
   code 0) instead of dying by it: PROGRAM is started STARTS times for each
   delay and sent SIGTERM that long after posix_spawn returned, which is
   when the new program image has replaced the child. Prints, for each
   delay, how many starts died by the signal, ended with 0, or had ended by
   themselves before it came (without a display, after a few milliseconds,
   with exit code 1). Run it with DISPLAY naming an X server to follow the
   whole start of the window.
   Usage: signal_at_start_bench PROGRAM [STARTS] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include "bench_time.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s PROGRAM [STARTS]\n", argv[0]);
    return 2;
  }
  const int starts = argc > 2 ? atoi(argv[2]) : 20;
  static const double delays_ms[] = {0, 0.25, 0.5, 1, 2, 3, 5, 10, 20, 35, 50, 75};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  /* The program's stderr line about the missing display is not ours to show. */
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* program_argv[] = {argv[1], NULL};
  printf("%-10s %8s %8s %12s\n", "delay_ms", "killed", "exit_0", "ended_first");
  for (size_t d = 0; d < sizeof delays_ms / sizeof delays_ms[0]; ++d) {
    int killed = 0, caught = 0, ended = 0;
    for (int i = 0; i < starts; ++i) {
      pid_t child;
      if (posix_spawn(&child, argv[1], &actions, &attributes, program_argv, environ) != 0) {
        perror("posix_spawn");
        return 1;
      }
      const double spawned_ms = now_ms();
      if (delays_ms[d] > 0) sleep_ms(delays_ms[d] - (now_ms() - spawned_ms));
      kill(child, SIGTERM);
      int status = 0;
      waitpid(child, &status, 0);
      if (WIFSIGNALED(status)) {
        ++killed;
      } else if (WEXITSTATUS(status) == 0) {
        ++caught;
      } else {
        ++ended;
      }
    }
    printf("%-10.2f %8d %8d %12d\n", delays_ms[d], killed, caught, ended);
  }
  return 0;
}
