#!/usr/bin/env bash
# The capture pipeline from outside: the same bytes for any number of encoder threads and
# any cut into chunks, in every output and supersampled, failures that stop it cleanly (out
# of memory too), stop signals (a stalled reader too), concurrent runs, the farm (its
# refusals and its stop), the supersampled frames against ImageMagick's filter, and ffmpeg
# reading our colours as BT.709.
set -euo pipefail
CAPTURE=${CAPTURE:?}
BENCH=${BENCH:?}
FARM=${FARM:?}
source "$(dirname "$0")/../support/case_lib.sh" pipeline
capture() { "$CAPTURE" --size 64x36 --quiet "$@"; }

# Nothing but the named entries in the work folder: no temporary file left behind.
expect_only() {
  local left
  left=$(cd "$WORK" && ls -A | sort | tr '\n' ' ')
  [ "${left% }" = "$*" ] || fail "left in the work folder: $left (expected $*)"
}

# Each output a case writes: any options of its own, then the output option.
outputs=("--png" "--png-compression small --png" "--y4m")

case_jobs_identity() {
  # Shot 3 looks down at the loaves, so seed and motion show in every frame.
  local output settings
  for settings in "" "--supersample 3"; do
    for output in "${outputs[@]}"; do
      rm -rf "$WORK/one" "$WORK/five"
      # shellcheck disable=SC2086 # the option words
      capture $output "$WORK/one" $settings --fps 10 --from 31 --frames 9 --seed 7 --jobs 1
      # shellcheck disable=SC2086
      capture $output "$WORK/five" $settings --fps 10 --from 31 --frames 9 --seed 7 --jobs 5
      if [[ $output == *--png ]]; then
        [ "$(ls "$WORK/five" | wc -l)" -eq 9 ] || fail "$output $settings: $(ls "$WORK/five")"
        diff -r "$WORK/one" "$WORK/five" >/dev/null || fail "$output $settings: frames differ between --jobs 1 and --jobs 5"
      else
        cmp -s "$WORK/one" "$WORK/five" || fail "$output $settings: the stream differs between --jobs 1 and --jobs 5"
      fi
    done
  done
}

