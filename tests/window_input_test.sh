#!/usr/bin/env bash
# The window's keys and clicks as a player gives them, in the real window under Xvfb with a window
# manager (openbox): xdotool key presses of about 100 ms and back-to-back clicks. What the window
# shows is compared with the pictures a headless run takes of the same screens, and what reached
# the game is read from the run's --record recording.
#
#   ZX_TEST_DISPLAY=N tests/window_input_test.sh BUILD_DIR
#
# N is a free X display number the test may start its own server on; without it, or without
# Xvfb, openbox, xdotool or ImageMagick, the test is skipped (exit code 77).
set -euo pipefail
build=$(cd "$1" && pwd)
prog="$build/src/zephraxon"
data="$build/data"
skip() {
  echo "skipped: $*"
  exit 77
}
[[ -n "${ZX_TEST_DISPLAY:-}" ]] || skip "ZX_TEST_DISPLAY names no display"
for tool in Xvfb openbox xdotool import convert compare; do
  command -v "$tool" >/dev/null || skip "no $tool"
done

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export DISPLAY=":$ZX_TEST_DISPLAY"
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

failed=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failed=1
    if [[ -n "${ZX_TEST_SHOTS:-}" ]]; then
      mkdir -p "$ZX_TEST_SHOTS"
      timeout 5 import -window "$win" "$ZX_TEST_SHOTS/$run-$(date +%s%N).png" 2>/dev/null || true
    fi
  fi
}

# The screens as a headless run shows them: the title, the help picture, the menu, the read-me.
printf '%s\n' 'on-wait key Space' 'frame 60' 'press KP5' 'on-wait release KP5' 'on-wait key Space' \
  'frame 64' 'press Escape' 'on-wait release Escape' 'on-wait key Q' 'on-wait key Space' \
  >"$tmp/refs.script"
(cd "$tmp" && "$prog" --headless --data "$data" --script refs.script --screenshot wait:1:title.png \
  --screenshot wait:2:help.png --screenshot wait:3:menu.png --screenshot wait:4:readme.png \
  >/dev/null)

game=
win=
run=
start() {  # start NAME: the game in a window of its own, recording its input
  run=$1
  mkdir -p "$tmp/$run/home"
  (cd "$tmp/$run" && HOME="$tmp/$run/home" XDG_STATE_HOME="$tmp/$run/state" \
    XDG_CONFIG_HOME="$tmp/$run/config" SDL_AUDIODRIVER=dummy \
    exec "$prog" --data "$data" --record "$tmp/$run/rec.script" >out.txt 2>err.txt) &
  game=$!
  pids+=("$game")
  win=
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --class zephraxon 2>/dev/null | head -1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || { echo "no window"; return 1; }
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
}

