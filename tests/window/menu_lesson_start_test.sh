#!/bin/bash
# Choosing a lesson in VQ0.EXE's menu, started from another folder: invalid
# choices (1 3, Enter alone, 0 0) ask again with a blank entry field and the
# program keeps running; 0 5 Enter then starts vq4.EXE and 9 Enter vq10.EXE,
# each from the programs' folder, and VQ0.EXE ends with exit code 0.
# Usage: menu_lesson_start_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"

start_xvfb
make_dist
for lesson in 1 2 3 4 5 6 7 8 9 10; do
  stand_in "$lesson"
done

start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu

# An invalid choice beeps, then prints the prompt again and blanks the
# field; keys typed before that are dropped. The first beep may wait for the
# sound device, so it comes with digits, whose blanking shows that the
# prompt is back; Enter alone then beeps at once.
for choice in "1 3 Return" "Return" "0 0 Return"; do
  read -r -a keys <<<"$choice"
  if [[ ${#keys[@]} -gt 1 ]]; then
    type_keys "$window" "${keys[@]:0:2}"
    expect_entry_field "$window" differs "the digits of '$choice' are not echoed"
    type_keys "$window" Return
    expect_entry_field "$window" same "the entry field is not blank again after '$choice'"
  else
    type_and_settle "$window" Return
  fi
  expect_running "$program_pid" "$choice"
done
expect_golden "$window" menu
expect_none_started

type_keys "$window" 0 5 Return
expect_exit_0 "$program_pid" 5 "0 5 Enter"
expect_started 4
rm -f "$work_dir"/started.vq4
expect_none_started

start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu
type_keys "$window" 9 Return
expect_exit_0 "$program_pid" 5 "9 Enter"
expect_started 10
rm -f "$work_dir"/started.vq10
expect_none_started
echo PASS
