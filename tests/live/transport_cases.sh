# tovira-live's transport and exports under Xvfb with real keys: a stepped frame on screen
# is the capture's frame, P and Shift+P write the capture's own files, and quitting
# during an export stops it and leaves no unfinished file.
source "$(dirname "$0")/../e2e/lib.sh"
CAPTURE=${CAPTURE:?path of tovira-capture}
SCREEN_SIZE=320x240
PLAYED="$WORK/played"
mkdir -p "$PLAYED/src"
cp -r "$SOURCE_DIR/src/shaders" "$PLAYED/src/"

# The player on the folder above, as a maker starts it, at $1 (default 160x90).
start_player() {
  started=$(date +%s.%N)
  (cd "$PLAYED" && exec "$TOVIRA" --size "${1:-160x90}" --seed 4 >"$WORK/stdout" 2>"$WORK/stderr") &
  app_pid=$!
  pids+=("$app_pid")
}

# The capture's frames [$1, $2) into $WORK/direct-$1.
capture_range() {
  "$CAPTURE" --size 160x90 --seed 4 --from-frame "$1" --to-frame "$2" --png "$WORK/direct-$1" --quiet ||
    fail "tovira-capture failed"
}

# Waits up to $2 seconds for the window's picture to equal the PNG $1.
wait_for_window_picture() {
  local _ shot differing=unknown
  for _ in $(seq $(($2 * 4))); do
    shot="$WORK/window.png"
    import -display "$DISPLAY" -window "$wid" "$shot" 2>/dev/null || { sleep 0.25; continue; }
    differing=$(pixels_differing "$shot" "$1")
    [ "$differing" = 0 ] && return 0
    app_running || fail "tovira-live ended"
    sleep 0.25
  done
  fail "the window's picture differs from $1 in $differing pixels after $2 s"
}

# Waits up to $2 seconds for file $1.
wait_for_file() {
  local _
  for _ in $(seq $(($2 * 10))); do
    [ -f "$1" ] && return 0
    sleep 0.1
  done
  fail "no $1 after $2 s (stdout: $(cat "$WORK/stdout"))"
}

# Waits up to $2 seconds for the line $1 on the player's standard output.
wait_for_line() {
  local _
  for _ in $(seq $(($2 * 10))); do
    grep -qxF "$1" "$WORK/stdout" && return 0
    sleep 0.1
  done
  fail "no line '$1' on standard output: $(cat "$WORK/stdout")"
}

