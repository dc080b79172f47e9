#!/usr/bin/env bash
# What only the Windows build can get wrong, under Wine: the tools' bytes against the
# Linux build's, standard output in binary mode, the message box of a failed start that
# has no standard error (the case with one is the end-to-end no_gl_33), and the makers'
# player starting from the unpacked folder.
# Run by scripts/test-windows, which sets CAPTURE (the unpacked tool through Wine),
# TOVIRA_EXE, WINE64 and LINUX_CAPTURE beside what the end-to-end helper needs.
source "$(dirname "$0")/../e2e/lib.sh"
CAPTURE=${CAPTURE:?} LINUX_CAPTURE=${LINUX_CAPTURE:?} TOVIRA_EXE=${TOVIRA_EXE:?} WINE64=${WINE64:?}

# Shot 3 looks down at the loaves, so the seed shows in the picture.
capture_settings=(--size 48x27 --fps 24 --from 31 --frames 3 --seed 7)

case_capture_matches_linux() {
  start_display
  "$LINUX_CAPTURE" --y4m "$WORK/linux.y4m" "${capture_settings[@]}" 2>/dev/null
  # Written twice: the second capture replaces the file the first one left.
  "$CAPTURE" --y4m "$WORK/windows.y4m" --size 8x8 --frames 1 2>/dev/null
  "$CAPTURE" --y4m "$WORK/windows.y4m" "${capture_settings[@]}" 2>"$WORK/stderr" ||
    fail "the capture onto an existing file failed"
  cmp "$WORK/linux.y4m" "$WORK/windows.y4m" || fail "the Windows capture differs from the Linux one"
  # The supersampling filter's tables come from each C library's pow.
  "$LINUX_CAPTURE" --y4m "$WORK/linux_ss.y4m" "${capture_settings[@]}" --supersample 3 2>/dev/null
  "$CAPTURE" --y4m "$WORK/windows_ss.y4m" "${capture_settings[@]}" --supersample 3 2>/dev/null
  cmp "$WORK/linux_ss.y4m" "$WORK/windows_ss.y4m" || fail "the supersampled Windows capture differs from the Linux one"
}

case_y4m_pipe_matches_file() {
  start_display
  "$CAPTURE" --y4m "$WORK/file.y4m" "${capture_settings[@]}" 2>/dev/null
  "$CAPTURE" --y4m - "${capture_settings[@]}" 2>/dev/null | cat >"$WORK/piped.y4m"
  "$CAPTURE" --y4m - "${capture_settings[@]}" 2>/dev/null >"$WORK/redirected.y4m"
  cmp "$WORK/file.y4m" "$WORK/piped.y4m" || fail "--y4m - into a pipe differs from the file"
  cmp "$WORK/file.y4m" "$WORK/redirected.y4m" || fail "--y4m - into a file differs from --y4m FILE"
}

# Started the way Explorer starts it, with no standard error at all, it shows the message
# in a box and exits with the same status once the box is closed.
case_failed_start_without_stderr_shows_a_box() {
  start_display
  (cd "$WORK" && MESA_GL_VERSION_OVERRIDE=3.0 exec "$WINE64" start /wait /unix "$TOVIRA_EXE" >"$WORK/stdout" 2>"$WORK/stderr") &
  app_pid=$!
  pids+=("$app_pid")
  local box="" _
  for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --name '^Tovira$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    app_running || { wait_for_exit 1; fail "ended with status $status and no box"; }
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box appeared"
  wid=$box
  focus_window
  xdotool key Return
  wait_for_exit 20
  [ "$status" -eq 101 ] || fail "exit status $status after the box, expected 101"
}

# The makers' player starts from the unpacked folder, its libraries linked in.
case_live_starts_from_the_folder() {
  start_display
  local live
  live=$(dirname "$TOVIRA_EXE")/tovira-live.exe
  (cd "$(dirname "$TOVIRA_EXE")" && "$WINE64" "$live" --version) >"$WORK/version" 2>"$WORK/stderr" ||
    fail "tovira-live.exe --version failed: $(cat "$WORK/stderr")"
  grep -qx "tovira-live [0-9.]*"$'\r'"\?" "$WORK/version" || fail "--version printed: $(cat "$WORK/version")"
}

# The player under Wine: it starts in a folder of shaders, a save there is on screen (the
# folder's watcher through ReadDirectoryChangesW), and Escape ends it with status 0.
case_live_save_rebuilds() {
  local folder="$WORK/folder" _ shot others=""
  mkdir -p "$folder/src"
  cp -r "$(dirname "$TOVIRA_EXE")/src/shaders" "$folder/src/"
  start_display
  (cd "$folder" && exec "$WINE64" "$(dirname "$TOVIRA_EXE")/tovira-live.exe" >"$WORK/stdout" 2>"$WORK/stderr") &
  app_pid=$!
  pids+=("$app_pid")
  wait_for_window
  wait_for_picture 90
  # Once it draws, it takes keys: sent earlier, Wine may hand them to no one.
  focus_window
  xdotool key F11 F1
  printf '#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n' \
    >"$folder/src/shaders/fragment.glsl"
  for _ in $(seq 240); do
    shot=$(screenshot green)
    others=$(convert "$shot" -fill black +opaque '#00ff00' -fill white -opaque '#00ff00' \
      -format '%[fx:int(w*h*(1-mean))]' info:)
    [ "$others" = 0 ] && break
    sleep 0.25
  done
  [ "$others" = 0 ] || fail "the save was not on screen after 60 s: $others pixels not green"
  grep -q "^built .*fragment.glsl in [0-9]* ms"$'\r'"\?$" "$WORK/stdout" || fail "no build line: $(cat "$WORK/stdout")"
  xdotool key Escape
  wait_for_exit 30
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
}

"case_$1"
echo "PASS: $1"
