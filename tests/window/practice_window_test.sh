#!/bin/sh
# Rewind and the quick save in the real window: a flight under Xvfb with openbox, driven as a
# person would (key presses of 100 ms, Backspace held, the pointer moved), recorded with --record
# and traced with --trace, then replayed headless from its recording: the replay's trace must be
# the window's trace (both hold the flight as kept).
#
#   tests/window/practice_window_test.sh BUILD_DIR DISPLAY_NUM [SHOT.png]
#
# SHOT.png: a picture of the window taken while the flight rewinds (the marker at its top right).
set -eu
build=$(cd "$1" && pwd)
display=":$2"
shot=${3:-}
bin="$build/src/zephraxon"
data="$build/data"
work=$(mktemp -d)
trap 'kill "$game" "$wm" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1

hold() { # KEY SECONDS
  DISPLAY=$display xdotool keydown "$1"
  sleep "$2"
  DISPLAY=$display xdotool keyup "$1"
}
tap() { hold "$1" 0.1; }
move() { DISPLAY=$display xdotool mousemove_relative -- "$1" "$2"; }

HOME="$work" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
  DISPLAY=$display "$bin" --data "$data" --record "$work/flight.rec" --trace "$work/flight.trace" \
  >"$work/console" 2>"$work/errors" &
game=$!
DISPLAY=$display xdotool search --sync --onlyvisible --class zephraxon >/dev/null
sleep 7          # the intro and the first take-off, to the title picture
tap space
sleep 1
for n in 1 2 3 4 5; do move 12 6; sleep 0.1; done
tap F2           # the quick save
sleep 1.5
for n in 1 2 3 4 5; do move -10 8; sleep 0.1; done
sleep 1
DISPLAY=$display xdotool keydown BackSpace
sleep 0.8
if [ -n "$shot" ]; then
  DISPLAY=$display import -window "$(DISPLAY=$display xdotool search --onlyvisible --class zephraxon | head -1)" "$shot"
fi
sleep 0.5
DISPLAY=$display xdotool keyup BackSpace
for n in 1 2 3 4 5; do move 8 -4; sleep 0.1; done
sleep 1
tap F4           # the quick load
sleep 1
for n in 1 2 3; do move -6 -6; sleep 0.1; done
sleep 1
tap Escape       # the menu
sleep 1
tap q            # quit: the read-me
sleep 1
tap space
wait "$game" || { echo "the window's run failed"; cat "$work/errors"; exit 1; }

if grep -q Backspace "$work/flight.rec"; then
  echo "the recording holds the rewind key"; exit 1
fi
frames=$(grep -c '"frame"' "$work/flight.trace")
"$bin" --headless --data "$data" --script "$work/flight.rec" --trace "$work/replay.trace" \
  >/dev/null 2>"$work/replay.errors"
if ! cmp -s "$work/flight.trace" "$work/replay.trace"; then
  echo "the replay's trace differs from the window's"; cat "$work/replay.errors"
  diff "$work/flight.trace" "$work/replay.trace" | head -4 | cut -c1-300
  exit 1
fi
echo "ok: $frames frames kept, the replay of the recording gives the same trace"
