#!/bin/bash
# The error report in a real window on a desktop with a window manager: a
# pending error shows the system's Yes/No box, owned by the program's window;
# Yes goes on with the program, No (Escape) and closing the box end it with
# exit code 0. The box shows over the screen as the program last drew it,
# even when the program drew it in the step that failed.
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

# Waits (up to 5 s) until window WIN shows golden/NAME.png wherever the box
# `box` (with room for the window manager's frame around it) leaves it seen.
expect_golden_around_box() {
  local window="$1" name="$2" frame_px=40 tries
  local wx wy ww wh bx by bw bh
  read -r wx wy ww wh < <(screen_geometry "$window")
  read -r bx by bw bh < <(screen_geometry "$box")
  local covered="rectangle $((bx - wx - frame_px)),$((by - wy - frame_px)) $((bx - wx + bw + frame_px)),$((by - wy + bh + frame_px))"
  local expected="$work_dir/expected_around_box.png" actual="$work_dir/around_box.png"
  convert "$GOLDEN_DIR/$name.png" -fill black -draw "$covered" "png:$expected"
  for tries in $(seq 50); do
    shot "$window" "$work_dir/shot.png"
    convert "$work_dir/shot.png" -fill black -draw "$covered" "png:$actual"
    same_picture "$actual" "$expected" && return 0
    sleep 0.1
  done
  cp "$actual" "$GOLDEN_DIR/$name.around_box.actual.png"
  fail "the window around the box does not show $name: see $GOLDEN_DIR/$name.around_box.actual.png"
}

start_xvfb
start_window_manager

# A program that fills every row and fails in the same step (F6): all 25
# rows show around the box.
start_demo "$demo"
type_keys "$window" F6
find_box "$title"
expect_golden_around_box "$window" demo_rows
answer_box Escape
expect_exit_0 "$program_pid" 5 "No in the box over 25 rows"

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
