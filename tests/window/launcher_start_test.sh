#!/bin/bash
# The launcher, started from another folder, starts the VQ0.EXE that stands
# beside it and ends with exit code 0 without a box: the menu program's
# window then shows the menu (so it, too, found its data file in its own
# folder) and runs on until its window is closed.
# Usage: launcher_start_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"

start_xvfb
make_dist
start_program "$dist/$launcher_name"
launcher_pid="$program_pid"

# The menu program runs in a session of its own: find it by its window.
menu_window="" menu_pid=""
for tries in $(seq 100); do
  expect_no_box
  for candidate in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    pid="$(xdotool getwindowpid "$candidate" 2>/dev/null)" || continue
    if [[ "$(readlink "/proc/$pid/exe")" == "$dist/VQ0.EXE" ]]; then
      menu_window="$candidate" menu_pid="$pid"
      break 2
    fi
  done
  sleep 0.1
done
[[ -n "$menu_pid" ]] || fail "no window of $dist/VQ0.EXE appeared"
remember_process "$menu_pid"

expect_exit_0 "$launcher_pid" 5 "the launcher after starting VQ0.EXE"
expect_no_box
expect_golden "$menu_window" menu

"$xclose" "$menu_window" || fail "could not send the close message"
for tries in $(seq 100); do
  process_running "$menu_pid" || break
  sleep 0.05
done
process_running "$menu_pid" && fail "VQ0.EXE did not end when its window was closed"
echo PASS
