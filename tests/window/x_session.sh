# Sourced by the real-window tests: an X server (Xvfb, 1920 x 1080) with a window manager
# (openbox) on display :DISPLAY_NUM, a work directory, and keys pressed as a person presses them.
#
#   . tests/window/x_session.sh; x_session_start BUILD_DIR DISPLAY_NUM
#   "$bin" --data "$data" ... & game=$!; tap space; hold BackSpace 0.7 ...
#
# It sets build, bin, data, display and work (removed at the end unless ZX_KEEP_WORK is set); at
# the exit the game (its pid in $game), the window manager and the X server are stopped.

x_session_start() { # BUILD_DIR DISPLAY_NUM
  build=$(cd "$1" && pwd)
  display=":$2"
  bin="$build/src/zephraxon"
  data="$build/data"
  work=$(mktemp -d)
  [ -z "${ZX_KEEP_WORK:-}" ] || echo "work: $work"
  game=""
  trap 'kill $game 2>/dev/null || true; x_session_stop; [ -n "${ZX_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
}

x_session_stop() {
  kill "${wm:-}" "${xvfb:-}" 2>/dev/null || true
}

hold() { # KEY SECONDS
  DISPLAY=$display xdotool keydown "$1"
  sleep "$2"
  DISPLAY=$display xdotool keyup "$1"
}

tap() { hold "$1" 0.1; }
