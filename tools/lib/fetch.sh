# How the set-up scripts fetch from outside (Debian's archive, the npm registry): a fetch that
# fails, or brings back less than it should, is tried again after a pause, and a fetch that keeps
# failing stops the script with a message naming the step and the log to read.
# Sourced by tools/install-deps, tools/web/build-deps and tools/npm-ci; defines:
#   retry STEP LOG COMMAND...   runs COMMAND, its output appended to LOG, until it succeeds
#   apt_update_checked APT...   APT update (APT: apt-get and its options, after sudo if need be),
#                               failing when a list could not be fetched
#   apt_update_sources APT...   the same, then fails unless every Sources list APT names is there
# TINYFARM_FETCH_TRIES (default 4) and TINYFARM_FETCH_PAUSE (seconds before the second try, default
# 5, doubled before each later one) set how hard it tries.

# retry STEP LOG COMMAND...: COMMAND is the fetch together with its check of what it got (a shell
# function, typically), so that a fetch that "succeeded" with a part missing is tried again too.
# Returns 0 once COMMAND does; after the last try prints what failed, the log's last lines and the
# log's name on standard error and returns 1.
retry() {
  local step=$1 log=$2 tries=${TINYFARM_FETCH_TRIES:-4} pause=${TINYFARM_FETCH_PAUSE:-5} try
  shift 2
  mkdir -p "$(dirname "$log")"
  for ((try = 1; ; ++try)); do
    echo "== $step: try $try of $tries ($(date -u '+%F %T') UTC)" >>"$log"
    if "$@" >>"$log" 2>&1; then return 0; fi
    [ "$try" -lt "$tries" ] || break
    echo "tinyfarm: $step failed (try $try of $tries); trying again in ${pause} s (log: $log)" >&2
    sleep "$pause"
    pause=$((pause * 2))
  done
  {
    echo "tinyfarm: $step failed $tries times. The last lines of its log:"
    tail -n 15 "$log" | sed 's/^/  /'
    echo "tinyfarm: the whole log: $log"
  } >&2
  return 1
}

# apt_update_checked APT...: APT update. apt-get exits 0 when a list fails to download (it
# warns and keeps the old list, or none), so the warnings are read too: each list that could not be
# fetched is named and the update fails. Other warnings (an old keyring, say) pass as they are.
apt_update_checked() {
  local out status=0
  out=$("$@" update 2>&1) || status=$?
  printf '%s\n' "$out"
  if grep -qE '^(W|E): (Failed to fetch|Some index files failed to download)' <<<"$out"; then
    echo "apt-get update could not fetch:"
    sed -n 's/^[WE]: Failed to fetch \([^ ]*\).*/  \1/p' <<<"$out"
    return 1
  fi
  return "$status"
}

# apt_update_sources APT...: apt_update_checked, then every Sources list that APT's configuration
# names must be in its lists folder (kept compressed or not): "apt-get source" would otherwise go on
# without it and fail to find a version that only that list has.
apt_update_sources() {
  apt_update_checked "$@" || return 1
  local list absent=()
  while read -r list; do
    compgen -G "$list*" >/dev/null || absent+=("${list##*/}")
  done < <("$@" indextargets --no-release-info --format '$(FILENAME)' 'Identifier: Sources')
  [ ${#absent[@]} -eq 0 ] || { printf 'missing after the update: %s\n' "${absent[@]}"; return 1; }
}
