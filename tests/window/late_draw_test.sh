#!/bin/bash
# What the program draws with no input coming shows by itself: F7 makes the
# demo draw "(late)" 300 ms after the key, long after its release, with the
# cursor hidden (no blink to wake the window either). Only the program's own
# wake-up of the window can show it.
# Usage: late_draw_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"

start_xvfb
start_demo "$demo"

type_keys "$window" F7
expect_golden "$window" demo_late

"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 5 "closing the window"
echo PASS
