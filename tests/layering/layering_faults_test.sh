#!/usr/bin/env bash
# The layering check on small trees of its own, one fault planted in each: every include that the
# compiler would find in a folder above the including one fails it, however it is written.
#
# Usage: layering_faults_test.sh ZX_LAYERING_CHECK
set -euo pipefail

check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zx-layering.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with a header in platform/, game/, host/window/ and tests/ beside src/, then FILE with
# the one LINE, checked: "pass", or "fail" with the fault's line containing WHAT.
try() {
  local what=$1 file=$2 line=$3 want=$4 expect=${5:-}
  local root=$work/case
  rm -rf "$root"
  mkdir -p "$root/src/platform" "$root/src/game" "$root/src/host/window" "$root/src/host/sdl" \
    "$root/tests"
  : >"$root/src/platform/machine.h"
  : >"$root/src/game/game.h"
  : >"$root/src/host/window/window_fit.h"
  : >"$root/tests/helper.h"
  printf '%s\n' "$line" >"$root/src/$file"
  local rc=0 out
  out=$("$check" "$root/src" 2>&1) || rc=$?
  if [[ $want == pass && $rc -ne 0 ]]; then
    echo "FAIL: $what: the check refused it: $out" >&2
    failures=$((failures + 1))
  elif [[ $want == fail && $rc -eq 0 ]]; then
    echo "FAIL: $what: the check let it through: $out" >&2
    failures=$((failures + 1))
  elif [[ $want == fail && $out != *"$expect"* ]]; then
    echo "FAIL: $what: the check said '$out', not '$expect'" >&2
    failures=$((failures + 1))
  fi
}

try "a layer above, from src/" platform/machine.cpp '#include "game/game.h"' fail \
  'platform/machine.cpp includes "game/game.h" (game/game.h): platform/ may include only'
try "a layer above, through .." platform/machine.cpp '#include "../game/game.h"' fail \
  'platform/machine.cpp includes "../game/game.h" (game/game.h): platform/ may include only'
try "a layer above, through ./.." platform/machine.cpp '#include "./../platform/../game/game.h"' \
  fail "(game/game.h): platform/ may include only"
try "a layer above, in angle brackets" platform/machine.cpp '#include <game/game.h>' fail \
  'includes <game/game.h> (game/game.h)'
try "a layer above, with blanks around the #" platform/machine.cpp '  #  include "game/game.h"' \
  fail "(game/game.h): platform/ may include only"
try "two folders up from a subfolder" host/sdl/sdl_host.cpp '#include "../../game/game.h"' fail \
  "host/sdl/ may include only"
try "outside src/" platform/machine.cpp '#include "../../tests/helper.h"' fail "outside src/"
try "its own folder, by its own name" platform/machine.cpp '#include "machine.h"' pass
try "its own folder, from src/" platform/machine.cpp '#include "platform/machine.h"' pass
try "a layer below, through .." game/game.cpp '#include "../platform/machine.h"' pass
try "a neighbouring layer below, through .." host/sdl/sdl_host.cpp '#include "../window/window_fit.h"' pass
try "a system header" platform/machine.cpp '#include <vector>' pass
try "a header found nowhere (generated)" platform/machine.cpp '#include "fonts_generated.h"' pass

if ((failures > 0)); then
  echo "$failures case(s) failed" >&2
  exit 1
fi
echo "layering faults test passed"
