#!/usr/bin/env bash
# The demo left to play: what its first shot shows, and the end it reaches by itself.
source "$(dirname "$0")/lib.sh"

# The loaves start at random places, and one passing close to the camera can hide
# everything for a moment, so the first of several frames that shows it all will do.
case_first_shot_picture() {
  SCREEN_SIZE=240x135
  start_display
  start_app
  wait_for_window
  wait_for_picture
  # Past the two-second fade-in, counted from the first picture, however late it came.
  local faded
  faded=$(echo "$(seconds_running) 2.2" | awk '{print $1 + $2}')
  while awk -v s="$(seconds_running)" -v f="$faded" 'BEGIN { exit !(s < f) }'; do sleep 0.1; done
  local shot lacks="" looked=0 i
  for i in $(seq 10); do
    shot=$(screenshot "first-shot-$i")
    if lacks=$(python3 "$(dirname "$0")/../support/first_shot.py" "$shot"); then
      looked=1
      echo "the first shot's picture, $(seconds_running) s in, on screenshot $i"
      break
    fi
    sleep 0.2
  done
  app_running || fail "tovira ended during the first shot"
  if [ "$looked" = 0 ]; then
    local kept="${TMPDIR:-/tmp}/tovira-e2e-picture-$$.png"
    cp "$shot" "$kept"
    fail "the first shot, $(seconds_running) s in, lacks $lacks (screenshot: $kept)"
  fi
}

# Six shots of 105 s in all, each boundary up to a frame late. The demo's clock starts
# just before its first picture, however long a loaded machine takes to get there.
case_ends_by_itself() {
  start_display
  start_app
  wait_for_window
  wait_for_picture
  local shown took
  shown=$(seconds_running)
  wait_for_exit $((${shown%.*} + 140))
  took=$(seconds_running)
  echo "the run took $took s, $shown s of it before the first picture"
  awk -v s="$took" -v p="$shown" 'BEGIN { exit !(s >= 104 && s - p <= 110) }' ||
    fail "the run took $took s, $shown s of it before the first picture: not 104 s or more, and 110 s or less after it"
  expect_clean_exit
}

"case_$1"
echo "PASS: $1"
