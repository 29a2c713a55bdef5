#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: exactly the programs, the sample
# data files, the manual pages and the README land where they belong, and the
# installed memfill, started in an empty directory with an empty user data
# folder, finds the installed sample file and loads it into the installed
# radiosim. Then the uninstall step takes it all away again, and only that.
#   usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR JSON_GET
set -u
CMAKE=$1 BUILD=$2 SOURCE=$3 JSON_GET=$4
. "$SOURCE/tests/e2e/lib.sh"

prefix=$E2E_TMP/prefix
"$CMAKE" --install "$BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"

expected=$(
  {
    printf '%s\n' bin/memfill bin/radiosim bin/rigdesk share/doc/rigdesk/README.md \
      share/doc/rigdesk/copyright share/doc/rigdesk/changelog.gz
    for p in memfill radiosim rigdesk; do
      echo "share/man/man1/$p.1.gz"
      echo "share/bash-completion/completions/$p"
    done
    (cd "$SOURCE/data" && for f in TRXC* trxc*; do [ -f "$f" ] && echo "share/rigdesk/$f"; done)
  } | sort
)
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] ||
  fail "installed files differ from the expected ones:$(printf '\n')$(diff <(echo "$expected") <(echo "$installed"))"

for p in memfill radiosim rigdesk; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"
  "$prefix/bin/$p" --version | grep -q "^$p " || fail "installed $p --version says no version"
  gzip -dc "$prefix/share/man/man1/$p.1.gz" | grep -q "^\.TH ${p^^} 1" ||
    fail "share/man/man1/$p.1.gz is not the $p page"
done

mkdir -p "$E2E_TMP/empty" "$E2E_TMP/user-data"
start_radiosim "$prefix/bin/radiosim"
(cd "$E2E_TMP/empty" && XDG_DATA_HOME="$E2E_TMP/user-data" XDG_CONFIG_HOME="$E2E_TMP/user-config" timeout 120 \
  "$prefix/bin/memfill" --port "$PORT" def >"$E2E_TMP/memfill.out" 2>"$E2E_TMP/memfill.err")
rc=$?
[ $rc -eq 0 ] || fail "installed memfill ended with $rc: $(cat "$E2E_TMP/memfill.err")"
stop_radiosim
# Channel 0 of the sample file.
first=$(sed -n '10p' "$SOURCE/data/TRXCDEF.MEM" | cut -c1-8)
got=$("$JSON_GET" "$E2E_TMP/state.json" /memories/0/freq_10hz) || fail "no memory 0 in the state"
[ "$got" -eq "$((10#$first))" ] || fail "memory 0 holds $got, not the sample's $first"

# Uninstall (what the uninstall target runs): a file of someone else's in bin
# stays, and so do the shared folders; ours go.
touch "$prefix/bin/someone-elses"
"$CMAKE" -DRIG_BUILD_DIR="$BUILD" -P "$SOURCE/cmake/uninstall.cmake" >"$E2E_TMP/uninstall.log" 2>&1 ||
  fail "uninstall failed: $(cat "$E2E_TMP/uninstall.log")"
left=$(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$left" = "bin bin/someone-elses share share/bash-completion share/bash-completion/completions share/doc share/man share/man/man1 " ] ||
  fail "uninstall left: $left"
echo "installed layout as expected; the installed memfill loaded the installed sample; uninstalled"
