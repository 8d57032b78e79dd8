#!/usr/bin/env bash
# Start-up, memory and CPU of the game in a real window (under Xvfb when there is no display),
# beside an empty SDL window that redraws every frame; and the headless frame cost of the busiest
# scene. Prints figures only; asserts nothing. "s 1-7: 0.2 %" is the share of one core the program
# used from second 1 to second 7 of that screen.
#   bench/window_bench.sh [build dir, default build/release] [--draw auto|gpu|software]
#   bench/window_bench.sh BUILD --untouched [OTHER BUILD]
# --untouched: the screens a child may leave alone (the menu, a chooser, the Pair board, the farm,
# Grocery and Pollinate), each reached by taps and then left for 100 s: the CPU over seconds 10-30
# and 10-70 (the nudges come every 4 s from 8 s on and rest after 30 s) and 75-100 (after them). With a second build both run
# side by side on the same display, started together, so that a busy machine weighs on both alike.
# CPU is the program's own user + system time (all its threads, a GL driver's included) over a
# stretch of wall time, as a share of one core.
set -euo pipefail
build=${1:-build/release}
draw=auto
untouched=
against=
[ "${2:-}" = --draw ] && draw=${3:-auto}
[ "${2:-}" = --untouched ] && untouched=1 && against=${3:-}
game=$build/bin/tinyfarm
empty=$build/bin/empty_window_bench
[ -x "$game" ] && [ -x "$empty" ] || { echo "build $build first (cmake --build $build)"; exit 1; }
command -v xdotool >/dev/null || { echo "needs xdotool to reach the Pair board (apt-get install xdotool)"; exit 1; }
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
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
share() { awk -v a="$1" -v b="$2" -v s="$3" -v hz="$hz" 'BEGIN { printf "%5.1f %%", (b - a) / hz / s * 100 }'; }
rss() { awk '/VmRSS/ {printf "%.1f MiB", $2 / 1024}' "/proc/$1/status"; }

# Where a button's centre is in a 1280x720 window (top-left origin), read from the headless game.
button_at() {
  local scene=$1 name=$2
  printf 'find %s\nquit\n' "$name" | "$game" --headless --automate --scene "$scene" --save-dir "$save/probe" 2>/dev/null |
    sed -n 's/.* screen=\([0-9.-]*\),\([0-9.-]*\).*/\1 \2/p' | awk '{printf "%d %d", $1, 720 - $2}'
}


first_frame() {  # ms from start to the first presented frame, from the program's own line
  local pid=$1 start=$2 log=$3
  for _ in $(seq 100); do grep -q 'first frame presented at' "$log" 2>/dev/null && break; sleep 0.05; done
  local at; at=$(grep -m1 'first frame presented at' "$log" | sed 's/.* at \([0-9.]*\).*/\1/')
  awk -v s="$start" -v f="$at" 'BEGIN { printf "%4.0f ms", (f - s) * 1000 }'
}

# pid, seconds already gone, stretches "from-to" ... (seconds, whole, in order); "from-mid-to"
# prints both from-mid and from-to.
stretches() {
  local pid=$1 t=$2 out=""
  shift 2
  for s in "$@"; do
    local from mid to
    IFS=- read -r from mid to <<<"$s"
    [ -z "$to" ] && to=$mid && mid=
    sleep "$(awk -v a="$from" -v t="$t" 'BEGIN { print (a - t > 0 ? a - t : 0) }')"
    local a; a=$(ticks "$pid")
    if [ -n "$mid" ]; then
      sleep $((mid - from))
      local m; m=$(ticks "$pid")
      out="$out   s $from-$mid: $(share "$a" "$m" $((mid - from)))"
      sleep $((to - mid))
    else
      sleep $((to - from))
    fi
    local b; b=$(ticks "$pid")
    t=$to
    out="$out   s $from-$to: $(share "$a" "$b" $((to - from)))"
  done
  echo "$out"
}

run() {  # label, seconds of each stretch "from-to" ..., command...
  local label=$1; shift
  local stretches=$1; shift
  local log="$save/log.$RANDOM"
  local start; start=$(date +%s.%N)
  "$@" >"$log" 2>&1 &
  local pid=$!
  local first; first=$(first_frame "$pid" "$start" "$log")
  # shellcheck disable=SC2086  # one word a stretch
  local out; out=$(stretches "$pid" 0 $stretches)
  printf "%-28s first frame %s   resident %s%s\n" "$label" "$first" "$(rss "$pid")" "$out"
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}

# The rasters a start keeps for the next one go to a folder of this run, never the user's cache
# (a build without the option keeps none).
cache=()
"$game" --help 2>/dev/null | grep -q -- --cache-dir && cache=(--cache-dir "$save/cache")

