#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing (through sudo when not root).
#   scripts/deps.sh            what building and playing the game needs, and the test tools
#   scripts/deps.sh --play     only what building and playing the game needs (./play.sh)
#   scripts/deps.sh --with-fuzz  also the fuzzing compiler and its run-time
#   scripts/deps.sh --with-window  also the X server, window manager and tools of the real-window
#                                  tests (Xvfb, openbox, xdotool, ImageMagick)
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev hershey-fonts-data unifont)
if [[ "${1:-}" != "--play" ]]; then
  # The test suite and the benchmarks.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev)
  # CI's static checks (.clang-tidy), over the build's compile database.
  packages+=(clang-tidy)
  # The install test checks the desktop entry, the AppStream metainfo (appstreamcli validate
  # --strict) and the manual page with these.
  packages+=(desktop-file-utils appstream appstream-util groff-base)
fi
if [[ "${1:-}" == "--with-fuzz" ]]; then packages+=(clang libclang-rt-14-dev); fi
if [[ "${1:-}" == "--with-window" ]]; then packages+=(xvfb openbox xdotool x11-utils imagemagick); fi
# The web build (./web.sh): Emscripten, which needs node-acorn, and for its browser tests
# Chromium driven through the DevTools protocol from Python.
if [[ "${1:-}" == "--with-web" ]]; then
  packages+=(emscripten node-acorn chromium python3 python3-websocket)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then exit 0; fi
echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# Another apt-get or dpkg at work (an update in the background, another build's install) holds
# the package lock: wait for it (up to ten minutes) rather than fail at once.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock[@]}" update -q
"${sudo[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
