#!/usr/bin/env bash
# The whole campaign: `plix-levels generate` of all 1650 levels, wall time on
# all cores and on 2 cores (taskset), each output compared byte for byte with
# the shipped files; then `plix-levels verify` of the shipped files on 2 cores
# (target: under 30 s) next to `stats`, which does the same checks and adds
# both player models over every level. PLIX_BENCH_SMOKE=1: 5x5 and one verify.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
TOOL="$BUILD/tools/plix-levels"
[ -x "$TOOL" ] || { echo "build $TOOL first (cmake --build --preset release)"; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
CORES=$(nproc)

if [ -n "${PLIX_BENCH_SMOKE:-}" ]; then
  # Smoke run (CI): the smallest size only, its output against the shipped
  # files, and one verify; nothing timed.
  "$TOOL" generate --size 5 --out "$OUT/five" --threads "$CORES" >/dev/null
  for f in "$OUT"/five/*.json; do cmp -s "$f" "assets/game_data/$(basename "$f")" || { echo "differs: $f"; exit 1; }; done
  echo "  5x5 regenerated, identical to assets/game_data"
  "$TOOL" verify assets/game_data --threads "$CORES" >/dev/null
  echo "  verify: every shipped level good"
  exit 0
fi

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
