#!/usr/bin/env bash
# The bash completion against the built programs, with bash-completion's
# own helpers loaded as in a user's shell: every option of --help is offered,
# --port offers the ports --list-ports lists, FILE options offer files,
# --station its words after each comma, and the positional arguments offer
# the DOS switches and memfill's codes.
#   usage: completion_test.sh SCRIPT BIN_DIR
set -u
SCRIPT=$1 BIN=$2
helpers=/usr/share/bash-completion/bash_completion
[ -f "$helpers" ] || { echo "bash-completion is not installed: skipped"; exit 77; }
. "$helpers"
. "$SCRIPT"

fail=0
problem() {
  echo "FAIL: $*" >&2
  fail=1
}

# complete WORD...: what TAB offers for the last word, sorted, one a line.
complete() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _rigdesk_programs "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  [ ${#COMPREPLY[@]} -gt 0 ] && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort -u
}

expect() {  # expect WHAT WANT GOT
  [ "$2" = "$3" ] || problem "$1: wanted [$(echo $2)], got [$(echo $3)]"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
touch trace-one.txt trace-two.txt TRXCABC.MEM
export XDG_DATA_HOME=$scratch/xdg HOME=$scratch
mkdir -p xdg/rigdesk && touch xdg/rigdesk/trxcmin.mem

for p in rigdesk memfill radiosim; do
  want=$("$BIN/$p" --help | grep -oE -- '--[a-z][a-z0-9-]*' | LC_ALL=C sort -u)
  expect "$p --" "$want" "$(complete "$BIN/$p" --)"
done

ports=$("$BIN/memfill" --list-ports | sed -n 's/^  --port //p' | LC_ALL=C sort -u)
[ -n "$ports" ] || ports=$(printf '%s\n' * | LC_ALL=C sort -u)  # no port here: any file
expect "memfill --port" "$ports" "$(complete "$BIN/memfill" --port "")"
expect "rigdesk --trace" "$(printf 'trace-one.txt\ntrace-two.txt')" \
  "$(complete "$BIN/rigdesk" --trace tr)"
expect "radiosim --state" "$(printf 'trace-one.txt\ntrace-two.txt')" \
  "$(complete "$BIN/radiosim" --state tr)"
expect "radiosim --extra-bytes" "" "$(complete "$BIN/radiosim" --extra-bytes "")"
expect "rigdesk --station" "$(printf '70a\n70b')" "$(complete "$BIN/rigdesk" --station 7)"
expect "memfill --station 6m,t" "6m,tone" "$(complete "$BIN/memfill" --station 6m,t)"
expect "memfill --file" "$(printf 'trace-one.txt\ntrace-two.txt')" \
  "$(complete "$BIN/memfill" --file tr)"
expect "memfill --file F" "/2" "$(complete "$BIN/memfill" --file x.mem "")"

# The current directory, the user's folder and the samples beside the build's bin.
codes=$(complete "$BIN/memfill" "")
for code in abc min def; do
  grep -qx "$code" <<<"$codes" || problem "memfill's codes lack $code: $(echo $codes)"
done
expect "memfill after --trace FILE" "$codes" "$(complete "$BIN/memfill" --trace t.txt "")"
expect "memfill def" "/2" "$(complete "$BIN/memfill" def "")"
expect "rigdesk" "/2" "$(complete "$BIN/rigdesk" "")"
expect "rigdesk /2" "$(printf '/D\n/d')" "$(complete "$BIN/rigdesk" /2 "")"
expect "rigdesk -- -x" "$(printf '/D\n/d')" "$(complete "$BIN/rigdesk" -- -x "")"
# After "--" an option's name is a positional argument: no value is offered
# for it, and none of the options.
expect "rigdesk -- --port" "$(printf '/D\n/d')" "$(complete "$BIN/rigdesk" -- --port "")"
expect "memfill -- --station" "/2" "$(complete "$BIN/memfill" -- --station "")"
expect "memfill -- --port=" "" "$(complete "$BIN/memfill" -- --port=)"
expect "memfill -- --" "" "$(complete "$BIN/memfill" -- --)"
expect "memfill -- --file" "/2" "$(complete "$BIN/memfill" -- --file "")"
expect "memfill -- then codes" "$codes" "$(complete "$BIN/memfill" -- "")"
# "--" as an option's value is that value, and the options go on after it.
expect "memfill --trace -- --station 7" "$(printf '70a\n70b')" \
  "$(complete "$BIN/memfill" --trace -- --station 7)"
expect "rigdesk --" "$(complete "$BIN/rigdesk" --)" "$(complete "$BIN/rigdesk" --trace t --)"
# Every option that --help shows with a value is known to take one, so its
# value is never taken for a positional argument.
for p in rigdesk memfill radiosim; do
  want=$("$BIN/$p" --help | grep -oE -- '^ +--[a-z][a-z0-9-]* +[[A-Z]' | grep -oE -- '--[a-z0-9-]+' | sort -u)
  _rigdesk_option_table "$p"
  got=$(printf '%s\n' $valued | sed 's/=.*//' | sort -u)
  expect "$p's options with a value" "$want" "$got"
done

[ $fail -eq 0 ] && echo "completion offers the options, ports, files, switches and codes"
exit $fail
