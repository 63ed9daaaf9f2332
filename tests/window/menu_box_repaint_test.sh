#!/bin/bash
# VQ0.EXE's window shows its error box whole again after what takes its
# pixels away: moved partly off the screen and back, another window passed
# over it and taken away, and (where a window manager runs) minimised and
# restored. The box still answers: N then ends the program with exit code 0.
# Usage: menu_box_repaint_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS [bare|window-manager]
source "$(dirname "$0")/program_session.sh"
desktop="${6:-bare}"

# Waits (up to 5 s) until window WIN stands with its top left corner within
# a window manager's frame of X, Y.
wait_moved() {
  local x y w h tries
  for tries in $(seq 50); do
    read -r x y w h < <(screen_geometry "$1")
    (( x >= $2 && x <= $2 + 40 && y >= $3 && y <= $3 + 40 )) && return 0
    sleep 0.1
  done
  fail "window $1 stands at $x,$y, not at $2,$3"
}

# Waits (up to 5 s) until xwininfo says `Map State: STATE` of window WIN.
wait_map_state() {
  local tries
  for tries in $(seq 50); do
    xwininfo -id "$1" 2>/dev/null | grep -q "Map State: $2" && return 0
    sleep 0.1
  done
  fail "window $1 is not $2"
}

# Moves the window so that most of it lies past the screen's bottom right
# corner, then back.
off_screen_and_back() {
  local width height
  IFS=x read -r width height <<<"$screen_size"
  xdotool windowmove "$window" $((width - 100)) $((height - 80))
  wait_moved "$window" $((width - 100)) $((height - 80))
  sleep 0.3
  xdotool windowmove "$window" 100 100
  wait_moved "$window" 100 100
}

# Maps another window over the whole of ours, then takes it away.
covered_and_uncovered() {
  local x y w h cover tries
  read -r x y w h < <(screen_geometry "$window")
  xev -name box-cover -geometry "$((w + 40))x$((h + 40))+$((x - 20))+$((y - 20))" >/dev/null 2>&1 &
  cover=$!
  remember_process "$cover"
  for tries in $(seq 50); do
    xwininfo -name box-cover 2>/dev/null | grep -q 'Map State: IsViewable' && break
    sleep 0.1
  done
  xwininfo -name box-cover 2>/dev/null | grep -q 'Map State: IsViewable' || fail "the covering window did not show"
  sleep 0.3
  kill "$cover"
  wait "$cover" 2>/dev/null
}

# Minimises the window, then restores it.
minimised_and_restored() {
  xdotool windowminimize "$window"
  wait_map_state "$window" IsUnMapped
  sleep 0.3
  xdotool windowactivate "$window"
  wait_map_state "$window" IsViewable
}

start_desktop "$desktop"
make_dist
disturbances=(off_screen_and_back covered_and_uncovered)
[[ "$desktop" == window-manager ]] && disturbances+=(minimised_and_restored)

# Each on a program of its own, so that one repaint cannot stand in for
# another's.
for disturbance in "${disturbances[@]}"; do
  start_program "$dist/VQ0.EXE"
  find_window "$program_pid"
  expect_golden "$window" menu
  type_keys "$window" 0 5 Return
  expect_golden "$window" menu_drawn_box_lesson
  "$disturbance"
  expect_golden "$window" menu_drawn_box_lesson
  type_keys "$window" n
  expect_exit_0 "$program_pid" 5 "N in the box after $disturbance"
done
echo PASS
