#!/bin/bash
# The launcher, started from another folder, starts the VQ0.EXE that stands
# beside it and ends with exit code 0 without a box: the menu program's
# window then shows the menu (so it, too, found its data file in its own
# folder) and runs on until its window is closed. The launcher shows its own
# 640 x 400 window on this road too, however soon it ends.
# Usage: launcher_start_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
source "$(dirname "$0")/program_session.sh"

start_xvfb
make_dist
start_program "$dist/$launcher_name"
launcher_pid="$program_pid"

# The menu program runs in a session of its own: find it by its window.
menu_window="" menu_pid=""
for tries in $(seq 100); do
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
expect_golden "$menu_window" menu

"$xclose" "$menu_window" || fail "could not send the close message"
for tries in $(seq 100); do
  process_running "$menu_pid" || break
  sleep 0.05
done
process_running "$menu_pid" && fail "VQ0.EXE did not end when its window was closed"

# With a VQ0.EXE that ends at once, every window on the display is the
# launcher's: exactly one, mapped at 640 x 400.
printf '#!/bin/sh\nexit 0\n' >"$dist/VQ0.EXE"
"$xmaps" 60 >"$work_dir/maps" &
remember_process $!
for tries in $(seq 100); do
  grep -q '^ready$' "$work_dir/maps" && break
  sleep 0.05
done
grep -q '^ready$' "$work_dir/maps" || fail "xmaps did not start listening"
start_program "$dist/$launcher_name"
expect_exit_0 "$program_pid" 5 "the launcher with a VQ0.EXE that ends at once"
for tries in $(seq 50); do
  grep -q '^mapped' "$work_dir/maps" && break
  sleep 0.1
done
sleep 0.5  # any later window would be reported by now: the launcher has ended
maps="$(grep '^mapped' "$work_dir/maps")"
[[ "$maps" == "mapped 640x400" ]] || fail "windows mapped while the launcher ran: '${maps//$'\n'/, }', expected 'mapped 640x400'"
echo PASS
