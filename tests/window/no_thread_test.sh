#!/bin/bash
# Where no thread of the program can start (each thread's stack, as large as
# the stack limit, finds no room under the bound on the address space), no
# step of the program runs: the window opens on the start screen with the
# box "Critical Error #1" / "Out of memory". Its OK, a close of the window
# and SIGTERM each end the program with exit code 0 (the signal within a
# second); stderr says why.
# Usage: no_thread_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
source "$(dirname "$0")/program_session.sh"

start_xvfb
make_dist VQ0.EXE data

for answer in SIGTERM Return close; do
  start_program bash -c 'ulimit -c 0 && ulimit -s 4000000 && ulimit -v 1000000 && exec "$1"' bash "$dist/VQ0.EXE"
  find_window "$program_pid"
  expect_golden "$window" no_thread_box
  case "$answer" in
    SIGTERM) expect_end_on_signal "$program_pid" TERM "SIGTERM under the box" ;;
    Return)
      type_keys "$window" Return
      expect_exit_0 "$program_pid" 5 "OK in the box"
      ;;
    close)
      "$xclose" "$window" || fail "could not send the close message"
      expect_exit_0 "$program_pid" 5 "a close of the window under the box"
      ;;
  esac
  grep -q '^VQ0.EXE: cannot start a thread: ' "$work_dir/program.err" || fail "$answer: stderr does not say why"
  grep -q '^VQ0.EXE: Critical Error #1: Out of memory$' "$work_dir/program.err" ||
    fail "$answer: stderr does not name the critical error"
done
echo PASS