# Captures fps, the whole range's first and end, then the cuts between chunks, with the
# options in $settings, into every output.
join_case() {
  local name=$1 fps=$2 first=$3 end=$4
  shift 4
  local cuts=("$first" "$@" "$end") output i
  for output in "${outputs[@]}"; do
    rm -rf "$WORK/whole" "$WORK/parts" "$WORK/whole.y4m" "$WORK/joined.y4m"
    mkdir -p "$WORK/parts"
    # shellcheck disable=SC2086 # the option words
    if [[ $output == *--png ]]; then
      capture $output "$WORK/whole" $settings --fps "$fps" --from-frame "$first" --to-frame "$end" --jobs 3
    else
      capture $output "$WORK/whole.y4m" $settings --fps "$fps" --from-frame "$first" --to-frame "$end" --jobs 3
    fi
    for (( i = 0; i + 1 < ${#cuts[@]}; i++ )); do
      # shellcheck disable=SC2086
      if [[ $output == *--png ]]; then
        capture $output "$WORK/parts" $settings --fps "$fps" --from-frame "${cuts[i]}" --to-frame "${cuts[i + 1]}" --jobs 2
      else
        capture $output "$WORK/parts/$i.y4m" $settings --fps "$fps" --from-frame "${cuts[i]}" --to-frame "${cuts[i + 1]}" --jobs 2
        if [ "$i" -eq 0 ]; then cat "$WORK/parts/0.y4m"; else tail -n +2 "$WORK/parts/$i.y4m"; fi >>"$WORK/joined.y4m"
      fi
    done
    if [[ $output == *--png ]]; then
      diff -r "$WORK/whole" "$WORK/parts" >/dev/null || fail "$name, $output $settings: PNG chunks are not the whole range's frames"
    else
      cmp -s "$WORK/whole.y4m" "$WORK/joined.y4m" || fail "$name, $output $settings: joined .y4m chunks differ from the whole range"
    fi
  done
}

case_chunks_join() {
  local settings
  for settings in "" "--supersample 3"; do
    #         name             fps first end   cuts
    join_case plain            10  100   109   103 106
    join_case shot_boundary    10  147   153   150        # shot 2 starts at 15 s
    join_case demo_end         10  1046  1051  1049 1050  # frame 1050 is the demo's last at 10 fps
    # Without an end a chunk runs to the demo's own end, as the whole does.
    # shellcheck disable=SC2086
    capture --y4m "$WORK/tail.y4m" $settings --fps 10 --from-frame 1049
    { head -n 1 "$WORK/tail.y4m"; tail -c "$(( 2 * (6 + 64 * 36 * 3) ))" "$WORK/joined.y4m"; } | cmp -s - "$WORK/tail.y4m" ||
      fail "$settings: a chunk to the demo's end differs from the same frames of the whole"
  done
}

case_reader_leaves() {
  local jobs status frame_bytes=$(( 6 + 64 * 36 * 3 )) header_bytes
  capture --y4m "$WORK/one.y4m" --frames 1 2>/dev/null
  header_bytes=$(head -n 1 "$WORK/one.y4m" | wc -c)
  rm "$WORK/one.y4m"
  for jobs in 1 4; do
    # A reader that takes the header and one frame, then leaves.
    set +e
    timeout 120 "$CAPTURE" --size 64x36 --quiet --y4m - --frames 40 --jobs "$jobs" 2>"$WORK/err" |
      head -c "$(( header_bytes + frame_bytes ))" >/dev/null
    status=${PIPESTATUS[0]}
    set -e
    lf_lines "$WORK/err"
    [ "$status" -eq 1 ] || fail "--jobs $jobs: status $status after the reader left"
    grep -qx "tovira-capture: cannot write -: output closed" "$WORK/err" || fail "closed pipe: $(cat "$WORK/err")"
    rm "$WORK/err"
    expect_only
  done
}

case_disk_refuses() {
  skip_on Windows "Windows has no /dev/full, and ulimit -f limits the Wine process, not a Windows program"
  local jobs status
  for jobs in 1 4; do
    set +e
    timeout 120 "$CAPTURE" --size 64x36 --quiet --y4m /dev/full --frames 40 --jobs "$jobs" 2>"$WORK/err"
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "--jobs $jobs: status $status on a full disk"
    grep -qx "tovira-capture: cannot write /dev/full: No space left on device" "$WORK/err" || fail "full: $(cat "$WORK/err")"

    # A file that can grow no further: nothing under its name, nothing beside it.
    set +e
    (ulimit -f 40; timeout 120 "$CAPTURE" --size 64x36 --quiet --y4m "$WORK/cut.y4m" --frames 40 --jobs "$jobs" 2>"$WORK/err")
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "--jobs $jobs: status $status at the file size limit"
    grep -q "cannot write $WORK/cut.y4m: File too large" "$WORK/err" || fail "limit: $(cat "$WORK/err")"
    rm "$WORK/err"
    expect_only
  done
}

case_out_of_memory() {
  skip_on Windows "ulimit -v limits the Wine process, not a Windows program"
  # Fixed thread counts and one malloc arena keep the address space a run needs the same
  # on any machine: 500 MB hold the GL context and a 4096x4096 framebuffer, but not the
  # frame read back from it, nor 1024 encoder threads.
  export MALLOC_ARENA_MAX=1 LP_NUM_THREADS=4
  (ulimit -v 500000; "$CAPTURE" --help >/dev/null 2>&1) ||
    { echo "SKIP: the capture cannot start under ulimit -v (a sanitizer reserves its shadow memory)"; exit 77; }
  local jobs size supersample message status
  while read -r jobs size supersample message; do
    status=0
    (ulimit -v 500000; "$CAPTURE" --quiet --size "$size" --supersample "$supersample" --jobs "$jobs" \
      --y4m "$WORK/big.y4m" --frames 1 2>"$WORK/err") || status=$?
    [ "$status" -eq 1 ] || fail "--jobs $jobs --supersample $supersample: status $status; stderr: $(cat "$WORK/err")"
    grep -qxF "tovira-capture: $message" "$WORK/err" || fail "--jobs $jobs --supersample $supersample: stderr: $(cat "$WORK/err")"
    rm "$WORK/err"
    expect_only
  done <<'EOF'
1    4096x4096 1 the frames do not fit in memory (a smaller --size or --supersample, or fewer --jobs, need less)
1    1024x1024 4 the frames do not fit in memory (a smaller --size or --supersample, or fewer --jobs, need less)
1024 4096x4096 1 cannot start the encoder threads: Resource temporarily unavailable
EOF
}

# Starts a command in the background, its standard error in $WORK/err, and waits until
# that shows `ready`. Its PID is then in $started.
start_until() {
  local ready=$1
  shift
  "$@" 2>"$WORK/err" &
  started=$! started_command="$*"
  until grep -q "$ready" "$WORK/err" 2>/dev/null; do
    kill -0 "$started" 2>/dev/null || fail "$started_command: ended before it was stopped: $(cat "$WORK/err")"
    sleep 0.1
  done
}

# Sends `signal` to $started alone and expects `status` within `limit` seconds.
stop_within() {
  local limit=$1 signal=$2 status=$3 sent=${EPOCHREALTIME/[.,]/} took
  kill "-$signal" "$started"
  while kill -0 "$started" 2>/dev/null; do
    took=$(( ${EPOCHREALTIME/[.,]/} - sent ))
    [ "$took" -lt $(( limit * 1000000 )) ] ||
      { kill -KILL "$started"; fail "$started_command: still running $limit s after SIG$signal"; }
    sleep 0.05
  done
  took=$(( ${EPOCHREALTIME/[.,]/} - sent ))
  local got=0
  wait "$started" || got=$?
  [ "$got" -eq "$status" ] || fail "$started_command: status $got after SIG$signal, expected $status"
  printf 'SIG%s: ended in %d.%02d s: %s\n' "$signal" $(( took / 1000000 )) $(( took / 10000 % 100 )) "$started_command"
  rm -f "$WORK/err"
}

# Starts a command, waits until its standard error shows `ready`, sends `signal`, and
# expects `status` within 10 seconds.
stop_case() {
  local signal=$1 status=$2 ready=$3
  shift 3
  start_until "$ready" "$@"
  stop_within 10 "$signal" "$status"
}

case_stop_signals() {
  skip_on Windows "Unix signals to a Wine process are not how Windows stops a program: Ctrl+C comes through the console, and there is no SIGTERM"
  local signal status
  for signal in INT TERM; do
    status=$(( 128 + $(kill -l "$signal") ))
    stop_case "$signal" "$status" " fps " "$CAPTURE" --size 64x36 --progress --y4m "$WORK/stop.y4m" --frames 2000
    expect_only
    stop_case "$signal" "$status" " fps " "$CAPTURE" --size 64x36 --progress --png "$WORK/frames" --frames 2000
    [ -z "$(ls "$WORK/frames" | grep -v '^frame_[0-9]*\.png$')" ] || fail "SIG$signal left $(ls "$WORK/frames")"
    rm -rf "$WORK/frames"
    # A stopped bench keeps the reports of the last run byte for byte.
    printf '{"an": "earlier run"}\n' | tee "$WORK/b.json" >"$WORK/before.json"
    printf '<svg>earlier</svg>\n' | tee "$WORK/b.svg" >"$WORK/before.svg"
    stop_case "$signal" "$status" " t=" "$BENCH" --size 64x36 --frames-per-shot 1000 --verbose \
      --json "$WORK/b.json" --svg "$WORK/b.svg"
    cmp -s "$WORK/b.json" "$WORK/before.json" || fail "SIG$signal changed the JSON report"
    cmp -s "$WORK/b.svg" "$WORK/before.svg" || fail "SIG$signal changed the SVG report"
    expect_only b.json b.svg before.json before.svg
    rm "$WORK"/b.* "$WORK"/before.*
  done
}

case_stalled_reader() {
  skip_on Windows "Unix signals to a Wine process are not how Windows stops a program: Ctrl+C comes through the console, and there is no SIGTERM"
  mkfifo "$WORK/pipe"
  local signal reader size
  for signal in INT TERM; do
    # A reader that opens the pipe and never reads: the capture fills it and blocks in a write.
    sleep 20 <"$WORK/pipe" &
    reader=$!
    start_until "frame " "$CAPTURE" --size 64x36 --progress --y4m - --frames 2000 >"$WORK/pipe"
    until size=$(stat -c %s "$WORK/err"); sleep 0.5; [ "$(stat -c %s "$WORK/err")" -eq "$size" ]; do :; done
    stop_within 5 "$signal" $(( 128 + $(kill -l "$signal") ))
    kill "$reader"
    wait "$reader" || true
  done
  rm "$WORK/pipe"
  expect_only
}

case_concurrent_captures() {
  capture --y4m "$WORK/seed7.y4m" --fps 10 --from 31 --frames 12 --seed 7
  capture --y4m "$WORK/seed8.y4m" --fps 10 --from 31 --frames 12 --seed 8
  local try
  for try in 1 2 3 4; do
    capture --y4m "$WORK/same.y4m" --fps 10 --from 31 --frames 12 --seed 7 --jobs 2 &
    local first=$!
    capture --y4m "$WORK/same.y4m" --fps 10 --from 31 --frames 12 --seed 8 --jobs 2
    wait "$first"
    cmp -s "$WORK/same.y4m" "$WORK/seed7.y4m" || cmp -s "$WORK/same.y4m" "$WORK/seed8.y4m" ||
      fail "try $try: the file is neither run's whole output"
  done
  expect_only same.y4m seed7.y4m seed8.y4m
}

case_farm_joins() {
  capture --y4m "$WORK/single.y4m" --fps 10 --from-frame 146 --to-frame 155 --seed 3
  "$FARM" --capture "$CAPTURE" --y4m "$WORK/farm.y4m" --size 64x36 --fps 10 --from-frame 146 --to-frame 155 \
    --seed 3 --chunk 3 --per-host 3 2>"$WORK/err"
  grep -q "in 3 chunks" "$WORK/err" || fail "farm: $(cat "$WORK/err")"
  cmp -s "$WORK/single.y4m" "$WORK/farm.y4m" || fail "the farm's three chunks differ from the single capture"
  # The seconds forms round as the capture does.
  "$FARM" --capture "$CAPTURE" --y4m "$WORK/seconds.y4m" --size 64x36 --fps 10 --from 14.6 --to 15.5 \
    --seed 3 --chunk 4 2>/dev/null
  cmp -s "$WORK/single.y4m" "$WORK/seconds.y4m" || fail "the farm's seconds range differs from the frame range"
  # --supersample reaches every chunk.
  capture --y4m "$WORK/ss2.y4m" --supersample 2 --fps 10 --from-frame 146 --to-frame 155 --seed 3
  "$FARM" --capture "$CAPTURE" --y4m "$WORK/farm_ss2.y4m" --size 64x36 --supersample 2 --fps 10 --from-frame 146 \
    --to-frame 155 --seed 3 --chunk 4 2>/dev/null
  cmp -s "$WORK/ss2.y4m" "$WORK/farm_ss2.y4m" || fail "the farm's supersampled chunks differ from the single capture"
  ! cmp -s "$WORK/ss2.y4m" "$WORK/single.y4m" || fail "--supersample 2 changed nothing"
  rm "$WORK/err"
  expect_only farm.y4m farm_ss2.y4m seconds.y4m single.y4m ss2.y4m
}

# Stands in for ssh: logs the host and runs the remote command here with the login's
# SHELL, as sshd would, so the hosts see the very folders this machine does. As under
# sshd, the remote command is apart from this process: out of the process group that
# parallel signals, and it sees this process end as its connection closing.
stand_in_ssh() {
  cat >"$WORK/ssh" <<'EOF'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do case $1 in -l|-p|-o|-i|-S) shift 2 ;; -*) shift ;; *) break ;; esac; done
echo "$1" >>"${0%/*}/logins"
shift
[ "${1:-}" != -- ] || shift
# The output passes through here, so once this ends, the remote side's next write fails.
set -o pipefail
trap 'kill "$connection" 2>/dev/null' INT TERM HUP
SHELL=${LOGIN_SHELL-/bin/bash} setsid bash -c "$*" <&0 | cat &
connection=$!
wait "$connection"
EOF
  chmod +x "$WORK/ssh"
}

