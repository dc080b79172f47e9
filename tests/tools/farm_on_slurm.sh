#!/usr/bin/env bash
# The farm's Slurm engine against a real Slurm: a cluster of three nodes started here for
# these cases and stopped after them, also when one fails. Each case compares the joined
# file with one capture of the range, byte for byte.
#   farm_on_slurm.sh [CASE...]   (default: every case)
set -euo pipefail
CAPTURE=${CAPTURE:?}
FARM=${FARM:?}
source "$(dirname "$0")/../support/case_lib.sh" farm-slurm
source "$(dirname "$0")/slurm_cluster.sh"
trap 'cluster_stop; cleanup_case' EXIT
capture() { "$CAPTURE" --size 64x36 --quiet "$@"; }
range=(--fps 10 --from-frame 146 --to-frame 155)

# Stands in for the capture on the nodes: notes each chunk's PID, Mesa's thread count and
# its options, then becomes the capture; with FAIL_FROM set, the chunk starting there
# cannot write more than a block.
cat >"$WORK/capture" <<EOF
#!/usr/bin/env bash
case " \$* " in
  *" --print-range "*|*" --print-work-key "*) ;;
  *) echo "\$\$ \${LP_NUM_THREADS:-none} \$*" >>$(printf %q "$WORK/chunks")
     case " \$* " in *" --from-frame \${FAIL_FROM:-none} "*) ulimit -f 1 ;; esac ;;
esac
exec $(printf %q "$CAPTURE") "\$@"
EOF
chmod +x "$WORK/capture"
farm() { "$FARM" --engine slurm --capture "$WORK/capture" --y4m "$WORK/farm.y4m" --size 64x36 "$@"; }
started() { cat "$WORK/chunks" 2>/dev/null | wc -l; }

# Nothing but the named entries in the work folder: no work folder, no temporary file.
expect_only() {
  local left
  left=$(cd "$WORK" && ls -A | { grep -vxE 'cluster|capture|chunks' || true; } | sort | tr '\n' ' ')
  [ "${left% }" = "$*" ] || fail "left: $left (expected $*)"
}

# The states of our jobs that have not ended.
unended() { squeue --noheader --array --states=PD,R,CG,CF,S --format='%i %T'; }

# Starts the farm in the background, its standard error in $WORK/err; once `ready` holds,
# sends `signal` and expects status 128 + its number within 5 s, the queue empty and no
# chunk's process left.
stop_farm_when() {
  local ready=$1 signal=$2 status
  shift 2
  env --default-signal=INT "$FARM" --engine slurm --capture "$WORK/capture" --y4m "$WORK/farm.y4m" --size 64x36 \
    "$@" 2>"$WORK/err" &
  local pid=$! sent tenths
  until eval "$ready"; do
    kill -0 "$pid" 2>/dev/null || fail "the farm ended before it was stopped: $(cat "$WORK/err")"
    sleep 0.1
  done
  sent=${EPOCHREALTIME/[.,]/}
  kill "-$signal" "$pid"
  for (( tenths = 0; tenths < 50; tenths++ )); do alive "$pid" || break; sleep 0.1; done
  ! alive "$pid" || fail "the farm still runs 5 s after SIG$signal: $(cat "$WORK/err")"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq $(( 128 + $(kill -l "$signal") )) ] || fail "status $status after SIG$signal: $(cat "$WORK/err")"
  [ -z "$(unended)" ] || fail "SIG$signal left in the queue: $(unended | tr '\n' ' ')"
  local chunk
  for chunk in $(cut -d ' ' -f 1 "$WORK/chunks"); do ! alive "$chunk" || fail "SIG$signal: chunk $chunk still runs"; done
  printf 'SIG%s: ended in %d ms\n' "$signal" $(( (${EPOCHREALTIME/[.,]/} - sent) / 1000 ))
}

