#!/bin/bash
# Where the error box shows while the window stands away from the middle of
# a 1280 x 1024 screen (at 320,312 and at 620,650): without a window manager
# the window draws the box itself, on the screen inside the window, and no
# other box shows; with one, the system's box shows wholly on the screen
# and over the window.
# Usage: box_placement_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"
title="Unhandled Error #5 - $(basename "$demo")"
readonly screen_w=1280 screen_h=1024
readonly positions=("320 312" "620 650")

# Starts the demo, moves its window to POSITION ("X Y") and makes it call an
# illegal function (F2).
start_moved_with_box() {
  start_demo "$demo"
  # shellcheck disable=SC2086 # the position's two numbers
  xdotool windowmove "$window" $1
  local tries x y w h
  for tries in $(seq 50); do
    read -r x y w h < <(screen_geometry "$window")
    [[ "$x $y" == "$1" ]] && break
    sleep 0.1
  done
  type_keys "$window" F2
}

# Fails unless the screen shows golden/NAME.png at X, Y (within 5 s).
expect_on_screen() {
  local name="$1" x="$2" y="$3" golden="$GOLDEN_DIR/$1.png" part="$work_dir/screen_part.png" tries
  local size
  size="$(identify -format '%wx%h' "$golden")"
  for tries in $(seq 50); do
    timeout 10 import -window root -crop "${size}+${x}+${y}" +repage "png:$part" 2>/dev/null
    same_picture "$part" "$golden" && return 0
    sleep 0.1
  done
  cp "$part" "$GOLDEN_DIR/$name.screen.actual.png"
  fail "the screen does not show $name at $x,$y: see $GOLDEN_DIR/$name.screen.actual.png"
}

start_xvfb "${screen_w}x${screen_h}"

for position in "${positions[@]}"; do
  start_moved_with_box "$position"
  read -r x y w h < <(screen_geometry "$window")
  [[ "$x $y" == "$position" ]] || fail "the window stands at $x,$y, not at $position"
  expect_on_screen demo_drawn_box "$x" "$y"
  if xwininfo -root -tree | grep -qF "\"$title\""; then
    fail "a system box shows without a window manager"
  fi
  "$xclose" "$window" || fail "could not send the close message"
  expect_exit_0 "$program_pid" 5 "closing the window with the box at $position"
done

start_window_manager
for position in "${positions[@]}"; do
  start_moved_with_box "$position"
  find_box "$title"
  read -r bx by bw bh < <(screen_geometry "$box")
  read -r wx wy ww wh < <(screen_geometry "$window")
  where="the box at $bx,$by ($bw x $bh), the window at $wx,$wy ($ww x $wh), moved to $position"
  (( bx >= 0 && by >= 0 && bx + bw <= screen_w && by + bh <= screen_h )) || fail "off the screen: $where"
  (( bx >= wx && by >= wy && bx + bw <= wx + ww && by + bh <= wy + wh )) || fail "not over the window: $where"
  answer_box Escape
  expect_exit_0 "$program_pid" 5 "No in the box at $position"
done
echo PASS
