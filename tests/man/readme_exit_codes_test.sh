#!/usr/bin/env bash
# The README's table of exit codes against the programs' --help, which lists
# each program's codes from the one table in the code: a code has "yes" in a
# program's column exactly when that program's --help lists it.
#   usage: readme_exit_codes_test.sh README BIN_DIR
set -uo pipefail
readme=$1 bin=$2
fail=0

# The rows of the table under "## Exit codes": | code | meaning | rigdesk | memfill |
rows=$(sed -n '/^## Exit codes/,/^## /p' "$readme" | grep -E '^\| *[0-9]+ *\|')
[ -n "$rows" ] || { echo "the README has no exit code table" >&2; exit 1; }

for column in 3:rigdesk 4:memfill; do
  n=${column%%:*} prog=${column#*:}
  readme_codes=$(awk -F'|' -v n="$n" '{ gsub(/ /, "", $2); gsub(/ /, "", $(n+1)); if ($(n+1) == "yes") print $2 }' <<<"$rows" | sort -n)
  help_codes=$("$bin/$prog" --help | sed -n '/^Exit codes/,/^[^ ]/p' | grep -oE '^ +[0-9]+ ' | tr -d ' ' | sort -n)
  if [ "$readme_codes" != "$help_codes" ]; then
    echo "$prog: the README marks $(echo $readme_codes), --help lists $(echo $help_codes)" >&2
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "the README's exit codes are those of rigdesk's and memfill's --help"
exit $fail
