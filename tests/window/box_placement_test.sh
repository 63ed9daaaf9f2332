#!/bin/bash
# Where the error box shows while the window stands away from the middle of
# a 1280 x 1024 screen (at 320,312 and at 620,650): on the screen, inside
# the window, where the window stands, with and without a window manager
# (which adds its frame around the window).
# Usage: box_placement_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"
readonly screen_w=1280 screen_h=1024
readonly positions=("320 312" "620 650")
# How far a window manager's frame may shift the window from where it was
# asked to go.
readonly frame_px=40

# Starts the demo, moves its window to POSITION ("X Y") and makes it call an
# illegal function (F2).
start_moved_with_box() {
  start_demo "$demo"
  local to_x to_y x y w h tries moved=""
  read -r to_x to_y <<<"$1"
  xdotool windowmove "$window" "$to_x" "$to_y"
  for tries in $(seq 50); do
    read -r x y w h < <(screen_geometry "$window")
    if (( x >= to_x && x <= to_x + frame_px && y >= to_y && y <= to_y + frame_px )); then
      moved=yes
      break
    fi
    sleep 0.1
  done
  [[ -n "$moved" ]] || fail "the window stands at $x,$y, not at $1"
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
for desktop in bare window-manager; do
  [[ "$desktop" == window-manager ]] && start_window_manager
  for position in "${positions[@]}"; do
    start_moved_with_box "$position"
    read -r x y w h < <(screen_geometry "$window")
    (( x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h )) ||
      fail "$desktop: the window at $x,$y ($w x $h) is not wholly on the screen"
    expect_on_screen demo_drawn_box "$x" "$y"
    type_keys "$window" Escape
    expect_exit_0 "$program_pid" 5 "$desktop: No in the box at $position"
  done
done
echo PASS
