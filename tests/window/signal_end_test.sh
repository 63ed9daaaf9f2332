#!/bin/bash
# SIGTERM, SIGINT and SIGHUP end VQ0.EXE as closing its window does: within
# a second, with exit code 0, whatever it shows: the menu's prompt, the end
# prompt, or the error box (the system's box, which runs in a process of its
# own: no box may stay on the screen after the program has ended). A SIGFPE
# sent from outside is no division by zero: no box, and the signal's own
# default action ends the program.
#
# A window manager runs, which places the system's box over the window.
# With `built-in-fonts` no window manager runs and the X server lacks the
# fonts of the system's box: the window draws the box itself; the signals
# then end the program while that box shows.
# Usage: signal_end_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS [built-in-fonts]
source "$(dirname "$0")/program_session.sh"
fonts="${6:-}"
title="Unhandled Error #53 - VQ0.EXE"
# The middle of the menu screen, which the drawn box covers.
readonly box_middle="160x30+240+160"

# Starts VQ0.EXE with the signals' default actions (a shell's background
# job has SIGINT ignored, which the program leaves so) and brings it to
# PLACE; sets program_pid and window.
start_at() {
  start_program env --default-signal "$dist/VQ0.EXE"
  find_window "$program_pid"
  expect_golden "$window" menu
  case "$1" in
    end-prompt)
      type_keys "$window" 1 2 Return
      expect_golden "$window" menu_end_prompt
      ;;
    system-box)
      type_keys "$window" 0 5 Return
      find_box "$title"
      ;;
    drawn-box)
      type_keys "$window" 0 5 Return
      expect_region "$window" menu "$box_middle" differs "the drawn box is not shown"
      ;;
  esac
}

start_xvfb "$fonts"
[[ "$fonts" == built-in-fonts ]] || start_window_manager
make_dist VQ0.EXE data

if [[ "$fonts" == built-in-fonts ]]; then
  places=(drawn-box)
else
  places=(prompt end-prompt system-box)
fi
for place in "${places[@]}"; do
  for signal in TERM INT HUP; do
    start_at "$place"
    expect_end_on_signal "$program_pid" "$signal" "SIG$signal at the $place"
    expect_no_window_titled "$title" "SIG$signal at the $place"
  done
done

if [[ "$fonts" != built-in-fonts ]]; then
  start_at prompt
  # The default action of SIGFPE also writes a core file where allowed.
  prlimit --core=0 --pid "$program_pid" || fail "cannot forbid the core file"
  kill -s FPE "$program_pid"
  wait_exit "$program_pid" 5
  [[ "$exit_code" == $((128 + $(kill -l FPE))) ]] || fail "SIGFPE sent from outside: exit code $exit_code"
  ! grep -q "Division by zero" "$work_dir/program.err" || fail "SIGFPE sent from outside taken as a division fault"
  xwininfo -root -tree | grep -q '"Critical Error' && fail "SIGFPE sent from outside shows a box"
fi
echo PASS
