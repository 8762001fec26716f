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
. "$(dirname "$0")/x_session.sh"
x_session_start "$1" "$2"
shot=${3:-}

move() { DISPLAY=$display xdotool mousemove_relative -- "$1" "$2"; }
# The frames traced so far (the trace grows in its temporary file as the flight goes, a few
# kilobytes at a time).
traced() { cat "$work"/.flight.trace.* 2>/dev/null | grep -c '"frame"' || true; }
until_traced() { # N: waits (at most 60 s) until N frames are traced
  n=0
  while [ "$(traced)" -lt "$1" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done
}

ZEPHRAXON_TIMING_LOG="$work/timing" HOME="$work" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
  DISPLAY=$display "$bin" --data "$data" --record "$work/flight.rec" --trace "$work/flight.trace" \
  >"$work/console" 2>"$work/errors" &
game=$!
DISPLAY=$display xdotool search --sync --onlyvisible --class zephraxon >/dev/null
until_traced 16  # the first take-off: it ends at the title picture, which waits for a key
sleep 2
tap space
until_traced 80  # in flight; the barrage takes a helicopter left standing at about frame 160
for n in 1 2 3 4 5; do move 12 6; sleep 0.1; done
tap F2           # the quick save
for n in 1 2 3 4 5; do move -10 8; sleep 0.1; done
DISPLAY=$display xdotool keydown BackSpace
sleep 0.7
if [ -n "$shot" ]; then
  DISPLAY=$display import -window "$(DISPLAY=$display xdotool search --onlyvisible --class zephraxon | head -1)" "$shot"
fi
sleep 0.6
DISPLAY=$display xdotool keyup BackSpace
for n in 1 2 3 4 5; do move 8 -4; sleep 0.1; done
tap F4           # the quick load
for n in 1 2 3; do move -6 -6; sleep 0.1; done
tap Escape       # the menu
sleep 1
tap q            # quit: the read-me
sleep 1
tap space
wait "$game" || { echo "the window's run failed"; cat "$work/errors"; exit 1; }

frames=$(grep -c '"frame"' "$work/flight.trace")
# Every frame shown (flown, and shown again while rewinding) against the frames kept: a rewind
# and a load undid some.
shown=$(grep -c '^frame ' "$work/timing")
if [ "$shown" -lt $((frames + 40)) ]; then
  echo "only $shown frames shown for $frames kept: nothing was undone"; exit 1
fi
[ -s "$work/state/zephraxon/quick-save" ] || { echo "no quick save file"; exit 1; }
"$bin" --headless --data "$data" --script "$work/flight.rec" --trace "$work/replay.trace" \
  >/dev/null 2>"$work/replay.errors"
if ! cmp -s "$work/flight.trace" "$work/replay.trace"; then
  echo "the replay's trace differs from the window's"; cat "$work/replay.errors"
  diff "$work/flight.trace" "$work/replay.trace" | head -4 | cut -c1-300
  exit 1
fi
echo "ok: $shown frames shown, $frames kept, the replay of the recording gives the same trace"
