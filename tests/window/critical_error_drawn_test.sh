#!/bin/bash
# Critical errors on an X server without the fonts that the system's box
# draws with: the window draws the OK box itself, over the program's screen
# ("Critical Error" with "Division by zero", "Critical Error #1" with "Out of
# memory", "Critical Error" with "Internal error"). Return, Escape, a click
# on OK and closing the window each end the program with exit code 0.
# Usage: critical_error_drawn_test.sh RT_CRITICAL XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
critical="$1" xclose="$2"

# The middle of the OK button on the 640 x 350 screen: the box takes 28 x 6
# cells from column 26, row 9 (counted from 0); OK fills columns 36 to 43 of
# row 13.
readonly ok_button=(320 189)

start_xvfb built-in-fonts

# FAILURE (rt_critical's argument), the golden picture of the window with
# the box, and how the box is dismissed.
cases=(
  "divide|critical_divide_drawn|Return"
  "memory|critical_memory_drawn|click"
  "other|critical_other_drawn|Escape"
  "divide|critical_divide_drawn|close"
)
for case in "${cases[@]}"; do
  IFS='|' read -r failure picture answer <<<"$case"
  start_program "$critical" "$failure"
  find_window "$program_pid"
  expect_golden "$window" "$picture"
  case "$answer" in
    click) click_at "$window" "${ok_button[@]}" ;;
    close) "$xclose" "$window" || fail "could not send the close message" ;;
    *) type_keys "$window" "$answer" ;;
  esac
  wait_exit "$program_pid" 5
  [[ "$exit_code" == 0 ]] || fail "$failure, box dismissed with $answer: exit code $exit_code, expected 0"
done
echo PASS
