# Shared by the end-to-end cases: a private X display with a window manager, the real
# binary started on it, and clean-up of every process by PID, whatever happens.
set -euo pipefail

TOVIRA=${TOVIRA:?path of the tovira binary}
SOURCE_DIR=${SOURCE_DIR:?repository root}
SCREEN_SIZE=${SCREEN_SIZE:-160x90}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tovira-e2e.XXXXXX")
pids=()

# True while the process runs: an ended child stays a zombie until waited for.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  [[ ${stat##*) } != Z* ]]
}

cleanup() {
  local pid i alive
  # Newest first, and politely, so the X server removes its lock and socket for the
  # next case; whatever is still there after two seconds is killed.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null || true; done
  for i in $(seq 20); do
    alive=0
    for pid in "${pids[@]}"; do running "$pid" && alive=1; done
    [ "$alive" = 1 ] || break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "${KEEP_WORK:-0}" = 1 ]; then echo "e2e: kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# skip_on SYSTEM REASON: a case that cannot hold on SYSTEM (TOVIRA_SYSTEM, as CMake
# names it) ends here with status 77.
skip_on() { [ "${TOVIRA_SYSTEM:-}" != "$1" ] || { echo "SKIP: $2"; exit 77; }; }

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$WORK/stderr" ]; then echo "--- tovira stderr:" >&2; cat "$WORK/stderr" >&2; fi
  if [ -n "${app_pid:-}" ] && [ -n "${DISPLAY:-}" ] && [ -n "${wid:-}" ]; then
    local shot
    shot="${TMPDIR:-/tmp}/tovira-e2e-failure-$$.png"
    import -display "$DISPLAY" -window root "$shot" 2>/dev/null && echo "screenshot of the failure: $shot" >&2
  fi
  exit 1
}

# Starts Xvfb on a free display, then openbox, so that full screen is real. The root is
# black (-br), so anything else on screen was drawn by the program.
start_display() {
  local fifo="$WORK/display" number="" part xvfb_pid _ attempt status
  mkfifo "$fifo"
  # A loaded machine can take many seconds to bring the server up, so it is waited for
  # while it runs. One that gives up first, as when another case took the same display
  # at the same moment, is started again.
  for attempt in 1 2 3 4 5; do
    Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE}x24" -br -nolisten tcp 3>"$fifo" >>"$WORK/xvfb.log" 2>&1 &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    exec 4<"$fifo"
    status=0
    number=""
    for _ in $(seq 600); do
      # A read that times out keeps what it has read of the line, so the rest is added.
      part=""
      read -r -t 0.1 part <&4 && { number+=$part; break; }
      status=$?
      number+=$part
      # Above 128 the read timed out; otherwise the server closed the pipe without a number.
      [ "$status" -gt 128 ] || { number=""; break; }
    done
    exec 4<&-
    [ -n "$number" ] && break
    [ "$status" -le 128 ] || fail "Xvfb gave no display in a minute: $(cat "$WORK/xvfb.log")"
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  done
  [ -n "$number" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$number"
  local _ wm_pid=""
  # On a loaded machine a first client can fail to connect to a fresh server, so the
  # window manager is started again until it is up.
  for _ in $(seq 300); do
    wmctrl -m >/dev/null 2>&1 && return 0
    if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
      openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
      wm_pid=$!
      pids+=("$wm_pid")
    fi
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$WORK/openbox.log")"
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
