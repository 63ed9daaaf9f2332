#!/bin/bash
# SIGTERM, SIGINT and SIGHUP end VQ0.EXE as closing its window does: within
# a second, with exit code 0, whatever it shows: the menu's prompt, the end
# prompt, or the error box; and from the moment its own code runs, before
# any window is open (its first step makes its own folder the current one,
# which is how the test sees that moment). A SIGFPE sent from outside is no
# division by zero: no box, and the signal's own default action ends the
# program. On a desktop with a window manager.
# Usage: signal_end_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
source "$(dirname "$0")/program_session.sh"
readonly signals=(TERM INT HUP)

# Starts VQ0.EXE with the signals' default actions (a shell's background
# job has SIGINT ignored, which the program leaves so).
start_with_default_signals() {
  start_program env --default-signal "$dist/VQ0.EXE"
}

# Starts VQ0.EXE and brings it to PLACE; sets program_pid and window.
start_at() {
  start_with_default_signals
  find_window "$program_pid"
  expect_golden "$window" menu
  case "$1" in
    end-prompt)
      type_keys "$window" 1 2 Return
      expect_golden "$window" menu_end_prompt
      ;;
    box)
      type_keys "$window" 0 5 Return
      expect_golden "$window" menu_drawn_box_lesson
      ;;
  esac
}

# Starts VQ0.EXE and returns once its own code runs (it has entered its
# folder), then waits MILLISECONDS more.
start_until_own_code() {
  start_with_default_signals
  # Without a pause between looks: the moment is what counts.
  local deadline=$((SECONDS + 10))
  until [[ /proc/$program_pid/cwd -ef $dist ]] || ((SECONDS > deadline)); do
    [[ -e /proc/$program_pid ]] || break
  done
  [[ /proc/$program_pid/cwd -ef $dist ]] || fail "VQ0.EXE did not enter its folder"
  (( $1 == 0 )) || sleep "$(awk -v ms="$1" 'BEGIN {printf "%.3f", ms / 1000}')"
}

start_desktop window-manager
make_dist VQ0.EXE data

for place in prompt end-prompt box; do
  for signal in "${signals[@]}"; do
    start_at "$place"
    expect_end_on_signal "$program_pid" "$signal" "SIG$signal at the $place"
  done
done

# SIGNAL|milliseconds after the program's own code started.
for case in "TERM|0" "TERM|20" "TERM|50" "TERM|100" "INT|0" "HUP|0"; do
  IFS='|' read -r signal ms <<<"$case"
  start_until_own_code "$ms"
  expect_end_on_signal "$program_pid" "$signal" "SIG$signal ${ms} ms after the program's start"
done

start_at prompt
# The default action of SIGFPE also writes a core file where allowed.
prlimit --core=0 --pid "$program_pid" || fail "cannot forbid the core file"
kill -s FPE "$program_pid"
wait_exit "$program_pid" 5
[[ "$exit_code" == $((128 + $(kill -l FPE))) ]] || fail "SIGFPE sent from outside: exit code $exit_code"
! grep -q "Division by zero" "$work_dir/program.err" || fail "SIGFPE sent from outside taken as a division fault"
echo PASS
