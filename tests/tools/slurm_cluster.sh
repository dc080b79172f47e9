# A Slurm cluster of three nodes of five CPUs each on this machine, for the farm's cases:
# munged on a key and socket of its own, slurmctld and `slurmd -N n1..n3` on free ports,
# every file under one folder. Sourced; cluster_start FOLDER, cluster_stop. The client
# commands find it through SLURM_CONF. Nothing here touches /etc/slurm or a system munged.

# A TCP port nobody listens on, not yet taken by this cluster.
free_port() {
  local port
  while :; do
    port=$(( 20000 + RANDOM % 40000 ))
    [[ " ${cluster_ports[*]:-} " != *" $port "* ]] || continue
    ss -Htan "( sport = :$port )" 2>/dev/null | grep -q . || break
  done
  cluster_ports+=("$port")
  echo "$port"
}

cluster_write_conf() {
  local dir=$1 name=$2 node
  cat <<EOF2
ClusterName=$name
SlurmctldHost=$(hostname -s)(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
AuthType=auth/munge
AuthInfo=socket=$dir/munge/socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool/%n
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.%n.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.%n.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerParameters=batch_sched_delay=0
KillWait=5
MpiDefault=none
ReturnToService=2
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MailProg=/bin/true
EOF2
  for node in n1 n2 n3; do
    echo "NodeName=$node NodeHostname=$(hostname -s) NodeAddr=127.0.0.1 Port=$(free_port) CPUs=5 RealMemory=2000 State=UNKNOWN"
  done
  echo "PartitionName=farm Nodes=n1,n2,n3 Default=YES MaxTime=INFINITE State=UP"
}

# Whether a process is there and not a zombie (this machine reaps ended processes slowly).
alive() { [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //; s/ .*//' "/proc/$1/stat" 2>/dev/null)" != Z ]; }

cluster_start() {
  cluster_dir=$1 cluster_pids=() cluster_ports=()
  mkdir -p "$cluster_dir"/{munge,state,spool}
  chmod 755 "$cluster_dir/munge"
  mungekey --create --keyfile="$cluster_dir/munge/key" 2>/dev/null
  chmod 600 "$cluster_dir/munge/key"
  munged --foreground --force --socket="$cluster_dir/munge/socket" --key-file="$cluster_dir/munge/key" \
    --pid-file="$cluster_dir/munge/pid" --log-file="$cluster_dir/munge/log" --seed-file="$cluster_dir/munge/seed" \
    2>"$cluster_dir/munge/stderr" &
  cluster_pids+=($!)
  export SLURM_CONF=$cluster_dir/slurm.conf
  cluster_write_conf "$cluster_dir" "tovira$$" >"$SLURM_CONF"
  local tenths
  for (( tenths = 0; tenths < 100; tenths++ )); do [ ! -S "$cluster_dir/munge/socket" ] || break; sleep 0.1; done
  slurmctld -D -i -f "$SLURM_CONF" 2>"$cluster_dir/slurmctld.stderr" &
  cluster_pids+=($!)
  local node
  for node in n1 n2 n3; do
    slurmd -D -N "$node" -f "$SLURM_CONF" 2>"$cluster_dir/slurmd.$node.stderr" &
    cluster_pids+=($!)
  done
  # Should this shell be killed before it can stop them, the daemons go all the same.
  ( trap '' INT TERM HUP
    while kill -0 "$$" 2>/dev/null; do sleep 1; done
    kill -KILL "${cluster_pids[@]}"
    rm -rf "$cluster_dir" ) </dev/null >/dev/null 2>&1 &
  cluster_watchdog=$!
  disown "$cluster_watchdog"
  # Up when every node is idle.
  for (( tenths = 0; tenths < 300; tenths++ )); do
    [ "$(sinfo -h -N -o '%t' 2>/dev/null | grep -cx idle)" -eq 3 ] && return 0
    sleep 0.1
  done
  echo "the test cluster did not come up: $(sinfo -h -N -o '%N %t' 2>&1 | tr '\n' ' ')" >&2
  tail -n 5 "$cluster_dir"/*.log "$cluster_dir"/*.stderr "$cluster_dir/munge/log" >&2 2>/dev/null || true
  return 1
}

# Cancels every job, then ends the daemons and waits until they are gone.
cluster_stop() {
  [ -n "${cluster_dir:-}" ] || return 0
  scancel --full --quiet --user="$(id -un)" 2>/dev/null || true
  local tenths pid
  for (( tenths = 0; tenths < 100; tenths++ )); do
    [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
    sleep 0.1
  done
  kill -KILL "$cluster_watchdog" 2>/dev/null || true
  for pid in "${cluster_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${cluster_pids[@]}"; do
    for (( tenths = 0; tenths < 100; tenths++ )); do alive "$pid" || break; sleep 0.1; done
    ! alive "$pid" || kill -KILL "$pid" 2>/dev/null || true
  done
  cluster_dir=""
}
