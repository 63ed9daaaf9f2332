#!/bin/bash
# Runs PROGRAM in a window under a private Xvfb, lets it reach its wait for a
# key, and measures it with WINDOW_BENCH: CPU while waiting, key press to
# changed pixels, peak memory. KEYSYMS are the keys to press in turn (X keysym
# names, comma-separated, default "a"); pick keys the program answers by
# drawing, e.g. "5,BackSpace" for the menu's choice field.
# Usage: window_bench.sh WINDOW_BENCH PROGRAM [KEYSYMS] [PRESSES] [IDLE_SECONDS]
source "$(dirname "$0")/../tests/window/xvfb_session.sh"
tool="$1" program="$2" key="${3:-a}" presses="${4:-30}" idle_seconds="${5:-5}"

start_xvfb
start_program "$program"
find_window "$program_pid"
sleep 1  # start-up done, waiting for a key
echo "program: $program (pid $program_pid, window $window)"
# Other work on the machine shows in every figure: say how busy it was.
echo "load_average $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min; $(nproc) cores)"
"$tool" "$program_pid" "$window" "$key" "$presses" "$idle_seconds"
