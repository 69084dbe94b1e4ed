#!/usr/bin/env bash
# The browser build in headless Chromium beside a minimal SDL2 program built
# the same way: the start of a first visit on loopback and over a slow phone
# network (first drawn frame, the start screen's first paint, bytes), the
# page's CPU while idle, frame times of a touch drag on 15x15, the wasm heap's
# peak (bench/web.mjs). Then the killed pages (bench/web-killed.mjs): what
# survives a tab or browser killed right after an action.
# Usage: bash bench/web.sh [RUNS [SLOW_RUNS [KILL_REPEATS]]]     (builds the page first when it is
# missing; under bench/run-all it is skipped until `make web` has been run;
# with PLIX_BENCH_SMOKE=1 one run of each figure, a second of idle, one drag, no killed pages)
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=build/web/site
TEST_SITE=build/web/site-test
OUT=build/web-bench
if [ ! -f "$SITE/plix.wasm" ]; then
  if [ -n "${BUILD:-}" ]; then echo "web.sh: skipped (make web first)"; exit 0; fi
  bash scripts/web-build
fi
export NODE_PATH=/usr/share/nodejs
PREFIX="$(bash scripts/web-deps --print-prefix)"
mkdir -p "$OUT/fonts"
cp build/web/site-assets/fonts/NotoSans-Bold.ttf "$OUT/fonts/"
# Built again when its source or the libraries change.
stamp="$OUT/minimal.prefix"
if [ ! -f "$OUT/minimal.wasm" ] || [ bench/web/minimal.cpp -nt "$OUT/minimal.wasm" ] ||
   [ "$(cat "$stamp" 2>/dev/null)" != "$PREFIX" ]; then
  (cd "$OUT" && em++ -Os -fwasm-exceptions -std=c++20 ../../bench/web/minimal.cpp -I"$PREFIX/include/SDL2" -I"$PREFIX/include" \
    "$PREFIX/lib/libSDL2_ttf.a" "$PREFIX/lib/libharfbuzz.a" "$PREFIX/lib/libfreetype.a" "$PREFIX/lib/libSDL2.a" \
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2 --preload-file fonts@/fonts -o minimal.js)
  echo "$PREFIX" >"$stamp"
fi
cp bench/web/minimal.html "$OUT/"
for f in "$OUT"/minimal.{js,wasm,data,html}; do
  gzip -9 -k -f -n "$f"
  brotli -f -q 11 -o "$f.br" "$f"
done
(cd tests/web && [ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
if [ -n "${PLIX_BENCH_SMOKE:-}" ]; then
  IDLE_SECONDS=1 DRAG_ROUNDS=1 node bench/web.mjs "$SITE" "$TEST_SITE" "$OUT" 1 1  # the killed pages take minutes
  exit 0
fi
node bench/web.mjs "$SITE" "$TEST_SITE" "$OUT" "${1:-7}" "${2:-5}"
node bench/web-killed.mjs "$TEST_SITE" "${3:-2}"
