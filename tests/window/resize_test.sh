#!/bin/bash
# A resized window shows the screen scaled by the largest whole factor that
# fits (nearest neighbour), centred, black around; shrunk when the window is
# smaller than the screen.
# Usage: resize_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"
golden="$GOLDEN_DIR/demo_start.png"

start_xvfb
start_demo "$demo"
# The whole window must lie on the screen to be photographed.
xdotool windowmove --sync "$window" 0 0

# Window size, and how ImageMagick makes the expected picture from the golden
# one: -sample picks the source pixel under each target pixel's centre.
cases=(
  "1280x700 -sample 1280x700"
  "1920x1050 -sample 1920x1050"
  "700x400 -background black -gravity center -extent 700x400"
  "1000x500 -background black -gravity center -extent 1000x500"
)
for case in "${cases[@]}"; do
  size="${case%% *}"
  read -r -a operations <<<"${case#* }"
  expected="$work_dir/expected_$size.png"
  convert "$golden" "${operations[@]}" "png24:$expected"
  xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}"
  expect_picture "$window" "$expected" "demo_resized_$size"
done

# Smaller than the screen: every other pixel, 320 x 175 in the middle.
xdotool windowsize --sync "$window" 320 200
expect_golden "$window" demo_shrunk

"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 5 "closing the window"
echo PASS
