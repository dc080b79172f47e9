#!/usr/bin/env bash
# The controls as a person uses them: mouse clicks that skip shots, pause and resume,
# restart, and reloading the shaders from the working directory's files.
source "$(dirname "$0")/lib.sh"

# A running program with its first frame drawn, focused, the pointer over it.
start_playing() {
  start_display
  start_app "$@"
  wait_for_window
  wait_for_picture
  focus_window
  xdotool mousemove 20 20
}

# Sends $2 clicks of mouse button $1.
click() {
  xdotool click --repeat "$2" --delay 100 "$1"
}

quit_cleanly() {
  xdotool key Escape
  wait_for_exit 20
  expect_clean_exit
}

# Fails unless the picture changes within $1 seconds; screenshots are named $2-*.
expect_moving() {
  local a b _
  a=$(screenshot "$2-a")
  for _ in $(seq $(($1 * 4))); do
    sleep 0.25
    b=$(screenshot "$2-b")
    [ "$(pixels_differing "$a" "$b")" != 0 ] && return 0
  done
  fail "$2: the picture stood still for $1 s"
}

# Fails if the picture changes in $1 seconds; screenshots are named $2-*.
expect_frozen() {
  local a b differing
  a=$(screenshot "$2-a")
  sleep "$1"
  b=$(screenshot "$2-b")
  differing=$(pixels_differing "$a" "$b")
  [ "$differing" = 0 ] || fail "$2: $differing pixels changed in $1 s of pause"
}

case_six_clicks_end_run() {
  start_playing
  click 1 6
  wait_for_exit 20
  expect_clean_exit
}

case_five_clicks_keep_running() {
  start_playing
  click 1 5
  expect_running_after 3
  quit_cleanly
}

case_other_buttons_skip_nothing() {
  start_playing
  click 3 6
  click 2 6
  expect_running_after 3
  quit_cleanly
}

case_pause_and_resume() {
  start_playing
  expect_moving 10 playing
  xdotool key space
  wait_for_stillness 10
  expect_frozen 2 paused
  xdotool key space
  expect_frozen 2 paused-twice
  xdotool key b
  expect_moving 10 resumed
  quit_cleanly
}

# Restart and skips act on the clock while paused and draw nothing; the sixth skip ends it.
case_controls_while_paused() {
  start_playing
  xdotool key space
  wait_for_stillness 10
  local before after
  before=$(screenshot before-restart)
  xdotool key t
  click 1 5
  sleep 1
  after=$(screenshot after-restart)
  [ "$(pixels_differing "$before" "$after")" = 0 ] || fail "restart or skips redrew while paused"
  app_running || fail "five skips while paused ended the run"
  click 1 1
  wait_for_exit 20
  expect_clean_exit
}

# The last shot lasts 20 s; restarted 14 s in, it runs 20 s more instead of 6.
case_restart_replays_shot() {
  start_playing
  click 1 5
  sleep 14
  xdotool key t
  expect_running_after 9
  wait_for_exit 25
  expect_clean_exit
}

# A copy of the shader folder under $WORK/run, for the program to reload from.
copy_shaders() {
  mkdir -p "$WORK/run/src"
  cp -r "$SOURCE_DIR/src/shaders" "$WORK/run/src/"
  shaders="$WORK/run/src/shaders"
}

# Waits up to $1 seconds for the whole screen to be pure green.
wait_for_green() {
  local _ shot colours
  for _ in $(seq $(($1 * 5))); do
    shot=$(screenshot reloaded)
    colours=$(convert "$shot" -unique-colors -depth 8 txt:- | tail -n +2 | awk '{print $3}')
    [ "$colours" = "#00FF00" ] && return 0
    sleep 0.2
  done
  fail "the reloaded shader's green is not on screen"
}

case_reload_keeps_running() {
  copy_shaders
  start_playing "$WORK/run"
  xdotool key r
  expect_running_after 2
  # While paused a reload still presents one picture, drawn by the files' new text.
  xdotool key space
  cat >"$shaders/fragment.glsl" <<'GLSL'
#version 330 core
out vec4 FragColor;
void main() { FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
GLSL
  xdotool key r
  wait_for_green 20
  xdotool keydown r
  sleep 1
  xdotool keyup r
  expect_running_after 2
  quit_cleanly
}

# Spoils the copied shaders with $1, reloads, and expects a failure that prints $2.
expect_reload_failure() {
  copy_shaders
  start_playing "$WORK/run"
  (cd "$shaders" && eval "$1")
  app_running || fail "tovira ended before the reload"
  xdotool key r
  wait_for_exit 20
  [ "$status" -ne 0 ] || fail "exit status 0 after a failed reload"
  grep -qF -- "$2" "$WORK/stderr" || fail "standard error lacks '$2'"
  [ ! -s "$WORK/stdout" ] || fail "unexpected standard output: $(cat "$WORK/stdout")"
}

case_reload_uncompilable() {
  expect_reload_failure "printf 'this is not GLSL\n' >fragment.glsl" 'ShaderError("'
  grep -q 'error' "$WORK/stderr" || fail "no compiler log on standard error"
}

case_reload_missing_vertex() {
  expect_reload_failure "rm vertex.glsl" "failed to read shader source file: No such file or directory (os error 2)"
}

case_reload_invalid_utf8() {
  expect_reload_failure "printf '#version 330 core\n// \xff\xfe\nvoid main() {}\n' >fragment.glsl" \
    "stream did not contain valid UTF-8"
}

"case_$1"
echo "PASS: $1"
