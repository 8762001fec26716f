#!/usr/bin/env bash
# Builds everything (installing what the build needs), makes the data files and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec build/src/zephraxon --data build/data "$@"
