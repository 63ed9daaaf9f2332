#!/bin/bash
# The end signals are caught from the start of VQ0.EXE: before main and
# before any library it loads (a library preloaded into it finds them
# caught, and a signal ignored when it started still ignored), and SIGTERM
# or SIGHUP sent while it is still starting (SDL loading, the window not
# yet open) ends it with exit code 0, not by the signal.
# Usage: signal_at_start_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS PROBE_LIBRARY
source "$(dirname "$0")/program_session.sh"
probe="$6"

start_xvfb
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

# Signals a few milliseconds into the start; a shell's sleep has a
# millisecond of its own. The start to the open window takes some 50 ms to
# a second.
for delay in 0.010 0.020 0.035 0.050; do
  for signal in TERM HUP; do
    start_program env --default-signal "$dist/VQ0.EXE"
    sleep "$delay"
    expect_end_on_signal "$program_pid" "$signal" "SIG$signal $delay s after the start"
  done
done
echo PASS
