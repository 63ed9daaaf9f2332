#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite
# (real-window tests under Xvfb included), the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz harness
# for a short bounded time.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-60}"

bash "$top/tools/install_deps.sh" --tests

echo "== build and test"
cmake -S "$top" -B "$top/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build-test" -j"$jobs"
ctest --test-dir "$top/build-test" --output-on-failure -j"$jobs"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON -DVQ_BENCH=OFF
cmake --build "$top/build-sanitize" -j"$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs"

echo "== fuzz harnesses, ${fuzz_seconds} s each"
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVQ_FUZZ=ON -DVQ_SANITIZE=ON -DVQ_BENCH=OFF -DBUILD_TESTING=OFF
cmake --build "$top/build-fuzz" -j"$jobs"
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