case_joins() {
  capture --y4m "$WORK/single.y4m" "${range[@]}" --seed 3
  # Two words of --sbatch: each task's capture gets the task's two CPUs.
  farm "${range[@]}" --seed 3 --chunk 3 --sbatch "--cpus-per-task 2" 2>"$WORK/err" || fail "farm: $(cat "$WORK/err")"
  grep -q "in 3 chunks$" "$WORK/err" || fail "farm: $(cat "$WORK/err")"
  cmp -s "$WORK/single.y4m" "$WORK/farm.y4m" || fail "the farm's three chunks differ from the single capture"
  [ "$(started)" -eq 3 ] || fail "$(started) chunks started, not 3"
  [ "$(grep -c '^[0-9]* 2 .* --jobs 2 ' "$WORK/chunks")" -eq 3 ] || fail "the tasks' threads: $(cat "$WORK/chunks")"
  rm "$WORK/chunks" "$WORK/farm.y4m"
  capture --y4m "$WORK/ss2.y4m" "${range[@]}" --seed 3 --supersample 2
  # The join job encodes the MP4 too.
  farm "${range[@]}" --seed 3 --supersample 2 --chunk 4 --mp4 "$WORK/farm.mp4" 2>"$WORK/err" || fail "farm: $(cat "$WORK/err")"
  cmp -s "$WORK/ss2.y4m" "$WORK/farm.y4m" || fail "the farm's supersampled chunks differ from the single capture"
  ! cmp -s "$WORK/ss2.y4m" "$WORK/single.y4m" || fail "--supersample 2 changed nothing"
  [ "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$WORK/farm.mp4")" = 9 ] ||
    fail "the MP4 does not hold the 9 frames"
  rm "$WORK/chunks" "$WORK/err"
  expect_only farm.mp4 farm.y4m single.y4m ss2.y4m
  rm "$WORK"/*.y4m "$WORK/farm.mp4"
}

case_failed_chunk() {
  local status=0 join
  FAIL_FROM=149 farm "${range[@]}" --chunk 3 2>"$WORK/err" || status=$?
  [ "$status" -eq 1 ] || fail "status $status with a failed chunk: $(cat "$WORK/err")"
  grep -qE "^tovira-capture: cannot write $WORK/.render-farm-[0-9a-f]+/chunk_149-152.y4m: File too large$" "$WORK/err" ||
    fail "the chunk's own message is missing: $(cat "$WORK/err")"
  grep -qE "^render-farm: chunk 0002 \(frames 149 to 151\), job [0-9]+_2, ended FAILED; nothing joined$" "$WORK/err" ||
    fail "the farm does not say which chunk failed: $(cat "$WORK/err")"
  # The join was cancelled before it could start: it never opened its log.
  join=$(squeue --noheader --states=all --format='%i %j %T' | awk '$2 ~ /-join$/' | sort -n | tail -n 1)
  [[ $join == *" CANCELLED" ]] || fail "the join: $join"
  ! compgen -G "$WORK/.render-farm-*/join.log" >/dev/null || fail "the join ran: $(cat "$WORK"/.render-farm-*/join.log)"
  # The chunk's temporary file went with it; the chunks that ended well are kept.
  local left
  left=$(cd "$WORK"/.render-farm-* && ls -A | grep -vxE 'chunks-3|chunk-[123].out|chunk_146-149.y4m|chunk_152-155.y4m' || true)
  [ -z "$left" ] || fail "left in the work folder: $left"
  rm -rf "$WORK/chunks" "$WORK/err" "$WORK"/.render-farm-*
  expect_only
}

case_stops() {
  local signal
  for signal in TERM INT; do
    # The whole demo in chunks of 1000 frames, stopped once two have started.
    stop_farm_when '[ "$(started)" -ge 2 ]' "$signal" --chunk 1000
    rm -rf "$WORK/chunks" "$WORK/err" "$WORK"/.render-farm-*
    expect_only
  done
}

complete_chunks() { ls "$WORK"/.render-farm-*/ 2>/dev/null | grep -c '^chunk_.*\.y4m$' || true; }

