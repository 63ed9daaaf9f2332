#!/bin/bash
# VQ0.EXE with its address space bounded, in the C locale (as on a fresh
# machine), on a desktop with a window manager, over the whole range where
# what it does changes: from just above what its libraries need to load to
# where the menu fits. Steps of 4000 KiB, and of 500 KiB between two bounds
# that end differently. What a bound may lead to:
# - the menu, which then ends with exit code 0 when its window is closed;
# - the box "Critical Error #1" with "Out of memory" over the black start
#   screen, where OK ends the program with exit code 0, and so does SIGTERM
#   or closing the window (within a second);
# - exit code 1, with a line on stderr that says why (also where a window
#   opened, but not even the box could be drawn into it).
# Never a window that shows nothing for seconds, never a death by a signal
# (nor a core file), never a hang.
# Usage: memory_limit_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
source "$(dirname "$0")/program_session.sh"

readonly coarse_step=4000 fine_step=500 lowest=24000 highest=80000
# How long a bound may take to end or show a window, and that window to
# show a picture.
readonly start_seconds=15 picture_seconds=5
# The lines that an exit code of 1 may come with.
readonly reason_line='^VQ0\.EXE: (Critical Error #1: Out of memory|cannot open a window: .+)$'

# How the next box is ended: by a signal, by a close, then by OK.
box_endings=(SIGTERM close Return)
boxes_seen=0

# What went wrong under each bound, reported together at the end: the bounds
# where a change of the program goes wrong lie close together.
problems=()

# Notes what went wrong under the bound being run, and ends the program.
problem() {
  problems+=("$1")
  echo "FAULT: $1"
  process_running "$program_pid" && kill -s KILL "$program_pid"
  wait "$program_pid" 2>/dev/null
  outcome=fault
}

# Runs VQ0.EXE under a bound of KIB KiB to its end; sets `outcome` to menu,
# box or exit-1, or to fault (noted in `problems`).
run_bound() {
  local kib="$1" tries
  outcome=""
  start_program env "${no_locale[@]}" bash -c 'ulimit -c 0 && ulimit -v "$1" && exec "$2"' \
    bash "$kib" "$dist/VQ0.EXE"
  window=""
  for tries in $(seq $((start_seconds * 10))); do
    if ! process_running "$program_pid"; then
      wait "$program_pid"
      local code=$?
      if (( code != 1 )); then
        problem "under a $kib KiB bound: exit code $code without a window, expected 1"
      elif ! grep -Eq "$reason_line" "$work_dir/program.err"; then
        problem "under a $kib KiB bound: exit code 1 without a line that says why"
      else
        outcome=exit-1
      fi
      return 0
    fi
    window="$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1)"
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  if [[ -z "$window" ]]; then
    problem "under a $kib KiB bound: neither a window nor an end within $start_seconds s"
    return 0
  fi

  local picture="$work_dir/bound.png"
  for tries in $(seq $((picture_seconds * 10))); do
    process_running "$program_pid" || break
    shot "$window" "$picture"
    if same_picture "$picture" "$GOLDEN_DIR/menu.png"; then
      outcome=menu
      break
    elif same_picture "$picture" "$GOLDEN_DIR/menu_out_of_memory.png"; then
      outcome=box
      break
    fi
    sleep 0.1
  done
  if [[ -z "$outcome" ]]; then
    if ! process_running "$program_pid"; then
      # The window opened, but not even the box could be drawn into it: the
      # line and exit code 1 at once, as where no window opens.
      wait "$program_pid"
      local code=$?
      if (( code == 1 )) && grep -Eq "$reason_line" "$work_dir/program.err"; then
        outcome=exit-1
      else
        problem "under a $kib KiB bound: its window shown, it ended with exit code $code before a menu or a box showed, stderr: $(tr '\n' '|' <"$work_dir/program.err")"
      fi
    else
      local actual="$GOLDEN_DIR/memory_limit_$kib.actual.png" shown="neither the menu nor the out-of-memory box"
      cp "$picture" "$actual"
      [[ "$(identify -format '%k' "$picture")" == 1 ]] && shown="a blank window"
      problem "under a $kib KiB bound: $shown for $picture_seconds s (see $actual)"
    fi
    return 0
  fi

  if [[ "$outcome" == menu ]]; then
    "$xclose" "$window" || fail "could not send the close message"
    expect_exit_0 "$program_pid" 5 "closing the menu under a $kib KiB bound"
    return 0
  fi
  grep -q '^VQ0\.EXE: Critical Error #1: Out of memory$' "$work_dir/program.err" ||
    fail "under a $kib KiB bound: the box shows, but stderr does not name the error"
  local ending="${box_endings[$((boxes_seen < 2 ? boxes_seen : 2))]}"
  boxes_seen=$((boxes_seen + 1))
  case "$ending" in
    SIGTERM) expect_end_on_signal "$program_pid" TERM "SIGTERM under the box of a $kib KiB bound" ;;
    close) expect_end_on_close "$program_pid" "$window" "closing the window under the box of a $kib KiB bound" ;;
    Return)
      type_keys "$window" Return
      expect_exit_0 "$program_pid" 5 "OK in the box under a $kib KiB bound"
      ;;
  esac
}

start_desktop window-manager
make_dist VQ0.EXE data

declare -A outcomes=()
for kib in $(seq "$lowest" "$coarse_step" "$highest"); do
  run_bound "$kib"
  outcomes[$kib]="$outcome"
  echo "$kib KiB: $outcome"
done
for kib in $(seq "$lowest" "$coarse_step" $((highest - coarse_step))); do
  [[ "${outcomes[$kib]}" == "${outcomes[$((kib + coarse_step))]}" ]] && continue
  for finer in $(seq $((kib + fine_step)) "$fine_step" $((kib + coarse_step - fine_step))); do
    run_bound "$finer"
    echo "$finer KiB: $outcome"
  done
done
if ((${#problems[@]} > 0)); then
  printf '%s\n' "${problems[@]}" >&2
  fail "${#problems[@]} bounds went wrong"
fi
# The range must reach from where the box shows to where the menu does, or
# it no longer covers what it is meant to.
((boxes_seen > 0)) || fail "no bound from $lowest to $highest KiB showed the out-of-memory box"
[[ "${outcomes[$highest]}" == menu ]] || fail "the menu does not show under a $highest KiB bound"
echo PASS
