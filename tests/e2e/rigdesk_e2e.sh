#!/usr/bin/env bash
# End-to-end: rigdesk as a user runs it, in tmux, against radiosim on a
# pseudo-terminal. Reads the screen with capture-pane, presses keys, checks
# what the simulator received (its --state dump) and that the terminal is
# usable again after rigdesk ends.
#
# usage: rigdesk_e2e.sh CASE RADIOSIM RIGDESK JSON_GET
#   CASE: menu | menu_full_replies | rows24 | sigterm | stop_mid_exchange |
#         hang_up | crash | lost_port | simulate | screens | missing_port | listen |
#         listen_split | listen_ptt | datafiles | f1_faults | first_contact
# menu runs against radiosim answering with the reply lengths of the radio's
# documentation (5 bytes after ACLR, 68 after VFO to memory), menu_full_replies
# against one answering with the lengths the programs ask for.
# listen drives rigdesk --listen with Hamlib's own network client, rigctl -m 2;
# listen_split and listen_ptt with Hamlib's bindings for python
# (tests/e2e/hamlib_client.py).
# Exits 77 (skipped) when tmux (or, for the listen cases, rigctl or
# python3-hamlib) is not installed.
set -u
CASE=$1 RADIOSIM=$2 RIGDESK=$3 JSON_GET=$4
. "$(dirname "$0")/lib.sh"

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipped"
  exit 77
fi

# A server of its own, its socket in the scratch folder that goes with it.
SOCK="$E2E_TMP/tmux"
trap 'tmux -S "$SOCK" kill-server 2>/dev/null; e2e_cleanup' EXIT
T() { tmux -S "$SOCK" "$@"; }

screen_now() { T capture-pane -p -t e2e 2>/dev/null; }

# wait_screen TEXT [SECONDS]: until the pane shows TEXT (fixed string).
wait_screen() {
  local want=$1 secs=${2:-15} end=$((SECONDS + ${2:-15}))
  while [ "$SECONDS" -le "$end" ]; do
    screen_now | grep -qF -- "$want" && return 0
    sleep 0.1
  done
  fail "no '$want' on the screen within ${secs}s; it shows:$(printf '\n')$(screen_now)"
}

# wait_screen_either A B [SECONDS]: until the pane shows A or B.
wait_screen_either() {
  local end=$((SECONDS + ${3:-15}))
  while [ "$SECONDS" -le "$end" ]; do
    screen_now | grep -qF -e "$1" -e "$2" && return 0
    sleep 0.1
  done
  fail "neither '$1' nor '$2' on the screen; it shows:$(printf '\n')$(screen_now)"
}

# wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
wait_gone() {
  local want=$1 end=$((SECONDS + ${2:-15}))
  while [ "$SECONDS" -le "$end" ]; do
    screen_now | grep -qF -- "$want" || return 0
    sleep 0.1
  done
  fail "'$want' still on the screen:$(printf '\n')$(screen_now)"
}

# row N: line N (1-based) of the pane.
row() { screen_now | sed -n "${1}p"; }

# wait_row N TEXT [SECONDS]: until line N shows TEXT (the clock, for one,
# is drawn at its first tick after the menu is up, not with it).
wait_row() {
  local end=$((SECONDS + ${3:-15}))
  while [ "$SECONDS" -le "$end" ]; do
    row "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "no '$2' on row $1 within ${3:-15}s: $(row "$1")"
}

state() { "$JSON_GET" "$E2E_TMP/state.json" "$@" 2>/dev/null; }

# applied_past N: until the radio has carried out more than N commands;
# the reply of the last is then on the line, its exchange not over.
applied_past() {
  for _ in $(seq 2000); do
    [ "$(state /counts/applied)" -gt "$1" ] 2>/dev/null && return 0
    sleep 0.005
  done
  fail "the radio carried out no command after the ${1}th"
}

