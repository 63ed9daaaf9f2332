#!/bin/bash
# The error report in a real window: a pending error shows the Yes/No box,
# owned by the program's window; Yes goes on with the program, No (Escape)
# and closing the box end it with exit code 0.
# Usage: error_box_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"
title="Unhandled Error #5 - $(basename "$demo")"

# Sets `box` to the error box's window id once it is shown. (xdotool's name
# search misses windows without a class, as SDL's box is; xwininfo lists it.)
find_box() {
  local tries
  box=""
  for tries in $(seq 100); do
    box="$(xwininfo -root -tree | grep -F "\"$title\":" | awk '{print $1}' | head -n 1)"
    [[ -n "$box" ]] && return 0
    sleep 0.1
  done
  xwininfo -root -tree >&2
  fail "no box titled '$title' appeared"
}

# Fails unless the box `box` goes away within 5 s.
expect_box_gone() {
  local tries
  for tries in $(seq 50); do
    xwininfo -id "$box" >/dev/null 2>&1 || return 0
    xwininfo -id "$box" | grep -q "IsViewable" || return 0
    sleep 0.1
  done
  fail "the box is still open after $1"
}

# Answers the box like a user: Return or Escape typed to it, or its close button.
answer_box() {
  case "$1" in
    close) "$xclose" "$box" || fail "could not close the box" ;;
    *)
      xdotool mousemove --window "$box" 10 10
      xdotool windowfocus --sync "$box"
      xdotool key --window "$box" "$1"
      ;;
  esac
}

# Makes the demo call an illegal function (F2), then answers the box.
raise_and_answer() {
  type_keys "$window" F2
  find_box
  answer_box "$1"
}

start_xvfb

# Yes goes on: the box closes, the program keeps running and can raise the
# error again.
start_program "$demo"
find_window "$program_pid"
expect_golden "$window" demo_start
raise_and_answer Return
expect_box_gone Return
wait_exit "$program_pid" 1
[[ "$exit_code" == running ]] || fail "Yes ended the program (exit code $exit_code)"
type_keys "$window" y e s
expect_golden "$window" demo_after_yes
raise_and_answer close
wait_exit "$program_pid" 5
[[ "$exit_code" == 0 ]] || fail "closing the box after a Yes: exit code $exit_code, expected 0"

for answer in Escape close; do
  start_program "$demo"
  find_window "$program_pid"
  expect_golden "$window" demo_start
  raise_and_answer "$answer"
  wait_exit "$program_pid" 5
  [[ "$exit_code" == 0 ]] || fail "box answered with $answer: exit code $exit_code, expected 0"
done
echo PASS
