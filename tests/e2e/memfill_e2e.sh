#!/usr/bin/env bash
# End-to-end: memfill and radiosim as built, on a real pseudo-terminal.
#
# usage: memfill_e2e.sh CASE RADIOSIM MEMFILL JSON_GET
#   CASE: load | load_full_replies | rejected | missing_port | busy_port | lost_port |
#         stopped | quit_and_double_tap | suspend | file_limit | killed | killed_mid_reply |
#         trace_faults | no_reply | radiosim_link
# load runs against radiosim answering with the reply lengths of the radio's
# documentation (5 bytes after ACLR, 68 after VFO to memory), load_full_replies
# against one answering with the lengths the programs ask for.
set -u
CASE=$1 RADIOSIM=$2 MEMFILL=${3:-} JSON_GET=${4:-}
. "$(dirname "$0")/lib.sh"

# The exit codes of platform/exit_codes.h that these cases look for.
PORT_MISSING=69 PORT_LOST=74 PORT_BUSY=75 INTERRUPTED=130

# start_memfill ARGS...: in the background, in the scratch directory; MF is
# its process id. wait_memfill then sets RC, OUT and ERR as run_memfill does.
start_memfill() {
  # Emptied here, not by the background job, so that wait_output never reads
  # the run before.
  : >"$E2E_TMP/memfill.out"
  : >"$E2E_TMP/memfill.err"
  (cd "$E2E_TMP" && exec timeout 120 "$MEMFILL" "$@" >memfill.out 2>memfill.err) &
  MF=$!
}
wait_memfill() {
  wait "$MF"
  RC=$?
  OUT=$(tr '\r' '\n' <"$E2E_TMP/memfill.out")
  ERR=$(cat "$E2E_TMP/memfill.err")
}

# wait_output TEXT: until memfill's output shows TEXT.
wait_output() {
  for _ in $(seq 400); do
    grep -qF -- "$1" "$E2E_TMP/memfill.out" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "memfill did not get to '$1': $(cat "$E2E_TMP/memfill.out")"
}

# state POINTER: a value of radiosim's --state dump.
state() { "$JSON_GET" "$E2E_TMP/state.json" "$@" || fail "no $* in the state dump"; }

# mid_exchange: until the radio has carried out one more command than now;
# its reply is then on the line, the exchange not over.
mid_exchange() {
  local from
  from=$(state /counts/applied)
  for _ in $(seq 1000); do
    [ "$("$JSON_GET" "$E2E_TMP/state.json" /counts/applied 2>/dev/null)" -gt "$from" ] 2>/dev/null &&
      return 0
    sleep 0.005
  done
  fail "the radio carried out no command after the ${from}th"
}

# run_memfill ARGS...: in the scratch directory; sets RC, output in OUT, ERR.
run_memfill() {
  (cd "$E2E_TMP" && timeout 120 "$MEMFILL" "$@" >memfill.out 2>memfill.err)
  RC=$?
  OUT=$(tr '\r' '\n' <"$E2E_TMP/memfill.out")
  ERR=$(cat "$E2E_TMP/memfill.err")
}

# The exchanges of a --trace that did not go through whole (ten bytes sent),
# each after the one before it: what a late or missing reply looks like.
broken_exchanges() {
  [ -f "$E2E_TMP/trace.txt" ] || return 0
  awk '{ sent = gsub(/>/, ">") } sent != 10 { print "  before: " prev; print "  broken: " $0 } { prev = $0 }' \
    "$E2E_TMP/trace.txt" | head -n 12
}

expect_rc() {
  [ "$RC" -eq "$1" ] ||
    fail "memfill ended with $RC, not $1; stdout: $OUT; stderr: $ERR$(printf '\n')$(broken_exchanges)"
}

expect_out() {
  grep -qF -- "$1" <<<"$OUT" || fail "memfill's output lacks '$1': $OUT"
}

mode_of() {
  case $1 in
    L) echo LSB ;; U) echo USB ;; C) echo CW ;; A) echo AM ;; F) echo FM ;; K) echo FSK ;;
  esac
}

