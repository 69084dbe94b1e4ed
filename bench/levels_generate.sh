#!/usr/bin/env bash
# The whole campaign: `plix-levels generate` of all 1650 levels, wall time on
# all cores and on 2 cores (taskset), each output compared byte for byte with
# the shipped files; then `plix-levels verify` of the shipped files on 2 cores
# (target: under 30 s) next to `stats`, which does the same checks and adds
# the player-like solve of every level.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
TOOL="$BUILD/tools/plix-levels"
[ -x "$TOOL" ] || { echo "build $TOOL first (cmake --build --preset release)"; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
CORES=$(nproc)

echo "generate, all $CORES cores:"
/usr/bin/time -f "  %e s wall, %U s user, %M kB peak" "$TOOL" generate --out "$OUT/all" --threads "$CORES" >/dev/null
diff -rq assets/game_data "$OUT/all" && echo "  output identical to assets/game_data"

echo "generate, 2 cores (taskset -c 0,1):"
/usr/bin/time -f "  %e s wall, %U s user" taskset -c 0,1 "$TOOL" generate --out "$OUT/two" --threads 2 >/dev/null
diff -rq assets/game_data "$OUT/two" && echo "  output identical to assets/game_data"

echo "verify of the shipped files, 2 cores (taskset -c 0,1):"
hyperfine --warmup 1 --runs 5 -N \
  "taskset -c 0,1 $TOOL verify assets/game_data --threads 2" \
  "taskset -c 0,1 $TOOL stats assets/game_data --threads 2"
