#!/bin/bash
# VQ0.EXE's menu screen in a real window: the 640 x 350 screen with the
# title in light cyan inside a double white frame, the twelve entries
# ("12: Exit" in yellow) and the prompt with its entry field. Entry 12 clears
# the screen and shows "Press any key to continue" on the bottom row; a key
# then ends the program with exit code 0.
# Usage: menu_screen_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"

start_xvfb
make_dist
start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu
size="$(window_size "$window")"
[[ "$size" == 640x350 ]] || fail "the menu window is $size, not 640x350"

type_keys "$window" 1 2
expect_entry_field "$window" differs "the digits 1 2 are not echoed"
type_keys "$window" Return
expect_golden "$window" menu_end_prompt
expect_running "$program_pid" "the end prompt was shown, before any key"
type_keys "$window" x
expect_exit_0 "$program_pid" 5 "a key at the end prompt"
expect_none_started
echo PASS
