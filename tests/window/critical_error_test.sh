#!/bin/bash
# Critical errors in a real window, with the system's message box: a
# division by zero in the program logic shows the box "Critical Error" with
# "Division by zero", exhausted memory "Critical Error #1" with "Out of
# memory", another exception "Critical Error" with "Internal error"; each
# box has one OK button, and OK (Return) ends the program with exit code 0,
# never through a signal.
# Usage: critical_error_test.sh RT_CRITICAL XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
critical="$1"

start_xvfb

# FAILURE (rt_critical's argument), the box's title, its golden picture.
cases=(
  "divide|Critical Error|critical_divide_box"
  "memory|Critical Error #1|critical_memory_box"
  "other|Critical Error|critical_other_box"
)
for case in "${cases[@]}"; do
  IFS='|' read -r failure title picture <<<"$case"
  start_program "$critical" "$failure"
  find_window "$program_pid"
  find_box "$title"
  expect_golden "$box" "$picture"
  answer_box Return
  wait_exit "$program_pid" 5
  [[ "$exit_code" == 0 ]] || fail "$failure: OK in the box gave exit code $exit_code, expected 0"
  grep -q "^$(basename "$critical"): $title: " "$work_dir/program.err" ||
    fail "$failure: stderr does not name the critical error"
done
echo PASS
