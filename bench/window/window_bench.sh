#!/usr/bin/env bash
# The whole-program benchmark in a real window: starts Xvfb with openbox on display DISPLAY_NUM
# (installing what it needs when missing), runs window_bench.py against the built game, and stops
# them. DISPLAY_NUM "auto" takes the first free display from :90 on.
# Usage: bench/window/window_bench.sh BUILD_DIR DISPLAY_NUM [window_bench.py options] [-- game args]
# It reports figures; it fails only when the benchmark cannot run at all.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
num="$2"
shift 2
need=()
for p in xvfb openbox libx11-6 libxtst6; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
command -v python3 >/dev/null || need+=(python3)
if ((${#need[@]} > 0)); then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q >/dev/null
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi
in_use() { [[ -e "/tmp/.X11-unix/X$1" || -e "/tmp/.X$1-lock" ]]; }
if [[ "$num" == auto ]]; then
  num=90
  while in_use "$num"; do num=$((num + 1)); done
elif in_use "$num"; then
  echo "window_bench: display :$num is in use" >&2
  exit 1
fi
Xvfb ":$num" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
openbox_pid=""
bench_pid=""
cleanup() {
  [[ -n "$bench_pid" ]] && kill "$bench_pid" 2>/dev/null || true
  [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
  [[ -S "/tmp/.X11-unix/X$num" ]] && break
  sleep 0.1
done
DISPLAY=":$num" openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$here/window_bench.py" --binary "$build/src/zephraxon" --data "$build/data" \
  --display ":$num" --server-pid "$xvfb" "$@" &
bench_pid=$!
wait "$bench_pid"