# Stands in for the capture: notes the PID of every chunk, then becomes the capture.
chunk_noting_capture() {
  cat >"$WORK/capture" <<EOF
#!/usr/bin/env bash
case " \$* " in *" --print-range "*|*" --print-work-key "*) ;; *) echo \$\$ >>$(printf %q "$WORK/chunks") ;; esac
exec $(printf %q "$CAPTURE") "\$@"
EOF
  chmod +x "$WORK/capture"
}

case_farm_refuses() {
  chunk_noting_capture
  local arguments message status pointer
  # Each refusal is worded once, by its owner, and comes before any chunk starts.
  while IFS='|' read -r arguments message; do
    status=0
    # shellcheck disable=SC2086 # the table's words
    "$FARM" --capture "$WORK/capture" --y4m "$WORK/farm.y4m" $arguments 2>"$WORK/err" || status=$?
    lf_lines "$WORK/err"
    pointer=${message%%:*}
    [ "$pointer" = tovira-capture ] || pointer=scripts/$pointer
    [ "$status" -eq 2 ] || fail "$arguments: status $status; stderr: $(cat "$WORK/err")"
    [ "$(cat "$WORK/err")" = "$(printf '%s\n(see %s --help)' "$message" "$pointer")" ] ||
      fail "$arguments: stderr: $(cat "$WORK/err")"
    [ ! -e "$WORK/chunks" ] || fail "$arguments: a chunk started"
    rm "$WORK/err"
    expect_only capture
  done <<'EOF'
--from abc|tovira-capture: --from takes seconds from 0 to 105, not 'abc'
--from -1|tovira-capture: --from takes seconds from 0 to 105, not '-1'
--from-frame 12345678901234567890|tovira-capture: --from-frame 12345678901234567890 is past the end of the demo (frame 6300 at 60 fps)
--from-frame 9223372036854775807|tovira-capture: --from-frame 9223372036854775807 is past the end of the demo (frame 6300 at 60 fps)
--to 200|tovira-capture: --to takes seconds from 0 to 105, not '200'
--frames 7000|tovira-capture: --frames 7000 runs past the end of the demo (frame 6300 at 60 fps)
--fps 10 --from-frame 1040 --to-frame 1052|tovira-capture: --to-frame 1052 runs past the end of the demo (frame 1050 at 10 fps)
--from --chunk 5|tovira-capture: --from needs a value
--frames 3 --frames 3|tovira-capture: --frames is given twice
--supersample 5|tovira-capture: --supersample takes a whole number from 1 to 4, not '5'
--size 8193x100 --supersample 2|tovira-capture: --supersample 2 renders --size 8193x100 as 16386x200 frames, larger than GL's limit of 16384 a side
--png-compression small|tovira-capture: --png-compression applies only to --png
--per-host 0|render-farm: --per-host takes a whole number from 1 to 999999999, not '0'
--chunk 0|render-farm: --chunk takes a whole number from 1 to 999999999, not '0'
--chunk 99999999999999999999|render-farm: --chunk takes a whole number from 1 to 999999999, not '99999999999999999999'
--chunk|render-farm: --chunk needs a value
--chunk 3 --chunk 4|render-farm: --chunk is given twice
--speed 2|render-farm: unknown option: --speed
--engine mpi|render-farm: --engine takes parallel or slurm, not 'mpi'
--sbatch --partition=gpu|render-farm: --sbatch goes with --engine slurm
--engine slurm --hosts a,b|render-farm: --hosts goes with --engine parallel
--engine slurm --sbatch --comment="film"|render-farm: --sbatch takes no quotes or backslashes: its value is split on spaces, a word an option ('--comment="film"')
--engine slurm --sbatch --array=1-3|render-farm: --sbatch cannot set --array=1-3: the farm sets it for its jobs
--engine slurm --sbatch -o/tmp/x|render-farm: --sbatch cannot set -o/tmp/x: the farm sets it for its jobs
--engine slurm --sbatch gpu|render-farm: --sbatch: 'gpu' follows no option, and sbatch would take it for a script
EOF
}

