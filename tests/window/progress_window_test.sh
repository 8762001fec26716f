#!/bin/sh
# The flight's progress in the real window under Xvfb with openbox, switched as a person would
# (key presses of 100 ms): fullscreen on a 1920 x 1080 screen it is drawn in the bar left of the
# picture and F3 takes it away again; in the default 960 x 720 window, which has no bar, it is
# drawn over the picture's top left corner. Both window presenters are run.
#
#   tests/window/progress_window_test.sh BUILD_DIR DISPLAY_NUM
set -eu
. "$(dirname "$0")/x_session.sh"
x_session_start "$1" "$2"

# White pixels (the strip's text) in a region WxH+X+Y of a capture of the whole screen.
white_in() { convert "$1" -crop "$2" +repage txt:- | grep -c '#FFFFFF' || true; }
# Pixels other than black there.
lit_in() { convert "$1" -crop "$2" +repage txt:- | tail -n +2 | grep -vc '#000000' || true; }
capture() { DISPLAY=$display import -window root "$work/$1.png"; }
# Captures NAME until the region shows the strip's text (lit: "white") or nothing ("dark"), for at
# most 15 s: a loaded machine may take a while to fly, switch to fullscreen or show the switch.
capture_until() { # NAME REGION white|dark
  n=0
  while [ $n -lt 30 ]; do
    capture "$1"
    if [ "$3" = white ]; then
      [ "$(white_in "$work/$1.png" "$2")" -gt 200 ] && return 0
    else
      [ "$(lit_in "$work/$1.png" "$2")" -eq 0 ] && return 0
    fi
    sleep 0.5
    n=$((n + 1))
  done
  return 1
}

fly() { # PRESENTER WINDOW-OPTION...: starts a flight with the progress shown
  presenter=$1
  shift
  # A home of its own each time: the window's state (fullscreen or not) is not carried over.
  home=$(mktemp -d "$work/home.XXXXXX")
  HOME="$home" XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config" SDL_AUDIODRIVER=dummy \
    ZEPHRAXON_PRESENT="$presenter" DISPLAY=$display "$bin" --data "$data" --progress "$@" \
    >"$work/console" 2>"$work/errors" &
  game=$!
  DISPLAY=$display xdotool search --sync --onlyvisible --class zephraxon >/dev/null
  sleep 3
  tap space
  sleep 2
}
land() {
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
}
fail() { echo "$1"; cat "$work/errors"; exit 1; }

for presenter in surface renderer; do
  # Fullscreen: the picture is 1440 x 1080 at x = 240; the strip's box is in the bar left of it.
  fly "$presenter" --fullscreen
  capture_until "$presenter-full" 232x200+0+0 white ||
    fail "$presenter: no progress in the bar left of the fullscreen picture"
  tap F3
  capture_until "$presenter-full-off" 232x200+0+0 dark ||
    fail "$presenter: the bar still shows something after F3"
  land

  # The default window has no bar: the strip is over the picture's corner.
  fly "$presenter"
  window=$(DISPLAY=$display xdotool search --onlyvisible --class zephraxon | head -1)
  shot="$work/$presenter-window.png"
  n=0
  while :; do
    DISPLAY=$display import -window "$window" "$shot"
    [ "$(white_in "$shot" 300x100+0+0)" -gt 200 ] && break
    n=$((n + 1))
    [ $n -lt 30 ] || fail "$presenter: no progress over the corner of the default window's picture"
    sleep 0.5
  done
  land
  [ "$(identify -format %wx%h "$shot")" = 960x720 ] ||
    fail "$presenter: the window is not the default 960 x 720"
done
echo "ok: the progress in the bar when fullscreen, over the corner in the default window"
