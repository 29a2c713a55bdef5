# Helpers for the end-to-end scripts and the memfill benchmark: a scratch
# directory, radiosim on a pseudo-terminal, and memory data files.
# Source it; it sets an EXIT trap that stops what it started.

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/rig-e2e.XXXXXX")
E2E_PIDS=()
# The programs' own data folder (backups of the memories before a load) in
# the scratch directory, never the user's.
export XDG_DATA_HOME="$E2E_TMP/data-home"
# Nor the user's configuration file: each test has its own (none unless it
# writes one).
export XDG_CONFIG_HOME="$E2E_TMP/config-home"

e2e_cleanup() {
  local p
  for p in "${E2E_PIDS[@]}"; do
    kill -TERM "$p" 2>/dev/null && wait "$p" 2>/dev/null
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_radiosim RADIOSIM [options...]: sets SIM_PID and PORT (the path it
# printed as its first line). Its --state dump goes to $E2E_TMP/state.json.
start_radiosim() {
  local bin=$1
  shift
  : >"$E2E_TMP/sim.out"
  "$bin" --state "$E2E_TMP/state.json" "$@" >>"$E2E_TMP/sim.out" 2>"$E2E_TMP/sim.err" &
  SIM_PID=$!
  E2E_PIDS+=("$SIM_PID")
  local i
  for i in $(seq 200); do
    if [ "$(wc -l <"$E2E_TMP/sim.out")" -ge 1 ]; then
      PORT=$(head -n1 "$E2E_TMP/sim.out")
      [ -c "$PORT" ] || fail "radiosim's first line is not a device: '$PORT'"
      return 0
    fi
    kill -0 "$SIM_PID" 2>/dev/null || fail "radiosim ended at start: $(cat "$E2E_TMP/sim.err")"
    sleep 0.05
  done
  fail "radiosim printed no port"
}

# stop_radiosim: SIGTERM, and it must end cleanly (exit 0).
stop_radiosim() {
  kill -TERM "$SIM_PID"
  wait "$SIM_PID"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "radiosim ended with $rc after SIGTERM: $(cat "$E2E_TMP/sim.err")"
}

# One channel line: frequency field (8 digits), mode letter, shown frequency,
# description.
mem_line() {
  printf '%s 00 %s %7s   %s\r\n' "$1" "$2" "$3" "$4"
}

# The ten channels of the test file: frequency field, mode letter, as shown.
MEM_CHANNELS=(
  "01431000 U 14.3100"
  "00703500 C 7.0350"
  "00355000 L 3.5500"
  "14652000 F 146.520"
  "02820000 U 28.2000"
  "05012500 U 50.1250"
  "00953000 A 9.5300"
  "01410000 K 14.1000"
  "14500000 F 145.000"
  "02125000 C 21.2500"
)

# write_mem_file FILE [CHANNEL FREQFIELD]: nine header lines and the ten
# channel lines, DOS line ends; the optional pair puts another frequency
# field on one channel.
write_mem_file() {
  local file=$1 bad_ch=${2:-} bad_freq=${3:-} i f m s
  {
    for i in 1 2 3 4 5 6 7 8 9; do printf 'Test memory file, header line %d\r\n' "$i"; done
    for i in "${!MEM_CHANNELS[@]}"; do
      read -r f m s <<<"${MEM_CHANNELS[$i]}"
      [ "$i" = "$bad_ch" ] && f=$bad_freq
      mem_line "$f" "$m" "$s" "channel $i, end-to-end test"
    done
  } >"$file"
}
