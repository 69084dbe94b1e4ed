#!/usr/bin/env bash
# The game's window against the least a program can do for the same job, in
# one run under one virtual display (xvfb-run), with interleaved runs:
#
#   first presented frame   from just before the process starts to its first
#                           present (the program writes a timestamp there),
#                           against a program that opens the same window and
#                           renderer and presents one frame       goal <= 1.2x
#   closing                 from the close request (SIGTERM, which SDL turns
#                           into the window's quit event) to the process's
#                           end, against the same program         goal <= 15 ms;
#                           and to the end of the program's own closing work
#                           (the programs write a timestamp there; the rest
#                           is the system ending the process); and against
#                           the same program ending at the request (the
#                           least a close can cost: the system's own end of
#                           a process with this window)
#   drag frame              wall time (each program's own frame timer) and CPU
#                           time of all threads (/proc) per frame while a piece
#                           is dragged on the heaviest level (found by a scan of
#                           all levels), against one full-screen texture copy
#                           plus one piece's tiles in one geometry call, with
#                           Mesa's default rasteriser threads and with
#                           LP_NUM_THREADS=1
#   idle                    CPU and wake-ups (context switches of all threads,
#                           /proc) over 10 s on the puzzle screen   goal 0.00%
#   peak memory             of the dragging game and of the drag baseline
#
# Medians with the spread (25th to 75th percentile) of the runs.
#
#   BUILD=build/release bash bench/window.sh
#   RUNS=N (start and close runs, default 15), DRAG_RUNS=N (default 3),
#   IDLE=S (default 10); PLIX_BENCH_SMOKE=1: 2 runs, 1 drag run of 30
#   frames, 1 s idle, the scan over level 1 of each size only.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
if [ -z "${PLIX_WINDOW_INSIDE:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "window.sh: xvfb-run is missing (scripts/install-deps)" >&2; exit 1; }
  exec env PLIX_WINDOW_INSIDE=1 xvfb-run -a -s "-screen 0 1200x2200x24 -nolisten tcp" bash "$0" "$@"
fi

# On a sanitised build (the smoke run in CI), the display, GL and D-Bus
# libraries' own allocations left at exit are not the programs' leaks, as in
# the window tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

smoke=${PLIX_BENCH_SMOKE:-0}
if [ "$smoke" != 0 ]; then
  RUNS=${RUNS:-2} DRAG_RUNS=${DRAG_RUNS:-1} IDLE=${IDLE:-1} DRAG=${DRAG:-30} scan=(--first-levels)
else
  RUNS=${RUNS:-15} DRAG_RUNS=${DRAG_RUNS:-3} IDLE=${IDLE:-10} DRAG=${DRAG:-600} scan=()
fi
plix="$BUILD/app/plix"
only="$BUILD/bench/plix_window_only"
baseline="$BUILD/bench/plix_drag_baseline"
probe="$BUILD/bench/plix_window_probe"
heaviest="$BUILD/bench/plix_heaviest_level"
for p in "$plix" "$only" "$baseline" "$probe" "$heaviest"; do
  [ -x "$p" ] || { echo "window.sh: build first ($p is missing)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Frame times measure the work of a frame, not the wait for the display's
# refresh: both programs present without vsync here.
export SDL_RENDER_VSYNC=0 vblank_mode=0
load_before=$(cut -d' ' -f1 /proc/loadavg)

# --- helpers ---------------------------------------------------------------
num() { grep -o "\"$1\":[-0-9.e+]*" | head -1 | cut -d: -f2; }
mark() { grep -o "\"$1\":{[^}]*}" | head -1; }
kept() { grep -o "\"kept\":{\"$1\":{[^}]*}" | head -1; }
# median and spread (p25-p75) of the numbers on standard input
stats() {
  sort -g | awk -v d="${1:-2}" '{ v[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    lo = v[int((NR - 1) * 0.25) + 1]; hi = v[int((NR - 1) * 0.75 + 0.999999) + 1]
    if (NR == 1) printf "%.*f", d, m; else printf "%.*f (%.*f-%.*f)", d, m, d, lo, d, hi }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0 && b > 0) printf "%.2fx", a / b; else print "-" }'; }
check() { if awk -v v="$1" -v t="$2" 'BEGIN { exit !(v <= t) }'; then echo "met"; else echo "MISSED"; fi; }

