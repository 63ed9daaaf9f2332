#!/bin/bash
# A lesson program missing from VQ0.EXE's folder: choosing it (0 5 Return)
# shows the box "Unhandled Error #53 - VQ0.EXE" naming line 17 of the main
# module and "File not found", drawn by the window over the menu with its
# whole title, the same with and without a window manager. N and Escape
# answer No and end the program with exit code 0; Y and Return answer Yes
# and go back to the prompt with a blank entry field, where keys typed while
# the box was open have no effect and a new choice is taken. A Return held
# down since the choice shows the box at once, while it is still held, and
# answers nothing: after its release the box is still open. Closing the
# window while the box is open ends the program within a second with exit
# code 0.
# Usage: menu_missing_lesson_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS [bare|window-manager]
source "$(dirname "$0")/program_session.sh"
desktop="${6:-bare}"

start_desktop "$desktop"
make_dist

# Starts VQ0.EXE and waits for its menu.
start_menu() {
  start_program "$dist/VQ0.EXE"
  find_window "$program_pid"
  expect_golden "$window" menu
}

# Chooses the missing lesson 4 and waits for its box.
choose_missing() {
  type_keys "$window" 0 5 Return
  expect_golden "$window" menu_drawn_box_lesson
}

# After Yes: the menu with a blank entry field takes a new choice (12, the
# end prompt), and a key there ends the program.
expect_asks_again() {
  expect_golden "$window" menu
  expect_running "$program_pid" "$1"
  type_keys "$window" 1 2
  expect_entry_field "$window" differs "the digits 1 2 typed after $1 are not echoed"
  type_keys "$window" Return
  expect_golden "$window" menu_end_prompt
  type_keys "$window" x
  expect_exit_0 "$program_pid" 5 "a key at the end prompt after $1"
}

start_menu
type_keys "$window" 0 5
press_key "$window" Return
expect_golden "$window" menu_drawn_box_lesson
process_running "$program_pid" || fail "the program ended while the Return that chose was held"
release_key Return 1.5
sleep 0.5
expect_golden "$window" menu_drawn_box_lesson
expect_running "$program_pid" "a Return held since the choice was released"
type_keys "$window" n
expect_exit_0 "$program_pid" 5 "N after a Return held since the choice"

start_menu
choose_missing
type_keys "$window" Escape
expect_exit_0 "$program_pid" 5 "Escape in the box"

start_menu
choose_missing
type_keys "$window" 1 2 3 space
type_keys "$window" y
expect_asks_again "Y in the box, with digits typed before it"

start_menu
choose_missing
type_keys "$window" Return
expect_golden "$window" menu
expect_running "$program_pid" "Return in the box"
choose_missing
expect_end_on_close "$program_pid" "$window" "closing the window under the box ($desktop)"
echo PASS
