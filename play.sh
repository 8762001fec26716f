#!/usr/bin/env bash
# Builds the game (installing only what building and playing it needs), makes the data files and
# starts it. The test suite and its tools come with ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BUILD_TESTS=OFF -DZX_BUILD_BENCH=OFF \
  >/dev/null
cmake --build build -j"$(nproc)" --target zephraxon
exec build/src/zephraxon --data build/data "$@"