case_resumes() {
  local kept
  capture --y4m "$WORK/single.y4m" "${range[@]}" --seed 3
  # Five CPUs a task: three chunks at once over the three nodes, so a stop finds some done
  # and some not begun.
  local options=("${range[@]}" --chunk 1 --sbatch "--cpus-per-task=5")
  stop_farm_when '[ "$(complete_chunks)" -ge 1 ]' TERM "${options[@]}" --seed 3
  kept=$(complete_chunks)
  [ "$kept" -lt 9 ] || fail "every chunk was done before the stop: the case shows nothing"
  [ -z "$(ls "$WORK"/.render-farm-*/ | grep partial)" ] || fail "a temporary chunk is left: $(ls "$WORK"/.render-farm-*/)"
  rm "$WORK/chunks"
  farm "${options[@]}" --seed 3 2>"$WORK/err" || fail "resumed farm: $(cat "$WORK/err")"
  grep -qF "in 9 chunks, $kept of them already in $WORK/.render-farm-" "$WORK/err" || fail "resumed farm: $(cat "$WORK/err")"
  [ "$(started)" -eq $(( 9 - kept )) ] || fail "the resumed farm rendered $(started) chunks, with $kept of 9 kept"
  cmp -s "$WORK/single.y4m" "$WORK/farm.y4m" || fail "the resumed farm's file differs from the single capture"
  rm "$WORK/chunks" "$WORK/farm.y4m"
  # Another seed starts afresh, in a folder of its own.
  stop_farm_when '[ "$(complete_chunks)" -ge 1 ]' TERM "${options[@]}" --seed 3
  rm "$WORK/chunks"
  farm "${options[@]}" --seed 4 2>"$WORK/err" || fail "farm: $(cat "$WORK/err")"
  grep -q "in 9 chunks$" "$WORK/err" || fail "another seed took chunks of another: $(cat "$WORK/err")"
  [ "$(started)" -eq 9 ] || fail "another seed rendered $(started) of 9 chunks"
  [ "$(ls -d "$WORK"/.render-farm-* | wc -l)" -eq 1 ] || fail "work folders: $(ls -d "$WORK"/.render-farm-*)"
  rm -rf "$WORK/chunks" "$WORK/err" "$WORK"/.render-farm-*
  expect_only farm.y4m single.y4m
  rm "$WORK"/*.y4m
}

case_no_wait() {
  local out jobs tenths
  capture --y4m "$WORK/single.y4m" "${range[@]}" --seed 3
  out=$(farm "${range[@]}" --seed 3 --chunk 3 --no-wait 2>/dev/null) || fail "--no-wait: $out"
  [[ $out =~ submitted\ the\ chunks\ as\ job\ ([0-9]+)\ and\ the\ join\ as\ job\ ([0-9]+), ]] || fail "--no-wait said: $out"
  jobs=${BASH_REMATCH[1]},${BASH_REMATCH[2]}
  grep -qF "squeue --jobs=$jobs" <<<"$out" || fail "--no-wait does not say how to follow the jobs: $out"
  for (( tenths = 0; tenths < 300; tenths++ )); do
    [ -n "$(squeue --noheader --jobs="$jobs" --states=PD,R,CG,CF 2>/dev/null)" ] || break
    sleep 0.1
  done
  [ "$(squeue --noheader --jobs="${BASH_REMATCH[2]}" --states=all --format=%T)" = COMPLETED ] || fail "the join did not complete"
  cmp -s "$WORK/single.y4m" "$WORK/farm.y4m" || fail "the join job's file differs from the single capture"
  rm "$WORK/chunks"
  expect_only farm.y4m single.y4m
  rm "$WORK"/*.y4m
}

cluster_start "$WORK/cluster"
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(joins failed_chunk stops resumes no_wait)
for name in "${cases[@]}"; do
  started_at=$SECONDS
  "case_$name"
  echo "PASS: $name ($(( SECONDS - started_at )) s)"
done
# Nothing of the cluster or its jobs outlives it: every daemon and task named its folder.
cluster_stop
left=$(for cmdline in /proc/[0-9]*/cmdline; do
  pid=${cmdline#/proc/} pid=${pid%/cmdline}
  grep -qsF "$WORK" "$cmdline" && alive "$pid" && tr '\0' ' ' <"$cmdline" && echo
done || true)
[ -z "$left" ] || fail "left running after the cluster stopped: $left"
