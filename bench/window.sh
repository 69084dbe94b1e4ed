#!/usr/bin/env bash
# The game's window beside a minimal SDL2 program that draws the same things
# (bench_sdl_minimal), in one run under one virtual display:
#   cold start to the first drawn frame of the main menu   target <= 1.5 x minimal
#   frame time while dragging a piece on a 15x15 level      target median <= 1.3 x minimal, < 4 ms; p99 < 8 ms
#   CPU while idle on the puzzle screen                      target < 1% of one core
#   peak memory                                              target < 150 MB
# Usage: BUILD=build/release bash bench/window.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
plix="$BUILD/app/plix"
minimal="$BUILD/bench/bench_sdl_minimal"
for tool in Xvfb hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "window.sh: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done
[ -x "$plix" ] && [ -x "$minimal" ] || { echo "window.sh: build first ($plix, $minimal)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "window.sh: no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1200x2200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
# Frame times measure the work of a frame, not the wait for the display's
# refresh: both programs present without vsync here.
export SDL_RENDER_VSYNC=0 vblank_mode=0

field() { grep -o "\"$1\":[0-9.e+-]*" | head -1 | cut -d: -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
check() { if awk -v v="$1" -v t="$2" 'BEGIN { exit !(v <= t) }'; then echo "met"; else echo "MISSED"; fi; }

data="$work/data"
"$plix" --data-dir "$data" --frames 1  # the first run seeds the store; not measured

# Cold start to the first drawn frame.
hyperfine --warmup 3 --runs 20 --export-json "$work/start.json" --style basic \
  "$plix --data-dir $data --frames 1" "$minimal --frames 1" >"$work/hyperfine.txt"
means=($(grep -o '"mean": *[0-9.e+-]*' "$work/start.json" | sed 's/.*: *//'))
start_game=$(awk -v s="${means[0]}" 'BEGIN { printf "%.1f", s * 1000 }')
start_min=$(awk -v s="${means[1]}" 'BEGIN { printf "%.1f", s * 1000 }')

# Dragging a piece on a 15x15 level, then idling on the puzzle screen.
handle=$(printf '%s\n' '{"cmd":"open_level","file":"15x15_1.json"}' '{"cmd":"frames","n":5}' '{"cmd":"state"}' |
  "$plix" --headless --data-dir "$work/probe" | grep -o '"handle":\[[0-9.]*,[0-9.]*\]' | head -1 | grep -o '[0-9.]*,[0-9.]*')
hx=${handle%,*}
hy=${handle#*,}
{
  echo '{"cmd":"open_level","file":"15x15_1.json"}'
  echo '{"cmd":"frames","n":10}'
  echo "{\"cmd\":\"pointer\",\"x\":$hx,\"y\":$hy}"
  echo '{"cmd":"down"}'
  echo '{"cmd":"frames","n":2}'
  echo '{"cmd":"frame_times"}'
  awk -v x="$hx" -v y="$hy" 'BEGIN { for (i = 1; i <= 600; i++) {
      printf "{\"cmd\":\"pointer\",\"x\":%.1f,\"y\":%.1f}\n", 540 + 380 * sin(i / 40.0), 700 + 380 * cos(i / 55.0) - (i < 20 ? (y - 700) * (20 - i) / 20 : 0);
      print "{\"cmd\":\"frames\",\"n\":1}" } }'
  echo '{"cmd":"frame_times"}'
  echo '{"cmd":"up"}'
  echo '{"cmd":"frames","n":60}'
  echo '{"cmd":"live","seconds":10}'
} >"$work/drag.script"
/usr/bin/time -f "%M" -o "$work/game.mem" "$plix" --data-dir "$data" --script "$work/drag.script" >"$work/game.out"
drag_line=$(grep '"medianMs"' "$work/game.out" | tail -1)
game_median=$(awk -v v="$(echo "$drag_line" | field medianMs)" 'BEGIN { printf "%.2f", v }')
game_p99=$(awk -v v="$(echo "$drag_line" | field p99Ms)" 'BEGIN { printf "%.2f", v }')
renderer=$(echo "$drag_line" | grep -o '"renderer":"[^"]*"' | cut -d'"' -f4)
rects=$(echo "$drag_line" | field rects)
textures=$(echo "$drag_line" | field textures)
texts=$(echo "$drag_line" | field texts)
idle_line=$(grep '"cpuSeconds"' "$work/game.out" | tail -1)
game_idle=$(awk -v c="$(echo "$idle_line" | field cpuSeconds)" -v s="$(echo "$idle_line" | field seconds)" 'BEGIN { printf "%.2f", 100 * c / s }')
game_mem=$(awk -v k="$(cat "$work/game.mem")" 'BEGIN { printf "%.1f", k / 1024 }')

/usr/bin/time -f "%M" -o "$work/min.mem" "$minimal" --drag 600 --rects "$rects" --textures "$textures" --texts "$texts" >"$work/min.out"
min_median=$(awk -v v="$(field medianMs <"$work/min.out")" 'BEGIN { printf "%.2f", v }')
min_p99=$(awk -v v="$(field p99Ms <"$work/min.out")" 'BEGIN { printf "%.2f", v }')
min_mem=$(awk -v k="$(cat "$work/min.mem")" 'BEGIN { printf "%.1f", k / 1024 }')
"$minimal" --idle 10 >"$work/min-idle.out"
min_idle=$(awk -v c="$(field cpuSeconds <"$work/min-idle.out")" 'BEGIN { printf "%.2f", 100 * c / 10 }')

echo "window benchmark (renderer: $renderer; per frame: $rects rectangles, $textures textures, $texts text lines)"
printf '%-34s %12s %12s %8s  %s\n' "" "game" "minimal" "ratio" "target"
printf '%-34s %12s %12s %8s  %s\n' "cold start to first frame (ms)" "$start_game" "$start_min" "$(ratio "$start_game" "$start_min")" \
  "<= 1.5x: $(check "$(ratio "$start_game" "$start_min")" 1.5)"
printf '%-34s %12s %12s %8s  %s\n' "drag frame time, median (ms)" "$game_median" "$min_median" "$(ratio "$game_median" "$min_median")" \
  "<= 1.3x: $(check "$(ratio "$game_median" "$min_median")" 1.3), < 4 ms: $(check "$game_median" 4)"
printf '%-34s %12s %12s %8s  %s\n' "drag frame time, p99 (ms)" "$game_p99" "$min_p99" "$(ratio "$game_p99" "$min_p99")" \
  "< 8 ms: $(check "$game_p99" 8)"
printf '%-34s %12s %12s %8s  %s\n' "idle CPU on the puzzle screen (%)" "$game_idle" "$min_idle" "" "< 1%: $(check "$game_idle" 1)"
printf '%-34s %12s %12s %8s  %s\n' "peak memory (MB)" "$game_mem" "$min_mem" "" "< 150 MB: $(check "$game_mem" 150)"
