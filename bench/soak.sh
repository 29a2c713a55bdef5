#!/usr/bin/env bash
# The soak benchmark: rigdesk as a user runs it, in tmux, against radiosim
# spoiling every seventh echo (so the command error screen comes up again and
# again), driven with menu keys in a loop for the minutes given. Prints
# rigdesk's and radiosim's resident memory, open descriptors and CPU time at
# the start, every minute and at the end, and what went over the line; then
# leaves with F10 and says how rigdesk ended. Memory and descriptors should
# stay flat.
#
# usage: soak.sh RADIOSIM RIGDESK [MINUTES]   (default 10)
set -u
RADIOSIM=$1 RIGDESK=$2 MINUTES=${3:-10}
. "$(dirname "$0")/../tests/e2e/lib.sh"
command -v tmux >/dev/null || fail "tmux is not installed"

# A server of its own, its socket in the scratch folder that goes with it.
SOCK="$E2E_TMP/tmux"
trap 'tmux -S "$SOCK" kill-server 2>/dev/null; e2e_cleanup' EXIT
T() { tmux -S "$SOCK" "$@"; }
screen_now() { T capture-pane -p -t soak 2>/dev/null; }
wait_screen() {
  local end=$((SECONDS + ${2:-15}))
  while [ "$SECONDS" -le "$end" ]; do
    screen_now | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "no '$1' on the screen; it shows:$(printf '\n')$(screen_now)"
}

# rss_kib, fds, cpu_s PID: from /proc.
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
fds() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 | wc -l; }
cpu_s() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.2f", ($12 + $13) / hz }' "/proc/$1/stat"
}
count() { grep -o "\"$1\": [0-9]*" "$E2E_TMP/state.json" | grep -o '[0-9]*$'; }

report() {
  printf '%-8s  rigdesk: rss %6s KiB  fds %3s  cpu %7ss   radiosim: rss %6s KiB  fds %3s  cpu %7ss   keys %5s  commands %6s  wrong echoes %5s\n' \
    "$1" "$(rss_kib "$RD")" "$(fds "$RD")" "$(cpu_s "$RD")" \
    "$(rss_kib "$SIM_PID")" "$(fds "$SIM_PID")" "$(cpu_s "$SIM_PID")" \
    "$KEYS" "$(count commands)" "$(count wrong_echoes)"
}

start_radiosim "$RADIOSIM" --wrong-echo-every 7
T -f /dev/null new-session -d -s soak -x 80 -y 25 \
  "env -i PATH=$PATH HOME=$E2E_TMP TERM=screen LANG=${LANG:-C.UTF-8} sh -c 'echo \$\$ >$E2E_TMP/rigdesk.pid; exec $RIGDESK --quiet --port $PORT'; echo RIGDESK_EXIT=\$?; sleep 600"
wait_screen 'Choice'
RD=$(cat "$E2E_TMP/rigdesk.pid")
KEYS=0

# One pass: ten hertz up and down, split and clarifier on and off, swap twice,
# split/clarifier/offset off, the status screen (and a key that leaves it).
# A key that meets the command error screen ends it and stays queued, as on
# the PC; the pace leaves the 15-key buffer far from full.
LOOP=('+' '-' F5 F5 F6 F6 C C 0 1 x)
echo "== rigdesk against radiosim --wrong-echo-every 7, $MINUTES minutes, one key every 1.5 s"
report "start"
end=$((SECONDS + 60 * MINUTES))
next_report=$((SECONDS + 60))
minute=0
while [ "$SECONDS" -lt "$end" ]; do
  for key in "${LOOP[@]}"; do
    T send-keys -t soak "$key"
    KEYS=$((KEYS + 1))
    sleep 1.5
    [ -d "/proc/$RD" ] || fail "rigdesk is gone:$(printf '\n')$(screen_now)"
  done
  if [ "$SECONDS" -ge "$next_report" ]; then
    minute=$((minute + 1))
    report "${minute} min"
    next_report=$((next_report + 60))
  fi
done
report "end"

# Out of whatever screen it is on, then F10.
T send-keys -t soak x
sleep 3
T send-keys -t soak F10
wait_screen 'RIGDESK_EXIT=' 30
echo "rigdesk: $(screen_now | grep -o 'RIGDESK_EXIT=[0-9]*')"
