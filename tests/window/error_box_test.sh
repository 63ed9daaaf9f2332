#!/bin/bash
# The error report in a real window on a desktop with a window manager: a
# pending error shows the system's Yes/No box, owned by the program's window;
# Yes goes on with the program, No (Escape) and closing the box end it with
# exit code 0.
# Usage: error_box_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"
title="Unhandled Error #5 - $(basename "$demo")"

# Makes the demo call an illegal function (F2), then answers the box.
raise_and_answer() {
  type_keys "$window" F2
  find_box "$title"
  answer_box "$1"
}

start_xvfb
start_window_manager

# Yes goes on: the box closes, the program keeps running and can raise the
# error again.
start_demo "$demo"
raise_and_answer Return
expect_box_gone Return
wait_exit "$program_pid" 1
[[ "$exit_code" == running ]] || fail "Yes ended the program (exit code $exit_code)"
type_keys "$window" y e s
expect_golden "$window" demo_after_yes
raise_and_answer close
expect_exit_0 "$program_pid" 5 "closing the box after a Yes"

for answer in Escape close; do
  start_demo "$demo"
  raise_and_answer "$answer"
  expect_exit_0 "$program_pid" 5 "box answered with $answer"
done
echo PASS
