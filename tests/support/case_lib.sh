# Shared by the script suites (tests/e2e, tests/tools, tests/windows) and
# scripts/test-windows:  source tests/support/case_lib.sh NAME
# A work folder $WORK (tovira-NAME.* under TMPDIR), removed on exit after every process in
# $pids has been stopped by its PID, whatever happens; fail, skip_on, running; and
# start_display, a private X display with a window manager.
set -euo pipefail

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tovira-${1:-case}.XXXXXX")
# ImageMagick's own temporary files, which a screenshot or a comparison that is stopped
# leaves behind, go with the work folder.
export MAGICK_TEMPORARY_PATH=$WORK
pids=()
xvfb_pid="" xvfb_display=""

# True while the process runs: an ended child stays a zombie until waited for.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  [[ ${stat##*) } != Z* ]]
}

stop_processes() {
  local pid i alive
  # Newest first, and politely, so the X server removes its lock and socket; whatever is
  # still there after two seconds is killed.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null || true; done
  for _ in $(seq 20); do
    alive=0
    for pid in "${pids[@]}"; do running "$pid" && alive=1; done
    [ "$alive" = 1 ] || break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
  # A killed server leaves its lock and socket behind; they are removed if still its own.
  if [ -n "$xvfb_display" ] && [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$xvfb_display-lock")" = "$xvfb_pid" ]; then
    rm -f "/tmp/.X$xvfb_display-lock" "/tmp/.X11-unix/X$xvfb_display"
  fi
  xvfb_pid="" xvfb_display=""
}

cleanup_case() {
  stop_processes
  if [ "${KEEP_WORK:-0}" = 1 ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup_case EXIT

# skip_on SYSTEM REASON: a case that cannot hold on SYSTEM (TOVIRA_SYSTEM, as CMake
# names it) ends here with status 77.
skip_on() { [ "${TOVIRA_SYSTEM:-}" != "$1" ] || { echo "SKIP: $2"; exit 77; }; }

# A suite that has more to say on failure defines fail_details.
fail() {
  echo "FAIL: $*" >&2
  if declare -F fail_details >/dev/null; then fail_details; fi
  exit 1
}

# Windows ends the lines of standard error with CR LF.
lf_lines() { sed -i 's/\r$//' "$1"; }

# Starts Xvfb on a free display (SCREEN_SIZE, default 160x90), then openbox, so that full
# screen is real, and exports DISPLAY. The root is black (-br), so anything else on screen
# was drawn by a program.
start_display() {
  local fifo="$WORK/display" number="" part _ attempt status
  mkfifo "$fifo"
  # A loaded machine can take many seconds to bring the server up, so it is waited for
  # while it runs. One that gives up first, as when another case took the same display
  # at the same moment, is started again.
  for attempt in 1 2 3 4 5; do
    Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-160x90}x24" -br -nolisten tcp 3>"$fifo" >>"$WORK/xvfb.log" 2>&1 &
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
  xvfb_display=$number
  export DISPLAY=":$number"
  local wm_pid=""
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