# Whether the window shows the picture of REF now (scaled to the screen's size, against the
# headless one).
shows() {
  timeout 5 import -window "$win" "$tmp/shot.png" 2>/dev/null || return 1
  convert "$tmp/shot.png" -resize "$(identify -format '%wx%h!' "$tmp/$1.png")" "$tmp/small.png"
  local rmse
  rmse=$(compare -metric RMSE "$tmp/small.png" "$tmp/$1.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.12) }'
}
not_shows() { ! shows "$1"; }
wait_for() {  # wait_for REF SECONDS
  local n
  for n in $(seq $(($2 * 5))); do
    shows "$1" && return 0
    sleep 0.2
  done
  return 1
}
press() {  # press KEY: held for 100 ms, as a finger does
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.3
}
ends_with() {  # ends_with CODE: the game ends by itself with CODE within a few seconds
  local n code
  for n in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill "$game" 2>/dev/null && echo "     (still running: ended)"
  code=0
  wait "$game" || code=$?
  [[ $code == "$1" ]]
}
quit() {  # from flight: the menu, Q, and a key at the read-me
  press Escape
  wait_for menu 10 || return 1
  press q
  wait_for readme 10 || return 1
  press space
  ends_with 0
}
# The keys of the recording, as "W+ W- KP8+" (a "key" line is both).
recorded_keys() {
  [[ -f "$tmp/$run/rec.script" ]] || return 0
  awk '$1 == "press" { printf "%s+ ", $2 } $1 == "release" { printf "%s- ", $2 }
       $1 == "key" { printf "%s+ %s- ", $2, $2 }' "$tmp/$run/rec.script"
}

# 1. In flight W is keypad 8 (its binding); at the menu W A D X are letters (the menu ignores
#    them: no help, no play on), and S turns the sound off and plays on.
start menu_letters
check "menu letters: the title shows" wait_for title 30
press space
press w
press Escape
check "menu letters: Esc opens the menu" wait_for menu 10
for k in w a d x; do press "$k"; done
check "menu letters: after W A D X the menu is still there" shows menu
press s
check "menu letters: S plays on" not_shows menu
check "menu letters: the game ends from the menu" quit
keys=$(recorded_keys)
echo "     recorded: $keys"
check "menu letters: the flight got W as keypad 8, the menu W A D X S as letters" \
  grep -q "^Space+ Space- KP8+ KP8- Escape+ Escape- W+ W- A+ A- D+ D- X+ X- S+ S- " <<<"$keys"

# 2. A back-to-back click (xdotool click: press and release at once) passes the title.
start click
check "click: the title shows" wait_for title 30
xdotool mousemove --window "$win" 480 360
sleep 0.2
xdotool click 1
sleep 1.5
check "click: a back-to-back click passes the title" not_shows title
check "click: the game ends from the menu" quit

# 3. Keypad 5 held for a second in flight shows the help, again at every auto-repeat, until it
#    is let go; a key then ends the help and the flight goes on.
start help_held
check "help held: the title shows" wait_for title 30
press space
sleep 1.5
xdotool keydown KP_Begin
sleep 0.3
check "help held: keypad 5 held shows the help" shows help
sleep 0.7
xdotool keyup KP_Begin
sleep 0.6
# Let go during a help picture, it waits for a key; let go in a frame between two, the flight
# goes on at once.
if shows help && sleep 0.3 && shows help; then press space; fi
sleep 0.5
check "help held: let go, the flight goes on" not_shows help
sleep 0.3
check "help held: and stays in flight" not_shows help
check "help held: the game ends from the menu" quit
keys=$(recorded_keys)
echo "     recorded: $keys"
check "help held: keypad 5 went down, repeated, and up once" \
  grep -Eq "^Space\+ Space- KP5\+ (KP5\+ )+KP5- " <<<"$keys"
# Each auto-repeat ended a help picture's wait (a `wait` group of its own frame), and the flight
# showed the help again.
helps=$(awk '$1 == "frame" { f = $2 } $1 == "wait" { w = f } $1 == "press" && $2 == "KP5" && w == f { n[f] = 1 }
             END { print length(n) }' "$tmp/$run/rec.script")
check "help held: the help was shown again at each auto-repeat ($helps times)" test "$helps" -ge 3

# 4. Keypad 5 pressed for the help and let go, then pressed again to end the help and held: it is
#    down when the flight goes on, so the help shows again at once (before any auto-repeat).
start help_again
check "help again: the title shows" wait_for title 30
press space
sleep 0.5
press KP_Begin
check "help again: a press of keypad 5 shows the help" shows help
xdotool keydown KP_Begin
sleep 0.3
check "help again: pressed again and held, the help shows again" shows help
xdotool keyup KP_Begin
sleep 0.6
if shows help && sleep 0.3 && shows help; then press space; fi
sleep 0.5
check "help again: the game ends from the menu" quit
keys=$(recorded_keys)
echo "     recorded: $keys"
check "help again: keypad 5 went down, up, and down again before its first auto-repeat" \
  grep -Eq "^Space\+ Space- KP5\+ KP5- KP5\+ " <<<"$keys"

exit "$failed"
