#!/usr/bin/env bash
# The memfill benchmark: a whole load of ten channels against radiosim on a
# pseudo-terminal with --trace, once with the reply lengths of the radio's
# documentation and once with full replies; for each, the measured times of
# the load, of each kind of exchange and of the pauses beside their budgets.
#
# usage: memfill_bench.sh RADIOSIM MEMFILL TRACE_REPORT
set -u
RADIOSIM=$1 MEMFILL=$2 TRACE_REPORT=$3
. "$(dirname "$0")/../tests/e2e/lib.sh"

# bench_load LABEL [RADIOSIM OPTIONS...]: one load and its report.
bench_load() {
  local label=$1 rc t0 t1 wall
  shift
  start_radiosim "$RADIOSIM" "$@"
  write_mem_file "$E2E_TMP/TRXCDEF.MEM"
  t0=$(date +%s%N)
  (cd "$E2E_TMP" && "$MEMFILL" --port "$PORT" --trace "$E2E_TMP/trace.txt" def >memfill.out 2>memfill.err)
  rc=$?
  t1=$(date +%s%N)
  [ "$rc" -eq 0 ] || fail "memfill ended with $rc: $(cat "$E2E_TMP/memfill.err")"
  stop_radiosim
  wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')
  echo "== memfill def against radiosim on $PORT, $label (wall time of the whole process)"
  "$TRACE_REPORT" "$E2E_TMP/trace.txt" "$wall"
  echo
}

# The radio as its documentation has it (5 bytes after ACLR, 68 after VFO to
# memory), then one that answers every exchange with the length asked.
bench_load "replies as documented (68 after VFO to memory)" || exit
bench_load "full replies (86 after VFO to memory)" --full-replies
