#!/bin/bash
# Closing VQ0.EXE's window (the close button's message) ends the program at
# once with exit code 0: while it waits at the menu's prompt, with digits in
# the entry field, and while it waits on a discussion page. No lesson
# program is started and no end prompt is shown.
# Usage: menu_close_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"

start_xvfb
make_dist
stand_in 4

for place in prompt entry page; do
  start_program "$dist/VQ0.EXE"
  find_window "$program_pid"
  expect_golden "$window" menu
  case "$place" in
    entry)
      type_keys "$window" 0 5
      expect_entry_field "$window" differs "the digits 0 5 are not echoed"
      ;;
    page)
      type_keys "$window" 1 Return
      expect_golden "$window" menu_page1
      ;;
  esac
  "$xclose" "$window" || fail "could not send the close message"
  expect_exit_0 "$program_pid" 2 "closing the window at the $place"
done
expect_none_started
echo PASS
