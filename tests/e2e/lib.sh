# Shared by the end-to-end cases: the real binary started on a private display
# (tests/support/case_lib.sh), watched and driven.
source "$(dirname "${BASH_SOURCE[0]}")/../support/case_lib.sh" e2e
TOVIRA=${TOVIRA:?path of the tovira binary}
SOURCE_DIR=${SOURCE_DIR:?repository root}
SCREEN_SIZE=${SCREEN_SIZE:-160x90}
# Under Wine one wineserver serves one display, and these cases run one at a time: each
# waits for the wineserver before it to end, and ends its own.
if [ "${TOVIRA_SYSTEM:-}" = Windows ]; then
  timeout 30 wineserver -w || wineserver -k
  trap 'cleanup_case; wineserver -k 2>/dev/null || true' EXIT
fi

# On failure: the program's standard error, and a picture of the screen.
fail_details() {
  if [ -f "$WORK/stderr" ]; then echo "--- tovira stderr:" >&2; cat "$WORK/stderr" >&2; fi
  if [ -n "${app_pid:-}" ] && [ -n "${DISPLAY:-}" ] && [ -n "${wid:-}" ]; then
    local shot
    shot="${TMPDIR:-/tmp}/tovira-e2e-failure-$$.png"
    import -display "$DISPLAY" -window root "$shot" 2>/dev/null && echo "screenshot of the failure: $shot" >&2
  fi
}

# Starts tovira in directory $1 (default: the repository root) with its output captured;
# $started is when, in seconds since the epoch.
start_app() {
  local dir=${1:-$SOURCE_DIR}
  started=$(date +%s.%N)
  (cd "$dir" && exec "$TOVIRA" >"$WORK/stdout" 2>"$WORK/stderr") &
  app_pid=$!
  pids+=("$app_pid")
}

# Seconds since start_app, with a fraction.
seconds_running() {
  echo "$(date +%s.%N) $started" | awk '{printf "%.2f", $1 - $2}'
}

app_running() {
  kill -0 "$app_pid" 2>/dev/null
}

# Fails unless the app is still running after $1 seconds.
expect_running_after() {
  sleep "$1"
  app_running || { wait_for_exit 1; fail "tovira ended with status $status; it should still run"; }
}

# Waits for the app's window and sets $wid. Under Wine the process also owns a hidden
# helper window, so the one shown is taken.
wait_for_window() {
  local i candidate
  for i in $(seq 300); do
    for candidate in $(xdotool search --pid "$app_pid" 2>/dev/null || true); do
      if xwininfo -id "$candidate" 2>/dev/null | grep -q "IsViewable"; then wid=$candidate; return 0; fi
    done
    kill -0 "$app_pid" 2>/dev/null || fail "tovira ended before showing its window"
    sleep 0.1
  done
  fail "no window appeared"
}

# Waits up to $1 seconds for the app to end; sets $status.
wait_for_exit() {
  local limit=$1 _
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      set +e
      wait "$app_pid"
      status=$?
      set -e
      return 0
    fi
    sleep 0.1
  done
  fail "tovira still running after ${limit}s"
}

# Saves the whole screen as $WORK/$1.png and prints that path.
screenshot() {
  local file="$WORK/$1.png"
  import -display "$DISPLAY" -window root "$file" || fail "no screenshot"
  echo "$file"
}

# Prints how many pixels of two screenshots differ.
pixels_differing() {
  local count status=0
  # compare exits 1 when the pictures differ and 2 when it could not compare them.
  count=$(compare -metric AE "$1" "$2" null: 2>&1) || status=$?
  [ "$status" -le 1 ] || fail "cannot compare $1 and $2: $count"
  echo "$count"
}

# Waits up to $1 seconds (default 30) for something other than black on screen: a frame
# past the fade-in's first instant, so the first update has run.
wait_for_picture() {
  local limit=${1:-30} _ shot brightest
  for _ in $(seq $((limit * 5))); do
    shot=$(screenshot waiting)
    brightest=$(convert "$shot" -format '%[fx:int(255 * maxima)]' info:)
    [ "$brightest" -gt 8 ] && return 0
    app_running || fail "tovira ended before drawing a picture"
    sleep 0.2
  done
  fail "the screen stayed black for ${limit}s"
}

# Waits up to $1 seconds for the screen to stop changing, as it does once a frame that
# was being drawn when the program paused has been shown.
wait_for_stillness() {
  local _ before after
  before=$(screenshot still-before)
  for _ in $(seq $(($1 * 2))); do
    sleep 0.5
    after=$(screenshot still-after)
    [ "$(pixels_differing "$before" "$after")" = 0 ] && return 0
    mv "$after" "$before"
  done
  fail "the picture kept changing for $1 s"
}

focus_window() {
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
}

# Waits up to $2 seconds for the window's picture to change twice, the first change seen
# at least $1 seconds after the call: the second frame was taken in after that moment.
wait_for_two_frames_after() {
  local _ start changes=0 before="$WORK/frame-before.png" now="$WORK/frame-now.png"
  start=$(date +%s.%N)
  rm -f "$before"
  for _ in $(seq $(($2 * 10))); do
    sleep 0.1
    [ -f "$before" ] || { import -display "$DISPLAY" -window "$wid" "$before" 2>/dev/null || true; continue; }
    import -display "$DISPLAY" -window "$wid" "$now" 2>/dev/null || continue
    [ "$(pixels_differing "$before" "$now")" != 0 ] || continue
    mv "$now" "$before"
    [ "$changes" -gt 0 ] || awk -v s="$start" -v t="$(date +%s.%N)" -v d="$1" 'BEGIN { exit !(t - s >= d) }' ||
      continue
    changes=$((changes + 1))
    [ "$changes" -lt 2 ] || return 0
  done
  fail "the window drew fewer than two frames in $2 s"
}

# Focuses the window, then waits until the program has taken the focus in: SDL does that
# a moment after the window gets it and then reads which keys are held, so a modifier
# pressed before would be added to the keys still queued. The first two frames show the
# focus's event read; two frames more, begun past SDL's delay, show it taken in.
focus_player() {
  focus_window
  wait_for_two_frames_after 0 60
  wait_for_two_frames_after 1 60
}

expect_clean_exit() {
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
  [ ! -s "$WORK/stdout" ] || fail "unexpected standard output: $(cat "$WORK/stdout")"
  [ ! -s "$WORK/stderr" ] || fail "unexpected standard error"
}
