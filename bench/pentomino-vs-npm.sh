#!/usr/bin/env bash
# Our exact-cover search against the npm package "dancing-links" (a port of
# Knuth's dancing links) on the same pentomino rectangles: every tiling by the
# twelve pentominoes, each used once, turned and flipped freely. Both sides get
# the same matrix (12 piece columns + one column per cell, one row per
# placement). Prints the median times and their ratio; target: ours >= 10x.
# Ours runs twice: as shipped (symmetry reduction) and as a plain search.
# Smoke mode (PLIX_BENCH_SMOKE=1, from bench/run-all --smoke): one run of the
# small 3x20 board, no warm-up.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
TOOL=${PLIX_LEVELS:-$BUILD/tools/plix-levels}
WARMUP=1
if [ "${PLIX_BENCH_SMOKE:-0}" != 0 ]; then
  RUNS=${RUNS:-1}
  BOARDS=${BOARDS:-3x20}
  WARMUP=0
fi
RUNS=${RUNS:-3}
BOARDS=${BOARDS:-"6x10 5x12"}

if [ ! -x "$TOOL" ]; then
  echo "pentomino-vs-npm: $TOOL not found; build first (make build) or set PLIX_LEVELS" >&2
  exit 1
fi
command -v node >/dev/null && command -v npm >/dev/null || { echo "pentomino-vs-npm: node and npm are needed" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "pentomino-vs-npm: hyperfine is needed" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
(cd "$WORK" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund dancing-links >/dev/null)
VERSION=$(node -e "console.log(require('$WORK/node_modules/dancing-links/package.json').version)")

cat > "$WORK/pentomino.mjs" <<'JS'
// Usage: node pentomino.mjs ROWS COLS -> prints the number of tilings.
import { DancingLinks } from 'dancing-links'
const [rows, cols] = process.argv.slice(2).map(Number)
const pictures = [
  ['.##', '##.', '.#.'], ['#####'], ['####', '#...'], ['###.', '..##'], ['##', '##', '#.'], ['###', '.#.', '.#.'],
  ['#.#', '###'], ['#..', '#..', '###'], ['#..', '##.', '.##'], ['.#.', '###', '.#.'], ['####', '.#..'], ['##.', '.#.', '.##'],
]
const normalize = cells => {
  const r0 = Math.min(...cells.map(c => c[0])), c0 = Math.min(...cells.map(c => c[1]))
  return cells.map(([r, c]) => [r - r0, c - c0]).sort((a, b) => a[0] - b[0] || a[1] - b[1])
}
const orientations = cells => {
  const seen = new Map()
  for (let t = 0; t < 8; t++) {
    const moved = normalize(cells.map(([r, c]) => {
      if (t & 4) [r, c] = [c, r]
      if (t & 2) r = -r
      if (t & 1) c = -c
      return [r, c]
    }))
    seen.set(JSON.stringify(moved), moved)
  }
  return [...seen.values()]
}
const dlx = new DancingLinks()
const solver = dlx.createSolver({ columns: 12 + rows * cols })
pictures.forEach((picture, piece) => {
  const cells = []
  picture.forEach((line, r) => [...line].forEach((ch, c) => { if (ch === '#') cells.push([r, c]) }))
  for (const shape of orientations(cells)) {
    const h = Math.max(...shape.map(c => c[0])) + 1, w = Math.max(...shape.map(c => c[1])) + 1
    for (let r = 0; r + h <= rows; r++)
      for (let c = 0; c + w <= cols; c++)
        solver.addSparseConstraint(piece, [piece, ...shape.map(([dr, dc]) => 12 + (r + dr) * cols + c + dc)])
  }
})
let count = 0
for (const _ of solver.createGenerator()) count++
console.log(count)
JS

echo "dancing-links $VERSION (node $(node --version)) against $TOOL, $RUNS runs each"
for board in $BOARDS; do
  rows=${board%x*}
  cols=${board#*x}
  ours=$("$TOOL" count-tilings --board "$board" --set pentominoes | tail -1)
  plain=$("$TOOL" count-tilings --board "$board" --set pentominoes --plain | tail -1)
  theirs=$(cd "$WORK" && node pentomino.mjs "$rows" "$cols")
  if [ "$ours" != "$theirs" ] || [ "$plain" != "$theirs" ]; then
    echo "$board: counts differ: ours $ours, plain $plain, dancing-links $theirs" >&2
    exit 1
  fi
  hyperfine --runs "$RUNS" --warmup "$WARMUP" --style none --export-json "$WORK/$board.json" \
    -n ours "$TOOL count-tilings --board $board --set pentominoes" \
    -n ours-plain "$TOOL count-tilings --board $board --set pentominoes --plain" \
    -n dancing-links "cd $WORK && node pentomino.mjs $rows $cols" >/dev/null
  node -e '
    const r = require(process.argv[1]).results
    const m = Object.fromEntries(r.map(x => [x.command, x.median]))
    const f = s => s.toFixed(3) + " s"
    console.log(`${process.argv[2]}: ${process.argv[3]} tilings; median ours ${f(m.ours)}, ours plain ${f(m["ours-plain"])}, ` +
      `dancing-links ${f(m["dancing-links"])}; ratio ${(m["dancing-links"] / m.ours).toFixed(1)}x ` +
      `(plain search ${(m["dancing-links"] / m["ours-plain"]).toFixed(1)}x)`)
  ' "$WORK/$board.json" "$board" "$ours"
done
