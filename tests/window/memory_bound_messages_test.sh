#!/bin/bash
# VQ0.EXE under an address-space bound that leaves room for its window but
# not for the sound server client's memory pool (64 MiB): the first beep (an
# invalid choice) adds none of the sound libraries' lines to stderr, with a
# locale and without. Every line there is the program's own.
# Usage: memory_bound_messages_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
source "$(dirname "$0")/program_session.sh"

start_xvfb
make_dist VQ0.EXE data

# The client's lines came with bounds from about 65000 to 125000 KiB.
# KiB|LANG (none when empty)
for case in "95000|C.UTF-8" "95000|"; do
  IFS='|' read -r kib locale <<<"$case"
  locale_setting=("${no_locale[@]}")
  [[ -n "$locale" ]] && locale_setting+=(LANG="$locale")
  what="under a $kib KiB bound, LANG ${locale:-unset}"
  # Where the sound libraries' logs go is the program's own choice here.
  start_program env -u PULSE_LOG -u PULSE_LOG_SYSLOG -u PULSE_LOG_JOURNAL "${locale_setting[@]}" \
    bash -c 'ulimit -c 0 && ulimit -v "$1" && exec "$2"' bash "$kib" "$dist/VQ0.EXE"
  find_window "$program_pid"
  expect_golden "$window" menu
  # The beep comes between Enter and the blanking of the field.
  type_keys "$window" 1 3
  expect_entry_field "$window" differs "$what: the digits 1 3 are not echoed"
  type_keys "$window" Return
  expect_entry_field "$window" same "$what: the entry field is not blank again after the beep"
  "$xclose" "$window" || fail "$what: could not send the close message"
  expect_exit_0 "$program_pid" 5 "$what: closing the window"
  ! grep -qv '^VQ0\.EXE: ' "$work_dir/program.err" || fail "$what: stderr holds lines not the program's own"
  echo "$what: stderr holds only the program's own lines"
done
echo PASS
