#!/bin/bash
# SIGTERM ends the runtime demo within a second with exit code 0 while it
# waits for keys, while its error box is shown (the box's own process goes
# with it), and while a step of it never ends (F9), where no statement check
# comes to see the request. A window manager runs, which places the system's
# box over the window.
# Usage: signal_end_demo_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1"
title="Unhandled Error #5 - $(basename "$demo")"

start_xvfb
start_window_manager
for place in keys box stuck; do
  start_demo "$demo"
  case "$place" in
    box)
      type_keys "$window" F2
      find_box "$title"
      ;;
    stuck)
      type_keys "$window" F9
      sleep 0.5
      ;;
  esac
  expect_end_on_signal "$program_pid" TERM "SIGTERM at the $place"
  expect_no_window_titled "$title" "SIGTERM at the $place"
done
echo PASS
