#!/usr/bin/env bash
# The real program on a virtual screen: its window, and the ways a person ends it.
source "$(dirname "$0")/lib.sh"

case_window() {
  start_display
  start_app
  wait_for_window
  local title  # xprop escapes UTF-8 in any other locale
  title=$(LC_ALL=C.UTF-8 xprop -id "$wid" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [ "$title" = "$(printf '\xF0\x9F\x8D\x9E Tovira - by Darnek \xF0\x9F\x8D\x9E')" ] || fail "title was '$title'"
  local width=${SCREEN_SIZE%x*} height=${SCREEN_SIZE#*x} i geometry="" state=""
  # The window manager applies full screen a little after the window shows; on a
  # loaded machine that can take seconds.
  for i in $(seq 300); do
    geometry=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
      /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
    state=$(xprop -id "$wid" _NET_WM_STATE)
    [ "$geometry" = "0 0 $width $height" ] && [[ $state == *_NET_WM_STATE_FULLSCREEN* ]] && return 0
    sleep 0.1
  done
  [ "$geometry" = "0 0 $width $height" ] || fail "window at x y w h = $geometry, not the whole ${SCREEN_SIZE} screen"
  fail "window not in full-screen state: $state"
}

case_cursor_hidden() {
  start_display
  # Before the program: the root window's ordinary cursor shows.
  [ "$("$CURSOR_PROBE")" = visible ] || fail "cursor probe cannot see the usual cursor"
  start_app
  wait_for_window
  xdotool mousemove 10 10
  local i seen=""
  for i in $(seq 300); do
    seen=$("$CURSOR_PROBE")
    [ "$seen" = hidden ] && return 0
    sleep 0.1
  done
  fail "cursor over the window is $seen"
}

case_escape() {
  start_display
  start_app
  wait_for_window
  # Focus given while the first frame is still being made can reach a program under Wine
  # after the key that follows it, and the key is lost.
  wait_for_picture
  focus_window
  xdotool key Escape
  wait_for_exit 20
  expect_clean_exit
}

case_close() {
  start_display
  start_app
  wait_for_window
  # Asks the window manager to close it, which sends WM_DELETE_WINDOW.
  wmctrl -i -c "$wid"
  wait_for_exit 20
  expect_clean_exit
}

case_interrupt() {
  skip_on Windows "a Windows GUI program gets no SIGINT"
  start_display
  start_app
  wait_for_window
  kill -INT "$app_pid"
  wait_for_exit 20
  expect_clean_exit
}

# With standard error in a file, the failure is only printed: no message box (Windows)
# or any other window stays open.
case_no_gl_33() {
  start_display
  MESA_GL_VERSION_OVERRIDE=3.0 start_app
  wait_for_exit 30
  [ "$status" -eq 101 ] || fail "exit status $status without OpenGL 3.3, expected 101"
  grep -q "^failed to build gl_window: " "$WORK/stderr" || fail "no 'failed to build gl_window: ' on standard error"
  [ ! -s "$WORK/stdout" ] || fail "unexpected standard output"
  local shown
  shown=$(xdotool search --onlyvisible --name . 2>/dev/null || true)
  [ -z "$shown" ] || fail "a window stayed open after the failed start: $(xwininfo -id "${shown%%$'\n'*}" | grep xwininfo)"
}

# No display at all, or one that does not answer: a clear failure, never a run that
# nobody can see.
case_no_display() {
  local display
  for display in "" ":$((RANDOM % 1000 + 5000))"; do
    DISPLAY=$display WAYLAND_DISPLAY= start_app
    wait_for_exit 30
    [ "$status" -eq 101 ] || fail "exit status $status without a display (DISPLAY='$display'), expected 101"
    grep -q "^failed to build gl_window: " "$WORK/stderr" || fail "no 'failed to build gl_window: ' on standard error"
  done
}

"case_$1"
echo "PASS: $1"