# wait_state POINTER VALUE [SECONDS]: until the simulator's dump shows it.
wait_state() {
  local end=$((SECONDS + ${3:-15}))
  while [ "$SECONDS" -le "$end" ]; do
    [ "$(state "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "radiosim's $1 is '$(state "$1")', not '$2'"
}

# start_pane ROWS: a plain shell in an 80-column pane, waiting at its prompt.
start_pane() {
  T -f /dev/null new-session -d -s e2e -x 80 -y "$1" \
    "env -i PATH=$PATH HOME=$E2E_TMP HISTFILE= TERM=screen LANG=${LANG:-C.UTF-8} PS1='e2e\$ ' bash --norc --noprofile"
  wait_screen 'e2e$'
}

# run_rigdesk ARGS...: started from the pane's shell, its process id in
# $E2E_TMP/rigdesk.pid; its exit code is printed after it ends.
run_rigdesk() {
  T send-keys -t e2e "cd $E2E_TMP && sh -c 'echo \$\$ >rigdesk.pid; exec \"\$@\"' rigdesk $RIGDESK --quiet $* ; echo RIGDESK_EXIT=\$?" Enter
}

# After rigdesk: its exit code, and a terminal that echoes and reads lines.
expect_exit_and_usable_terminal() {
  wait_screen "RIGDESK_EXIT=$1"
  T send-keys -t e2e "clear; echo MODES: \$(stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(echo|icanon)') :END\$((40+2))" Enter
  # The marker as printed, not as typed: the command line shows it too.
  wait_screen ':END42'
  local modes
  modes=" $(screen_now | grep -o 'MODES:.*:END42' | head -n1) "
  grep -qF ' echo ' <<<"$modes" || fail "echo is off after rigdesk: $modes"
  grep -qF ' icanon ' <<<"$modes" || fail "icanon is off after rigdesk: $modes"
  T send-keys -t e2e 'echo typed-$((6*7))' Enter
  wait_screen 'typed-42'
}

# Debian's python3 with Hamlib's bindings (python3-hamlib) runs the clients
# of tests/e2e/hamlib_client.py; skipped without them.
HAMLIB_PY=/usr/bin/python3
HAMLIB_CLIENT="$(dirname "$0")/hamlib_client.py"
hamlib_client() { timeout 60 "$HAMLIB_PY" "$HAMLIB_CLIENT" "$@"; }
# hamlib_client_bg OUT ARGS...: in the background, its output to OUT; the
# cleanup stops it (timeout passes the signal on).
hamlib_client_bg() {
  local out=$1
  shift
  timeout 60 "$HAMLIB_PY" "$HAMLIB_CLIENT" "$@" >"$out" &
  E2E_PIDS+=($!)
}
need_hamlib_python() {
  if ! "$HAMLIB_PY" -c 'import Hamlib' 2>/dev/null; then
    echo "python3-hamlib is not installed: skipped"
    exit 77
  fi
}

# listen_on: rigdesk with ARGS and --listen on a free port, $port; the next
# port if another program has one.
listen_on() {
  port=$((20000 + $$ % 20000))
  for try in 1 2 3 4 5; do
    run_rigdesk_job "$@" --listen "$port"
    wait_screen_either 'Choice' 'RIGDESK_EXIT=71'
    screen_now | grep -qF 'RIGDESK_EXIT=71' || break
    T send-keys -t e2e clear Enter
    port=$((port + 1))
  done
  wait_screen 'Choice'
}

# run_rigdesk_job ARGS...: as run_rigdesk, the exit code printed by a
# subshell of the same job, so that it is printed after a stop and fg too.
run_rigdesk_job() {
  T send-keys -t e2e "cd $E2E_TMP && ( sh -c 'echo \$\$ >rigdesk.pid; exec \"\$@\"' rigdesk $RIGDESK --quiet $* ; echo RIGDESK_EXIT=\$? )" Enter
}

# f1_load: F1 with the packet sample file, until its listing shows.
f1_load() {
  T send-keys -t e2e F1
  wait_screen 'Choose a Memory Datafile:'
  T send-keys -t e2e 2
  wait_screen 'Using Datafile TRXCPAK .MEM'
}

case $CASE in
  listen_split)
    # A digital-mode program's rig split through Hamlib's network client
    # (python3-hamlib), a compound poll, the operator in a screen while a
    # logger polls and sets, and sets refused on a memory channel.
    need_hamlib_python
    start_radiosim "$RADIOSIM"
    start_pane 25
    listen_on --port "$PORT"
    wait_state /cat off
    out=$(hamlib_client split "$port")
    grep -q FAILED <<<"$out" && fail "the Hamlib client's sequence: $out"
    grep -qx 'split_freq 7075500 ' <<<"$out" || fail "split frequency read back: $out"
    grep -qx 'freq 7074000 ' <<<"$out" || fail "frequency read back: $out"
    wait_state /vfo_a/freq_10hz 707400
    wait_state /vfo_a/mode USB
    wait_state /vfo_b/freq_10hz 707550
    wait_state /vfo_b/mode USB
    wait_state /flags/SPLIT true
    wait_state /in_use 'VFO A'
    wait_state /cat off

    # Several commands on a line, a lone CR ending one.
    out=$(hamlib_client raw "$port" '+f +m +v\rfmv\n' 14 | grep -v '^MS ')
    want=$'get_freq:\nFrequency: 7074000\nRPRT 0\nget_mode:\nMode: USB\nPassband: 2400\nRPRT 0'
    want+=$'\nget_vfo:\nVFO: VFOA\nRPRT 0\n7074000\nUSB\n2400\nVFOA'
    [ "$out" = "$want" ] || fail "compound poll: $out"
    # Log4OM's poll, which Hamlib's own client does not send.
    out=$(hamlib_client raw "$port" '\\get_vfo_info VFOB\n' 5 | grep -v '^MS ' | tr '\n' ' ')
    [ "$out" = "7075500 USB 2400 1 0 " ] || fail "get_vfo_info VFOB: $out"

    # The operator in the status screen: a poll is answered at once, a set
    # waits for the menu.
    T send-keys -t e2e '1'
    wait_screen 'Any key to continue...'
    out=$(hamlib_client raw "$port" 'f m v\n' 4)
    [ "$(head -n4 <<<"$out" | tr '\n' ' ')" = "7074000 USB 2400 VFOA " ] || fail "poll in a screen: $out"
    ms=$(sed -n 's/^MS //p' <<<"$out")
    [ "$ms" -lt 500 ] || fail "a poll in a screen took $ms ms"
    # Sets the record shows done already (VFO A in use, split on with VFO B
    # sending), as Hamlib's client sends when it opens: answered at once,
    # nothing sent.
    applied=$(state /counts/applied)
    out=$(hamlib_client raw "$port" 'V VFOA\nV Main\nS 1 VFOB\n' 3)
    [ "$(head -n3 <<<"$out" | tr '\n' ' ')" = "RPRT 0 RPRT 0 RPRT 0 " ] || fail "sets done already, in a screen: $out"
    ms=$(sed -n 's/^MS //p' <<<"$out")
    [ "$ms" -lt 500 ] || fail "sets done already took $ms ms in a screen"
    [ "$(state /counts/applied)" = "$applied" ] || fail "a set done already went to the radio"
    sets=$(state /counts/seen/SETFREQ)
    hamlib_client_bg "$E2E_TMP/waiting.out" raw "$port" 'f\nF 7000000\n' 2
    for i in $(seq 100); do grep -q 7074000 "$E2E_TMP/waiting.out" && break; sleep 0.1; done
    grep -q 7074000 "$E2E_TMP/waiting.out" || fail "no answer to the get before the set"
    [ "$(state /counts/seen/SETFREQ)" = "$sets" ] || fail "a set went out while the operator was in a screen"
    T send-keys -t e2e ','
    for i in $(seq 150); do grep -q 'RPRT' "$E2E_TMP/waiting.out" && break; sleep 0.1; done
    grep -q 'RPRT 0' "$E2E_TMP/waiting.out" || fail "the waiting set: $(cat "$E2E_TMP/waiting.out")"
    wait_state /vfo_a/freq_10hz 700000

    # A memory channel in use: the frequency, mode and transmit sets are
    # refused and nothing is sent; a VFO may be selected.
    wait_screen 'Choice'
    T send-keys -t e2e '6'
    wait_screen 'Current Memory Parameters'
    T send-keys -t e2e '3'
    wait_state /in_use memory
    wait_screen 'Choice'
    mem=$(state /memories/3/freq_10hz)
    sets=$(state /counts/seen/SETFREQ)
    out=$(hamlib_client raw "$port" 'F 7000000\nM LSB 0\nI 7001000\nX LSB 0\n' 4)
    [ "$(head -n4 <<<"$out" | tr '\n' ' ')" = "RPRT -9 RPRT -9 RPRT -9 RPRT -9 " ] ||
      fail "sets on a memory channel: $out"
    out=$(hamlib_client raw "$port" 'V VFOA\n' 1)
    grep -qx 'RPRT 0' <<<"$out" || fail "V VFOA: $out"
    wait_state /in_use 'VFO A'
    [ "$(state /counts/seen/SETFREQ)" = "$sets" ] || fail "a frequency went to the memory channel"
    [ "$(state /memories/3/freq_10hz)" = "$mem" ] || fail "memory 3 changed"

    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    wait_state /cat off
    [ "$(state /counts/wrong_echoes)" = 0 ] || fail "wrong echoes on the line"
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "commands left unacknowledged"
    stop_radiosim
    ;;
  listen_ptt)
    # --ptt on the built-in radio's PTT input: a client keys the
    # transmitter, the quick status says so, and the line drops when the
    # client unkeys or goes; F10 while keyed still ends cleanly.
    need_hamlib_python
    start_pane 25
    listen_on --simulate --ptt rts
    out=$(hamlib_client split "$port" ptt)
    grep -q FAILED <<<"$out" && fail "the Hamlib client's sequence: $out"
    grep -qx 'ptt 1 ' <<<"$out" || fail "PTT read back while keyed: $out"
    hamlib_client_bg "$E2E_TMP/ptt.out" ptt "$port" "$E2E_TMP/unkey"
    wait_row 4 'Mode: TX  USB'
    grep -qx KEYED "$E2E_TMP/ptt.out" || fail "keying: $(cat "$E2E_TMP/ptt.out")"
    out=$(hamlib_client raw "$port" 't\n' 1)
    grep -qx 1 <<<"$out" || fail "t while keyed: $out"
    touch "$E2E_TMP/unkey"
    wait_row 4 'Mode:     USB'
    for i in $(seq 100); do grep -q UNKEYED "$E2E_TMP/ptt.out" && break; sleep 0.1; done
    grep -qx UNKEYED "$E2E_TMP/ptt.out" || fail "unkeying: $(cat "$E2E_TMP/ptt.out")"
    # Keyed, then the client goes without a word.
    out=$(hamlib_client ptt "$port" -)
    grep -qx KEYED <<<"$out" || fail "keying: $out"
    wait_row 4 'Mode:     USB'
    out=$(hamlib_client raw "$port" 't\n' 1)
    grep -qx 0 <<<"$out" || fail "t after the keying client went: $out"
    # Stopped by Ctrl+Z while keyed: the line drops before it stops.
    hamlib_client_bg "$E2E_TMP/ptt2.out" ptt "$port" "$E2E_TMP/unkey2"
    wait_row 4 'Mode: TX  USB'
    T send-keys -t e2e C-z
    # Stopped itself, not only its wrapper. (Not the shell's notice: printed
    # while rigdesk leaves the alternate screen, it can go with that screen.)
    pid=$(cat "$E2E_TMP/rigdesk.pid")
    for _ in $(seq 300); do
      [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] && break
      sleep 0.1
    done
    [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] || fail "rigdesk did not stop on Ctrl+Z"
    T send-keys -t e2e 'fg' Enter
    wait_row 4 'Mode:     USB'
    out=$(hamlib_client raw "$port" 't\n' 1)
    grep -qx 0 <<<"$out" || fail "t after a suspend: $out"
    touch "$E2E_TMP/unkey2"
    # F10 with a client keeping it keyed.
    rm -f "$E2E_TMP/unkey"
    hamlib_client_bg "$E2E_TMP/ptt.out" ptt "$port" "$E2E_TMP/unkey"
    wait_row 4 'Mode: TX  USB'
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    ;;
  f1_faults)
    # In the middle of an F1 load: Ctrl+\ ends it as a stop (the exchange
    # finishes, CAT goes off, the terminal comes back, the status of a quit);
    # Ctrl+Z stops rigdesk between two exchanges with the terminal given
    # back, and fg finishes the load; a file-size limit that the backup
    # outgrows is a failure screen, not a death in raw mode.
    start_radiosim "$RADIOSIM"
    start_pane 25
    run_rigdesk --port "$PORT"
    wait_screen 'Choice'
    f1_load
    # Channel 0 is in the radio: the load is under way, nine channels to go.
    wait_state /memories/0/freq_10hz 1410500
    kill -QUIT "$(cat "$E2E_TMP/rigdesk.pid")" || fail "rigdesk not running at SIGQUIT"
    expect_exit_and_usable_terminal 131
    wait_state /cat off
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "an exchange was cut off by SIGQUIT"
    [ "$(state /counts/partial_frames)" = 0 ] || fail "a frame was cut off by SIGQUIT"

    T send-keys -t e2e 'clear' Enter
    run_rigdesk_job --port "$PORT"
    wait_screen 'Choice'
    f1_load
    wait_state /memories/0/freq_10hz 1410500
    pid=$(cat "$E2E_TMP/rigdesk.pid")
    T send-keys -t e2e C-z
    wait_screen 'Stopped'
    # The shell's subshell stops at once, rigdesk once its exchange is over.
    for _ in $(seq 50); do
      [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] && break
      sleep 0.05
    done
    [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] ||
      fail "rigdesk did not stop on Ctrl+Z: $(ps -o stat=,cmd= -p "$pid")"
    sleep 0.5
    [ "$(state /counts/applied)" = "$(state /counts/commands)" ] ||
      fail "stopped with a command unacknowledged"
    T send-keys -t e2e 'clear; stty -a | grep -qwE -- -icanon && echo RAW || echo COOKED-$((6*7))' Enter
    wait_screen 'COOKED-42'
    T send-keys -t e2e 'fg' Enter
    wait_screen 'Any key to continue...' 60
    wait_state /in_use memory
    [ "$(state /memories/9/freq_10hz)" = 14501000 ] || fail "memory 9 holds $(state /memories/9/freq_10hz)"
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "an exchange was cut by the suspend"
    [ "$(state /counts/partial_frames)" = 0 ] || fail "a frame was cut by the suspend"
    T send-keys -t e2e ','
    wait_screen 'Choice'
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0

    T send-keys -t e2e 'clear' Enter
    rm -rf "$E2E_TMP/.local/share/rigdesk/backups"
    before=$(state /memories)
    # Not a byte may be written to any file.
    T send-keys -t e2e "cd $E2E_TMP && sh -c 'ulimit -f 0; exec \"\$@\"' rigdesk $RIGDESK --quiet --port $PORT ; echo RIGDESK_EXIT=\$?" Enter
    wait_screen 'Choice'
    T send-keys -t e2e F1
    wait_screen 'Choose a Memory Datafile:'
    T send-keys -t e2e 2
    wait_screen "Cannot save the radio's memories first:"
    wait_screen 'File too large'
    T send-keys -t e2e Enter
    wait_screen 'Choice'
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    [ -z "$(ls -A "$E2E_TMP/.local/share/rigdesk/backups" 2>/dev/null)" ] || fail "a backup was left"
    [ "$(state /memories)" = "$before" ] || fail "memories were loaded without a backup"
    wait_state /cat off
    stop_radiosim
    ;;

  datafiles)
    # F1 with a sample memory file and F2 with the two-metre repeater file,
    # both found beside the program (build/share/rigdesk): a repeater record
    # sets split with VFO A on its receive and VFO B on its transmit
    # frequency.
    start_radiosim "$RADIOSIM"
    start_pane 25
    run_rigdesk --port "$PORT"
    wait_screen 'Choice'
    T send-keys -t e2e F1
    wait_screen 'Choose a Memory Datafile:'
    T send-keys -t e2e 2
    wait_screen 'Using Datafile TRXCPAK .MEM'
    wait_screen 'Any key to continue...' 60
    wait_state /in_use memory
    [ "$(state /memories/0/freq_10hz)" = 1410500 ] || fail "memory 0 holds $(state /memories/0/freq_10hz)"
    [ "$(state /memories/9/freq_10hz)" = 14501000 ] || fail "memory 9 holds $(state /memories/9/freq_10hz)"
    [ "$(state /memories/9/mode)" = FM ] || fail "memory 9 is in $(state /memories/9/mode)"
    screen_now | grep -qF 'Memories saved first:' || fail "no backup named:$(printf '\n')$(screen_now)"
    backups=("$E2E_TMP"/.local/share/rigdesk/backups/TRXC-*.MEM)
    [ -f "${backups[0]}" ] || fail "no backup in the user's data folder"
    T send-keys -t e2e ','
    wait_screen 'Choice'

    T send-keys -t e2e F2
    wait_screen 'Choose a VFO Datafile:'
    T send-keys -t e2e 1
    wait_screen 'Using Datafile TRXC2MR .DAT'
    wait_screen '146.610   -   FM'
    T send-keys -t e2e Down
    sleep 0.3
    T send-keys -t e2e Enter
    wait_state /flags/SPLIT true
    wait_state /vfo_a/freq_10hz 14661000
    wait_state /vfo_b/freq_10hz 14601000
    [ "$(state /in_use)" = "VFO A" ] || fail "radio on $(state /in_use)"
    [ "$(state /vfo_a/mode)" = FM ] || fail "VFO A in $(state /vfo_a/mode)"
    wait_screen 'Freq:146.61000'
    T send-keys -t e2e End
    wait_screen 'Choice'
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    ;;

  menu | menu_full_replies)
    sim_opts=()
    [ "$CASE" = menu_full_replies ] && sim_opts=(--full-replies)
    start_radiosim "$RADIOSIM" "${sim_opts[@]}"
    start_pane 25
    run_rigdesk --port "$PORT"
    wait_screen 'Main Menu'
    wait_screen 'CAT is OFF'
    wait_screen 'Freq: 14.25000'
    wait_screen 'Active: VFO A'
    wait_screen 'Choice'
    [ "$(row 25 | cut -c1-4)" = "1 DF" ] || fail "legend not on row 25: $(row 25)"
    wait_row 3 'UTC'  # the clock

    # "+": ten hertz up.
    T send-keys -t e2e '+'
    wait_screen 'Freq: 14.25001'
    wait_state /operating/freq_10hz 1425001
    [ "$(state /counts/seen/UP10HZ)" = 1 ] || fail "radiosim saw $(state /counts/seen/UP10HZ) UP10HZ"

    # F5: split on, shown after "VFO A ".
    T send-keys -t e2e F5
    wait_state /flags/SPLIT true
    wait_screen 'Freq: 14.25001'
    [ "$(state /counts/seen/SPLITTOG)" = 1 ] || fail "radiosim saw no SPLITTOG"

    # "1": the status screen, then any key back to the menu.
    T send-keys -t e2e '1'
    wait_screen 'Status Update Screen'
    wait_screen 'Any key to continue...'
    screen_now | grep -q 'Split: *Active' || fail "status screen does not show split:$(printf '\n')$(screen_now)"
    grep -qF '00 00 00 00 01' <<<"$(row 3)" || fail "status screen row 3: $(row 3)"
    grep -qF '14.25001 MHz.' <<<"$(row 8)" || fail "status screen row 8: $(row 8)"
    T send-keys -t e2e ','
    wait_screen 'Display radio status screen'
    wait_gone 'Status Update Screen'

    # "0" clears split again; F8 writes the VFO to memory and selects memory
    # mode. Both replies are shorter than asked from the documented radio:
    # still no command error screen.
    T send-keys -t e2e '0'
    wait_state /flags/SPLIT false
    wait_screen 'Choice'
    T send-keys -t e2e F8
    wait_screen 'Active: MEMORY'
    wait_state /in_use memory
    screen_now | grep -qF 'Command error' && fail "command error screen:$(printf '\n')$(screen_now)"
    [ "$(state /counts/seen/ACLR)" = 2 ] || fail "radiosim saw $(state /counts/seen/ACLR) ACLR, not 2"
    [ "$(state /counts/seen/VTOM)" = 1 ] || fail "radiosim saw no VTOM"

    # F10 leaves: CAT off, the closing message, a terminal that works.
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    wait_state /cat off
    [ "$(state /counts/seen/CHECK)" = 1 ] || fail "radiosim saw no CHECK"
    [ "$(state /counts/wrong_echoes)" = 0 ] || fail "wrong echoes on the line"
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "commands left unacknowledged"
    stop_radiosim
    ;;

  rows24)
    # A 24-row terminal: rows 1-23 as they are, the legend on the last row.
    start_radiosim "$RADIOSIM"
    start_pane 24
    run_rigdesk --port "$PORT" --no-color
    wait_screen 'Main Menu'
    wait_screen 'Freq: 14.25000'
    [ "$(row 24 | cut -c1-4)" = "1 DF" ] || fail "legend not on the last row: $(row 24)"
    T send-keys -t e2e '-'
    wait_screen 'Freq: 14.24999'
    wait_state /operating/freq_10hz 1424999
    T send-keys -t e2e D
    expect_exit_and_usable_terminal 0
    wait_state /cat off
    stop_radiosim
    ;;

  sigterm)
    # SIGTERM in the menu: the normal shutdown (CAT off), exit 130, and the
    # terminal put back.
    start_radiosim "$RADIOSIM"
    start_pane 25
    run_rigdesk --port "$PORT"
    wait_screen 'Choice'
    wait_state /cat off
    pid=$(cat "$E2E_TMP/rigdesk.pid") || fail "rigdesk left no process id"
    kill -TERM "$pid" || fail "rigdesk ($pid) not running"
    expect_exit_and_usable_terminal 130
    wait_state /cat off
    [ "$(state /counts/seen/CATOFF)" -ge 2 ] || fail "no CAT off at the end"
    stop_radiosim
    ;;

  stop_mid_exchange)
    # Each stop signal once a menu key's first command is carried out, its
    # reply on the line: the exchange finishes, CAT goes off on a line in
    # step, no screen waits for a key, the terminal comes back and the
    # signal is named.
    start_radiosim "$RADIOSIM"
    start_pane 25
    for run in "1 INT 2" "+ TERM 15" "0 HUP 1"; do
      read -r key sig num <<<"$run"
      T send-keys -t e2e 'clear' Enter
      run_rigdesk --port "$PORT"
      wait_screen 'Choice'
      wait_state /cat off
      pid=$(cat "$E2E_TMP/rigdesk.pid") || fail "rigdesk left no process id"
      before=$(state /counts/seen/CATOFF)
      applied=$(state /counts/applied)
      T send-keys -t e2e "$key"
      applied_past "$applied"
      kill -"$sig" "$pid" || fail "rigdesk ($pid) not running at SIG$sig"
      wait_screen "RIGDESK_EXIT=130" 6
      screen_now | grep -qF "rigdesk: stopped by signal $num" ||
        fail "SIG$sig not named:$(printf '\n')$(screen_now)"
      expect_exit_and_usable_terminal 130
      wait_state /cat off
      [ "$(state /counts/seen/CATOFF)" -gt "$before" ] || fail "no CAT off after SIG$sig"
      [ "$(state /counts/not_acknowledged)" = 0 ] || fail "an exchange was cut off by SIG$sig"
      [ "$(state /counts/partial_frames)" = 0 ] || fail "a frame was cut off by SIG$sig"
    done
    stop_radiosim
    ;;

  hang_up)
    # The terminal closed while an exchange is on the line (the window shut):
    # SIGHUP and the end of its input are one event, so the shutdown still
    # runs and turns CAT off.
    start_radiosim "$RADIOSIM"
    start_pane 25
    run_rigdesk --port "$PORT"
    wait_screen 'Choice'
    wait_state /cat off
    pid=$(cat "$E2E_TMP/rigdesk.pid") || fail "rigdesk left no process id"
    applied=$(state /counts/applied)
    T send-keys -t e2e 1
    applied_past "$applied"
    T kill-session -t e2e
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "rigdesk still runs 10 s after its terminal went"
    wait_state /cat off
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "an exchange was cut off by the hang-up"
    stop_radiosim
    ;;

  crash)
    # SIGABRT and SIGSEGV: no shutdown runs, but the terminal and the serial
    # port both get their settings back, and the port is free again.
    start_radiosim "$RADIOSIM"
    start_pane 25
    # A sanitizer build would report the SIGSEGV itself and exit 1.
    T send-keys -t e2e 'export ASAN_OPTIONS=handle_segv=0' Enter
    for run in "ABRT 134" "SEGV 139"; do
      read -r sig code <<<"$run"
      stty -F "$PORT" 9600 || fail "cannot set up $PORT"
      T send-keys -t e2e 'clear' Enter
      run_rigdesk --port "$PORT"
      wait_screen 'Choice'
      [ "$(stty -F "$PORT" speed)" = 4800 ] || fail "the port is not at 4800 baud in the menu"
      kill -"$sig" "$(cat "$E2E_TMP/rigdesk.pid")" || fail "rigdesk not running at SIG$sig"
      expect_exit_and_usable_terminal "$code"
      [ "$(stty -F "$PORT" speed)" = 9600 ] ||
        fail "SIG$sig left the port at $(stty -F "$PORT" speed) baud"
    done
    stop_radiosim
    ;;

  lost_port)
    # The radio's port goes away under the menu (the simulator ends, its
    # pseudo-terminal hangs up) and comes back under the same name.
    start_radiosim "$RADIOSIM" --link "$E2E_TMP/radio"
    start_pane 25
    run_rigdesk --port "$E2E_TMP/radio"
    wait_screen 'Choice'
    wait_state /cat off
    kill -TERM "$SIM_PID"
    wait "$SIM_PID"
    wait_screen "Serial port $E2E_TMP/radio lost"
    wait_screen "F10 leaves."
    start_radiosim "$RADIOSIM" --link "$E2E_TMP/radio"
    wait_screen 'Display radio status screen'
    wait_screen 'CAT is OFF'
    T send-keys -t e2e '+'
    wait_screen 'Freq: 14.25001'
    wait_state /operating/freq_10hz 1425001
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    wait_state /cat off
    stop_radiosim
    ;;

  simulate)
    # The built-in radio on a pseudo-terminal, as tools/try runs it.
    start_pane 25
    run_rigdesk --simulate
    wait_screen 'Freq: 14.25000'
    wait_screen 'Choice'
    T send-keys -t e2e '+'
    wait_screen 'Freq: 14.25001'
    T send-keys -t e2e C  # swap: VFO B's 7.05 MHz comes up
    wait_screen 'Freq:  7.05000'
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    ;;

  screens)
    # The operator screens: a frequency, a mode, memory channel 3 and a tone,
    # each shown by the quick status (the tone by the status screen) and held
    # by the simulator. RIG_TONEENC says whether the build has the encoder.
    start_radiosim "$RADIOSIM"
    start_pane 25
    run_rigdesk --port "$PORT"
    wait_screen 'Choice'

    T send-keys -t e2e '2'
    wait_screen 'Set Frequency Screen'
    wait_screen '144.0 - 147.99999 MHz.'
    T send-keys -t e2e '145.03075' Enter
    wait_screen 'Freq:145.03075'
    wait_screen 'Active: VFO A'
    wait_state /vfo_a/freq_10hz 14503075

    T send-keys -t e2e '7'
    wait_screen 'L=LSB, U=USB, C=CW, A=AM, F=FM, K=FSK'
    T send-keys -t e2e 'f'
    wait_screen 'Mode:      FM'
    wait_state /vfo_a/mode FM

    T send-keys -t e2e '6'
    wait_screen 'Current Memory Parameters'
    T send-keys -t e2e '3'
    wait_screen 'Active: MEMORY'
    wait_screen 'Freq: 14.23000'
    wait_state /channel 3
    wait_state /in_use memory

    T send-keys -t e2e '9'
    wait_screen 'Enter CTCSS Tone from table.'
    T send-keys -t e2e '88.5' Enter
    wait_screen 'Display radio status screen'
    T send-keys -t e2e '1'
    wait_screen 'Status Update Screen'
    if [ "${RIG_TONEENC:-OFF}" = ON ]; then
      wait_state /operating/tone_hz 88.5
      grep -qF '88.5' <<<"$(row 12 | cut -c55-70)" || fail "status screen row 12: $(row 12)"
    else
      [ -z "$(state /counts/seen/TONE)" ] || fail "a tone was sent without the encoder"
      grep -qF 'None' <<<"$(row 12 | cut -c55-75)" || fail "status screen row 12: $(row 12)"
    fi
    T send-keys -t e2e ','
    wait_screen 'Display radio status screen'
    wait_screen 'Active: MEMORY'

    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    wait_state /cat off
    [ "$(state /counts/wrong_echoes)" = 0 ] || fail "wrong echoes on the line"
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "commands left unacknowledged"
    stop_radiosim
    ;;

  listen)
    # Hamlib's network client reads and sets the radio through rigdesk while
    # the menu shows; each set lands on the radio and in the quick status.
    if ! command -v rigctl >/dev/null; then
      echo "rigctl (libhamlib-utils) is not installed: skipped"
      exit 77
    fi
    start_radiosim "$RADIOSIM"
    start_pane 25
    # A port of its own; the next one if another program has it.
    port=$((20000 + $$ % 20000))
    for try in 1 2 3 4 5; do
      run_rigdesk --port "$PORT" --listen "$port"
      wait_screen_either 'Choice' 'RIGDESK_EXIT=71'
      screen_now | grep -qF 'RIGDESK_EXIT=71' || break
      T send-keys -t e2e clear Enter
      port=$((port + 1))
    done
    wait_screen 'Choice'
    wait_state /cat off
    rc() { timeout 60 rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>&1; }
    lines() { tr '\n' ' ' <<<"$1"; }

    # The first poll with the client's trace (its verbose run names the
    # model it opened on stdout too): the client read the whole state dump
    # at connect, every line of it understood (its trace names any line it
    # does not know).
    out=$(timeout 60 rigctl -vvvvv -m 2 -r "127.0.0.1:$port" f m v s t 2>"$E2E_TMP/rigctl.trace" |
      grep -v '^Opened rig model ')
    [ "$(lines "$out")" = "14250000 USB 2400 VFOA 0 VFOB 0 " ] || fail "f m v s t: $out"
    grep -qF 'rig_model=1009' "$E2E_TMP/rigctl.trace" || fail "the client did not read the dump's settings"
    if grep -E 'invalid dumpcaps line|unknown setting' "$E2E_TMP/rigctl.trace"; then
      fail "the client did not understand the state dump"
    fi

    out=$(rc F 7074000 M LSB 0 V VFOB S 1 VFOA)
    [ -z "$out" ] || fail "F M V S: $out"
    wait_state /vfo_a/freq_10hz 707400
    wait_state /vfo_a/mode LSB
    wait_state /in_use 'VFO B'
    wait_state /flags/SPLIT true
    wait_state /cat off
    wait_screen 'Freq:  7.05000'
    wait_screen 'Active: VFO B'
    # What the radio holds now, read back through the server.
    out=$(rc v s t)
    [ "$(lines "$out")" = "VFOB 1 VFOA 0 " ] || fail "v s t after the sets: $out"

    out=$(rc T 1)
    grep -qF 'Feature not implemented' <<<"$out" || fail "T 1: $out"
    # Outside the coverage: refused, nothing sent.
    sets=$(state /counts/seen/SETFREQ)
    out=$(rc F 35000000)
    grep -qF 'Invalid parameter' <<<"$out" || fail "F 35000000: $out"
    [ "$(state /counts/seen/SETFREQ)" = "$sets" ] || fail "a frequency outside coverage was sent"

    # The operator's keys still work, and the server goes on after them.
    T send-keys -t e2e C  # swap: VFO B gets VFO A's 7.074 MHz, VFO A B's 7.05
    wait_screen 'Freq:  7.07400'
    wait_state /vfo_a/freq_10hz 705000
    out=$(rc S 0 VFOA V VFOA f)
    [ "$(lines "$out")" = "7050000 " ] || fail "S 0, V VFOA, f after the swap: $out"
    wait_state /flags/SPLIT false
    wait_state /in_use 'VFO A'

    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    wait_state /cat off
    [ "$(state /counts/wrong_echoes)" = 0 ] || fail "wrong echoes on the line"
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "commands left unacknowledged"
    stop_radiosim
    ;;

  first_contact)
    # A new user's way: the port and the station in the configuration file,
    # rigdesk --check, then rigdesk without --port, tuning 445 MHz on the
    # second 70 cm option the file names. Then a radio that never answers:
    # --check says what to look at and fails, the error screen names the
    # port, F10 there leaves, and the run ends with 76.
    start_radiosim "$RADIOSIM"
    conf="$E2E_TMP/.config/rigdesk/rigdesk.conf"  # the pane's HOME is $E2E_TMP
    mkdir -p "$(dirname "$conf")"
    printf '# the simulator\nport = %s\nstation = 6m, 2m, 70b\n' "$PORT" >"$conf"
    (cd "$E2E_TMP" && env -u XDG_CONFIG_HOME HOME="$E2E_TMP" "$RIGDESK" --check >"$E2E_TMP/check" 2>&1)
    rc=$?
    [ "$rc" -eq 0 ] || fail "--check ended with $rc: $(cat "$E2E_TMP/check")"
    grep -qF "Checking the radio on $PORT" "$E2E_TMP/check" || fail "$(cat "$E2E_TMP/check")"
    grep -qF "The radio answered as it should" "$E2E_TMP/check" || fail "$(cat "$E2E_TMP/check")"
    [ "$(state /cat)" = off ] || fail "--check left CAT on: $(state /cat)"
    # A report that cannot be written is no success.
    (cd "$E2E_TMP" && env -u XDG_CONFIG_HOME HOME="$E2E_TMP" "$RIGDESK" --check >/dev/full 2>"$E2E_TMP/check")
    rc=$?
    [ "$rc" -eq 73 ] || fail "--check >/dev/full ended with $rc: $(cat "$E2E_TMP/check")"
    grep -qF "rigdesk: cannot write to standard output" "$E2E_TMP/check" || fail "$(cat "$E2E_TMP/check")"
    [ "$(state /cat)" = off ] || fail "--check >/dev/full left CAT on: $(state /cat)"

    start_pane 25
    run_rigdesk
    wait_screen 'Choice'
    T send-keys -t e2e '2'
    wait_screen 'Enter desired frequency.'
    T send-keys -t e2e '445' Enter
    wait_screen 'Freq:445.00000'
    wait_state /vfo_a/freq_10hz 44500000
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 0
    stop_radiosim

    start_radiosim "$RADIOSIM" --no-answer
    printf 'port = %s\n' "$PORT" >"$conf"
    (cd "$E2E_TMP" && env -u XDG_CONFIG_HOME HOME="$E2E_TMP" "$RIGDESK" --check >"$E2E_TMP/check" 2>&1)
    rc=$?
    [ "$rc" -eq 76 ] || fail "--check of a silent radio ended with $rc: $(cat "$E2E_TMP/check")"
    grep -qF "Nothing answered on $PORT" "$E2E_TMP/check" || fail "$(cat "$E2E_TMP/check")"
    grep -qF "dialout" "$E2E_TMP/check" || fail "no word of the group: $(cat "$E2E_TMP/check")"
    T send-keys -t e2e 'clear' Enter
    run_rigdesk
    wait_screen 'No answer from radio'
    wait_screen "on $PORT"
    T send-keys -t e2e F10
    expect_exit_and_usable_terminal 76
    stop_radiosim

    # A radio that answers but never takes CAT off: the shutdown's CAT off
    # and its retries end on one error screen, and the run ends with 76, its
    # last line saying the radio may still be in CAT mode.
    start_radiosim "$RADIOSIM" --corrupt-echo CATOFF
    printf 'port = %s\n' "$PORT" >"$conf"
    T send-keys -t e2e 'clear' Enter
    run_rigdesk "2>$E2E_TMP/err"
    wait_screen 'Command error'  # the menu's own CAT off
    T send-keys -t e2e Enter
    wait_screen 'Choice'
    T send-keys -t e2e F10
    wait_screen 'Command error'
    T send-keys -t e2e Enter
    expect_exit_and_usable_terminal 76
    [ "$(tail -n1 "$E2E_TMP/err")" = "rigdesk: the radio did not confirm CAT off: it may still be in CAT mode" ] ||
      fail "last line: $(cat "$E2E_TMP/err")"
    grep -qF "never answered" "$E2E_TMP/err" && fail "a radio that answered is said never to: $(cat "$E2E_TMP/err")"
    [ "$(state /cat)" = on ] || fail "CAT is $(state /cat): the fault did not hold"
    stop_radiosim
    ;;

  missing_port)
    # Said in one line before the screen is touched, with the port's code.
    start_pane 25
    T send-keys -t e2e "$RIGDESK --port $E2E_TMP/no-such-tty 2>$E2E_TMP/err; echo RIGDESK_EXIT=\$?" Enter
    wait_screen "RIGDESK_EXIT=69"
    [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || fail "not one line: $(cat "$E2E_TMP/err")"
    grep -qF "$E2E_TMP/no-such-tty" "$E2E_TMP/err" || fail "the device is not named: $(cat "$E2E_TMP/err")"
    grep -qE "; (the serial ports? here (is|are) /dev/|no serial port was found)" "$E2E_TMP/err" ||
      fail "the ports that exist are not named: $(cat "$E2E_TMP/err")"
    screen_now | grep -qF 'Main Menu' && fail "the screen was drawn:$(printf '\n')$(screen_now)"

    # Without a terminal nothing is opened at all: that is said first.
    "$RIGDESK" --port "$E2E_TMP/no-such-tty" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    rc=$?
    [ "$rc" -eq 64 ] || fail "rigdesk off a terminal ended with $rc, not 64: $(cat "$E2E_TMP/err")"
    [ "$(cat "$E2E_TMP/err")" = "rigdesk: standard input and output must be a terminal" ] ||
      fail "off a terminal: $(cat "$E2E_TMP/err")"
    [ ! -s "$E2E_TMP/out" ] || fail "something went to stdout: $(od -c "$E2E_TMP/out" | head)"
    ;;

  *)
    fail "unknown case $CASE"
    ;;
esac
echo "ok: $CASE"
