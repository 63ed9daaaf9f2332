#!/bin/bash
# The program's stderr holds the program's own lines only: beeps where no
# sound can be had add none of the sound libraries' lines. Without a sound
# device the tones are silent and nothing is said; a device that is there
# but cannot be opened gets one line of the program's own.
# Usage: sound_messages_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"
name="$(basename "$demo")"

# Two ALSA set-ups that differ only in whether the device is listed; opening
# it fails either way, and ALSA has its lines to say about that.
write_alsa_config() {
  {
    echo 'pcm.!default {'
    echo '  type hw'
    echo '  card vq_no_such_card'
    [[ "$2" == listed ]] && echo '  hint { show on description "Listed, cannot be opened" }'
    echo '}'
  } >"$1"
}
write_alsa_config "$work_dir/no_device.conf" unlisted
write_alsa_config "$work_dir/unopenable_device.conf" listed

start_xvfb

# description|environment of the demo|what its stderr holds: `own lines`
# (lines that begin with its name, if any: this machine may have sound),
# `nothing`, or `no sound`, one line of its own that says why.
for case in \
  "this machine's sound||own lines" \
  "no sound device|SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$work_dir/no_device.conf|nothing" \
  "a device that cannot be opened|SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$work_dir/unopenable_device.conf|no sound"; do
  IFS='|' read -r description environment expected <<<"$case"
  # Where the sound libraries' logs go is the demo's own choice here.
  # shellcheck disable=SC2086
  start_program env -u PULSE_LOG -u PULSE_LOG_SYSLOG -u PULSE_LOG_JOURNAL $environment "$demo"
  find_window "$program_pid"
  expect_golden "$window" demo_start
  type_keys "$window" F4 F4 F4
  # Each "(beep)" shows once its beep has returned.
  expect_golden "$window" demo_beeps
  "$xclose" "$window" || fail "$description: could not send the close message"
  expect_exit_0 "$program_pid" 5 "$description: closing the window"
  stderr_text="$(cat "$work_dir/program.err")"
  case "$expected" in
    "own lines") foreign="$(grep -v "^$name: " "$work_dir/program.err")" ;;
    nothing) foreign="$stderr_text" ;;
    "no sound")
      foreign="$(grep -v "^$name: no sound: ." "$work_dir/program.err")"
      [[ "$(grep -c "^$name: no sound: ." "$work_dir/program.err")" == 1 ]] ||
        fail "$description: expected one line '$name: no sound: ...', stderr holds:"$'\n'"$stderr_text"
      ;;
  esac
  [[ -z "$foreign" ]] || fail "$description: stderr holds lines not the demo's own"
  echo "$description: stderr as expected ($expected)${stderr_text:+: $stderr_text}"
done
echo PASS
