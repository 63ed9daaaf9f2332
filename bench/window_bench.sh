#!/bin/bash
# Runs PROGRAM in a window under a private Xvfb, lets it reach its wait for a
# key, and measures it with WINDOW_BENCH: CPU while waiting, key press to
# changed pixels, peak memory. KEYSYM is the key to press (X keysym name,
# default "a"); pick one the program answers by drawing.
# Usage: window_bench.sh WINDOW_BENCH PROGRAM [KEYSYM] [PRESSES] [IDLE_SECONDS]
source "$(dirname "$0")/../tests/window/xvfb_session.sh"
tool="$1" program="$2" key="${3:-a}" presses="${4:-30}" idle_seconds="${5:-5}"

start_xvfb
start_program "$program"
find_window "$program_pid"
sleep 1  # start-up done, waiting for a key
echo "program: $program (pid $program_pid, window $window)"
"$tool" "$program_pid" "$window" "$key" "$presses" "$idle_seconds"
