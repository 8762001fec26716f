#!/usr/bin/env bash
# The soak run: a long headless flight with seeded random input (steering, heights, every weapon,
# speed changes, the help key, the menu with its sound switch and its help page), sound on, many
# losses and many passes over the whole terrain. Fails on any error exit or sanitizer report, or
# when the memory in use late in the flight is more than 8 MiB above its level after the first
# minute of flight (frame 1,800 at 30 frames a second).
#
#   tools/soak/soak.sh BUILD_DIR [FRAMES] [SEED]      (defaults: 200000 frames, seed 1)
set -euo pipefail
build=${1:?usage: soak.sh BUILD_DIR [FRAMES] [SEED]}
frames=${2:-200000}
seed=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$frames" "$seed" >"$work/script.txt" <<'PY'
import random, sys
frames, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
# Every wait for a key: mostly play on, sometimes the sound switch or the help page first.
for _ in range(frames // 20):
    print("on-wait key " + rng.choice(["P", "P", "P", "S", "H", "Space"]))
f = 60
while f < frames:
    print(f"frame {f}")
    print(f"pointer {rng.randrange(320)} {rng.randrange(200)}")
    print("buttons " + rng.choice(["none", "none", "left", "right", "both"]))
    r = rng.random()
    if r < 0.30:
        k = rng.choice(["KP1", "Space", "Enter", "Equals", "Minus", "KP5", "KP8", "KP2"])
        print(f"press {k}\nframe {f + 1}\nrelease {k}")
    elif r < 0.33:
        print(f"press Escape\nframe {f + 1}\nrelease Escape")
    f += rng.randrange(3, 60)
print(f"frame {frames}\nclose")
PY
"$build/src/zephraxon" --headless --fps 30 --data "$build/data" --script "$work/script.txt" \
  --trace "$work/trace.jsonl" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
early=0
late=0
start=$(date +%s.%N)
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  done_frames=0
  if [[ -f "$work/trace.jsonl" ]]; then done_frames=$(wc -l <"$work/trace.jsonl"); fi
  if [[ -n "$rss" && "$rss" -gt 0 ]]; then
    if ((done_frames >= 1800 && early == 0)); then early=$rss; fi
    if ((done_frames >= frames / 2 && rss > late)); then late=$rss; fi
  fi
  sleep 0.05
done
set +e
wait "$pid"
code=$?
set -e
end=$(date +%s.%N)
python3 - "$work/trace.jsonl" "$code" "$start" "$end" "$early" "$late" <<'PY'
import json, sys
path, code, start, end, early, late = sys.argv[1:]
frames = losses = 0
prev = 0
rows = set()
for line in open(path):
    r = json.loads(line)
    frames += 1
    if r["heliLost"] and not prev: losses += 1
    prev = r["heliLost"]
    rows.add(r["scrollRow"] // 100)
print(f"frames {frames}, losses {losses}, terrain stretches visited {len(rows)}, "
      f"exit {code}, wall {float(end) - float(start):.1f} s, "
      f"VmRSS after the first minute {early} KiB, highest VmRSS in the second half {late} KiB")
PY
if [[ -s "$work/err.txt" ]]; then cat "$work/err.txt"; fi
if ((code != 0)); then echo "soak: the program ended with $code"; exit 1; fi
if grep -q "Sanitizer\|runtime error" "$work/err.txt"; then echo "soak: sanitizer report"; exit 1; fi
if ((early > 0 && late > early + 8192)); then echo "soak: memory grew"; exit 1; fi
echo "soak: ok"
