#!/bin/bash
# Without a display the program says so on stderr, in one line of its own,
# and exits with code 1 at once (libraries that SDL tries on the way may add
# lines of theirs).
# Usage: no_display_test.sh RT_DEMO
demo="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
prefix="$(basename "$demo"): cannot open a window: "

# The environment of each case: no display named (SDL falls back to a driver
# that draws nowhere), a display that does not answer, and the X11 driver
# asked for by name with no display (SDL itself fails to start).
cases=(
  "-u DISPLAY"
  "DISPLAY=:9999"
  "-u DISPLAY SDL_VIDEODRIVER=x11"
)
for case in "${cases[@]}"; do
  read -r -a settings <<<"$case"
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${settings[@]}" timeout 10 "$demo" 2>"$err" >/dev/null
  code=$?
  ours="$(grep -c -F -- "$prefix" "$err")"
  if [[ "$code" != 1 || "$ours" != 1 ]]; then
    echo "FAIL: with $case: exit code $code (expected 1), $ours lines '$prefix...' (expected 1); stderr:" >&2
    cat "$err" >&2
    exit 1
  fi
  echo "$case: $(grep -F -- "$prefix" "$err")"
done
echo PASS
