#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing (through sudo when not root).
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev hershey-fonts-data unifont)
# The install test checks the desktop entry, the AppStream metainfo and the manual page with these.
packages+=(desktop-file-utils appstream appstream-util groff-base)
if [[ "${1:-}" == "--with-fuzz" ]]; then packages+=(clang libclang-rt-14-dev); fi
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
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
