#!/usr/bin/env bash
# Builds the game (installing only what building and playing it needs), makes the data files and
# starts it. The test suite and its tools come with ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --play
# The build says nothing unless it fails; then its whole log is shown.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BUILD_TESTS=OFF \
  -DZX_BUILD_BENCH=OFF && cmake --build build -j"$(nproc)" --target zephraxon; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: the build failed (the log is above)" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec build/src/zephraxon --data build/data "$@"
