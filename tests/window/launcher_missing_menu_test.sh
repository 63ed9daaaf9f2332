#!/bin/bash
# The launcher with no VQ0.EXE beside it, on a desktop with a window
# manager: the system's box "Unhandled Error #53 -" and the launcher's own
# file name (also under another name) says line 1 of the main module and
# "File not found". No (Escape) ends the launcher with exit code 0. Yes shows
# "Press any key to continue" from column 1 of row 25 on the black 640 x 400
# screen; keys typed to the window while the box was open do not end that
# prompt, nor does a Return held down in the box past the autorepeat delay
# (the box answers on the first repeat, and the window then gets the focus
# and the rest); the next key does, with exit code 0; closing the window at
# the prompt ends the launcher at once with exit code 0.
# Usage: launcher_missing_menu_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"
title="Unhandled Error #53 - $launcher_name"

start_xvfb
start_window_manager
make_dist launcher data

# No.
start_program "$dist/$launcher_name"
find_window "$program_pid"
find_box "$title"
expect_golden "$box" launcher_box
answer_box Escape
expect_exit_0 "$program_pid" 5 "No in the box"

# Yes, with keys typed to the window before it; then a key.
start_program "$dist/$launcher_name"
find_window "$program_pid"
find_box "$title"
type_keys "$window" a Return space
answer_box Return
expect_box_gone Return
expect_golden "$window" launcher_end_prompt
size="$(window_size "$window")"
[[ "$size" == 640x400 ]] || fail "the launcher's window is $size, not 640x400"
expect_running "$program_pid" "Yes, with keys typed while the box was open"
type_keys "$window" q
expect_exit_0 "$program_pid" 5 "a key at the end prompt"

# Yes with a Return held down; then a key.
start_program "$dist/$launcher_name"
find_window "$program_pid"
find_box "$title"
hold_key "$box" Return 1.5
expect_box_gone "a held Return"
expect_golden "$window" launcher_end_prompt
expect_running "$program_pid" "Yes with a Return held down"
type_keys "$window" q
expect_exit_0 "$program_pid" 5 "a key at the end prompt after a held Return"

# Yes, then the window closed at the prompt.
start_program "$dist/$launcher_name"
find_window "$program_pid"
find_box "$title"
answer_box Return
expect_golden "$window" launcher_end_prompt
"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 2 "closing the window at the end prompt"

# The box names the launcher by the name it was started under.
cp "$dist/$launcher_name" "$dist/lessons"
start_program "$dist/lessons"
find_window "$program_pid"
find_box "Unhandled Error #53 - lessons"
answer_box Escape
expect_exit_0 "$program_pid" 5 "No in the box of the renamed launcher"
echo PASS