# expect_channel N FIELD LETTER: memory N holds that frequency and mode.
expect_channel() {
  local freq mode
  freq=$(state "/memories/$1/freq_10hz")
  mode=$(state "/memories/$1/mode")
  [ "$freq" -eq "$((10#$2))" ] || fail "memory $1 holds $freq, not $2"
  [ "$mode" = "$(mode_of "$3")" ] || fail "memory $1 is in $mode, not $(mode_of "$3")"
}

expect_memory_mode_cat_off() {
  [ "$(state /in_use)" = memory ] || fail "radio is on $(state /in_use), not memory"
  [ "$(state /flags/MEMR)" = true ] || fail "MEMR flag not set"
  [ "$(state /cat)" = off ] || fail "CAT left $(state /cat)"
}

case $CASE in
  load | load_full_replies)
    sim_opts=()
    [ "$CASE" = load_full_replies ] && sim_opts=(--full-replies)
    start_radiosim "$RADIOSIM" "${sim_opts[@]}"
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    run_memfill --port "$PORT" --trace "$E2E_TMP/trace.txt" def
    stop_radiosim
    expect_rc 0
    [ "$(head -n1 <<<"$OUT")" = "DataFile: TRXCDEF.MEM" ] || fail "first line: $(head -n1 <<<"$OUT")"
    expect_out "Loading 146.52000 MHz. to memory 3"
    expect_out "Loading  9.53000 MHz. to memory 6"
    expect_out "Loading 21.25000 MHz. to memory 9"
    grep -qE "Bad echo|reply|answer" <<<"$OUT$ERR" && fail "a failed exchange on a clean line: $OUT $ERR"
    # The shorter answers are accepted as they are, and the trace marks them.
    shorts=$(grep -c 'short reply' "$E2E_TMP/trace.txt")
    if [ "$CASE" = load ]; then
      [ "$shorts" -eq 11 ] || fail "$shorts short replies traced, not 11 (ACLR and ten VFO to memory)"
      grep -q '^ACLR:.*\[short reply, 5 of 26 bytes\]$' "$E2E_TMP/trace.txt" || fail "ACLR's reply not traced short"
      grep -q '^VTOM:.*\[short reply, 68 of 86 bytes\]$' "$E2E_TMP/trace.txt" || fail "VTOM's reply not traced short"
    else
      [ "$shorts" -eq 0 ] || fail "$shorts short replies traced from a radio answering in full"
    fi
    for i in "${!MEM_CHANNELS[@]}"; do
      read -r f m _ <<<"${MEM_CHANNELS[$i]}"
      expect_channel "$i" "$f" "$m"
    done
    expect_memory_mode_cat_off
    # The memories as they were, saved first where memfill says.
    backup=$(sed -n 's/^Memories saved to //p' <<<"$OUT")
    case $backup in
      "$XDG_DATA_HOME"/rigdesk/backups/TRXC-*.MEM) ;;
      *) fail "no backup in the data folder named in: $OUT" ;;
    esac
    [ "$(wc -l <"$backup")" -eq 19 ] || fail "backup $backup is not 19 lines"

    # Output to a reader that leaves early (memfill | head -n1): the load
    # still runs to its end and the port gets its old settings back.
    start_radiosim "$RADIOSIM"
    stty -F "$PORT" 9600 || fail "cannot set up $PORT"
    write_mem_file "$E2E_TMP/TRXCTWO.MEM"
    head -n 11 "$E2E_TMP/TRXCTWO.MEM" >"$E2E_TMP/TRXCONE.MEM"
    (cd "$E2E_TMP" && timeout 120 "$MEMFILL" --port "$PORT" one 2>memfill.err | head -n1 >/dev/null
     exit "${PIPESTATUS[0]}")
    RC=$? OUT="(piped into head -n1)" ERR=$(cat "$E2E_TMP/memfill.err")
    expect_rc 0
    [ "$(stty -F "$PORT" speed)" = 9600 ] || fail "port left at $(stty -F "$PORT" speed) baud"
    read -r f m _ <<<"${MEM_CHANNELS[1]}"
    expect_channel 1 "$f" "$m"
    expect_memory_mode_cat_off
    stop_radiosim
    ;;

  rejected)
    start_radiosim "$RADIOSIM"
    before=$("$JSON_GET" "$E2E_TMP/state.json" /memories/4)
    # Channels 0 to 5: the rejected one and one after it.
    write_mem_file "$E2E_TMP/TRXCALL.MEM" 4 10000000 # 100 MHz: between the 6 m and 2 m bands
    head -n 15 "$E2E_TMP/TRXCALL.MEM" >"$E2E_TMP/TRXCDEF.MEM"
    run_memfill --port "$PORT" --trace "$E2E_TMP/trace.txt" def
    stop_radiosim
    grep -qF "Bad echo" <<<"$OUT$ERR" && expect_rc 65 # shows the broken exchanges
    expect_out "Loading 100.00000 MHz. to memory 4"
    [ "$("$JSON_GET" "$E2E_TMP/state.json" /memories/4)" = "$before" ] ||
      fail "memory 4 was programmed with a frequency outside coverage: $(state /memories/4)"
    for i in 0 1 2 3 5; do
      read -r f m _ <<<"${MEM_CHANNELS[$i]}"
      expect_channel "$i" "$f" "$m"
    done
    expect_memory_mode_cat_off
    # The load goes on past the rejected channel; the run tells a script that
    # a channel was left out.
    expect_rc 65
    ;;

  bell)
    # On a terminal each frequency alarm rings the bell once; into a file or
    # with --quiet, never.
    command -v script >/dev/null || { echo "script is not installed: skipped"; exit 77; }
    # One channel, outside coverage: one alarm.
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCALL.MEM" 0 10000000
    head -n 10 "$E2E_TMP/TRXCALL.MEM" >"$E2E_TMP/TRXCDEF.MEM"
    (cd "$E2E_TMP" && timeout 120 script -qefc "$MEMFILL --port $PORT def" /dev/null >tty.out 2>&1)
    RC=$?
    expect_rc 65
    bells=$(tr -cd '\a' <"$E2E_TMP/tty.out" | wc -c)
    [ "$bells" -eq 1 ] || fail "$bells bells on the terminal for one alarm"
    (cd "$E2E_TMP" && timeout 120 script -qefc "$MEMFILL --quiet --port $PORT def" /dev/null >tty.out 2>&1)
    bells=$(tr -cd '\a' <"$E2E_TMP/tty.out" | wc -c)
    [ "$bells" -eq 0 ] || fail "$bells bells with --quiet"
    run_memfill --port "$PORT" def
    expect_rc 65
    [ "$(cat "$E2E_TMP/memfill.out" "$E2E_TMP/memfill.err" | tr -cd '\a' | wc -c)" -eq 0 ] ||
      fail "a bell went into a file"
    stop_radiosim
    ;;

  no_reply)
    # Echoes, but no status after the acknowledgement: every exchange fails.
    # Without CAT on's record the memories cannot be saved, so nothing is
    # loaded: CAT on, ACLR and CAT off are sent, each reported, and CAT off,
    # never confirmed, three times more; the last line says so.
    start_radiosim "$RADIOSIM" --no-reply
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    run_memfill --port "$PORT" def
    stop_radiosim
    expect_rc 76
    n=$(grep -c "No reply from radio after the acknowledgement" <<<"$OUT")
    [ "$n" -eq 6 ] || fail "$n exchanges reported without a reply, not 6: $OUT"
    grep -qF "cannot save the radio's memories before the load" <<<"$ERR" || fail "stderr: $ERR"
    [ "$(tail -n1 <<<"$ERR")" = "memfill: the radio did not confirm CAT off: it may still be in CAT mode" ] ||
      fail "last line: $(tail -n1 <<<"$ERR")"

    # A stray byte before CAT on's answer, the answer a place out of step:
    # --save writes nothing from it, says why, and CAT goes off.
    start_radiosim "$RADIOSIM" --slipped-reply CATON
    run_memfill --port "$PORT" --save new
    expect_rc 76
    grep -qF "memfill: the status byte (01) says CAT is off in the radio's answer to CAT on: it is out of step: nothing written" <<<"$ERR" ||
      fail "stderr: $ERR"
    [ ! -e "$E2E_TMP/TRXCNEW.MEM" ] || fail "a file was written from the slipped record"
    [ "$(state /cat)" = off ] || fail "CAT left $(state /cat)"
    stop_radiosim
    # Out the other way: the first byte lost, a stray one after the last.
    start_radiosim "$RADIOSIM" --lost-lead-byte CATON
    run_memfill --port "$PORT" --save new
    expect_rc 76
    grep -qF "memfill: the operating frequency (80 " <<<"$ERR" || fail "stderr: $ERR"
    [ ! -e "$E2E_TMP/TRXCNEW.MEM" ] || fail "a file was written from the record out of step"
    [ "$(state /cat)" = off ] || fail "CAT left $(state /cat)"
    stop_radiosim
    ;;

  missing_port)
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    run_memfill --port "$E2E_TMP/ttyNONE" def
    expect_rc $PORT_MISSING
    grep -qF "$E2E_TMP/ttyNONE does not exist" <<<"$ERR" || fail "message: $ERR"
    # ... and the same line says which ports there are.
    grep -qE "does not exist; (the serial ports? here (is|are) /dev/|no serial port was found)" \
      <<<"$ERR" || fail "the ports that exist are not named: $ERR"
    # A device name from outside is shown with its control characters escaped.
    run_memfill --port "$E2E_TMP/tty"$'\e[2J\a' def
    expect_rc $PORT_MISSING
    grep -qF "$E2E_TMP/tty\\x1B[2J\\x07 does not exist" <<<"$ERR" || fail "message: $ERR"
    [[ $ERR != *$'\e'* && $ERR != *$'\a'* ]] || fail "a control character reached stderr: $ERR"
    ;;

  busy_port)
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    # The lock sits on fd 9 of a process that becomes sleep, so that killing
    # it at the end frees the port and leaves nothing behind.
    (
      exec 9<"$PORT" </dev/null >"$E2E_TMP/flock.out" 2>&1
      flock --nonblock 9 && echo held && exec sleep 120
    ) &
    E2E_PIDS+=($!)
    for _ in $(seq 200); do
      grep -q held "$E2E_TMP/flock.out" && break
      sleep 0.05
    done
    grep -q held "$E2E_TMP/flock.out" || fail "could not hold $PORT with flock"
    run_memfill --port "$PORT" def
    expect_rc $PORT_BUSY
    grep -qF "in use" <<<"$ERR" || fail "message: $ERR"
    [ "$(state /counts/bytes_received)" -eq 0 ] || fail "bytes reached the radio through a held port"
    ;;

  lost_port)
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    (cd "$E2E_TMP" && exec timeout 120 "$MEMFILL" --port "$PORT" def >memfill.out 2>memfill.err) &
    mf=$!
    for _ in $(seq 400); do
      grep -q "to memory 2" "$E2E_TMP/memfill.out" 2>/dev/null && break
      sleep 0.05
    done
    grep -q "to memory 2" "$E2E_TMP/memfill.out" || fail "memfill did not get to channel 2"
    kill -KILL "$SIM_PID"
    wait "$mf"
    RC=$?
    OUT=$(tr '\r' '\n' <"$E2E_TMP/memfill.out")
    ERR=$(cat "$E2E_TMP/memfill.err")
    expect_rc $PORT_LOST
    grep -qF "$PORT" <<<"$ERR" || fail "the lost port is not named: $ERR"
    grep -qF "to memory 9" <<<"$OUT" && fail "memfill went on loading after the port was lost"
    # Nothing turned CAT off: the line says so, and every line is memfill's.
    grep -qF "; the radio may still be in CAT mode" <<<"$ERR" ||
      fail "a lost line is not said to leave CAT on: $ERR"
    grep -qv "^memfill: " <<<"$ERR" && fail "a line without memfill: on stderr: $ERR"
    ;;

  stopped)
    # Each stop signal mid-load: the exchange in hand finishes, CAT goes off,
    # and memfill says how far it got and ends with 130.
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    for sig in INT TERM HUP; do
      start_memfill --port "$PORT" def
      wait_output "to memory 0"
      mid_exchange
      kill -"$sig" "$MF"
      wait_memfill
      expect_rc $INTERRUPTED
      # Channel 0 as a rule; a machine loaded enough to deliver the signal a
      # channel late must still count the channels done.
      grep -qE "memfill: stopped during channel ([0-9]) \(\1 of 10 channels programmed\)" <<<"$ERR" ||
        fail "after SIG$sig: $ERR"
      [ "$(state /cat)" = off ] || fail "CAT left $(state /cat) after SIG$sig"
      [ "$(state /counts/not_acknowledged)" = 0 ] || fail "an exchange was cut off by SIG$sig"
      [ "$(state /counts/partial_frames)" = 0 ] || fail "a frame was cut off by SIG$sig"
    done
    stop_radiosim
    ;;

  quit_and_double_tap)
    # Ctrl+\ is a stop like Ctrl+C: the exchange in hand finishes, CAT goes
    # off, and memfill ends with the status of a quit (131). Ctrl+C tapped
    # twice 50 ms apart, both within one exchange, still lets CAT off go out.
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    for run in "QUIT 131 1" "INT 130 2"; do
      read -r sig code taps <<<"$run"
      start_memfill --port "$PORT" def
      wait_output "to memory 0"
      mid_exchange
      kill -"$sig" "$MF"
      [ "$taps" = 2 ] && sleep 0.05 && kill -"$sig" "$MF"
      wait_memfill
      expect_rc "$code"
      grep -qE "memfill: stopped during channel ([0-9]) \(\1 of 10 channels programmed\)$" <<<"$ERR" ||
        fail "after SIG$sig x $taps: $ERR"
      [ "$(state /cat)" = off ] || fail "CAT left $(state /cat) after SIG$sig x $taps"
      [ "$(state /counts/not_acknowledged)" = 0 ] || fail "an exchange was cut off by SIG$sig"
      [ "$(state /counts/partial_frames)" = 0 ] || fail "a frame was cut off by SIG$sig"
    done
    stop_radiosim

    # One Ctrl+C while the final CAT off is being tried again: its retries
    # still go out until the radio takes it (here the third).
    start_radiosim "$RADIOSIM" --corrupt-echo CATOFF:3
    head -n 10 "$E2E_TMP/TRXCDEF.MEM" >"$E2E_TMP/TRXCONE.MEM"
    start_memfill --port "$PORT" one
    for _ in $(seq 400); do
      grep -qF "while turning CAT off" "$E2E_TMP/memfill.err" 2>/dev/null && break
      sleep 0.02
    done
    grep -qF "while turning CAT off" "$E2E_TMP/memfill.err" || fail "CAT off never failed: $(cat "$E2E_TMP/memfill.err")"
    kill -INT "$MF"
    wait_memfill
    expect_rc 130
    [ "$(grep -c "Bad echo from radio while turning CAT off" <<<"$ERR")" -eq 3 ] ||
      fail "not three spoilt CAT offs: $ERR"
    grep -qF "memfill: stopped while turning CAT off" <<<"$ERR" || fail "stderr: $ERR"
    grep -qF "may still be in CAT mode" <<<"$ERR" && fail "the retries were cut short: $ERR"
    [ "$(state /cat)" = off ] || fail "CAT left $(state /cat) after a Ctrl+C during CAT off"
    stop_radiosim
    ;;

  suspend)
    # Ctrl+Z mid-load: memfill stops only once the exchange in hand is over
    # (the radio is left waiting for nothing), and after SIGCONT the load
    # goes on to its end with every channel where it belongs.
    # Channels 0 to 4: stopped during channel 2, two more after fg.
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCALL.MEM"
    head -n 14 "$E2E_TMP/TRXCALL.MEM" >"$E2E_TMP/TRXCDEF.MEM"
    start_memfill --port "$PORT" def
    wait_output "to memory 2"
    pid=$(pgrep -P "$MF" -x memfill) || fail "no memfill under timeout"
    kill -TSTP "$pid"
    for _ in $(seq 100); do
      [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] && break
      sleep 0.05
    done
    [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ] || fail "memfill did not stop on SIGTSTP"
    # Stopped: 400 ms on, the radio has answered whatever it was asked and
    # waits for no acknowledgement, and a frame begun before the stop (seen
    # stopped, so its first byte came earlier still) would have been
    # dropped by its 300 ms timeout and counted.
    sleep 0.4
    applied=$(state /counts/applied)
    commands=$(state /counts/commands)
    [ "$applied" = "$commands" ] || fail "stopped with $((commands - applied)) command(s) unacknowledged"
    [ "$(state /counts/partial_frames)" = 0 ] || fail "stopped in the middle of a frame"
    kill -CONT "$pid"
    wait_memfill
    expect_rc 0
    for i in 0 1 2 3 4; do
      read -r f m _ <<<"${MEM_CHANNELS[$i]}"
      expect_channel "$i" "$f" "$m"
    done
    expect_memory_mode_cat_off
    [ "$(state /counts/not_acknowledged)" = 0 ] || fail "an exchange was cut by the suspend"
    stop_radiosim
    ;;

  file_limit)
    # A file-size limit (ulimit -f) that the backup outgrows: a write error,
    # not a death. Nothing is left of the backup, nothing is loaded, CAT goes
    # off, and memfill says so with 73; the same for --save.
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    before=$("$JSON_GET" "$E2E_TMP/state.json" /memories)
    # limited BLOCKS ARGS...: memfill under a limit of BLOCKS KiB (1: the
    # backup is cut after its first KiB; 0: not a byte of it is written).
    limited() {
      local blocks=$1
      shift
      (cd "$E2E_TMP" && ulimit -f "$blocks" && exec timeout 120 "$MEMFILL" "$@") 2>&1 |
        cat >"$E2E_TMP/limited.out"
      RC=${PIPESTATUS[0]}
      OUT=$(cat "$E2E_TMP/limited.out") ERR=$OUT
    }
    limited 1 --port "$PORT" def
    expect_rc 73
    grep -qF "cannot save the radio's memories before the load: " <<<"$OUT" || fail "output: $OUT"
    grep -qF "File too large" <<<"$OUT" || fail "output: $OUT"
    [ -z "$(ls -A "$XDG_DATA_HOME/rigdesk/backups" 2>/dev/null)" ] ||
      fail "a backup was left: $(ls -l "$XDG_DATA_HOME/rigdesk/backups")"
    [ "$("$JSON_GET" "$E2E_TMP/state.json" /memories)" = "$before" ] || fail "memories were loaded"
    [ "$(state /cat)" = off ] || fail "CAT left $(state /cat)"
    limited 0 --port "$PORT" --save big
    expect_rc 73
    [ -e "$E2E_TMP/TRXCBIG.MEM" ] && fail "--save left $(wc -c <"$E2E_TMP/TRXCBIG.MEM") bytes of a file"
    [ "$(state /cat)" = off ] || fail "CAT left $(state /cat) after --save"
    stop_radiosim
    ;;

  killed_mid_reply)
    # memfill killed (SIGKILL) while a slow radio is still sending a reply:
    # the next run, started at once, waits out the rest of it before CAT on
    # instead of reading it as its echo.
    start_radiosim "$RADIOSIM" --byte-time 12
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    head -n 10 "$E2E_TMP/TRXCDEF.MEM" >"$E2E_TMP/TRXCONE.MEM"
    start_memfill --port "$PORT" def
    # The seventh command applied is channel 0's VFO to memory: its 68 bytes
    # take 816 ms at 12 ms a byte.
    end=$((SECONDS + 60))
    until [ "$("$JSON_GET" "$E2E_TMP/state.json" /counts/applied 2>/dev/null)" -ge 7 ] 2>/dev/null; do
      [ "$SECONDS" -le "$end" ] || fail "memfill did not get to channel 0's VFO to memory"
      sleep 0.01
    done
    pid=$(pgrep -P "$MF" -x memfill) || fail "no memfill under timeout"
    kill -KILL "$pid"
    wait "$MF"
    run_memfill --port "$PORT" --trace "$E2E_TMP/trace.txt" one
    expect_rc 0
    grep -qE "Bad echo|answer|reply" <<<"$OUT$ERR" && fail "the next run read the old reply: $OUT $ERR"
    read -r f m _ <<<"${MEM_CHANNELS[0]}"
    expect_channel 0 "$f" "$m"
    expect_memory_mode_cat_off
    stop_radiosim
    ;;

  killed)
    # memfill killed mid-load by a user that is not root (as root, as
    # nobody): the next run by that user finds the port free, and a fatal
    # signal it could catch put the port's settings back.
    start_radiosim "$RADIOSIM"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
      as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
      chmod 666 "$PORT"
    fi
    chmod 755 "$E2E_TMP"
    work="$E2E_TMP/user"
    mkdir -m 777 "$work"
    # The backups before each load go where that user may write.
    export XDG_DATA_HOME="$work/data-home"
    write_mem_file "$work/TRXCDEF.MEM"
    head -n 10 "$work/TRXCDEF.MEM" >"$work/TRXCONE.MEM"
    for sig in KILL QUIT SEGV; do
      stty -F "$PORT" 9600 || fail "cannot set up $PORT"
      : >"$work/out"  # not the last run's "to memory 0"
      (cd "$work" && exec "${as_user[@]}" "$MEMFILL" --port "$PORT" def >"$work/out" 2>"$work/err") &
      mf=$!
      for _ in $(seq 400); do
        grep -q "to memory 0" "$work/out" 2>/dev/null && break
        sleep 0.05
      done
      grep -q "to memory 0" "$work/out" || fail "memfill did not get to channel 0: $(cat "$work/err")"
      kill -"$sig" "$mf"
      wait "$mf"
      # The radio drops the frame it was cut off in after 300 ms, and has
      # sent the rest of its reply by then.
      sleep 1
      [ "$sig" = KILL ] || [ "$(stty -F "$PORT" speed)" = 9600 ] ||
        fail "SIG$sig left the port at $(stty -F "$PORT" speed) baud"
      (cd "$work" && timeout 120 "${as_user[@]}" "$MEMFILL" --port "$PORT" one >"$work/out" 2>"$work/err")
      RC=$? OUT=$(tr '\r' '\n' <"$work/out") ERR=$(cat "$work/err")
      expect_rc 0
    done
    stop_radiosim
    ;;

  trace_faults)
    # A trace that cannot be written is an error, not a silent loss; a FIFO
    # that nobody reads is refused before anything happens.
    start_radiosim "$RADIOSIM"
    write_mem_file "$E2E_TMP/TRXCDEF.MEM"
    head -n 10 "$E2E_TMP/TRXCDEF.MEM" >"$E2E_TMP/TRXCONE.MEM"
    mkfifo "$E2E_TMP/fifo"
    SECONDS=0
    run_memfill --port "$PORT" --trace "$E2E_TMP/fifo" one
    expect_rc 64
    [ "$SECONDS" -le 5 ] || fail "the FIFO held memfill for ${SECONDS}s"
    grep -qF "cannot write the trace file $E2E_TMP/fifo: it is a FIFO that no program reads" <<<"$ERR" ||
      fail "message: $ERR"
    [ "$(state /counts/bytes_received)" -eq 0 ] || fail "bytes went to the radio"
    run_memfill --port "$PORT" --trace /dev/full one
    expect_rc 64
    grep -qF "cannot write the trace file /dev/full: No space left on device" <<<"$ERR" ||
      fail "message: $ERR"
    expect_memory_mode_cat_off
    # Output that cannot be written is an error too, and CAT still goes off.
    (cd "$E2E_TMP" && timeout 120 "$MEMFILL" --port "$PORT" one >/dev/full 2>memfill.err)
    RC=$? OUT="(to /dev/full)" ERR=$(cat "$E2E_TMP/memfill.err")
    expect_rc 73
    grep -qF "memfill: cannot write to standard output: No space left on device" <<<"$ERR" ||
      fail "message: $ERR"
    expect_memory_mode_cat_off
    stop_radiosim
    ;;

  radiosim_link)
    # A stale link is replaced, the link goes at SIGTERM, a regular file is
    # never overwritten.
    ln -s /dev/null "$E2E_TMP/rig"
    start_radiosim "$RADIOSIM" --link "$E2E_TMP/rig"
    [ "$(readlink "$E2E_TMP/rig")" = "$PORT" ] || fail "link points to $(readlink "$E2E_TMP/rig")"
    stop_radiosim
    [ -e "$E2E_TMP/rig" ] || [ -L "$E2E_TMP/rig" ] && fail "link left behind after SIGTERM"
    echo keep >"$E2E_TMP/file"
    "$RADIOSIM" --link "$E2E_TMP/file" >/dev/null 2>"$E2E_TMP/err"
    RC=$?
    [ "$RC" -eq 64 ] || fail "radiosim --link onto a regular file ended with $RC"
    [ "$(cat "$E2E_TMP/file")" = keep ] || fail "regular file overwritten"
    ;;

  *)
    fail "unknown case $CASE"
    ;;
esac
echo "PASS: $CASE"
