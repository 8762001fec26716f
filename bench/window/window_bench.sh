#!/usr/bin/env bash
# The whole-program benchmark in a real window: starts Xvfb with openbox on display DISPLAY_NUM
# (installing them when missing), runs window_bench.py against the built game, and stops them.
# Usage: bench/window/window_bench.sh BUILD_DIR DISPLAY_NUM [window_bench.py options] [-- game args]
# It reports figures; it fails only when the benchmark cannot run at all.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
num="$2"
shift 2
need=()
for p in xvfb openbox; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if ((${#need[@]} > 0)); then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q >/dev/null
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi
Xvfb ":$num" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
openbox_pid=""
cleanup() {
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
python3 "$here/window_bench.py" --binary "$build/src/zephraxon" --data "$build/data" --display ":$num" "$@"