case_farm_stops() {
  skip_on Windows "Unix signals to a Wine process are not how Windows stops a program: Ctrl+C comes through the console, and there is no SIGTERM"
  chunk_noting_capture
  stand_in_ssh
  local hosts signal pid tenths left
  for hosts in : render1,render2; do
    for signal in INT TERM; do
      # Started in the background from a script, the farm would ignore SIGINT as any such job
      # does; run from a shell, it does not.
      PARALLEL_SSH=$(printf %q "$WORK/ssh") start_until "in 7 chunks" env --default-signal=INT \
        "$FARM" --capture "$WORK/capture" --y4m "$WORK/farm.y4m" --size 64x36 --chunk 1000 --per-host 2 --hosts "$hosts"
      until [ "$(cat "$WORK/chunks" 2>/dev/null | wc -l)" -ge 2 ]; do sleep 0.05; done
      stop_within 5 "$signal" $(( 128 + $(kill -l "$signal") ))
      # Chunks on this machine end with the farm; those on a host when they see their
      # connection close (GNU parallel's side there looks each second).
      for pid in $(cat "$WORK/chunks"); do
        for (( tenths = 0; tenths < 30; tenths++ )); do running "$pid" || break; sleep 0.1; done
        [ "$hosts" != : ] || [ "$tenths" -eq 0 ] || fail "SIG$signal: chunk $pid outlived the farm"
        ! running "$pid" || fail "--hosts $hosts, SIG$signal: chunk $pid still runs"
      done
      # GNU parallel and the stand-in ssh name the work folder or the stand-ins.
      left=$(grep -las -e "$WORK/[.]render-farm" -e "$WORK/[s]sh" -e "$WORK/[c]apture" /proc/[0-9]*/cmdline || true)
      [ -z "$left" ] || fail "--hosts $hosts, SIG$signal: left running: $(cat $left | tr '\0' ' ')"
      # The work folder stays, with nothing but the list of chunks: none was complete.
      [ "$(cd "$WORK"/.render-farm-* && ls -A)" = chunks-1000 ] || fail "SIG$signal left $(ls -A "$WORK"/.render-farm-*)"
      rm -rf "$WORK/chunks" "$WORK/logins" "$WORK"/.render-farm-*
      expect_only capture ssh
    done
  done
}

