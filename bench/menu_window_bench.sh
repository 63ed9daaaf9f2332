#!/bin/bash
# VQ0.EXE waiting at its menu prompt in a real window under a private Xvfb,
# started from another folder with its data file beside it:
# - CPU while it waits, key press to echo, peak memory: WINDOW_BENCH (as in
#   window_bench.sh). The entry takes two digits, so the measured keys
#   alternate: the digit 5 echoes, Backspace blanks it again; one key a run.
# - start to the fully drawn menu: MENU_START_BENCH over STARTS starts,
#   compared with the reviewed menu picture with the text cursor lit behind
#   the prompt (every frame after a change shows it lit for 250 ms),
#   interleaved with as many starts of BARE_WINDOW showing that picture; the
#   ratio of the two medians is the start-up cost of everything above SDL.
#   Xvfb runs pinned to one core and the starts to two others (the program
#   draws on one thread while its main thread opens the window), so that the
#   other work on a shared machine moves them less: START_CPUS and XVFB_CPU
#   choose the cores (default: the last three).
# Usage: menu_window_bench.sh WINDOW_BENCH MENU_START_BENCH BARE_WINDOW VQ0_EXE DATA_FILE [KEY_PAIRS] [STARTS] [IDLE_SECONDS]
source "$(dirname "$0")/../tests/window/xvfb_session.sh"
tool="$1" start_tool="$2" bare_window="$3" vq0="$4" data_file="$5"
key_pairs="${6:-15}" starts="${7:-20}" idle_seconds="${8:-10}"
cores="$(nproc)"
start_cpus="${START_CPUS:-$((cores > 2 ? cores - 3 : 0)),$((cores > 1 ? cores - 2 : 0))}"
xvfb_cpu="${XVFB_CPU:-$((cores - 1))}"

dist="$work_dir/dist"
mkdir -p "$dist/MIRTOVAL" "$work_dir/elsewhere"
cp "$vq0" "$dist/VQ0.EXE"
cp "$data_file" "$dist/MIRTOVAL/vq0.DAT"
cd "$work_dir/elsewhere" || fail "cannot enter $work_dir/elsewhere"

start_xvfb
start_program "$dist/VQ0.EXE"
find_window "$program_pid"
sleep 1  # start-up done, waiting at the prompt
echo "program: $vq0 (pid $program_pid, window $window)"
echo "load_average $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min; $(nproc) cores)"

# One key press measured per run; prints the run's output lines.
measure_key() {
  "$tool" "$program_pid" "$window" "$1" 1 "$2" >"$work_dir/run.out" || {
    cat "$work_dir/run.out" >&2
    fail "window_bench could not measure the key $1"
  }
}

measure_key 5 "$idle_seconds"
grep '^idle_cpu' "$work_dir/run.out"
latencies="$(grep '^key_to_pixels_median' "$work_dir/run.out" | cut -d' ' -f2)"
for pair in $(seq "$key_pairs"); do
  for key in BackSpace 5; do
    measure_key "$key" 0.05
    latencies+=" $(grep '^key_to_pixels_median' "$work_dir/run.out" | cut -d' ' -f2)"
  done
done
grep '^grab_time' "$work_dir/run.out"
echo "$latencies" | tr ' ' '\n' | sort -n | awk '
  { value[NR] = $1 }
  END {
    printf "key_to_echo_median %.2f ms (%d presses: 5 and BackSpace)\n", value[int((NR + 1) / 2)], NR
    printf "key_to_echo_p90 %.2f ms\n", value[int(NR * 0.9 + 0.5)]
    printf "key_to_echo_max %.2f ms\n", value[NR]
  }'
grep '^peak_memory' "$work_dir/run.out"
kill "$program_pid"
wait "$program_pid" 2>/dev/null

# Row 21 holds the prompt; the text cursor stands in column 61 (pixels 480 to
# 487) on pixel rows 291 and 292.
convert "$GOLDEN_DIR/menu.png" -fill white -draw "rectangle 480,291 487,292" -depth 8 "rgb:$work_dir/menu.rgb" ||
  fail "cannot convert the menu picture"
taskset -p -c "$xvfb_cpu" "$xvfb_pid" >/dev/null || fail "cannot pin Xvfb to core $xvfb_cpu"
echo "start_load_average $(cut -d' ' -f1-3 /proc/loadavg); Xvfb on core $xvfb_cpu, starts on cores $start_cpus"
# No rows left out (-1 -1).
taskset -c "$start_cpus" "$start_tool" "$dist/VQ0.EXE" "$bare_window" "$work_dir/menu.rgb" 640 350 -1 -1 \
  "$starts" >"$work_dir/starts.out" || {
  cat "$work_dir/starts.out" >&2
  fail "menu_start_bench failed"
}
grep -v '^start [0-9]' "$work_dir/starts.out"
