#!/usr/bin/env bash
# Unpaced headless flight: frames a second of the whole program (50,000 frames of the game loop,
# `--fps 0`, the P key answering every wait), for one build or several side by side. The builds
# take turns, RUNS times (default 5), and the median of each is printed; elapsed, user and system
# seconds come from /usr/bin/time.
# Usage: bench/headless/headless_fps.sh BUILD_DIR [BUILD_DIR...]   (RUNS=N in the environment)
set -euo pipefail
runs="${RUNS:-5}"
frames=50000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
{
  echo "on-wait key Space"
  for _ in $(seq 20); do echo "on-wait key P"; done
  echo "frame $frames"
  echo "close"
} >"$work/flight.script"
for n in $(seq "$runs"); do
  i=0
  for build in "$@"; do
    i=$((i + 1))
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$build/src/zephraxon" --headless --fps 0 \
      --data "$build/data" --script "$work/flight.script" >/dev/null
    echo "$(cat "$work/time")" >>"$work/results.$i"
  done
done
# Once more with the trace: how many frames ran, and whether the builds ran the same flight.
i=0
for build in "$@"; do
  i=$((i + 1))
  "$build/src/zephraxon" --headless --fps 0 --data "$build/data" --script "$work/flight.script" \
    --trace "$work/trace.$i" >/dev/null
  f=$(wc -l <"$work/trace.$i")
  sort -k1 -n "$work/results.$i" | awk -v b="$build" -v runs="$runs" -v f="$f" '
    { e[NR] = $1; u[NR] = $2; s[NR] = $3 }
    END { m = int((NR + 1) / 2);
          printf "%s: %d frames, median of %d runs: %.3f s elapsed (user %.3f, system %.3f), %.0f frames/s\n",
                 b, f, runs, e[m], u[m], s[m], f / e[m] }'
done
if (($# > 1)); then
  cmp -s "$work/trace.1" "$work/trace.2" && echo "traces: the same" || echo "traces: DIFFERENT"
fi
