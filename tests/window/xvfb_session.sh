# Sourced by the real-window tests: a private Xvfb display, the program under
# test, and helpers to find, type to, photograph and close its window.
#
# The sourcing script sets nothing before; it calls start_xvfb, then
# start_program BINARY. Everything started here is stopped on exit.

set -u

readonly SKIP_CODE=77
readonly GOLDEN_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/golden"

for tool in Xvfb xdotool xwininfo xprop xev import compare convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (packages xvfb xdotool x11-utils imagemagick)"
    exit "$SKIP_CODE"
  fi
done

work_dir="$(mktemp -d)"
xvfb_pid=""
started_pids=()
# The start time of each process we started or found, by process id. Process
# ids come round again quickly on a busy machine (pid_max is often 32768), so
# a process id alone may by now name another test's process: it counts as
# ours only while its start time is the one recorded.
declare -A start_times=()

# Prints field N (as proc(5) numbers them, N >= 3) of process PID's stat line;
# nothing when the process is gone.
process_stat_field() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
  stat="${stat##*) }"  # the name in parentheses may hold blanks
  local fields=($stat)
  echo "${fields[$(($2 - 3))]}"
}

# Records process PID as ours: cleanup ends it, and process_running follows it.
remember_process() {
  start_times[$1]="$(process_stat_field "$1" 22)"
  started_pids+=("$1")
}

# True while process PID runs (a finished child that was not waited for is a
# zombie and still answers kill -0) and, when it was remembered, is still the
# process that was.
process_running() {
  local state
  state="$(process_stat_field "$1" 3)"
  [[ -n "$state" && "$state" != "Z" ]] || return 1
  [[ -z "${start_times[$1]:-}" || "$(process_stat_field "$1" 22)" == "${start_times[$1]}" ]]
}

# `env` options that clear every locale variable: a fresh Debian machine
# sets none.
no_locale=()
while IFS='=' read -r locale_variable _; do
  [[ "$locale_variable" =~ ^(LANG|LANGUAGE|LC_[A-Z_]+)$ ]] && no_locale+=(-u "$locale_variable")
done < <(env)

cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do
    process_running "$pid" && kill "$pid" 2>/dev/null
  done
  if [[ -n "$xvfb_pid" ]] && process_running "$xvfb_pid"; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work_dir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s "$work_dir/program.err" ]]; then
    echo "--- the program's stderr:" >&2
    cat "$work_dir/program.err" >&2
  fi
  if [[ -n "$xvfb_pid" ]] && ! process_running "$xvfb_pid"; then
    echo "--- Xvfb is no longer running; its log:" >&2
    cat "$work_dir/xvfb.log" >&2
  fi
  exit 1
}

# Starts Xvfb on a display number of its own choosing (-displayfd), so tests
# can run side by side, and waits until it answers. WIDTHxHEIGHT, if given,
# is the screen's size (2048x1280 unless given). No window manager runs
# unless the test starts one (start_window_manager). -noreset: an X server
# resets when its last client leaves and drops the connections that come
# meanwhile; a program that starts another one and ends at once (the
# launcher) would otherwise leave its successor no display.
start_xvfb() {
  local display_file="$work_dir/display" option
  screen_size=2048x1280
  for option in "$@"; do
    case "$option" in
      *x*) screen_size="$option" ;;
      "") ;;
      *) fail "start_xvfb: unknown option $option" ;;
    esac
  done
  Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -noreset \
    3>"$display_file" 2>"$work_dir/xvfb.log" &
  xvfb_pid=$!
  start_times[$xvfb_pid]="$(process_stat_field "$xvfb_pid" 22)"
  local tries
  for tries in $(seq 100); do
    if [[ -s "$display_file" ]] && grep -q '[0-9]' "$display_file"; then
      export DISPLAY=":$(tr -dc '0-9' <"$display_file")"
      # Ready once a client gets its answer.
      xwininfo -root >/dev/null 2>&1 && return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$work_dir/xvfb.log" >&2
  fail "Xvfb did not start"
}

# The desktop a test runs on, named by its argument: `bare` (an X server and
# nothing else) or `window-manager` (openbox frames, moves and minimises the
# windows). A box must look and answer the same on both.
start_desktop() {
  case "$1" in
    bare) start_xvfb ;;
    window-manager) start_xvfb && start_window_manager ;;
    *) fail "unknown desktop '$1' (bare or window-manager)" ;;
  esac
}

