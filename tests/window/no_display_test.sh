#!/bin/bash
# Without a display the program says so on stderr, in one line of its own,
# and exits with code 1 at once (libraries that SDL tries on the way may add
# lines of theirs).
# Usage: no_display_test.sh RT_DEMO
demo="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
prefix="$(basename "$demo"): cannot open a window: "

# No display named, and a display that does not answer.
for display in unset :9999; do
  if [[ "$display" == unset ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$demo" 2>"$err" >/dev/null
  else
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 10 "$demo" 2>"$err" >/dev/null
  fi
  code=$?
  ours="$(grep -c -F -- "$prefix" "$err")"
  if [[ "$code" != 1 || "$ours" != 1 ]]; then
    echo "FAIL: DISPLAY $display: exit code $code (expected 1), $ours lines '$prefix...' (expected 1); stderr:" >&2
    cat "$err" >&2
    exit 1
  fi
  grep -F -- "$prefix" "$err"
done
echo PASS