# --- the data folder and the heaviest level ----------------------------------
data="$work/data"
"$plix" --data-dir "$data" --frames 1 >/dev/null 2>&1  # the first run seeds the store; not measured
level=$("$heaviest" "${scan[@]}" --unlock-in "$data")
file=$(echo "$level" | grep -o '"file":"[^"]*"' | cut -d'"' -f4)
units=$(echo "$level" | num units)
handle=$(echo "$level" | grep -o '"handle":\[[^]]*\]' | grep -o '[-0-9.]*,[-0-9.]*')
hx=${handle%,*}
hy=${handle#*,}

# --- first frame and closing, interleaved ------------------------------------
: >"$work/game.start"
: >"$work/only.start"
: >"$work/end.start"
for _ in $(seq "$RUNS"); do
  "$probe" --close -- "$plix" --data-dir "$data" >>"$work/game.start"
  "$probe" --close -- "$only" >>"$work/only.start"
  "$probe" --close -- "$only" --end-at-once >>"$work/end.start"
done

# --- dragging ------------------------------------------------------------------
{
  echo "{\"cmd\":\"open_level\",\"file\":\"$file\"}"
  echo '{"cmd":"frames","n":10}'
  echo "{\"cmd\":\"pointer\",\"x\":$hx,\"y\":$hy}"
  echo '{"cmd":"down"}'
  echo '{"cmd":"frames","n":2}'
  echo '{"cmd":"frame_times"}'
  echo '#mark d0'
  awk -v n="$DRAG" -v y="$hy" 'BEGIN { for (i = 1; i <= n; i++) {
      printf "{\"cmd\":\"pointer\",\"x\":%.1f,\"y\":%.1f}\n", 540 + 380 * sin(i / 40.0), 700 + 380 * cos(i / 55.0) - (i < 20 ? (y - 700) * (20 - i) / 20 : 0);
      print "{\"cmd\":\"frames\",\"n\":1}" } }'
  echo '#mark d1'
  echo '{"cmd":"frame_times"}'
  echo '#keep drag'
  echo '{"cmd":"up"}'
} >"$work/drag.script"
printf '#mark d0\ndrag %s %s\n#mark d1\n#keep drag\n' "$DRAG" "$units" >"$work/base.script"

per_frame_cpu() { awk -v a="$(echo "$1" | mark d0 | num cpu)" -v b="$(echo "$1" | mark d1 | num cpu)" -v n="$DRAG" 'BEGIN { printf "%.3f\n", (b - a) * 1000 / n }'; }
for threads in default 1; do
  for side in game base; do : >"$work/$side.$threads.wall"; : >"$work/$side.$threads.cpu"; : >"$work/$side.$threads.mem"; done
  for _ in $(seq "$DRAG_RUNS"); do
    if [ "$threads" = 1 ]; then lp=(env LP_NUM_THREADS=1); else lp=(env); fi
    g=$("${lp[@]}" "$probe" --script "$work/drag.script" -- "$plix" --data-dir "$data" --script -)
    b=$("${lp[@]}" "$probe" --script "$work/base.script" -- "$baseline")
    echo "$g" | kept drag | num medianMs >>"$work/game.$threads.wall"
    echo "$b" | kept drag | num medianMs >>"$work/base.$threads.wall"
    per_frame_cpu "$g" >>"$work/game.$threads.cpu"
    per_frame_cpu "$b" >>"$work/base.$threads.cpu"
    echo "$g" | num maxRssKb >>"$work/game.$threads.mem"
    echo "$b" | num maxRssKb >>"$work/base.$threads.mem"
    renderer=$(echo "$g" | grep -o '"renderer":"[^"]*"' | cut -d'"' -f4)
  done
done

# --- idle ------------------------------------------------------------------------
# The idle stretch starts 2.5 s after a sound (the reset's), so it also shows
# that the sound device stops once silent.
{
  echo "{\"cmd\":\"open_level\",\"file\":\"$file\"}"
  echo '{"cmd":"frames","n":60}'
  echo '{"cmd":"state"}'
  echo '{"cmd":"click","name":"resetButton"}'
  echo '{"cmd":"frames","n":2}'
  echo '{"cmd":"state"}'
  echo '#keep sound'
  echo "#send {\"cmd\":\"live\",\"seconds\":$((IDLE + 4))}"
  echo '#sleep 2.5'
  echo '#mark i0'
  echo "#sleep $IDLE"
  echo '#mark i1'
  echo '#expect'
} >"$work/idle.script"
printf '#sleep 2\n#mark i0\n#sleep %s\n#mark i1\n' "$IDLE" >"$work/only-idle.script"
idle_of() {
  local a b
  a=$(echo "$1" | mark i0)
  b=$(echo "$1" | mark i1)
  awk -v c0="$(echo "$a" | num cpu)" -v c1="$(echo "$b" | num cpu)" -v w0="$(echo "$a" | num wall)" -v w1="$(echo "$b" | num wall)" \
      -v s0="$(echo "$a" | num wakeups)" -v s1="$(echo "$b" | num wakeups)" \
      'BEGIN { printf "%.2f %d\n", 100 * (c1 - c0) / (w1 - w0), s1 - s0 }'
}
idle_run=$("$probe" --script "$work/idle.script" -- "$plix" --data-dir "$data" --script -)
echo "$idle_run" | grep -q '"sounds":\["piecesResetSound"\]' || { echo "window.sh: the reset before the idle stretch played no sound" >&2; exit 1; }
read -r game_idle game_wakeups < <(idle_of "$idle_run")
read -r only_idle only_wakeups < <(idle_of "$("$probe" --close --script "$work/only-idle.script" -- "$only")")

