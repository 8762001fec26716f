#!/usr/bin/env bash
# The web build: the game as a static site in build-web/site/ (installing what it needs).
#   ./web.sh              builds the site
#   ./web.sh serve [PORT] builds it and serves it on http://127.0.0.1:PORT/ (default 8317)
#   ./web.sh test         builds it and runs the browser tests in headless Chromium (the desktop's
#                         page and the page on a phone)
#   ./web.sh bench        builds it and runs the frame benchmark in Chromium beside the native one
#   ./web.sh cpu          builds it and measures the CPU the page costs (idle menu, flight)
# ZX_JOBS=N sets the number of compile jobs (default: every core).
# A native build in build-web/native makes the font tables, the data files and (for the tests)
# the native headless game the page is compared with.
set -euo pipefail
cd "$(dirname "$0")"
root="$PWD"
jobs="${ZX_JOBS:-$(nproc)}"
scripts/deps.sh --with-web
native="$root/build-web/native"
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_WERROR=ON -DZX_BUILD_SDL=OFF \
  -DZX_BUILD_TESTS=OFF >/dev/null
targets=(zx_data zx_fonts zephraxon)
if [[ "${1:-}" == "bench" ]]; then targets+=(zx_bench); fi
cmake --build "$native" -j"$jobs" --target "${targets[@]}"
# Debian's emscripten finds node-acorn only there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S web -B build-web/wasm -DZX_WERROR=ON -DZX_NATIVE_BUILD_DIR="$native" \
  -DZX_SITE_DIR="$root/build-web/site" -DZX_BENCH_SITE_DIR="$root/build-web/bench" >/dev/null
cmake --build build-web/wasm -j"$jobs"
echo "The site: $root/build-web/site ($(du -cb build-web/site/* | tail -1 | cut -f1) bytes)"
case "${1:-}" in
  "") ;;
  serve)
    port="${2:-8317}"
    echo "Serving on http://127.0.0.1:$port/ (Ctrl+C to stop)"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 -d build-web/site
    ;;
  test)
    # The desktop's page, then the page on a phone; both run, the status is their worst.
    status=0
    /usr/bin/python3 tests/web/browser_test.py build-web/site "$native" \
      --shots build-web/browser-shots || status=1
    /usr/bin/python3 tests/web/touch_test.py build-web/site "$native" \
      --shots build-web/browser-shots || status=1
    exit "$status"
    ;;
  bench)
    exec /usr/bin/python3 tests/web/frame_bench.py build-web/bench "$native"
    ;;
  cpu)
    exec /usr/bin/python3 tests/web/page_cpu.py build-web/site
    ;;
  *)
    echo "usage: [ZX_JOBS=N] $0 [serve [PORT] | test | bench | cpu]" >&2
    exit 2
    ;;
esac
