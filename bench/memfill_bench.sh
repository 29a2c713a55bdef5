#!/usr/bin/env bash
# The memfill benchmark: a whole load of ten channels against radiosim on a
# pseudo-terminal with --trace, with the reply lengths of the radio's
# documentation and with full replies; for each, the measured times of the
# load, of each kind of exchange and of the pauses beside their budgets, and
# the whole load's ratio to its budget over RIG_BENCH_RUNS runs (3 by
# default), whose median should stay within 1.03.
#
# usage: memfill_bench.sh RADIOSIM MEMFILL TRACE_REPORT
set -u
RADIOSIM=$1 MEMFILL=$2 TRACE_REPORT=$3
RUNS=${RIG_BENCH_RUNS:-3}
. "$(dirname "$0")/../tests/e2e/lib.sh"

# bench_load LABEL [RADIOSIM OPTIONS...]: RUNS loads, the first one's report
# in full, then every run's ratio and their median.
bench_load() {
  local label=$1 rc t0 t1 wall run ratios=() report
  shift
  write_mem_file "$E2E_TMP/TRXCDEF.MEM"
  for run in $(seq "$RUNS"); do
    start_radiosim "$RADIOSIM" "$@"
    t0=$(date +%s%N)
    (cd "$E2E_TMP" && "$MEMFILL" --port "$PORT" --trace "$E2E_TMP/trace.txt" def >memfill.out 2>memfill.err)
    rc=$?
    t1=$(date +%s%N)
    [ "$rc" -eq 0 ] || fail "memfill ended with $rc: $(cat "$E2E_TMP/memfill.err")"
    stop_radiosim
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')
    report=$("$TRACE_REPORT" "$E2E_TMP/trace.txt" "$wall")
    if [ "$run" -eq 1 ]; then
      echo "== memfill def against radiosim on $PORT, $label (wall time of the whole process)"
      echo "$report"
    fi
    ratios+=("$(sed -n 's/^whole load: .*ratio \([0-9.]*\)$/\1/p' <<<"$report")")
  done
  printf '%s\n' "${ratios[@]}" | sort -n | awk -v label="$label" '
    { r[NR] = $1; all = all " " $1 }
    END {
      m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
      printf "whole load, %s: ratios%s; median %.4f, %s 1.03\n\n", label, all, m,
        (m <= 1.03 ? "within" : "ABOVE")
    }'
}

# The radio as its documentation has it (5 bytes after ACLR, 68 after VFO to
# memory), then one that answers every exchange with the length asked.
bench_load "replies as documented (68 after VFO to memory)" || exit
bench_load "full replies (86 after VFO to memory)" --full-replies