case_farm_over_ssh() {
  stand_in_ssh
  local ssh farm
  ssh=$(printf %q "$WORK/ssh")
  farm=("$FARM" --capture "$CAPTURE" --y4m "$WORK/farm.y4m" --work "$WORK/work dir" --size 64x36 --fps 10
        --from-frame 146 --to-frame 155 --seed 3 --chunk 3 --hosts render1,maker@render2)
  capture --y4m "$WORK/single.y4m" --fps 10 --from-frame 146 --to-frame 155 --seed 3
  PARALLEL_SSH=$ssh "${farm[@]}" 2>"$WORK/err" || fail "farm: $(cat "$WORK/err")"
  cmp -s "$WORK/single.y4m" "$WORK/farm.y4m" || fail "the chunks from the hosts differ from the single capture"
  grep -qx render1 "$WORK/logins" && grep -qx render2 "$WORK/logins" ||
    fail "not every host ran a chunk: $(sort -u "$WORK/logins" | tr '\n' ' ')"

  # Without a SHELL the hosts run nothing, yet parallel reports success.
  rm "$WORK/farm.y4m"
  ! LOGIN_SHELL="" PARALLEL_SSH=$ssh "${farm[@]}" 2>"$WORK/err" || fail "the farm joined chunks that hold nothing"
  grep -qF "render-farm: chunk 0001 came back without a YUV4MPEG2 stream; nothing joined" "$WORK/err" ||
    fail "the farm does not say the chunk came back empty: $(cat "$WORK/err")"
  rm -rf "$WORK/err" "$WORK/ssh" "$WORK/logins" "$WORK/work dir"
  expect_only single.y4m
}

