#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and program
# tests, the real-window tests under Xvfb in the build users run (Release),
# the tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then
# each fuzz harness for a short bounded time. Warnings are errors in every
# build here.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
# JOBS: how many compilers and tests run at once (on a shared machine).
jobs="${JOBS:-$(nproc)}"
fuzz_seconds="${FUZZ_SECONDS:-60}"

bash "$top/tools/install_deps.sh" --tests

# The settings that clear the locale (env -u NAME ...), as a fresh Debian
# machine has none: the sanitizer pass runs so, and the window tests once so.
no_locale=()
while IFS='=' read -r name _; do
  [[ "$name" =~ ^(LANG|LANGUAGE|LC_[A-Z_]+)$ ]] && no_locale+=(-u "$name")
done < <(env)

# Builds folder $1 of the worktree with the CMake options that follow.
build() {
  local folder="$top/$1"
  shift
  cmake -S "$top" -B "$folder" -DVQ_WERROR=ON "$@"
  cmake --build "$folder" -j"$jobs"
}

echo "== build and test: unit and program tests"
build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$top/build-test" --output-on-failure -j"$jobs" -LE window

# The real-window tests run the programs as tools/run.sh builds them. Every
# test is built here too, so the optimiser's warnings at -O3 are caught.
# ctest runs at most two window tests at once (VQ_WINDOW_TESTS_AT_ONCE).
echo "== build as users do (Release) and run the real-window tests"
build build-test-release -DCMAKE_BUILD_TYPE=Release -DVQ_BENCH=OFF
ctest --test-dir "$top/build-test-release" --output-on-failure -j"$jobs" -L window
# A fresh Debian sets no locale at all (no LANG): the window tests again as
# the programs run there, unless this environment already has none.
if [ ${#no_locale[@]} -gt 0 ]; then
  echo "== the real-window tests again without a locale"
  env "${no_locale[@]}" ctest --test-dir "$top/build-test-release" --output-on-failure -j"$jobs" -L window
fi

# Memory faults: the headless tests and the window tests of the runtime demo,
# which reach the window front-end; the programs' window tests add no code
# of their own to that (see set_window_test_properties).
echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer, without a locale"
build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON -DVQ_BENCH=OFF
env "${no_locale[@]}" ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs" -LE headless_covered

echo "== fuzz harnesses, ${fuzz_seconds} s each"
CC=clang CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVQ_FUZZ=ON -DVQ_SANITIZE=ON -DVQ_BENCH=OFF -DBUILD_TESTING=OFF
# Each harness starts from its seeds: the files kept in fuzz/seeds/NAME and
# those the build writes into build-fuzz/fuzz/seeds/NAME. An input that
# breaks a harness is kept in build-fuzz/crashes/NAME/. After the last
# harness, a table says how many inputs each ran, and how many a second.
# Inputs are kept to 4 KiB (the largest seed has 3): a long input is a slow
# one, and a corpus that an earlier run left with longer ones is cut to that.
#
# ASan's quarantine (256 MB by default) would hand every file buffer fresh
# pages: the harnesses open a file for every input, thousands a second, and
# the page faults would cost more than the inputs. 16 MB still holds what
# the last few hundred inputs freed.
summary=()
failed=0
for harness in "$top"/build-fuzz/fuzz/*_fuzz; do
  [ -x "$harness" ] || continue
  name="$(basename "$harness")"
  corpus="$top/build-fuzz/corpus/$name"
  crashes="$top/build-fuzz/crashes/$name"
  log="$top/build-fuzz/$name.log"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  for folder in "$top/fuzz/seeds/$name" "$top/build-fuzz/fuzz/seeds/$name"; do
    [ -d "$folder" ] && seeds+=("$folder")
  done
  echo "-- $name"
  set +e
  ASAN_OPTIONS="quarantine_size_mb=16" \
    "$harness" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$corpus" "${seeds[@]}" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  per_second="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
  result="ok"
  if [ "$status" -ne 0 ]; then
    result="FAILED (exit status $status; inputs in $crashes)"
    failed=1
  fi
  summary+=("$(printf '%-22s %10s %8s  %s' "$name" "${runs:-?}" "${per_second:-?}" "$result")")
done
echo "== fuzz harnesses: inputs run in ${fuzz_seconds} s each"
printf '%-22s %10s %8s  %s\n' "harness" "inputs" "a second" "result"
printf '%s\n' "${summary[@]}"
[ "$failed" -eq 0 ] || exit 1
echo "all tests passed"
