#!/bin/bash
# The launcher with no VQ0.EXE beside it, where the window draws the box
# "Unhandled Error #53 -" and the launcher's name itself, over the black
# 640 x 400 screen: on a desktop without a window manager, and on an X
# server without the fonts that the system's box draws with even where a
# window manager runs. Return (Yes) leads to "Press any key to continue" on
# row 25, and the next key ends the launcher with exit code 0; a Return held
# down past the autorepeat delay is used up by the box, repeats and release
# alike, and leaves the prompt; closing the window while the box is open
# ends the launcher with exit code 0 too.
# Usage: launcher_drawn_box_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"

start_xvfb built-in-fonts
make_dist launcher data

# Starts the launcher and waits for its box.
start_with_box() {
  start_program "$dist/$launcher_name"
  find_window "$program_pid"
  expect_golden "$window" launcher_drawn_box
}

# The end prompt stays after WHAT, and the next key ends the launcher.
expect_prompt_after() {
  expect_golden "$window" launcher_end_prompt
  expect_running "$program_pid" "$1"
  type_keys "$window" q
  expect_exit_0 "$program_pid" 5 "a key at the end prompt after $1"
}

start_with_box
type_keys "$window" Return
expect_prompt_after "Return in the box"

start_with_box
hold_key "$window" Return 1.5
expect_prompt_after "Return held down in the box"

start_with_box
"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 5 "closing the window while the box is open"

# With a window manager the system's box is tried first; it cannot be shown
# without the fonts, and the window draws the box.
start_window_manager
start_with_box
hold_key "$window" Return 1.5
expect_prompt_after "Return held down in the box, with a window manager"
echo PASS
