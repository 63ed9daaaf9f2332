#!/bin/bash
# The text cursor: once shown it blinks as an underline in its cell (row 11,
# column 1 of the 640 x 350 screen: x 0-7, y 151-152) and nothing else moves;
# hidden again, the screen stays as it was. Alt+F4 then ends the program.
# Usage: cursor_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"
golden="$GOLDEN_DIR/demo_start.png"

# Prints the bounding box (WxH+X+Y) of the pixels in which two pictures differ.
difference_box() {
  compare "$1" "$2" -compose src -highlight-color white -lowlight-color black png:- 2>/dev/null |
    convert - -trim -format '%wx%h%O' info:
}

start_xvfb
start_demo "$demo"

type_keys "$window" F1  # show the cursor
# One letter a picture: D without the cursor, L with it. A photograph can take
# about as long as a whole blink on a busy machine, so fixed steps could land
# on the same phase every time; the pauses between pictures vary to break that,
# and pictures are taken until the cursor has been seen lit, dark and lit again.
sequence=""
pauses=(0.05 0.17 0.11 0.29 0.02 0.23 0.13)
for shot_number in $(seq 60); do
  picture="$work_dir/cursor_$shot_number.png"
  shot "$window" "$picture"
  if same_picture "$picture" "$golden"; then
    sequence+=D
  else
    box="$(difference_box "$golden" "$picture")"
    colour="$(convert "$picture" -format '%[hex:p{0,151}]' info:)"
    if [[ "$box" != "8x2+0+151" || "$colour" != FFFFFF ]]; then
      cp "$picture" "$GOLDEN_DIR/cursor.actual.png"
      fail "the shown cursor changed $box in colour $colour, not 8x2+0+151 in FFFFFF"
    fi
    sequence+=L
  fi
  [[ "$sequence" =~ L.*D.*L ]] && break
  sleep "${pauses[shot_number % ${#pauses[@]}]}"
done
# Shown, hidden by the blink, shown again (the first pictures may precede F1).
[[ "$sequence" =~ L.*D.*L ]] || fail "the cursor does not blink: $sequence"

type_keys "$window" F1  # hide it
sleep 0.6
expect_golden "$window" demo_start

# Alt+F4 closes the window as the close button does.
type_keys "$window" alt+F4
expect_exit_0 "$program_pid" 5 "Alt+F4"
echo PASS
