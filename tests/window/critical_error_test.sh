#!/bin/bash
# Critical errors in a real window: a division by zero in the program logic
# ends the program through the box "Critical Error" with "Division by zero",
# exhausted memory through "Critical Error #1" with "Out of memory", another
# exception through "Critical Error" with "Internal error". The window draws
# each box over the program's screen, the same with and without a window
# manager. Each has one OK button; dismissing it (Return, Escape, a click on
# OK, closing the window) ends the program with exit code 0, never through
# a signal, and stderr names the error; a close ends it within a second.
# While the division box is shown the program uses no processor time: the
# faulting thread waits, it does not fault again and again. Where the
# window cannot open after a division fault, the program still ends, with
# exit code 1.
# Usage: critical_error_test.sh RT_CRITICAL XCLOSE [bare|window-manager]
source "$(dirname "$0")/xvfb_session.sh"
critical="$1" xclose="$2" desktop="${3:-bare}"

# The middle of the OK button on the 640 x 350 screen: the box takes 28 x 6
# cells from column 26, row 9 (counted from 0); OK fills columns 36 to 43
# of row 13.
readonly ok_button=(320 189)

# FAILURE (rt_critical's argument), the box's title, how it is dismissed.
cases=(
  "divide|Critical Error|Return"
  "memory|Critical Error #1|click"
  "other|Critical Error|Escape"
  "divide|Critical Error|close-window"
  "memory|Critical Error #1|close-window"
)

start_desktop "$desktop"
for case in "${cases[@]}"; do
  IFS='|' read -r failure title answer <<<"$case"
  start_program "$critical" "$failure"
  find_window "$program_pid"
  expect_golden "$window" "critical_${failure}_drawn"
  [[ "$failure" == divide && "$answer" == Return ]] && expect_idle "$program_pid" "the program under its division box"
  case "$answer" in
    click)
      click_at "$window" "${ok_button[@]}"
      expect_exit_0 "$program_pid" 5 "$failure, its box dismissed with a click on OK"
      ;;
    close-window) expect_end_on_close "$program_pid" "$window" "$failure, the window closed under its box ($desktop)" ;;
    *)
      type_keys "$window" "$answer"
      expect_exit_0 "$program_pid" 5 "$failure, its box dismissed with $answer"
      ;;
  esac
  grep -q "^$(basename "$critical"): $title: " "$work_dir/program.err" ||
    fail "$failure: stderr does not name the critical error"
done

# SDL makes no window of a visual that the display lacks. The division
# comes before the window opens: the window waits for the program's first
# wait, which the fault stands for.
SDL_VIDEO_X11_WINDOW_VISUALID=0x7fffffff start_program "$critical" divide
wait_exit "$program_pid" 5
[[ "$exit_code" == 1 ]] || fail "a division fault, then no window: exit code $exit_code, expected 1 within 5 s"
grep -q "^$(basename "$critical"): Critical Error: Division by zero" "$work_dir/program.err" ||
  fail "a division fault, then no window: stderr does not name the division fault"
grep -q "^$(basename "$critical"): cannot open a window" "$work_dir/program.err" ||
  fail "a division fault, then no window: stderr does not say that the window could not open"
echo PASS