# Starts a window manager (openbox) on the display and waits until it
# manages the screen: it frames each window, and moves, covers and
# minimises it as a desktop does. Skips the test where openbox is missing.
start_window_manager() {
  if ! command -v openbox >/dev/null 2>&1; then
    echo "SKIP: openbox is not installed (package openbox)"
    exit "$SKIP_CODE"
  fi
  # Its settings and log stay in the test's own folder.
  XDG_CONFIG_HOME="$work_dir/wm-config" XDG_CACHE_HOME="$work_dir/wm-cache" \
    openbox --sm-disable >"$work_dir/wm.log" 2>&1 &
  remember_process $!
  local tries announced=""
  for tries in $(seq 100); do
    # A manager names its own window on the root window once it runs.
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      announced=yes
      break
    fi
    sleep 0.05
  done
  [[ -n "$announced" ]] || { cat "$work_dir/wm.log" >&2; fail "the window manager did not start"; }
  # openbox names itself before it has finished starting, and a window mapped
  # in between is never mapped at all (seen on a first start, when the fonts
  # are not yet cached). So a probe window is mapped until the manager has
  # framed one: from then on it manages every window that comes.
  local probe probe_window waits
  for tries in $(seq 20); do
    xev -geometry 1x1+0+0 -name wm-ready-probe >/dev/null 2>&1 &
    probe=$!
    for waits in $(seq 10); do
      sleep 0.1
      probe_window="$(xwininfo -name wm-ready-probe 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')"
      if [[ -n "$probe_window" ]] && xprop -id "$probe_window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
        kill "$probe" 2>/dev/null
        wait "$probe" 2>/dev/null
        return 0
      fi
    done
    kill "$probe" 2>/dev/null
    wait "$probe" 2>/dev/null
  done
  cat "$work_dir/wm.log" >&2
  fail "the window manager frames no window"
}

# Starts BINARY (with the ARGUMENTS given) in the background; sets program_pid.
start_program() {
  "$@" >"$work_dir/program.out" 2>"$work_dir/program.err" &
  program_pid=$!
  remember_process "$program_pid"
}

# Sets `window` to the id of the first visible window of process PID (waits
# up to 30 s: a first start from a cold disk cache on a busy machine, with a
# window manager to map the window, is slow). On failure it shows what the
# display holds.
find_window() {
  window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1)"
  if [[ -z "$window" ]]; then
    process_running "$1" && echo "(process $1 is running)" >&2
    echo "--- the windows on the display:" >&2
    xwininfo -root -tree >&2
    [[ -s "$work_dir/wm.log" ]] && { echo "--- the window manager's log:" >&2; cat "$work_dir/wm.log" >&2; }
    fail "no window of process $1 appeared"
  fi
}

# Starts the runtime demo BINARY and waits for its first screen; sets
# program_pid and window.
start_demo() {
  start_program "$1"
  find_window "$program_pid"
  expect_golden "$window" demo_start
}

# Prints "WIDTHxHEIGHT" of window WIN.
window_size() {
  local WIDTH="" HEIGHT="" X="" Y="" SCREEN="" WINDOW=""
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}"
}

# Prints "X Y WIDTH HEIGHT" of window WIN, X and Y on the screen.
screen_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# Presses KEY in window WIN (given the focus, the pointer over it) and keeps
# it down until release_key.
press_key() {
  xdotool mousemove --window "$1" 10 10
  xdotool windowfocus --sync "$1"
  key_down_ms="$(date +%s%3N)"
  xdotool keydown "$2"
}

# Releases KEY once SECONDS have passed since press_key pressed it.
release_key() {
  local left
  left="$(awk -v s="$2" -v down="$key_down_ms" -v now="$(date +%s%3N)" 'BEGIN {printf "%.3f", s - (now - down) / 1000}')"
  [[ "$left" == -* ]] || sleep "$left"
  xdotool keyup "$1"
}

# Holds KEY down in window WIN for SECONDS, well past the X server's
# autorepeat delay (its repeats come from then on), then releases it.
hold_key() {
  press_key "$1" "$2"
  release_key "$2" "$3"
}

# Gives window WIN the keyboard focus, then types the xdotool key names.
type_keys() {
  local window="$1"
  shift
  xdotool windowfocus --sync "$window"
  xdotool key --delay 30 "$@"
}

# Waits up to SECONDS for our child PID to end; sets `exit_code` to its exit
# code, or to "running" when it did not end.
wait_exit() {
  local pid="$1" seconds="$2" tries
  exit_code=running
  for tries in $(seq $((seconds * 20))); do
    if ! process_running "$pid"; then
      wait "$pid"
      exit_code=$?
      return 0
    fi
    sleep 0.05
  done
}

# Fails unless our child PID ends with exit code 0 within SECONDS; WHAT
# names the cause in the message.
expect_exit_0() {
  wait_exit "$1" "$2"
  [[ "$exit_code" == 0 ]] || fail "$3: exit code $exit_code, expected 0 within $2 s"
}

