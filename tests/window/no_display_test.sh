#!/bin/bash
# Without a display the program says so on stderr, in one line of its own
# and nothing else (no library's complaint on the way), and exits with
# code 1 at once.
# Usage: no_display_test.sh RT_DEMO
demo="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
prefix="$(basename "$demo"): cannot open a window: "

# The environment of each case: a bare one (no variables at all, as a
# service or a fresh container has), no display named (SDL would fall back
# to a driver that draws nowhere), a display that does not answer, the X11
# driver asked for by name with no display (SDL itself fails to start), and
# a Wayland display named where no compositor runs.
cases=(
  "-i"
  "-u DISPLAY"
  "-u DISPLAY -u XDG_RUNTIME_DIR"
  "DISPLAY=:9999"
  "-u DISPLAY SDL_VIDEODRIVER=x11"
  "-u DISPLAY XDG_RUNTIME_DIR=/tmp WAYLAND_DISPLAY=no-such-compositor"
)
for case in "${cases[@]}"; do
  read -r -a settings <<<"$case"
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${settings[@]}" "$(command -v timeout)" 10 "$demo" 2>"$err" >/dev/null
  code=$?
  if [[ "$code" != 1 || "$(wc -l <"$err")" != 1 ]] || ! grep -q -F -- "$prefix" "$err"; then
    echo "FAIL: with $case: exit code $code (expected 1); stderr (expected one line '$prefix...'):" >&2
    cat "$err" >&2
    exit 1
  fi
  echo "$case: $(cat "$err")"
done
echo PASS