# A farm stopped after some chunks, run again: only the missing chunks render, and the
# file is the single capture's. A changed seed starts afresh; --keep-chunks keeps the
# folder, and a run with every chunk there only joins.
case_farm_resumes() {
  skip_on Windows "Unix signals to a Wine process are not how Windows stops a program"
  chunk_noting_capture
  local farm=("$FARM" --capture "$WORK/capture" --y4m "$WORK/farm.y4m" --size 64x36 --fps 10 --from-frame 146
              --to-frame 155 --chunk 1) kept rendered
  capture --y4m "$WORK/single.y4m" --fps 10 --from-frame 146 --to-frame 155 --seed 3
  start_until "in 9 chunks" env --default-signal=INT "${farm[@]}" --seed 3
  until [ "$(cat "$WORK/chunks" 2>/dev/null | wc -l)" -ge 4 ]; do sleep 0.05; done
  stop_within 5 TERM 143
  kept=$(ls "$WORK"/.render-farm-*/ | grep -c '^chunk_.*\.y4m$' || true)
  [ "$kept" -ge 1 ] && [ "$kept" -lt 9 ] || fail "the stopped farm kept $kept of 9 chunks: the case shows nothing"
  rm "$WORK/chunks"
  "${farm[@]}" --seed 3 --keep-chunks 2>"$WORK/err" || fail "resumed farm: $(cat "$WORK/err")"
  grep -qF "in 9 chunks, $kept of them already in $WORK/.render-farm-" "$WORK/err" || fail "resumed farm: $(cat "$WORK/err")"
  rendered=$(wc -l <"$WORK/chunks")
  [ "$rendered" -eq $(( 9 - kept )) ] || fail "the resumed farm rendered $rendered chunks, with $kept of 9 kept"
  cmp -s "$WORK/single.y4m" "$WORK/farm.y4m" || fail "the resumed farm's file differs from the single capture"
  rm "$WORK/chunks" "$WORK/farm.y4m"
  # Every chunk there: a join alone, and the folder goes.
  "${farm[@]}" --seed 3 2>/dev/null
  [ ! -e "$WORK/chunks" ] || fail "a farm with every chunk complete rendered $(wc -l <"$WORK/chunks")"
  cmp -s "$WORK/single.y4m" "$WORK/farm.y4m" || fail "the joined kept chunks differ from the single capture"
  # Another seed renders everything, in a folder of its own.
  start_until "in 9 chunks" env --default-signal=INT "${farm[@]}" --seed 4
  until [ "$(cat "$WORK/chunks" 2>/dev/null | wc -l)" -ge 3 ]; do sleep 0.05; done
  stop_within 5 TERM 143
  rm "$WORK/chunks"
  "${farm[@]}" --seed 5 2>"$WORK/err"
  grep -q "in 9 chunks$" "$WORK/err" || fail "another seed took chunks of another: $(cat "$WORK/err")"
  [ "$(wc -l <"$WORK/chunks")" -eq 9 ] || fail "another seed rendered $(wc -l <"$WORK/chunks") of 9 chunks"
  [ "$(ls -d "$WORK"/.render-farm-* | wc -l)" -eq 1 ] || fail "work folders: $(ls -d "$WORK"/.render-farm-*)"
  rm -rf "$WORK/chunks" "$WORK/err" "$WORK"/.render-farm-*
  expect_only capture farm.y4m single.y4m
}

