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

# Memory faults: the headless tests and the window tests of the runtime demo,
# which reach the window front-end; the programs' window tests add no code
# of their own to that (see set_window_test_properties).
echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON -DVQ_BENCH=OFF
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs" -LE headless_covered

echo "== fuzz harnesses, ${fuzz_seconds} s each"
CC=clang CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVQ_FUZZ=ON -DVQ_SANITIZE=ON -DVQ_BENCH=OFF -DBUILD_TESTING=OFF
for harness in "$top"/build-fuzz/fuzz/*_fuzz; do
  [ -x "$harness" ] || continue
  corpus="$top/build-fuzz/corpus/$(basename "$harness")"
  mkdir -p "$corpus"
  seeds="$top/fuzz/seeds/$(basename "$harness")"
  [ -d "$seeds" ] || seeds=""
  echo "-- $(basename "$harness")"
  "$harness" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" $seeds
done
echo "all tests passed"
