#!/bin/bash
# VQ0.EXE with its address space bounded to a few tens of megabytes, where
# a thread's stack no longer fits: the program shows the box "Critical
# Error #1" with "Out of memory" (OK ends it with exit code 0), or, where
# not even the box can be shown, says "Critical Error #1: Out of memory" on
# stderr and ends with exit code 1. Never an abort or another signal's
# death, and no core file. SIGTERM while that box shows ends the program
# within a second with exit code 0, as at any other time.
# A window manager runs, which places the system's box over the window.
# Usage: memory_limit_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
source "$(dirname "$0")/program_session.sh"

start_xvfb
start_window_manager
make_dist VQ0.EXE data

# Bounds in KiB: from just above what the program's libraries need to load
# to just below what its threads need.
# KiB|how a box is answered.
for case in 25000\|Return 40000\|Return 40000\|SIGTERM 50000\|Return; do
  IFS='|' read -r kib answer <<<"$case"
  start_program bash -c 'ulimit -c 0 && ulimit -v "$1" && exec "$2"' bash "$kib" "$dist/VQ0.EXE"
  outcome=""
  for tries in $(seq 150); do
    if xwininfo -root -tree | grep -q '"Critical Error #1":'; then
      outcome=box
      break
    fi
    if ! process_running "$program_pid"; then
      wait "$program_pid"
      outcome="exit code $?"
      break
    fi
    sleep 0.1
  done
  case "$outcome" in
    box)
      find_box "Critical Error #1"
      if [[ "$answer" == SIGTERM ]]; then
        expect_end_on_signal "$program_pid" TERM "SIGTERM under the box of a $kib KiB bound"
        expect_no_window_titled "Critical Error #1" "SIGTERM under the box"
      else
        answer_box "$answer"
        expect_exit_0 "$program_pid" 5 "OK in the box under a $kib KiB bound"
      fi
      ;;
    "exit code 1")
      grep -q '^VQ0.EXE: Critical Error #1: Out of memory$' "$work_dir/program.err" ||
        fail "under a $kib KiB bound: exit code 1 without the line that says why"
      ;;
    "")
      fail "under a $kib KiB bound: neither a box nor an end within 15 s"
      ;;
    *)
      fail "under a $kib KiB bound: $outcome, expected the box or exit code 1"
      ;;
  esac
  echo "$kib KiB, $answer: $outcome"
done
echo PASS
