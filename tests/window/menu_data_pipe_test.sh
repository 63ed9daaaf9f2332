#!/bin/bash
# VQ0.EXE whose data file is a named pipe that nobody writes: the open does
# not wait for a writer; the data file cannot be opened, and the box
# "Unhandled Error #53 - VQ0.EXE" comes at once. No (Escape) ends the program
# with exit code 0. On a desktop with a window manager.
# Usage: menu_data_pipe_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
source "$(dirname "$0")/program_session.sh"

start_desktop window-manager
make_dist VQ0.EXE
mkfifo "$dist/MIRTOVAL/vq0.DAT" || fail "cannot make the named pipe"

start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu_data_pipe_box
type_keys "$window" Escape
expect_exit_0 "$program_pid" 5 "No in the box"
echo PASS