# With Slurm nodes other than this machine, a work folder they cannot see is refused
# before anything is submitted; with every node here, any folder is shared.
case_farm_unshared() {
  mkdir "$WORK/bin"
  cat >"$WORK/bin/scontrol" <<'STAND_IN'
#!/usr/bin/env bash
echo "NodeName=n1 Arch=x86_64 CPUTot=5 NodeAddr=127.0.0.1 NodeHostName=$(hostname) Version=22.05.8"
[ -n "${ONLY_HERE:-}" ] || echo "NodeName=n2 Arch=x86_64 CPUTot=5 NodeAddr=10.0.0.7 NodeHostName=render7 Version=22.05.8"
STAND_IN
  printf '#!/bin/sh\necho "sbatch: error: stand-in" >&2\nexit 1\n' >"$WORK/bin/sbatch"
  chmod +x "$WORK/bin/scontrol" "$WORK/bin/sbatch"
  local folder message status
  while read -r folder message; do
    status=0
    PATH=$WORK/bin:$PATH "$FARM" --engine slurm --capture "$CAPTURE" --y4m "$WORK/farm.y4m" --work "$folder" \
      --size 64x36 --frames 3 2>"$WORK/err" || status=$?
    [ "$status" -eq 2 ] || fail "--work $folder: status $status: $(cat "$WORK/err")"
    grep -qxF "render-farm: the work folder $folder $message, which node render7 does not see: give --work on a shared folder" \
      "$WORK/err" || fail "--work $folder: $(cat "$WORK/err")"
  done <<'TABLE'
/dev/shm is on tmpfs
/tmp is in this machine's own temporary folders
/var/tmp is in this machine's own temporary folders
TABLE
  status=0
  ONLY_HERE=1 PATH=$WORK/bin:$PATH "$FARM" --engine slurm --capture "$CAPTURE" --y4m "$WORK/farm.y4m" \
    --size 64x36 --frames 3 2>"$WORK/err" || status=$?
  [ "$status" -eq 1 ] && grep -qxF "render-farm: sbatch could not submit the job (status 1)" "$WORK/err" ||
    fail "with every node here: status $status: $(cat "$WORK/err")"
  rm -rf "$WORK/bin" "$WORK/err" "$WORK"/.render-farm-*
  expect_only
}

case_farm_failed_chunk() {
  # The second chunk's standard output takes no writes.
  cat >"$WORK/capture" <<EOF
#!/usr/bin/env bash
case " \$* " in *" --from-frame 149 "*) exec $(printf %q "$CAPTURE") "\$@" 1</dev/null ;; esac
exec $(printf %q "$CAPTURE") "\$@"
EOF
  chmod +x "$WORK/capture"
  local status=0
  "$FARM" --capture "$WORK/capture" --y4m "$WORK/farm.y4m" --size 64x36 --fps 10 \
    --from-frame 146 --to-frame 155 --chunk 3 2>"$WORK/err" || status=$?
  lf_lines "$WORK/err"
  [ "$status" -ne 0 ] || fail "the farm succeeded with a failed chunk"
  grep -qF "tovira-capture: cannot write -: " "$WORK/err" ||
    fail "the chunk's own message is missing: $(cat "$WORK/err")"
  grep -qF "render-farm: chunk 0002 (frames 149 to 151) failed; nothing joined" "$WORK/err" ||
    fail "the farm does not say which chunk failed: $(cat "$WORK/err")"
  # The other chunks, had they ended, are kept for the next run; the failed one is not.
  local left
  left=$(cd "$WORK"/.render-farm-* && ls -A | grep -vxE 'chunks-3|chunk_146-149.y4m|chunk_152-155.y4m' || true)
  [ -z "$left" ] || fail "left in the work folder: $left"
  rm -rf "$WORK/err" "$WORK/capture" "$WORK"/.render-farm-*
  expect_only
}

