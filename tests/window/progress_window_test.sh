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
  capture "$presenter-full"
  tap F3
  sleep 0.5
  capture "$presenter-full-off"
  land
  [ "$(white_in "$work/$presenter-full.png" 232x200+0+0)" -gt 200 ] ||
    fail "$presenter: no progress in the bar left of the fullscreen picture"
  [ "$(lit_in "$work/$presenter-full-off.png" 232x200+0+0)" -eq 0 ] ||
    fail "$presenter: the bar still shows something after F3"

  # The default window has no bar: the strip is over the picture's corner.
  fly "$presenter"
  window=$(DISPLAY=$display xdotool search --onlyvisible --class zephraxon | head -1)
  DISPLAY=$display import -window "$window" "$work/$presenter-window.png"
  land
  [ "$(identify -format %wx%h "$work/$presenter-window.png")" = 960x720 ] ||
    fail "$presenter: the window is not the default 960 x 720"
  [ "$(white_in "$work/$presenter-window.png" 300x100+0+0)" -gt 200 ] ||
    fail "$presenter: no progress over the corner of the default window's picture"
done
echo "ok: the progress in the bar when fullscreen, over the corner in the default window"
