#!/bin/bash
# The launcher with no VQ0.EXE beside it, on an X server without the fonts
# that the system's box draws with: the window draws the box "Unhandled
# Error #53 -" and the launcher's name itself, over the black 640 x 400
# screen. Return (Yes) leads to "Press any key to continue" on row 25, and
# the next key ends the launcher with exit code 0; closing the window while
# the box is open ends it with exit code 0 too.
# Usage: launcher_drawn_box_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"

start_xvfb built-in-fonts
make_dist launcher data

start_program "$dist/$launcher_name"
find_window "$program_pid"
expect_golden "$window" launcher_drawn_box
type_keys "$window" Return
expect_golden "$window" launcher_end_prompt
expect_running "$program_pid" "Return in the box"
type_keys "$window" q
expect_exit_0 "$program_pid" 5 "a key at the end prompt"

start_program "$dist/$launcher_name"
find_window "$program_pid"
expect_golden "$window" launcher_drawn_box
"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 5 "closing the window while the box is open"
echo PASS
