#!/usr/bin/env bash
# Re-records the flights in this folder from their .script files on purpose, after a change
# that is meant to alter the game's behaviour (or the generated data): writes each NAME.rec and
# NAME.trace anew. Usage: tests/replays/rerecord.sh [BUILD_DIR]   (default: build)
# Review the change with git diff before committing it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target zx_tests -j"$(nproc)"
ZX_REPLAY_UPDATE=1 "$build/tests/zx_tests" --gtest_filter='Recorded/ReplayFlight.*'
