#!/usr/bin/env bash
# The browser build in headless Chromium beside a minimal SDL2 program built
# the same way: navigation to the first drawn menu frame (ratio), frame times
# of a touch drag on 15x15 (median, p99), the wasm heap's peak (bench/web.mjs).
# Then the killed pages (bench/web-killed.mjs): what survives a tab or browser
# killed right after an action.
# Usage: bash bench/web.sh [RUNS [KILL_REPEATS]]     (builds the page first when it is missing;
# under bench/run-all it is skipped until `make web` has been run; with
# PLIX_BENCH_SMOKE=1 one run of each figure and no killed pages)
set -euo pipefail
cd "$(dirname "$0")/.."
SITE=build/web/site
OUT=build/web-bench
if [ ! -f "$SITE/plix.wasm" ]; then
  if [ -n "${BUILD:-}" ]; then echo "web.sh: skipped (make web first)"; exit 0; fi
  bash scripts/web-build
fi
export NODE_PATH=/usr/share/nodejs
PREFIX="$(bash scripts/web-deps --print-prefix)"
mkdir -p "$OUT/fonts"
cp build/web/site-assets/fonts/NotoSans-Bold.ttf "$OUT/fonts/"
printf '["$autoResumeAudioContext","$dynCall"]' >"$OUT/funcs.rsp"
if [ ! -f "$OUT/minimal.wasm" ] || [ bench/web/minimal.cpp -nt "$OUT/minimal.wasm" ]; then
  (cd "$OUT" && em++ -O2 -fexceptions -std=c++20 ../../bench/web/minimal.cpp -I"$PREFIX/include/SDL2" -I"$PREFIX/include" \
    "$PREFIX/lib/libSDL2_ttf.a" "$PREFIX/lib/libharfbuzz.a" "$PREFIX/lib/libfreetype.a" "$PREFIX/lib/libSDL2.a" \
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@funcs.rsp \
    --preload-file fonts@/fonts -o minimal.js)
fi
cp bench/web/minimal.html "$OUT/"
for f in "$OUT"/minimal.{js,wasm,data,html}; do
  gzip -9 -k -f -n "$f"
  brotli -f -q 11 -o "$f.br" "$f"
done
(cd tests/web && [ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
if [ -n "${PLIX_BENCH_SMOKE:-}" ]; then
  node bench/web.mjs "$SITE" "$OUT" 1  # runs once; the killed pages take minutes
  exit 0
fi
node bench/web.mjs "$SITE" "$OUT" "${1:-7}"
node bench/web-killed.mjs "$SITE" "${2:-2}"
