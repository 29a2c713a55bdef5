#!/usr/bin/env bash
# A program's manual page against its --help: the page's OPTIONS section names
# every option that --help lists and no other, its ARGUMENTS section names the
# DOS-style switches that --help lists, its EXIT STATUS section lists the exit
# codes of --help (where --help lists them) and no other, and the page renders
# without a single groff warning.
#   usage: man_page_test.sh PROGRAM PAGE
set -uo pipefail
prog=$1
page=$2
name=$(basename "$prog")
fail=0
problem() {
  echo "$name: $*" >&2
  fail=1
}

help=$("$prog" --help) || problem "--help failed"

# The page as plain text on one very long line per paragraph, unhyphenated,
# so that no option name is broken at a line end.
text=$(groff -man -Tascii -P-c -rLL=2000n -rHY=0 "$page" 2>/dev/null | sed 's/.\x08//g')
[ -n "$text" ] || problem "$page renders to nothing"

# The body of one section: the lines after its heading, up to the next one.
section() {
  awk -v want="$1" '/^[A-Z]/ { on = ($0 == want); next } on' <<<"$text"
}
options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }

help_options=$(options <<<"$help")
page_options=$(section OPTIONS | options)
[ -n "$help_options" ] || problem "--help lists no options"
while read -r o; do
  [ -n "$o" ] && problem "$o is in --help but not in the OPTIONS section of $page"
done < <(comm -23 <(echo "$help_options") <(echo "$page_options"))
while read -r o; do
  [ -n "$o" ] && problem "$o is in the OPTIONS section of $page but not in --help"
done < <(comm -13 <(echo "$help_options") <(echo "$page_options"))

# Switches such as /2 and /d, which --help lists at the start of a line.
arguments=$(section ARGUMENTS)
while read -r s; do
  [ -z "$s" ] && continue
  grep -qF -- "$s" <<<"$arguments" || problem "$s is in --help but not in the ARGUMENTS section"
done < <(grep -oE '^ +/[A-Za-z0-9]+' <<<"$help" | tr -d ' ' | sort -u)

# Exit codes: the numbers that start the lines of --help's "Exit codes" list.
help_codes=$(sed -n '/^Exit codes/,/^[^ ]/p' <<<"$help" | grep -oE '^ +[0-9]+ ' | tr -d ' ' | sort -n)
if [ -n "$help_codes" ]; then
  page_codes=$(section "EXIT STATUS" | grep -oE '^ +[0-9]+( |$)' | tr -d ' ' | sort -n)
  [ "$help_codes" = "$page_codes" ] ||
    problem "exit codes differ: --help lists $(echo $help_codes), EXIT STATUS $(echo $page_codes)"
fi

for device in ascii utf8; do
  warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1)
  [ -z "$warnings" ] || problem "groff -T$device warns: $warnings"
done

[ $fail -eq 0 ] && echo "$name: the page and --help agree, and it renders cleanly"
exit $fail
