#!/usr/bin/env bash
# The two tools as a maker runs them: outputs, their formats, and refused input.
set -euo pipefail
CAPTURE=${CAPTURE:?}
BENCH=${BENCH:?}
source "$(dirname "$0")/../support/case_lib.sh" tools

# --version: the name and the project's version on standard output, and nothing else; no
# output option needed.
case_versions() {
  local pair name tool
  for pair in "tovira-capture=$CAPTURE" "tovira-bench=$BENCH"; do
    name=${pair%%=*} tool=${pair#*=}
    "$tool" --version >"$WORK/out" 2>"$WORK/err" || fail "$name --version failed: $(cat "$WORK/err")"
    lf_lines "$WORK/out"
    [ "$(cat "$WORK/out")" = "$name ${VERSION:?}" ] || fail "$name --version printed: $(cat "$WORK/out")"
    [ ! -s "$WORK/err" ] || fail "$name --version wrote to standard error: $(cat "$WORK/err")"
  done
}

case_identical_captures() {
  # Shot 3 looks down at the loaves, so the seed shows in the picture.
  "$CAPTURE" --y4m "$WORK/a.y4m" --size 32x18 --fps 10 --from 31 --frames 2 --seed 7 2>/dev/null
  "$CAPTURE" --y4m "$WORK/b.y4m" --size 32x18 --fps 10 --from 31 --frames 2 --seed 7 2>/dev/null
  cmp -s "$WORK/a.y4m" "$WORK/b.y4m" || fail "two captures with the same settings differ"
  "$CAPTURE" --y4m "$WORK/c.y4m" --size 32x18 --fps 10 --from 31 --frames 2 --seed 8 2>/dev/null
  ! cmp -s "$WORK/a.y4m" "$WORK/c.y4m" || fail "another seed gave the same capture"
}

case_y4m_layout() {
  "$CAPTURE" --y4m - --size 40x20 --fps 25 --frames 3 2>"$WORK/err" >"$WORK/out.y4m"
  lf_lines "$WORK/err"
  local header
  header=$(head -n 1 "$WORK/out.y4m")
  [ "$header" = "YUV4MPEG2 W40 H20 F25:1 Ip A1:1 C444 XCOLORRANGE=LIMITED" ] || fail "header: $header"
  local expected=$(( ${#header} + 1 + 3 * (6 + 40 * 20 * 3) ))
  [ "$(stat -c %s "$WORK/out.y4m")" -eq "$expected" ] || fail "size $(stat -c %s "$WORK/out.y4m"), expected $expected"
  [ "$(grep -c "^tovira-capture: seed 1$" "$WORK/err")" -eq 1 ] || fail "seed not printed"
  grep -q "frame " "$WORK/err" && fail "progress shown on a non-terminal"
  return 0
}

case_png_frames() {
  "$CAPTURE" --png "$WORK/frames/deep" --size 24x12 --fps 2 --from 14 --frames 3 2>/dev/null
  [ "$(ls "$WORK/frames/deep")" = "$(printf 'frame_000028.png\nframe_000029.png\nframe_000030.png')" ] ||
    fail "frames: $(ls "$WORK/frames/deep")"
  [ "$(identify -format '%w %h' "$WORK/frames/deep/frame_000030.png")" = "24 12" ] || fail "PNG is not 24x12"
}

case_png_compressions() {
  # A frame from each of three shots: the same pixels whichever compression, in other bytes.
  local from name compression
  for from in 5 31 95; do
    "$CAPTURE" --png "$WORK/default" --size 96x54 --from "$from" --frames 1 --quiet 2>/dev/null
    for compression in fast small; do
      "$CAPTURE" --png "$WORK/$compression" --png-compression "$compression" --size 96x54 --from "$from" --frames 1 \
        --quiet 2>/dev/null
    done
  done
  diff -r "$WORK/default" "$WORK/fast" >/dev/null || fail "the default compression is not fast"
  [ "$(ls "$WORK/fast" | wc -l)" -eq 3 ] || fail "frames: $(ls "$WORK/fast")"
  for name in $(ls "$WORK/fast"); do
    ! cmp -s "$WORK/fast/$name" "$WORK/small/$name" || fail "$name: fast and small wrote the same bytes"
    [ "$(compare -metric AE "$WORK/fast/$name" "$WORK/small/$name" null: 2>&1)" = 0 ] ||
      fail "$name: fast and small hold different pixels"
  done
}

case_progress_on_request() {
  "$CAPTURE" --y4m "$WORK/p.y4m" --size 8x8 --frames 4 --progress 2>"$WORK/err"
  grep -q "frame 4/4" "$WORK/err" || fail "no progress with --progress"
  # For a program: whole lines, counts that only grow, the last one all the frames.
  "$CAPTURE" --png "$WORK/p" --size 8x8 --frames 4 --progress-lines 2>"$WORK/err"
  lf_lines "$WORK/err"
  grep -v "^tovira-capture: seed 1$" "$WORK/err" | awk -F '[ /]' '
    $0 !~ /^frame [0-9]+\/4$/ || $2 <= last { bad = 1 } { last = $2 } END { exit bad || last != 4 }' ||
    fail "--progress-lines wrote: $(cat -A "$WORK/err")"
}

# expect_status STATUS MESSAGE TOOL ARGS...: the tool ends with STATUS and MESSAGE on stderr.
expect_status() {
  local expected=$1 message=$2 tool=$3 status
  shift 3
  set +e
  "$tool" "$@" >"$WORK/out" 2>"$WORK/err"
  status=$?
  set -e
  lf_lines "$WORK/err"
  [ "$status" -eq "$expected" ] || fail "$*: status $status, expected $expected; stderr: $(cat "$WORK/err")"
  grep -qxF -- "$message" "$WORK/err" || fail "$*: stderr was: $(cat "$WORK/err")"
}

# A usage error: status 2, the reason, and where to look.
expect_refused() {
  local message=$1
  shift
  expect_status 2 "tovira-capture: $message" "$CAPTURE" "$@"
  grep -qxF "(see tovira-capture --help)" "$WORK/err" || fail "$*: no pointer to --help"
}

case_refused_input() {
  expect_refused "unknown option: --speed" --png "$WORK/x" --speed 2
  expect_refused "--size takes WIDTHxHEIGHT, each from 1 to 16384, not '0x10'" --png "$WORK/x" --size 0x10
  expect_refused "--fps takes a whole number from 1 to 1000, not '-5'" --png "$WORK/x" --fps -5
  expect_refused "--from takes seconds from 0 to 105, not '200'" --png "$WORK/x" --from 200
  expect_refused "--frames 9223372036854775807 runs past the end of the demo (frame 6300 at 60 fps)" \
    --png "$WORK/x" --frames 9223372036854775807
  expect_refused "--png is given twice" --png "$WORK/x" --png "$WORK/x"
  expect_refused "--supersample takes a whole number from 1 to 4, not '0'" --png "$WORK/x" --supersample 0
  expect_refused "--supersample 4 renders --size 4097x10 as 16388x40 frames, larger than GL's limit of 16384 a side" \
    --png "$WORK/x" --size 4097x10 --supersample 4
  expect_refused "--png-compression applies only to --png" --y4m "$WORK/x.y4m" --png-compression small
  [ ! -e "$WORK/x.y4m" ] || fail "a refused run made its stream"
  [ ! -e "$WORK/x" ] || fail "a refused run made its output folder"
  (cd "$WORK" && expect_refused "--png takes a folder name, not '-'" --png - --size 8x8 --frames 1)
  [ ! -e "$WORK/-" ] || fail "a refused run made a folder named -"
  (cd "$WORK" && expect_refused "--y4m needs a value" --y4m --quiet --size 8x8 --frames 1)
  [ ! -e "$WORK/--quiet" ] || fail "a missing value wrote a file named --quiet"
  touch "$WORK/file"
  expect_status 1 "tovira-capture: cannot create folder $WORK/file/frames: Not a directory" \
    "$CAPTURE" --png "$WORK/file/frames" --size 8x8 --frames 1
}

case_full_disk() {
  skip_on Windows "Windows has no /dev/full"
  expect_status 1 "tovira-capture: cannot write /dev/full: No space left on device" \
    "$CAPTURE" --y4m /dev/full --size 64x64 --frames 20
}

case_closed_pipe() {
  set +e
  "$CAPTURE" --y4m - --size 64x64 --frames 30 2>"$WORK/err" | head -c 10 >/dev/null
  local status=${PIPESTATUS[0]}
  set -e
  [ "$status" -eq 1 ] || fail "status $status after the reader left"
  grep -q "output closed" "$WORK/err" || fail "stderr: $(cat "$WORK/err")"
}

case_no_partial_file() {
  skip_on Windows "ulimit -f limits the Wine process, not a Windows program; Windows has no file size signal"
  # The file size limit cuts the writes short: nothing is left under the name or beside it.
  set +e
  (ulimit -f 100; "$CAPTURE" --y4m "$WORK/cut.y4m" --size 64x64 --frames 10 2>"$WORK/err")
  set -e
  [ ! -e "$WORK/cut.y4m" ] || fail "a failed capture left cut.y4m"
  [ -z "$(ls "$WORK" | grep partial)" ] || fail "a failed capture left its partial file"
}

case_bench_table() {
  "$BENCH" --size 16x9 --frames-per-shot 1 --json "$WORK/b.json" --svg "$WORK/b.svg" >"$WORK/table"
  local rows
  rows=$(grep -cE "^  [1-6] " "$WORK/table")
  [ "$rows" -eq 6 ] || fail "table has $rows shot rows: $(cat "$WORK/table")"
  grep -qE "^  all " "$WORK/table" || fail "no row for the whole timeline"
  grep -q "CPU side of a frame" "$WORK/table" || fail "no CPU figure"
  grep -q '"shots": \[' "$WORK/b.json" || fail "JSON without shots"
  grep -q "<svg" "$WORK/b.svg" || fail "no SVG"
}

case_bench_outputs_first() {
  # Each must fail at once, before a frame is timed (a run of the defaults takes minutes).
  local started
  for option in --json --svg; do
    started=$SECONDS
    expect_status 1 "tovira-bench: cannot open $WORK/none/b.out: No such file or directory" \
      "$BENCH" "$option" "$WORK/none/b.out"
    [ $((SECONDS - started)) -lt 20 ] || fail "$option into a missing folder took $((SECONDS - started)) s"
    grep -q "seed" "$WORK/err" && fail "$option into a missing folder started the run"
  done
  expect_status 2 "tovira-bench: --json is given twice" "$BENCH" --json "$WORK/a" --json "$WORK/b"
  expect_status 1 "tovira-bench: --compare $WORK/none.glsl: failed to read shader source file: No such file or directory (os error 2)" \
    "$BENCH" --size 8x8 --frames-per-shot 1 --compare "$WORK/none.glsl"
  grep -qxF "tovira-bench: seed 1" "$WORK/err" || fail "bench does not print its seed"
  [ ! -s "$WORK/out" ] || fail "a failed comparison printed a table"
}

case_bench_keeps_reports() {
  # A bench that fails leaves the reports of the last good run byte for byte, and nothing beside them.
  mkdir "$WORK/reports"
  printf '{"an": "earlier run"}\n' >"$WORK/reports/b.json"
  printf '<svg>earlier</svg>\n' >"$WORK/reports/b.svg"
  cp -p "$WORK/reports/b.json" "$WORK/before.json"
  cp -p "$WORK/reports/b.svg" "$WORK/before.svg"
  printf 'void main() { this is no GLSL }\n' >"$WORK/broken.glsl"
  local shader status
  for shader in "$WORK/none.glsl" "$WORK/broken.glsl"; do
    status=0
    "$BENCH" --size 8x8 --frames-per-shot 1 --compare "$shader" --json "$WORK/reports/b.json" \
      --svg "$WORK/reports/b.svg" >/dev/null 2>"$WORK/err" || status=$?
    lf_lines "$WORK/err"
    [ "$status" -eq 1 ] || fail "--compare $shader: status $status; stderr: $(cat "$WORK/err")"
    grep -q "^tovira-bench: --compare $shader: " "$WORK/err" || fail "--compare $shader: stderr: $(cat "$WORK/err")"
    cmp -s "$WORK/reports/b.json" "$WORK/before.json" || fail "--compare $shader changed the JSON report"
    cmp -s "$WORK/reports/b.svg" "$WORK/before.svg" || fail "--compare $shader changed the SVG report"
    [ "$(ls -A "$WORK/reports" | tr '\n' ' ')" = "b.json b.svg " ] || fail "left beside the reports: $(ls -A "$WORK/reports")"
  done
}

# The shipped shader folder, and a maker's copy of it under $WORK/NAME.
SHIPPED=$(cd "$(dirname "$0")/../../src/shaders" && pwd)
shader_folder() {
  mkdir "$WORK/$1"
  cp "$SHIPPED/vertex.glsl" "$SHIPPED/fragment.glsl" "$WORK/$1/"
}

case_shaders_green() {
  shader_folder green
  printf '#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n' \
    >"$WORK/green/fragment.glsl"
  "$CAPTURE" --png "$WORK/frames" --size 32x18 --from 31 --frames 2 --shaders "$WORK/green" 2>"$WORK/err" ||
    fail "status $?: $(cat "$WORK/err")"
  convert -size 32x18 xc:'#00ff00' "$WORK/green.png"
  local frame
  for frame in frame_001860.png frame_001861.png; do
    [ "$(compare -metric AE "$WORK/frames/$frame" "$WORK/green.png" null: 2>&1)" = 0 ] ||
      fail "$frame is not all green: $(convert "$WORK/frames/$frame" -format %c histogram:info:- | head -3)"
  done
  # The built-in texts draw the scene.
  "$CAPTURE" --png "$WORK/scene" --size 32x18 --from 31 --frames 1 2>/dev/null
  [ "$(compare -metric AE "$WORK/scene/frame_001860.png" "$WORK/green.png" null: 2>&1)" != 0 ] ||
    fail "the capture without --shaders is green too"
}

# The work key names the texts a capture renders: the shipped ones, built in or copied
# into a folder, give one key, a changed fragment text another.
case_work_key_follows_shaders() {
  shader_folder copy
  shader_folder changed
  printf '\n' >>"$WORK/changed/fragment.glsl"
  local built_in copy changed
  built_in=$("$CAPTURE" --print-work-key --size 32x18) || fail "status $?"
  copy=$("$CAPTURE" --print-work-key --size 32x18 --shaders "$WORK/copy") || fail "status $?"
  changed=$("$CAPTURE" --print-work-key --size 32x18 --shaders "$WORK/changed") || fail "status $?"
  [ "$copy" = "$built_in" ] || fail "a copy of the shipped shaders keys $copy, the built-in texts $built_in"
  [ "$changed" != "$built_in" ] || fail "a changed fragment text keeps the key $built_in"
}

# expect_shader_refusal MESSAGE-START ARGS...: both tools end with status 2, the
# reason starting with MESSAGE-START, and write nothing.
expect_shader_refusal() {
  local start=$1 pair name tool status
  shift
  for pair in "tovira-capture=$CAPTURE --png $WORK/frames --size 8x8 --frames 1" \
              "tovira-bench=$BENCH --size 8x8 --frames-per-shot 1 --json $WORK/b.json"; do
    name=${pair%%=*} tool=${pair#*=}
    status=0
    $tool "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
    lf_lines "$WORK/err"
    [ "$status" -eq 2 ] || fail "$name $*: status $status; stderr: $(cat "$WORK/err")"
    grep -qF -- "$name: $start" "$WORK/err" || fail "$name $*: stderr: $(cat "$WORK/err")"
    ! grep -q "see $name --help" "$WORK/err" || fail "$name $*: a shader's fault pointed at --help"
    [ ! -e "$WORK/frames" ] && [ ! -e "$WORK/b.json" ] || fail "$name $*: wrote its output"
  done
}

case_shaders_broken() {
  shader_folder broken
  printf '#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(1.0) oops; }\n' \
    >"$WORK/broken/fragment.glsl"
  expect_shader_refusal "$WORK/broken/fragment.glsl: 0:3(" --shaders "$WORK/broken"
  grep -q "error" "$WORK/err" || fail "no compile log: $(cat "$WORK/err")"
  # Each shader compiles but the pair does not link: reported the same way.
  shader_folder unlinked
  printf '#version 330 core\nlayout (location = 0) in vec3 Position;\nout vec3 shade;\nvoid main() { shade = Position; gl_Position = vec4(Position, 1.0); }\n' \
    >"$WORK/unlinked/vertex.glsl"
  printf '#version 330 core\nin vec4 shade;\nout vec4 FragColor;\nvoid main() { FragColor = shade; }\n' \
    >"$WORK/unlinked/fragment.glsl"
  expect_shader_refusal "$WORK/unlinked/vertex.glsl and $WORK/unlinked/fragment.glsl do not link: " \
    --shaders "$WORK/unlinked"
  shader_folder latin1
  printf '// caf\xe9\n' >>"$WORK/latin1/vertex.glsl"
  expect_shader_refusal "$WORK/latin1/vertex.glsl: failed to read shader source file: stream did not contain valid UTF-8" \
    --shaders "$WORK/latin1"
}

case_shaders_missing() {
  local missing="failed to read shader source file: No such file or directory (os error 2)"
  expect_shader_refusal "$WORK/none/vertex.glsl: $missing" --shaders "$WORK/none"
  # Read before any GL: the run has not begun.
  ! grep -q "seed" "$WORK/err" || fail "a missing folder started the run: $(cat "$WORK/err")"
  shader_folder half
  rm "$WORK/half/fragment.glsl"
  expect_shader_refusal "$WORK/half/fragment.glsl: $missing" --shaders "$WORK/half/"
}

# The bench's table as "shot max-diff differing" lines, the whole run's row as "all ...".
difference_columns() { awk '$1 ~ /^([1-6]|all)$/ && NF == 8 { print $1, $7, $8 }' "$1"; }

case_bench_shaders_compare() {
  shader_folder copy
  local args=(--size 24x12 --frames-per-shot 1 --shaders "$WORK/copy")
  "$BENCH" "${args[@]}" --compare "$SHIPPED/fragment.glsl" --json "$WORK/same.json" >"$WORK/same" 2>"$WORK/err" ||
    fail "status $?: $(cat "$WORK/err")"
  lf_lines "$WORK/same"
  [ "$(difference_columns "$WORK/same" | awk '$2 == 0 && $3 == 0' | wc -l)" -eq 7 ] ||
    fail "the shipped shader against a copy of itself differs: $(cat "$WORK/same")"
  [ "$(grep -o '"max_difference": 0, "differing_pixels": 0' "$WORK/same.json" | wc -l)" -ge 12 ] ||
    fail "JSON without per-shot and per-frame differences: $(cat "$WORK/same.json")"
  # A bluer sky: every shot shows sky, so every shot differs; the whole run's row sums them.
  sed 's/^const vec3 SKY_COLOR = .*/const vec3 SKY_COLOR = vec3(0.06, 0.03, 0.99);/' "$SHIPPED/fragment.glsl" \
    >"$WORK/bluer.glsl"
  ! cmp -s "$WORK/bluer.glsl" "$SHIPPED/fragment.glsl" || fail "the sky's colour was not changed"
  "$BENCH" "${args[@]}" --compare "$WORK/bluer.glsl" >"$WORK/bluer" 2>"$WORK/err" || fail "status $?: $(cat "$WORK/err")"
  lf_lines "$WORK/bluer"
  [ "$(difference_columns "$WORK/bluer" | wc -l)" -eq 7 ] || fail "no difference columns: $(cat "$WORK/bluer")"
  difference_columns "$WORK/bluer" | awk '
    $1 != "all" { if ($2 < 1 || $3 < 1 || $3 > 24 * 12) bad = 1; sum += $3; if ($2 > largest) largest = $2 }
    $1 == "all" { all = $3; all_largest = $2 }
    END { exit bad || all != sum || all_largest != largest }' || fail "a changed sky gave: $(cat "$WORK/bluer")"
}

"case_$1"
echo "PASS: $1"
