#!/bin/bash
# A lesson program missing from VQ0.EXE's folder: choosing it shows the box
# "Unhandled Error #53 - VQ0.EXE" naming line 17 of the main module and
# "File not found": drawn by the window, apart from the menu's blue, where no
# window manager runs; the system's box where one does. A Return held down
# past the autorepeat delay chooses, and answers neither box: the system's
# box shows once it is released. No (Escape) ends the program with exit
# code 0; Yes goes back to the prompt with a blank entry field, where keys
# typed to the window while the box was open have no effect, and a new
# choice is taken.
# Usage: menu_missing_lesson_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"
title="Unhandled Error #53 - VQ0.EXE"

start_xvfb
make_dist

start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu
type_keys "$window" 0 5
hold_key "$window" Return 1.5
expect_golden "$window" menu_drawn_box_lesson
type_keys "$window" Escape
expect_exit_0 "$program_pid" 5 "No in the drawn box"

start_window_manager
start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu
type_keys "$window" 0 5
hold_key "$window" Return 1.5
find_box "$title"
expect_running "$program_pid" "a held Return that chose a missing lesson"
expect_golden "$box" menu_box_lesson
answer_box Escape
expect_exit_0 "$program_pid" 5 "No in the box after a held Return"

start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu
type_keys "$window" 0 5 Return
find_box "$title"
expect_golden "$box" menu_box_lesson
answer_box Escape
expect_exit_0 "$program_pid" 5 "No in the box"

start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu
type_keys "$window" 9 Return
find_box "$title"
type_keys "$window" 1 2 Return
answer_box Return
expect_box_gone Return
expect_running "$program_pid" "Yes in the box"
expect_golden "$window" menu
type_keys "$window" 1 2
expect_entry_field "$window" differs "the digits 1 2 typed after Yes are not echoed"
type_keys "$window" Return
expect_golden "$window" menu_end_prompt
type_keys "$window" x
expect_exit_0 "$program_pid" 5 "a key at the end prompt"
echo PASS
