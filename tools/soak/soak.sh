#!/usr/bin/env bash
# The soak run: a long headless flight with seeded random input (steering, heights, every weapon,
# speed changes, the help key, the menu with its sound switch and its help page), sound on, many
# losses and many passes over the whole terrain, with its trace written. Fails on any error exit or
# sanitizer report, or when the whole flight's peak memory is more than 8 MiB above the peak of the
# same flight stopped after its first minute (frame 1,800 at 30 frames a second).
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
# The memory check goes by frames, not by seconds (a fast build flies 20,000 frames in a second):
# the same flight cut at frame 1,800 gives the level of the first minute, and the whole flight's
# peak must stay within 8 MiB of it. The peaks come from the kernel's account of each run.
awk -v stop=1800 '/^frame / && $2 >= stop {print "frame " stop; print "close"; exit} {print}' \
  "$work/script.txt" >"$work/first-minute.txt"
peak_of() {  # peak_of SCRIPT TRACE OUT ERR: runs the flight; prints "EXIT PEAK_KIB"
  python3 - "$@" <<'PY'
import os, subprocess, sys
script, trace, out, err = sys.argv[1:]
build = os.environ["SOAK_BUILD"]
with open(out, "wb") as o, open(err, "wb") as e:
    p = subprocess.Popen([build + "/src/zephraxon", "--headless", "--fps", "30", "--data",
                          build + "/data", "--script", script, "--trace", trace],
                         stdout=o, stderr=e)
    _, status, usage = os.wait4(p.pid, 0)
print(os.waitstatus_to_exitcode(status), usage.ru_maxrss)
PY
}
export SOAK_BUILD=$build
read -r first_code early < <(peak_of "$work/first-minute.txt" "$work/first.jsonl" /dev/null "$work/first-err.txt")
start=$(date +%s.%N)
read -r code late < <(peak_of "$work/script.txt" "$work/trace.jsonl" "$work/out.txt" "$work/err.txt")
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
      f"peak memory of the first minute {early} KiB, of the whole flight {late} KiB")
PY
if [[ -s "$work/err.txt" ]]; then cat "$work/err.txt"; fi
if ((first_code != 0)); then
  cat "$work/first-err.txt"
  echo "soak: the first minute's run ended with $first_code"
  exit 1
fi
if ((code != 0)); then echo "soak: the program ended with $code"; exit 1; fi
if grep -q "Sanitizer\|runtime error" "$work/err.txt" "$work/first-err.txt"; then echo "soak: sanitizer report"; exit 1; fi
if ((early <= 0 || late <= 0)); then echo "soak: no memory figures"; exit 1; fi
if ((late > early + 8192)); then echo "soak: memory grew"; exit 1; fi
echo "soak: ok"
