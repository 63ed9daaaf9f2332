#!/bin/bash
# The launcher with no VQ0.EXE beside it: the window draws the box
# "Unhandled Error #53 -" and the launcher's own file name (also under
# another name) over the black 640 x 400 screen, with line 1 of the main
# module and "File not found", the same with and without a window manager.
# No (Escape) ends the launcher with exit code 0. Yes (Return) shows "Press
# any key to continue" from column 1 of row 25; keys typed while the box was
# open do not end that prompt, nor does a Return held down in the box past
# the autorepeat delay (used up, repeats and release alike); the next key
# does, with exit code 0. Closing the window while the box is open, or at
# the prompt, ends the launcher within a second with exit code 0.
# Usage: launcher_missing_menu_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS [bare|window-manager]
source "$(dirname "$0")/program_session.sh"
desktop="${6:-bare}"

start_desktop "$desktop"
make_dist launcher data

# Starts the launcher (by the file name given, its own by default) and
# waits for its box, golden/GOLDEN.png.
start_with_box() {
  start_program "$dist/${1:-$launcher_name}"
  find_window "$program_pid"
  expect_golden "$window" "${2:-launcher_drawn_box}"
}

# The end prompt stays after WHAT, and the next key ends the launcher.
expect_prompt_after() {
  expect_golden "$window" launcher_end_prompt
  size="$(window_size "$window")"
  [[ "$size" == 640x400 ]] || fail "the launcher's window is $size, not 640x400"
  expect_running "$program_pid" "$1"
  type_keys "$window" q
  expect_exit_0 "$program_pid" 5 "a key at the end prompt after $1"
}

start_with_box
type_keys "$window" Escape
expect_exit_0 "$program_pid" 5 "No in the box"

start_with_box
type_keys "$window" a space 1
type_keys "$window" Return
expect_prompt_after "Yes, with keys typed while the box was open"

start_with_box
hold_key "$window" Return 1.5
expect_prompt_after "Return held down in the box"

start_with_box
expect_end_on_close "$program_pid" "$window" "closing the window while the box is open ($desktop)"

start_with_box
type_keys "$window" Return
expect_golden "$window" launcher_end_prompt
expect_end_on_close "$program_pid" "$window" "closing the window at the end prompt"

# The box names the launcher by the name it was started under.
cp "$dist/$launcher_name" "$dist/lessons"
start_with_box lessons launcher_renamed_box
type_keys "$window" Escape
expect_exit_0 "$program_pid" 5 "No in the box of the renamed launcher"
echo PASS