# Peak or mean absolute error of two pictures, as a fraction of full scale; compare's
# status says only whether they differ.
picture_error() { { compare -metric "$1" "$2" "$3" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'; }
# Whether a fraction of full scale is at most `levels` of 255.
within() { awk -v e="$1" -v levels="$2" 'BEGIN { exit !(e <= levels / 255 + 1e-6) }'; }

case_supersample_filter() {
  # A moment in each shot, at 10 fps: the grid, the hills' edges, the loaves, the sky.
  local frame name error naive worst_naive=0
  for frame in 50 200 310 600 800 950; do
    name=$(printf 'frame_%06d.png' "$frame")
    capture --png "$WORK/ss2" --png-compression small --supersample 2 --fps 10 --from-frame "$frame" --frames 1
    "$CAPTURE" --quiet --size 128x72 --png "$WORK/large" --fps 10 --from-frame "$frame" --frames 1
    # ImageMagick's own box filter in linear light (its "RGB"), 16 bits a channel.
    convert "$WORK/large/$name" -colorspace RGB -scale 50% -colorspace sRGB "$WORK/linear.png"
    error=$(picture_error PAE "$WORK/linear.png" "$WORK/ss2/$name")
    within "$error" 1 || fail "frame $frame: off the large frame filtered in linear light by $error of full scale"
    # Averaging the sRGB bytes instead would show.
    convert "$WORK/large/$name" -scale 50% "$WORK/naive.png"
    naive=$(picture_error PAE "$WORK/naive.png" "$WORK/ss2/$name")
    worst_naive=$(awk -v a="$naive" -v b="$worst_naive" 'BEGIN { print (a > b) ? a : b }')
  done
  ! within "$worst_naive" 4 || fail "averaging sRGB bytes comes within $worst_naive of full scale: the case shows nothing"

  # The stream holds the same supersampled pictures, at the picture's size.
  capture --y4m "$WORK/ss2.y4m" --supersample 2 --fps 10 --from-frame 950 --frames 1
  [ "$(head -n 1 "$WORK/ss2.y4m")" = "YUV4MPEG2 W64 H36 F10:1 Ip A1:1 C444 XCOLORRANGE=LIMITED" ] ||
    fail "header: $(head -n 1 "$WORK/ss2.y4m")"
  ffmpeg -nostdin -v error -colorspace bt709 -color_range tv -i "$WORK/ss2.y4m" -frames:v 1 "$WORK/from_y4m.png"
  error=$(picture_error PAE "$WORK/from_y4m.png" "$WORK/ss2/frame_000950.png")
  within "$error" 2 || fail "the supersampled .y4m decodes off by $error of full scale"
  capture --null --supersample 2 --fps 10 --from-frame 950 --frames 2 || fail "--null with --supersample failed"
}

case_ffmpeg_colours() {
  # Frame 100 at 10 fps: saturated sky and grid, where a BT.601 decode is off by 30/255.
  capture --png "$WORK/png" --fps 10 --from-frame 100 --frames 2
  capture --y4m "$WORK/demo.y4m" --fps 10 --from-frame 100 --frames 2
  # As the README decodes a frame of the stream.
  ffmpeg -nostdin -v error -colorspace bt709 -color_range tv -i "$WORK/demo.y4m" -frames:v 1 "$WORK/from_y4m.png"
  local error
  error=$(picture_error PAE "$WORK/from_y4m.png" "$WORK/png/frame_000100.png")
  within "$error" 2 || fail "the .y4m decodes off by $error of full scale"

  # The farm's MP4, made with the README's command: tagged, and close on average
  # (4:2:0 smears colour across the grid's edges, so single pixels may stray far).
  "$FARM" --capture "$CAPTURE" --y4m "$WORK/farm.y4m" --mp4 "$WORK/demo.mp4" --size 64x36 --fps 10 \
    --from-frame 100 --frames 2 --chunk 1 2>/dev/null
  cmp -s "$WORK/farm.y4m" "$WORK/demo.y4m" || fail "the farm's .y4m differs from the capture"
  local tags
  tags=$(ffprobe -v error -select_streams v:0 -show_entries stream=color_space,color_primaries,color_transfer,color_range \
    -of default=noprint_wrappers=1 "$WORK/demo.mp4" | sort | tr '\n' ' ')
  [ "$tags" = "color_primaries=bt709 color_range=tv color_space=bt709 color_transfer=bt709 " ] || fail "MP4 tags: $tags"
  ffmpeg -nostdin -v error -i "$WORK/demo.mp4" -frames:v 1 "$WORK/from_mp4.png"
  error=$(picture_error MAE "$WORK/from_mp4.png" "$WORK/png/frame_000100.png")
  within "$error" 6 || fail "the MP4 decodes off by $error of full scale on average"
}

"case_$1"
echo "PASS: $1"
