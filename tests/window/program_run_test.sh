#!/bin/bash
# Starting another program ends the caller at once: its window closes and it
# exits with code 0, while the started program (here a new copy of the demo)
# opens its own window and runs on.
# Usage: program_run_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"

start_xvfb
start_demo "$demo"
first_window="$window"

type_keys "$window" F3
expect_exit_0 "$program_pid" 2 "the starting program"
# The starting program's window is gone. The server may hand the same window
# id to the started copy, which connects once the old connection is closed:
# a window of that id counts only while it still belongs to the old process.
old_window_shown() {
  xwininfo -id "$first_window" >/dev/null 2>&1 &&
    [[ "$(xdotool getwindowpid "$first_window" 2>/dev/null)" == "$program_pid" ]]
}
for tries in $(seq 100); do
  old_window_shown || break
  sleep 0.05
done
old_window_shown && fail "the starting program's window is still there"

# The new copy runs in a session of its own; find it by its window.
window=""
for tries in $(seq 100); do
  window="$(xdotool search --onlyvisible --name '^Untitled$' 2>/dev/null | head -n 1)"
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "the started copy shows no window"
started_pid="$(xdotool getwindowpid "$window")"
[[ -n "$started_pid" ]] || fail "the started copy's window has no process id"
remember_process "$started_pid"
expect_golden "$window" demo_start

"$xclose" "$window" || fail "could not send the close message"
for tries in $(seq 100); do
  process_running "$started_pid" || break
  sleep 0.05
done
process_running "$started_pid" && fail "the started copy did not end when its window was closed"
echo PASS
