#!/usr/bin/env bash
# tovira-live as a maker uses it, on a private X display with real input: saves by
# writing in place and by renaming are on screen within seconds, a broken save keeps the
# picture moving under the error overlay and names its line, a fix clears it, Escape ends.
SCREEN_SIZE=320x180 # room for the overlay's lines
source "$(dirname "$0")/../e2e/lib.sh"
limit=20 # seconds for a save to show, on a loaded machine

green_fragment='#version 330 core
out vec4 FragColor;
void main() {
    FragColor = vec4(0.0, 1.0, 0.0, 1.0);
}
'
# Line 5, column 1: the closing brace after a statement without its semicolon.
broken_fragment='#version 330 core
out vec4 FragColor;
void main() {
    FragColor = vec4(1.0, 0.0, 0.0, 1.0)
}
'

# A copy of the shipped shaders in $folder, the player started there, full screen with
# its HUD hidden, its first picture drawn.
start_live() {
  folder="$WORK/folder"
  mkdir -p "$folder/src"
  cp -r "$SOURCE_DIR/src/shaders" "$folder/src/"
  start_display
  started=$(date +%s.%N)
  (cd "$folder" && exec "$TOVIRA" >"$WORK/stdout" 2>"$WORK/stderr") &
  app_pid=$!
  pids+=("$app_pid")
  wait_for_window
  focus_player
  xdotool key F11 F1
  wait_for_picture 60
}

fragment="src/shaders/fragment.glsl"

# Waits up to $limit seconds for every pixel on screen to be pure green.
expect_all_green() {
  local _ shot others
  for _ in $(seq $((limit * 4))); do
    shot=$(screenshot green)
    others=$(convert "$shot" -fill black +opaque '#00ff00' -fill white -opaque '#00ff00' -format '%[fx:int(w*h*(1-mean))]' info:)
    [ "$others" = 0 ] && return 0
    app_running || fail "tovira-live ended"
    sleep 0.25
  done
  fail "$1: $others pixels were not green after ${limit}s"
}

# Waits up to $limit seconds for standard error to hold $1.
expect_stderr() {
  local _
  for _ in $(seq $((limit * 4))); do
    grep -qF -- "$1" "$WORK/stderr" && return 0
    sleep 0.25
  done
  fail "standard error lacks '$1' after ${limit}s"
}

# How many pixels of the bottom part (where the overlay sits) are the overlay's error red.
error_red_pixels() {
  convert "$1" -gravity south -crop 100%x45%+0+0 +repage -fuzz 6% -fill white -opaque '#ff7366' \
    -fill black +opaque white -format '%[fx:int(w*h*mean)]' info:
}

quit_cleanly() {
  xdotool key Escape
  wait_for_exit 20
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
}

case_edit_in_place() {
  start_live
  printf '%s' "$green_fragment" >"$folder/$fragment"
  expect_all_green "an in-place write"
  grep -q "^built .*$fragment in [0-9]* ms$" "$WORK/stdout" || fail "no build line: $(cat "$WORK/stdout")"
  quit_cleanly
}

case_edit_by_rename() {
  start_live
  printf '%s' "$green_fragment" >"$folder/src/shaders/.fragment.glsl.swp"
  mv "$folder/src/shaders/.fragment.glsl.swp" "$folder/$fragment"
  expect_all_green "a rename over the file"
  quit_cleanly
}

case_broken_edit_then_fix() {
  start_live
  printf '%s' "$broken_fragment" >"$folder/$fragment"
  expect_stderr "$fragment:5:1: error: "
  expect_running_after 1
  local a b moved
  a=$(screenshot broken-a)
  sleep 1
  b=$(screenshot broken-b)
  # Above the overlay, which takes the bottom 45 %.
  moved=$(compare -metric AE <(convert "$a" -crop 100%x50%+0+0 +repage png:-) \
    <(convert "$b" -crop 100%x50%+0+0 +repage png:-) null: 2>&1 || true)
  [ "$moved" != 0 ] || fail "the picture above the overlay stood still for a second"
  [ "$(error_red_pixels "$b")" -gt 20 ] || fail "no error overlay on screen"
  printf '%s' "$green_fragment" >"$folder/$fragment"
  expect_all_green "the fix"
  [ "$(grep -c . "$WORK/stdout")" = 3 ] || fail "expected three build lines, got: $(cat "$WORK/stdout")"
  grep -q "^build failed after .* ms, the last good program keeps drawing: $fragment:5:1: " "$WORK/stdout" ||
    fail "the failed build's line: $(cat "$WORK/stdout")"
  quit_cleanly
}

case_escape() {
  start_live
  quit_cleanly
  [ ! -s "$WORK/stderr" ] || fail "unexpected standard error: $(cat "$WORK/stderr")"
}

"case_$1"
echo "PASS: $1"
