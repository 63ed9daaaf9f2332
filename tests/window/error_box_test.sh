#!/bin/bash
# The error report in a real window: a pending error shows the Yes/No box
# that the window draws over the demo's screen as the program last drew it,
# Yes selected, and the same box whether a window manager runs or not. No
# (N, Escape, Tab then Return, closing the window) ends the program with
# exit code 0, a close within a second. Yes (a click on Yes, to the pixels
# at its edge, Y, Right then Left then Return) takes the box away and the
# program goes on; the keys that answered the box, a Y held down past the
# autorepeat delay with its repeats and release, and other keys typed while
# it was open never reach it. A click one pixel beside a button does
# nothing. While the box waits, the program uses no CPU.
# Usage: error_box_test.sh RT_DEMO XCLOSE [bare|window-manager]
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2" desktop="${3:-bare}"

# The middle of the Yes button on the 640 x 350 screen: the box of the
# demo's error 5 takes 30 x 8 cells from column 25, row 8 (counted from 0);
# Yes fills columns 31 to 38 of row 14.
readonly yes_button=(280 203)
# The corners of Yes's face, and a pixel beside each side of it.
readonly yes_top_left=(248 196) yes_bottom_right=(311 209)
readonly beside_yes=("247 203" "312 203" "280 195" "280 210")

start_desktop "$desktop"

# Starts the demo and makes it call an illegal function (F2): its box shows.
start_with_box() {
  start_demo "$demo"
  type_keys "$window" F2
  expect_golden "$window" demo_drawn_box
}

# Yes: the demo's screen comes back and the program echoes what is typed
# next, without the keys that answered the box.
expect_went_on() {
  expect_golden "$window" demo_start
  type_keys "$window" y e s
  expect_golden "$window" demo_after_yes
  "$xclose" "$window" || fail "could not send the close message"
  expect_exit_0 "$program_pid" 5 "$1, then the window closed"
}

start_with_box
expect_idle "$program_pid" "the demo with its box open"
click_at "$window" "${yes_button[@]}"
expect_went_on "a click on Yes"

start_with_box
for pixel in "${beside_yes[@]}"; do
  # shellcheck disable=SC2086 # the pixel's two numbers
  click_at "$window" $pixel
done
# The box is still open: Right selects No.
type_keys "$window" Right
expect_golden "$window" demo_drawn_box_no
type_keys "$window" Left
expect_golden "$window" demo_drawn_box
click_at "$window" "${yes_top_left[@]}"
expect_went_on "clicks beside Yes, then one on its top left pixel"

start_with_box
click_at "$window" "${yes_bottom_right[@]}"
expect_went_on "a click on the bottom right pixel of Yes"

start_with_box
type_keys "$window" 1 2 3 4 a space
type_keys "$window" y
expect_went_on "keys typed while the box was open, then Y"

# The Y that answers is used up until it is released: the demo would echo
# each of its repeats.
start_with_box
hold_key "$window" y 1.5
expect_went_on "Y held down in the box"

# A program that fills every row and fails in the same step: the box goes
# over all 25 rows.
start_demo "$demo"
type_keys "$window" F6
expect_golden "$window" demo_rows_drawn_box
type_keys "$window" y
expect_golden "$window" demo_rows
"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 5 "Y in the box over 25 rows, then the window closed"

start_with_box
type_keys "$window" Right
expect_golden "$window" demo_drawn_box_no
type_keys "$window" Left Return
expect_went_on "Right, Left, Return"

for answer in n Escape; do
  start_with_box
  type_keys "$window" "$answer"
  expect_exit_0 "$program_pid" 5 "the box answered with $answer"
done

start_with_box
type_keys "$window" Tab
expect_golden "$window" demo_drawn_box_no
type_keys "$window" Return
expect_exit_0 "$program_pid" 5 "the box answered with Tab, Return"

start_with_box
expect_end_on_close "$program_pid" "$window" "a close of the window with the box open ($desktop)"
echo PASS
