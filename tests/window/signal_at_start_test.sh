#!/bin/bash
# The end signals are caught from the start of VQ0.EXE, before main and
# before the libraries it loads: a library preloaded into it finds them
# caught, and a signal ignored when it started still ignored. (Signals in
# its first milliseconds, once its own code runs: signal_end_test.sh.)
# Usage: signal_at_start_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS PROBE_LIBRARY
source "$(dirname "$0")/program_session.sh"
probe="$6"

make_dist VQ0.EXE data

# What the preloaded probe saw, without a display (the program then ends at
# once, after the probe has run) and with SIGHUP ignored from the start.
for ignored in "" HUP; do
  seen="$work_dir/probe.$ignored"
  ignore=(--default-signal)
  [[ -n "$ignored" ]] && ignore+=("--ignore-signal=$ignored")
  env -u DISPLAY "${ignore[@]}" EARLY_SIGNAL_PROBE_OUT="$seen" LD_PRELOAD="$probe" "$dist/VQ0.EXE" 2>/dev/null
  expected=$'SIGTERM caught\nSIGINT caught\nSIGHUP caught'
  [[ -n "$ignored" ]] && expected=$'SIGTERM caught\nSIGINT caught\nSIGHUP ignored'
  [[ -f "$seen" ]] || fail "the probe wrote nothing (SIG${ignored:-none} ignored)"
  [[ "$(cat "$seen")" == "$expected" ]] ||
    fail "before main, with ${ignored:+SIG$ignored ignored}${ignored:-no signal ignored}: $(tr '\n' ',' <"$seen")"
done

echo PASS
