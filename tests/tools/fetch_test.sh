#!/usr/bin/env bash
# The set-up's fetches (tools/lib/fetch.sh, tools/npm-ci) against stand-ins for apt-get and npm that
# fail the way a network does: a fetch that fails and then works is tried again, one that keeps
# failing names its step and log, an apt-get update that "succeeds" without a list (or without one
# of the deb-src lists) fails, and an npm install that brings the wrong version is not taken.
#   tests/tools/fetch_test.sh REPO
set -uo pipefail
repo=$(cd "${1:?usage: fetch_test.sh REPO}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TINYFARM_FETCH_TRIES=3 TINYFARM_FETCH_PAUSE=0
# shellcheck source=../../tools/lib/fetch.sh
. "$repo/tools/lib/fetch.sh"

failures=0
check() {  # check NAME CONDITION-COMMAND...
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
has() { grep -qF -- "$2" "$1"; }

# A command that fails the first N times it runs (counted in a file), then succeeds.
flaky() {  # flaky COUNTER N
  local n
  n=$(($(cat "$1" 2>/dev/null || echo 0) + 1))
  echo "$n" >"$1"
  echo "attempt $n"
  [ "$n" -gt "$2" ]
}

# ---- retry -------------------------------------------------------------------------------------------

# Each case: name, failures before success, expected status, what standard error must say.
while IFS='|' read -r name fails status says; do
  rm -f "$work/count" "$work/log"
  retry "fetching the thing" "$work/log" flaky "$work/count" "$fails" 2>"$work/err"
  got=$?
  check "retry $name: status $status" [ "$got" -eq "$status" ]
  check "retry $name: ran $((fails < 3 ? fails + 1 : 3)) times" [ "$(cat "$work/count")" -eq $((fails < 3 ? fails + 1 : 3)) ]
  if [ -n "$says" ]; then check "retry $name: says \"$says\"" has "$work/err" "$says"
  else check "retry $name: says nothing" [ ! -s "$work/err" ]; fi
  check "retry $name: the log keeps every try's output" has "$work/log" "attempt $((fails < 3 ? fails + 1 : 3))"
done <<EOF
works at once|0|0|
works on the third try|2|0|fetching the thing failed (try 2 of 3)
never works|5|1|fetching the thing failed 3 times
EOF
retry "fetching the thing" "$work/log" flaky "$work/count" 9 2>"$work/err"
check "retry names the log to read" has "$work/err" "the whole log: $work/log"
check "retry shows the failure's last lines" has "$work/err" "attempt 3"

# ---- apt_update_checked ------------------------------------------------------------------------------

# A stand-in for apt-get update: prints the given lines, exits with the given status.
fake_apt() { printf '%b' "$FAKE_OUT"; return "$FAKE_STATUS"; }
while IFS='|' read -r name out status expect names; do
  FAKE_OUT=$out FAKE_STATUS=$status apt_update_checked fake_apt >"$work/out" 2>&1
  got=$?
  check "apt update $name: $([ "$expect" = 0 ] && echo passes || echo fails)" [ $((got != 0)) -eq "$expect" ]
  [ -z "$names" ] || check "apt update $name: names $names" has "$work/out" "could not fetch:
  $names"
done <<'EOF'
every list fetched|Get:1 http://deb.example/debian bookworm InRelease\n|0|0|
a list not fetched, exit 0|W: Failed to fetch http://deb.example/debian/dists/bookworm/main/source/Sources.xz  Hash Sum mismatch\nW: Some index files failed to download. They have been ignored, or old ones used instead.\n|0|1|http://deb.example/debian/dists/bookworm/main/source/Sources.xz
apt itself failed|E: Could not get lock /var/lib/apt/lists/lock\n|100|1|
an unrelated warning|W: http://deb.example/debian/dists/bookworm/InRelease: Key is stored in legacy trusted.gpg keyring\n|0|0|
EOF

# A stand-in for the private deb-src configuration: it names two Sources lists, and the update
# brings back only those listed in FAKE_FETCHED.
mkdir -p "$work/lists"
fake_sources() {
  case $1 in
    update) for f in $FAKE_FETCHED; do : >"$work/lists/$f"; done ;;
    indextargets) printf '%s\n' "$work/lists/deb_bookworm_main_source_Sources" "$work/lists/deb_bookworm-updates_main_source_Sources" ;;
  esac
}
while IFS='|' read -r name fetched expect names; do
  rm -f "$work/lists"/*
  FAKE_FETCHED=$fetched apt_update_sources fake_sources >"$work/out" 2>&1
  got=$?
  check "deb-src update $name: $([ "$expect" = 0 ] && echo passes || echo fails)" [ $((got != 0)) -eq "$expect" ]
  [ -z "$names" ] || check "deb-src update $name: names $names" has "$work/out" "missing after the update: $names"
done <<'EOF'
both lists, compressed|deb_bookworm_main_source_Sources.lz4 deb_bookworm-updates_main_source_Sources.lz4|0|
both lists, plain|deb_bookworm_main_source_Sources deb_bookworm-updates_main_source_Sources|0|
the main list missing|deb_bookworm-updates_main_source_Sources.lz4|1|deb_bookworm_main_source_Sources
EOF

# ---- tools/npm-ci ------------------------------------------------------------------------------------

# A package folder pinning one package, and a stand-in npm whose "ci" fails FAKE_NPM_FAILS times,
# then installs the package at FAKE_NPM_VERSION; every call is counted.
mkdir -p "$work/pkg"
cat >"$work/pkg/package.json" <<'EOF'
{
  "name": "tinyfarm-fetch-test",
  "private": true,
  "dependencies": { "leaf": "1.0.0" }
}
EOF
cat >"$work/pkg/package-lock.json" <<'EOF'
{
  "name": "tinyfarm-fetch-test", "lockfileVersion": 3, "requires": true,
  "packages": {
    "": { "name": "tinyfarm-fetch-test", "dependencies": { "leaf": "1.0.0" } },
    "node_modules/leaf": { "version": "1.0.0" }
  }
}
EOF
cat >"$work/npm" <<'EOF'
#!/usr/bin/env bash
n=$(($(cat "$FAKE_NPM_COUNT" 2>/dev/null || echo 0) + 1))
echo "$n" >"$FAKE_NPM_COUNT"
[ "$1" = ci ] || exit 2
if [ "$n" -le "$FAKE_NPM_FAILS" ]; then echo "npm error network ECONNRESET"; exit 1; fi
rm -rf node_modules && mkdir -p node_modules/leaf
echo "{\"name\": \"leaf\", \"version\": \"$FAKE_NPM_VERSION\"}" >node_modules/leaf/package.json
cp package-lock.json node_modules/.package-lock.json
EOF
chmod +x "$work/npm"
export NPM=$work/npm FAKE_NPM_COUNT=$work/npm-count
npm_ci() {  # npm_ci FAILS VERSION DEST
  rm -f "$FAKE_NPM_COUNT"
  FAKE_NPM_FAILS=$1 FAKE_NPM_VERSION=$2 "$repo/tools/npm-ci" "$work/pkg" "$3" >"$work/out" 2>&1
}
calls() { cat "$FAKE_NPM_COUNT" 2>/dev/null || echo 0; }

npm_ci 1 1.0.0 "$work/dest"
check "npm-ci after a failed download: succeeds" [ $? -eq 0 ]
check "npm-ci after a failed download: npm ran twice" [ "$(calls)" -eq 2 ]
check "npm-ci installs into DEST" [ -f "$work/dest/node_modules/leaf/package.json" ]
check "npm-ci leaves the witness" [ -f "$work/dest/node_modules/.tinyfarm-installed" ]
check "npm-ci writes nothing beside the package files" [ "$(ls -A "$work/pkg")" = "$(printf 'package-lock.json\npackage.json')" ]

witness=$(stat -c %Y.%s "$work/dest/node_modules/.tinyfarm-installed")
npm_ci 0 1.0.0 "$work/dest"
check "npm-ci over an installed DEST: succeeds" [ $? -eq 0 ]
check "npm-ci over an installed DEST: npm not run" [ "$(calls)" -eq 0 ]
check "npm-ci over an installed DEST: the witness untouched" \
  [ "$(stat -c %Y.%s "$work/dest/node_modules/.tinyfarm-installed")" = "$witness" ]

echo '{"name": "leaf", "version": "0.9.0"}' >"$work/dest/node_modules/leaf/package.json"
npm_ci 0 1.0.0 "$work/dest"
check "npm-ci over a wrong version: installs again" [ "$(calls)" -eq 1 ]
check "npm-ci over a wrong version: the pinned one is there" has "$work/dest/node_modules/leaf/package.json" '"1.0.0"'

npm_ci 0 0.9.0 "$work/wrong"
check "npm-ci when npm brings the wrong version: fails" [ $? -ne 0 ]
check "npm-ci when npm brings the wrong version: tried every time" [ "$(calls)" -eq 3 ]
check "npm-ci when npm brings the wrong version: names it" has "$work/out" "leaf: pinned 1.0.0, installed 0.9.0"
check "npm-ci when npm brings the wrong version: names the log" has "$work/out" "the whole log: $work/wrong/npm-ci.log"

npm_ci 9 1.0.0 "$work/offline"
check "npm-ci with no registry: fails" [ $? -ne 0 ]
check "npm-ci with no registry: names the step" has "$work/out" "npm ci of tinyfarm-fetch-test failed 3 times"

echo "$failures failed"
[ "$failures" -eq 0 ]