# Runs COMMAND (with its arguments) to end our child PID; fails unless the
# child then ends with exit code 0 within a second. WHAT names the case. The
# shell's wait sees the end at once, where polling on a busy machine would
# add its own delay; a child that has not ended after 5 s is killed.
expect_quick_end() {
  local pid="$1" what="$2" sent_ms ended_ms watchdog
  shift 2
  sent_ms="$(date +%s%3N)"
  "$@" || fail "$what: '$*' failed"
  (sleep 5 && kill -s KILL "$pid") 2>/dev/null &
  watchdog=$!
  wait "$pid"
  exit_code=$?
  ended_ms="$(date +%s%3N)"
  kill "$watchdog" 2>/dev/null
  wait "$watchdog" 2>/dev/null
  [[ "$exit_code" == 0 ]] || fail "$what: exit code $exit_code, expected 0"
  (( ended_ms - sent_ms <= 1000 )) || fail "$what: ended after $((ended_ms - sent_ms)) ms, expected within 1 s"
  echo "$what: ended after $((ended_ms - sent_ms)) ms"
}

# Sends SIGNAL to our child PID; fails unless it ends with exit code 0
# within a second. WHAT names the case.
expect_end_on_signal() {
  expect_quick_end "$1" "$3" kill -s "$2" "$1"
}

# Closes window WIN as a window manager's close button does (needs $xclose);
# fails unless our child PID then ends with exit code 0 within a second.
expect_end_on_close() {
  expect_quick_end "$1" "$3" "$xclose" "$2"
}

# True when the two pictures have exactly the same pixels.
same_picture() {
  compare -metric AE "$1" "$2" null: >/dev/null 2>&1
}

# Waits (up to 5 s) until window WIN shows exactly the picture EXPECTED.
# NAME names the picture in messages and the *.actual.png kept on failure,
# which is written beside EXPECTED's golden folder.
expect_picture() {
  local window="$1" expected="$2" name="$3" actual="$work_dir/$3.png" tries
  for tries in $(seq 50); do
    shot "$window" "$actual"
    if same_picture "$actual" "$expected"; then
      rm -f "$GOLDEN_DIR/$name.actual.png"
      return 0
    fi
    sleep 0.1
  done
  cp "$actual" "$GOLDEN_DIR/$name.actual.png"
  fail "window does not show $name: see $GOLDEN_DIR/$name.actual.png"
}

# Compares window WIN with the reviewed golden picture golden/NAME.png.
# With VQ_UPDATE_GOLDEN=1 it writes the picture once it is steady instead
# (look at it before committing it: a wrong golden passes forever).
expect_golden() {
  local window="$1" name="$2" golden="$GOLDEN_DIR/$2.png"
  if [[ "${VQ_UPDATE_GOLDEN:-0}" == 1 ]]; then
    local previous="$work_dir/previous.png" current="$work_dir/current.png" tries
    sleep 0.5
    shot "$window" "$previous"
    for tries in $(seq 50); do
      sleep 0.2
      shot "$window" "$current"
      if same_picture "$previous" "$current"; then
        cp "$current" "$golden"
        echo "wrote $golden"
        return 0
      fi
      cp "$current" "$previous"
    done
    fail "window $name never became steady"
  fi
  [[ -f "$golden" ]] || fail "no golden picture $golden (make one with VQ_UPDATE_GOLDEN=1)"
  expect_picture "$window" "$golden" "$name"
}

# Photographs window WIN into FILE. import waits forever on a window that is
# gone (a program that ended too early), so fail the test instead.
shot() {
  xwininfo -id "$1" >/dev/null 2>&1 || fail "window $1 is gone (did its program end?)"
  timeout 10 import -window "$1" "png:$2" 2>/dev/null
  [[ $? != 124 ]] || fail "window $1 could not be photographed (is it gone?)"
}

# Clicks the main mouse button at pixel X, Y of window WIN.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Prints the CPU time (in clock ticks) that process PID has used so far.
cpu_ticks() {
  echo $(($(process_stat_field "$1" 14) + $(process_stat_field "$1" 15)))
}

# Fails if process PID, waiting for input, uses more than a fifth of a
# second of CPU time in two seconds: a loop that polls instead of waiting
# would use nearly all of them (a busy machine only lowers the figure).
expect_idle() {
  local before after
  before="$(cpu_ticks "$1")"
  sleep 2
  after="$(cpu_ticks "$1")"
  (( (after - before) * 5 <= $(getconf CLK_TCK) )) ||
    fail "$2 uses CPU while it waits: $((after - before)) ticks in 2 s"
}
