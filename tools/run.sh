#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program through its launcher.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/tools/install_deps.sh"
cmake -S "$top" -B "$top/build-release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVQ_BENCH=OFF
cmake --build "$top/build-release" -j"$(nproc)"
exec "$top/build-release/dist/start-lessons"