# --- the table -----------------------------------------------------------------------
col() { grep -o "\"$1\":[-0-9.e+][-0-9.e+]*" "$2" | cut -d: -f2 || true; }
gf=$(col firstFrameMs "$work/game.start" | median)
of=$(col firstFrameMs "$work/only.start" | median)
gc=$(col closeMs "$work/game.start" | median)
oc=$(col closeMs "$work/only.start" | median)
ec=$(col closeMs "$work/end.start" | median)
gw=$(col closeWorkMs "$work/game.start" | median)
ow=$(col closeWorkMs "$work/only.start" | median)
row() { printf '%-40s %-22s %-22s %s\n' "$@"; }
echo "window benchmark: $renderer renderer under Xvfb; heaviest level $file ($(echo "$level" | num rects) rectangles, \
$(echo "$level" | num textures) textures, $(echo "$level" | num texts) texts; a piece of $units squares dragged)"
echo "$RUNS interleaved start runs (game, window only, window only ending at once), $DRAG_RUNS interleaved drag runs of $DRAG frames; load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after"
echo "median (25th-75th percentile)"
row "" "game" "baseline" "game / baseline"
row "first presented frame (ms)" "$(col firstFrameMs "$work/game.start" | stats 1)" "$(col firstFrameMs "$work/only.start" | stats 1)" \
  "$(ratio "$gf" "$of")  (window only; goal <= 1.2x: $(check "$(awk -v a="$gf" -v b="$of" 'BEGIN { print a / b }')" 1.2))"
row "closing (ms)" "$(col closeMs "$work/game.start" | stats 1)" "$(col closeMs "$work/only.start" | stats 1)" \
  "$(ratio "$gc" "$oc")  (window only; goal <= 15 ms: $(check "$gc" 15))"
row "closing, own work before the end (ms)" "$(col closeWorkMs "$work/game.start" | stats 1)" "$(col closeWorkMs "$work/only.start" | stats 1)" \
  "$(ratio "$gw" "$ow")  (window only; the rest is the system ending the process)"
row "closing (ms)" "$(col closeMs "$work/game.start" | stats 1)" "$(col closeMs "$work/end.start" | stats 1)" \
  "$(ratio "$gc" "$ec")  (window only, ending at the request)"
for threads in default 1; do
  label=$([ "$threads" = 1 ] && echo "LP_NUM_THREADS=1" || echo "default threads")
  row "drag frame wall, $label (ms)" "$(stats 2 <"$work/game.$threads.wall")" "$(stats 2 <"$work/base.$threads.wall")" \
    "$(ratio "$(median <"$work/game.$threads.wall")" "$(median <"$work/base.$threads.wall")")  (one copy + one piece)"
  row "drag frame CPU, $label (ms)" "$(stats 2 <"$work/game.$threads.cpu")" "$(stats 2 <"$work/base.$threads.cpu")" \
    "$(ratio "$(median <"$work/game.$threads.cpu")" "$(median <"$work/base.$threads.cpu")")"
done
row "idle CPU over ${IDLE} s, after a sound (%)" "$game_idle" "$only_idle" "(window only; goal 0.00%: $(check "$game_idle" 0.004))"
row "idle wake-ups over ${IDLE} s" "$game_wakeups" "$only_wakeups" ""
row "peak memory (MB)" "$(awk '{ print $1 / 1024 }' "$work/game.default.mem" | stats 1)" "$(awk '{ print $1 / 1024 }' "$work/base.default.mem" | stats 1)" \
  "$(ratio "$(median <"$work/game.default.mem")" "$(median <"$work/base.default.mem")")  (drag runs)"