# Waits up to $3 seconds for $2 lines on standard output that begin with $1.
wait_for_line_count() {
  local _
  for _ in $(seq $(($3 * 10))); do
    [ "$(grep -cF "$1" "$WORK/stdout")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "fewer than $2 lines '$1' on standard output: $(cat "$WORK/stdout")"
}

quit_player() {
  xdotool key Escape
  wait_for_exit 30
  [ "$status" -eq 0 ] || fail "tovira-live ended with status $status"
}

# Waits up to $2 seconds for the window's picture to differ from the PNG $1, then fails
# unless it still looks like it: under a tenth of the channel range apart on average.
wait_for_picture_near() {
  local _ shot differing=0 distance
  for _ in $(seq $(($2 * 4))); do
    shot="$WORK/window.png"
    import -display "$DISPLAY" -window "$wid" "$shot" 2>/dev/null || { sleep 0.25; continue; }
    differing=$(pixels_differing "$shot" "$1")
    [ "$differing" != 0 ] && break
    sleep 0.25
  done
  [ "$differing" != 0 ] || fail "the scaled picture is the full-size one"
  distance=$(compare -metric MAE "$shot" "$1" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
  awk -v d="$distance" 'BEGIN { exit !(d < 0.1) }' || fail "the scaled picture is $distance apart from the frame"
}

# Paused, shot 3, three frames on: frame 1803, on screen and through P, also while F2
# draws at half the size; a rebuild leaves it where it is.
case_stepped_frame_is_the_capture() {
  capture_range 1803 1804
  start_display
  start_player
  wait_for_window
  focus_player
  xdotool key space 3 Right Right Right F1
  local frame="$WORK/direct-1803/frame_001803.png"
  wait_for_window_picture "$frame" 60
  xdotool key F2
  wait_for_picture_near "$frame" 30
  xdotool key p
  wait_for_file "$PLAYED/captures/frame_001803.png" 60
  cmp "$PLAYED/captures/frame_001803.png" "$frame" || fail "P wrote other bytes than the capture"
  xdotool key F2 F2
  wait_for_window_picture "$frame" 30
  xdotool key r
  wait_for_line_count "built src/shaders/vertex.glsl and src/shaders/fragment.glsl in" 2 60
  sleep 1
  wait_for_window_picture "$frame" 5
  quit_player
}

# A loop of frames 1799 to 1801, across the start of shot 3, through Shift+P.
case_loop_export_is_the_capture() {
  capture_range 1799 1802
  start_display
  start_player
  wait_for_window
  focus_player
  xdotool key space 3 Left bracketleft Right Right bracketright shift+p
  local frame
  for frame in 1799 1800 1801; do
    wait_for_file "$PLAYED/captures/frame_00$frame.png" 120
  done
  wait_for_line "exported frames 1799 to 1801 into $PLAYED/captures" 30
  for frame in 1799 1800 1801; do
    cmp "$PLAYED/captures/frame_00$frame.png" "$WORK/direct-1799/frame_00$frame.png" ||
      fail "frame $frame differs from the capture's"
  done
  [ "$(ls "$PLAYED/captures" | wc -l)" = 3 ] || fail "more files than the loop's: $(ls "$PLAYED/captures")"
  quit_player
}

# Shift+P on the whole of shot 4, then Escape while it runs.
case_quit_stops_the_export() {
  start_display
  start_player
  wait_for_window
  focus_player
  xdotool key space 4 shift+p
  local capture_pid="" _
  for _ in $(seq 100); do
    capture_pid=$(pgrep -P "$app_pid" -f tovira-capture || true)
    [ -n "$capture_pid" ] && break
    sleep 0.1
  done
  [ -n "$capture_pid" ] || fail "no export started: $(cat "$WORK/stdout")"
  sleep 1
  quit_player
  ! kill -0 "$capture_pid" 2>/dev/null || fail "the export's capture still runs after the player quit"
  local name
  for name in $(ls "$PLAYED/captures" 2>/dev/null); do
    [[ $name =~ ^frame_[0-9]{6}\.png$ ]] || fail "an unfinished file is left: $name"
  done
  [ "$(ls "$PLAYED/captures" 2>/dev/null | wc -l)" -lt 1800 ] || fail "the export ran to its end before the quit"
}

# The scrub bar's grab in Dear ImGui's dark style, idle and held.
idle_grab='#3D85E0'
held_grab='#4296FA'

# Waits up to $4 seconds for the window's row $3 to show the grab in colour $1 within a
# few pixels of x $2.
wait_for_grab() {
  local _ x xs=""
  for _ in $(seq $(($4 * 4))); do
    if import -display "$DISPLAY" -window "$wid" "$WORK/grab.png" 2>/dev/null; then
      xs=$(convert "$WORK/grab.png" -crop "x1+0+$3" +repage txt:- | grep -i "$1" | sed 's/^\([0-9]*\),.*/\1/' || true)
      for x in $xs; do
        [ $((x - $2)) -le 6 ] && [ $(($2 - x)) -le 6 ] && return 0
      done
    fi
    app_running || fail "tovira-live ended"
    sleep 0.25
  done
  fail "no grab in $1 at x $2 on row $3 after $4 s; seen at: ${xs:-none}"
}

# With the HUD shown: a drag on the scrub bar, between its marks of shots 4 and 5, seeks
# into shot 4, and P exports the frame it went to.
case_scrub_bar_seeks() {
  SCREEN_SIZE=640x480
  start_display
  start_player 480x270
  wait_for_window
  focus_player
  xdotool key space
  local _ marks="" y=""
  for _ in $(seq 120); do
    import -display "$DISPLAY" -window "$wid" "$WORK/hud.png" 2>/dev/null || { sleep 0.25; continue; }
    # The shot boundaries are drawn in this colour; x,y of each pixel of it.
    marks=$(convert "$WORK/hud.png" txt:- | grep -i '#FFD25A' | sed 's/^\([0-9]*\),\([0-9]*\):.*/\1 \2/' || true)
    [ "$(echo "$marks" | awk '{print $1}' | sort -un | wc -l)" -ge 5 ] && break
    sleep 0.25
  done
  local xs
  xs=($(echo "$marks" | awk '{print $1}' | sort -un | awk 'NR == 1 || $1 > last + 3 {print} {last = $1}'))
  [ "${#xs[@]}" = 5 ] || fail "the scrub bar's five shot marks are not on screen: ${xs[*]:-none}"
  y=$(echo "$marks" | awk '{print $2}' | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  local from=$(((xs[2] * 3 + xs[3]) / 4)) to=$(((xs[2] + xs[3]) / 2))
  # Each step waits for a frame of the HUD to show it, so that the press is seen at
  # $from, the drag reaches $to while held and P comes after the release.
  xdotool mousemove --window "$wid" "$from" "$y"
  xdotool mousedown 1
  wait_for_grab "$held_grab" "$from" "$y" 60
  xdotool mousemove --window "$wid" "$to" "$y"
  wait_for_grab "$held_grab" "$to" "$y" 60
  xdotool mouseup 1
  wait_for_grab "$idle_grab" "$to" "$y" 60
  xdotool key p
  local file="" _
  for _ in $(seq 300); do
    file=$(ls "$PLAYED/captures" 2>/dev/null | head -1 || true)
    [ -n "$file" ] && break
    sleep 0.1
  done
  [ -n "$file" ] || fail "P wrote nothing after the drag"
  local frame=${file#frame_}
  frame=$((10#${frame%.png}))
  [ "$frame" -gt 2700 ] && [ "$frame" -lt 4500 ] || fail "the drag went to frame $frame, not into shot 4"
  quit_player
}

"case_$1"
