#!/bin/bash
# Closing the window ends the program even when its logic has stopped
# answering: the demo's F9 starts a step that never ends, so no statement
# check comes to see the close; the process still ends, with exit code 0,
# within a moment (a second after the close, and some slack for a busy
# machine).
# Usage: close_stuck_program_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"

start_xvfb
start_demo "$demo"
type_keys "$window" F9
sleep 1
process_running "$program_pid" || fail "the demo ended on F9"
"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 5 "closing the window of a stuck program"
echo PASS
