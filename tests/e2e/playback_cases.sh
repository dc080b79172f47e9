#!/usr/bin/env bash
# The demo left to play: what its first shot shows, and the end it reaches by itself.
source "$(dirname "$0")/lib.sh"

# Prints, for screenshot $1: the mean brightness of the whole screen and the mean red,
# green and blue of its top tenth (0 to 255), then how many pixels of its lower half are
# magenta and cyan, and what share of the lower half (in percent) is grey.
colour_census() {
  convert "$1" -depth 8 txt:- | awk -F'[(),: ]+' '
    NR == 1 { split($0, size, /[ ,]+/); width = size[5]; height = size[6]; next }
    {
      y = $2; r = $3; g = $4; b = $5
      all += r + g + b
      if (y < height / 10) { top++; top_r += r; top_g += g; top_b += b }
      if (y >= height / 2) {
        bottom++
        if (b > r && r > 80 && 4 * g < r) magenta++
        if (g > 100 && b > 100 && 4 * r < g) cyan++
        low = r; if (g < low) low = g; if (b < low) low = b
        high = r; if (g > high) high = g; if (b > high) high = b
        if (low >= 25 && 3 * low >= high && b >= r) grey++
      }
    }
    END {
      printf "%d %d %d %d %d %d %d\n", all / (3 * width * height), top_r / top, top_g / top, top_b / top,
        magenta, cyan, 100 * grey / bottom
    }'
}

# Prints what screenshot $1 lacks of the first shot's picture, or nothing.
first_shot_lacks() {
  local brightness top_r top_g top_b magenta cyan grey
  read -r brightness top_r top_g top_b magenta cyan grey <<<"$(colour_census "$1")"
  [ "$brightness" -ge 20 ] || echo "light (mean brightness $brightness);"
  [ "$top_b" -ge 90 ] && [ "$top_b" -gt "$top_r" ] && [ "$top_b" -gt "$top_g" ] ||
    echo "a blue sky at the top (mean $top_r $top_g $top_b);"
  [ "$magenta" -ge 3 ] || echo "magenta grid lines below ($magenta pixels);"
  [ "$cyan" -ge 3 ] || echo "cyan grid lines below ($cyan pixels);"
  [ "$grey" -ge 5 ] || echo "grey hills below ($grey% of the lower half);"
}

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
  local shot lacks="" i
  for i in $(seq 10); do
    shot=$(screenshot "first-shot-$i")
    lacks=$(first_shot_lacks "$shot" | tr "\n" " ")
    if [ -z "$lacks" ]; then echo "the first shot's picture, $(seconds_running) s in, on screenshot $i"; break; fi
    sleep 0.2
  done
  app_running || fail "tovira ended during the first shot"
  if [ -n "$lacks" ]; then
    local kept="${TMPDIR:-/tmp}/tovira-e2e-picture-$$.png"
    cp "$shot" "$kept"
    fail "the first shot, $(seconds_running) s in, lacks $lacks(screenshot: $kept)"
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