# Starts a build's game with its own save folder, taps the points given ("x y", 2 s apart, the
# first once the window shows) and prints its pid and the time of the last tap.
reach() {
  local bin=$1 dir=$2; shift 2
  local keep=()  # a build that keeps rasters keeps them in this run's folder
  "$bin" --help 2>/dev/null | grep -q -- --cache-dir && keep=(--cache-dir "$dir.cache")
  "$bin" --scene MainScene --save-dir "$dir" --draw "$draw" "${keep[@]}" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  local win; win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
  for at in "$@"; do
    # shellcheck disable=SC2086  # "x y"
    xdotool mousemove --window "$win" $at click 1
    sleep 2
  done
  echo "$pid $(date +%s.%N)"
}

if [ -n "$untouched" ]; then
  builds=("$game")
  [ -n "$against" ] && builds+=("$against/bin/tinyfarm")
  echo "window on $DISPLAY, drawing: $draw; seconds after the last tap"
  screens=("main menu|"
           "Pair chooser|MainScene:PairGameBtn"
           "Pair board of 12|MainScene:PairGameBtn MemorySceneD:Diff3Btn"
           "farm|MainScene:MyFarmBtn MyFarm:InstructionsCloseBtn"
           "Grocery, first order|MainScene:GroceryGameBtn GrocerySceneD:Diff1Btn"
           "Pollinate|MainScene:PollinateGameBtn PollinateSceneD:Diff1Btn")
  for entry in "${screens[@]}"; do
    label=${entry%%|*}
    points=()
    for tap in ${entry#*|}; do points+=("$(button_at "${tap%%:*}" "${tap#*:}")"); done
    pids=() tapped=()
    for i in "${!builds[@]}"; do
      read -r pid at <<<"$(reach "${builds[$i]}" "$save/u$i.$RANDOM" "${points[@]}")"
      pids+=("$pid") tapped+=("$at")
    done
    jobs_=()
    for i in "${!builds[@]}"; do
      gone=$(awk -v a="${tapped[$i]}" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
      stretches "${pids[$i]}" "$gone" 10-30-70 75-100 >"$save/out$i" &
      jobs_+=($!)
    done
    wait "${jobs_[@]}"
    for i in "${!builds[@]}"; do
      printf "%-22s %-28s resident %s%s\n" "$label" "${builds[$i]%/bin/tinyfarm}" "$(rss "${pids[$i]}")" "$(cat "$save/out$i")"
      kill -9 "${pids[$i]}" 2>/dev/null || true
    done
  done
  exit 0
fi

echo "window on $DISPLAY, drawing: $draw"
run "empty SDL window" "6-11" "$empty" 100000
run "game, title (first start)" "0-4 10-30" "$game" --save-dir "$save" --verbose --draw "$draw" "${cache[@]}"
run "game, title (second start)" "0-4" "$game" --save-dir "$save" --verbose --draw "$draw" "${cache[@]}"
# The menu rests until its first nudge at 8 s, then nudges a picture every 4 s.
run "game, main menu" "1-7 8-30" "$game" --scene MainScene --save-dir "$save" --verbose --draw "$draw" "${cache[@]}"
# Grocery waits for the child with the hint's wiggle.
run "game, Grocery" "10-30" "$game" --scene GroceryScene --save-dir "$save" --verbose --draw "$draw" "${cache[@]}"

# The Pair board of 12 tiles, reached as a child reaches it: the menu's Pair picture, then the
# third difficulty.
read -r px py <<<"$(button_at MainScene PairGameBtn)"
read -r dx dy <<<"$(button_at MemorySceneD Diff3Btn)"
"$game" --scene MainScene --save-dir "$save" --draw "$draw" "${cache[@]}" >/dev/null 2>&1 &
pid=$!
sleep 2
win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
xdotool mousemove --window "$win" "$px" "$py" click 1
sleep 2
xdotool mousemove --window "$win" "$dx" "$dy" click 1
# Seconds after the tap: the tiles have come in by 1 s, nothing moves until the first nudge at 8 s,
# then a tile wiggles every 4 s.
out=$(stretches "$pid" 0 1-7 8-28)
printf "%-28s resident %s%s\n" "game, Pair board of 12" "$(rss "$pid")" "$out"
kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true

echo "headless frame cost (no drawing), 20000 frames less 1:"
for scene in MainScene MemoryScene; do
  /usr/bin/time -f "%e" -o "$save/t1" "$game" --headless --scene $scene --frames 1 --save-dir "$save" >/dev/null 2>&1
  /usr/bin/time -f "%e" -o "$save/tn" "$game" --headless --scene $scene --frames 20000 --save-dir "$save" >/dev/null 2>&1
  awk -v a="$(cat "$save/t1")" -v b="$(cat "$save/tn")" -v s="$scene" 'BEGIN { printf "  %-12s %.3f ms per frame\n", s, (b - a) / 19999 * 1000 }'
done
