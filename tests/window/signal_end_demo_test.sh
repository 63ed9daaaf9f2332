#!/bin/bash
# SIGTERM ends the runtime demo within a second with exit code 0 while it
# waits for keys, while its error box is shown, and while a step of it never
# ends (F9), where no statement check comes to see the request; on a
# desktop with a window manager.
# Usage: signal_end_demo_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1"

start_desktop window-manager
for place in keys box stuck; do
  start_demo "$demo"
  case "$place" in
    box)
      type_keys "$window" F2
      expect_golden "$window" demo_drawn_box
      ;;
    stuck)
      type_keys "$window" F9
      sleep 0.5
      ;;
  esac
  expect_end_on_signal "$program_pid" TERM "SIGTERM at the $place"
done
echo PASS
