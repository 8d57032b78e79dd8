#!/usr/bin/env bash
# Start-up, memory and idle cost of the game in a real window (under Xvfb when there is no
# display), beside the same figures for an empty SDL window; and the headless frame cost of the
# busiest scene. Prints figures only; asserts nothing.
#   bench/window_bench.sh [build dir, default build/release]
set -euo pipefail
build=${1:-build/release}
game=$build/bin/tinyfarm
empty=$build/bin/empty_window_bench
[ -x "$game" ] && [ -x "$empty" ] || { echo "build $build first (cmake --build $build)"; exit 1; }
save=$(mktemp -d)
xvfb_pid=
trap 'rm -rf "$save"; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "no display and no Xvfb (apt-get install xvfb)"; exit 1; }
  Xvfb :77 -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:77
  sleep 1
fi

# Runs a command in a window for a number of seconds; prints start-up ms, resident memory and the
# share of one core it used over the whole run.
measure() {
  local label=$1; shift
  local out; out=$(mktemp)
  local start; start=$(date +%s.%N)
  /usr/bin/time -f "%U %S %e" -o "$out.time" "$@" 2>"$out" || true
  local first; first=$( (grep -m1 'first frame presented at' "$out" || echo 'at 0 resident ?') | sed 's/.* at \([0-9.]*\) resident *\(.*\)/\1 \2/')
  local t_first rss; t_first=$(echo "$first" | cut -d' ' -f1); rss=$(echo "$first" | cut -d' ' -f2- | tr -d '\t' | sed 's/^ *//')
  read -r user sys elapsed <"$out.time"
  awk -v s="$start" -v f="$t_first" -v u="$user" -v y="$sys" -v e="$elapsed" -v rss="$rss" -v l="$label" \
    'BEGIN { printf "%-34s first frame %6.0f ms   resident %-10s   cpu %5.1f %% of a core over %.1f s\n", l, (f - s) * 1000, rss, (u + y) / e * 100, e }'
  rm -f "$out" "$out.time"
}

# The share of one core a running program uses from second 6 to second 11 (after a title has
# unfolded): samples its user + system ticks.
idle_cpu() {
  local label=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$! hz; hz=$(getconf CLK_TCK)
  sleep 6
  local a; a=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep 5
  local b; b=$(awk '{print $14 + $15}' /proc/$pid/stat)
  kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v hz="$hz" -v l="$label" 'BEGIN { printf "%-34s idle cpu %5.1f %% of a core (seconds 6 to 11)\n", l, (b - a) / hz / 5 * 100 }'
}

echo "window on $DISPLAY, 600 frames (about 10 s at 60 Hz):"
measure "empty SDL window" "$empty" 600
measure "game, title (unfolds, then still)" "$game" --frames 600 --save-dir "$save" --verbose
measure "game, main menu (still)" "$game" --scene MainScene --frames 600 --save-dir "$save" --verbose

echo "still screens on $DISPLAY:"
idle_cpu "empty SDL window" "$empty" 100000
idle_cpu "game, title after it unfolded" "$game" --save-dir "$save"
idle_cpu "game, main menu" "$game" --scene MainScene --save-dir "$save"
idle_cpu "game, Pair board waiting for a tap" "$game" --scene MemoryScene --save-dir "$save"

echo "headless frame cost (no drawing), 20000 frames less 1:"
for scene in MainScene MemoryScene; do
  /usr/bin/time -f "%e" -o "$save/t1" "$game" --headless --scene $scene --frames 1 --save-dir "$save" >/dev/null 2>&1
  /usr/bin/time -f "%e" -o "$save/tn" "$game" --headless --scene $scene --frames 20000 --save-dir "$save" >/dev/null 2>&1
  awk -v a="$(cat "$save/t1")" -v b="$(cat "$save/tn")" -v s="$scene" 'BEGIN { printf "  %-12s %.3f ms per frame\n", s, (b - a) / 19999 * 1000 }'
done
