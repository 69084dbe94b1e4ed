#!/usr/bin/env bash
# With no display at all (no DISPLAY, no WAYLAND_DISPLAY, no SDL_VIDEODRIVER)
# the windowed game and `make run` say how to run without one, and fail.
#   no-display.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
build=$1 src=$2
scratch
program="$build/app/plix"
expect_file "$program"

bare_env() {
  env -i PATH=/usr/bin:/bin HOME="$SCRATCH/home" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} "$@"
}

set +e
err=$(bare_env "$program" --data-dir "$SCRATCH/data" --frames 1 2>&1 >/dev/null </dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "the windowed game without a display exited with $status, not 1: $err"
expect_contains "$err" "--headless" "the no-display message"
expect_contains "$err" "xvfb-run -a" "the no-display message"
note "the game: status 1 and the message"

# Asking for the offscreen driver is allowed: it draws, and the screenshot comes out.
bare_env SDL_VIDEODRIVER=offscreen "$program" --data-dir "$SCRATCH/data" --frames 2 \
  --screenshot "$SCRATCH/shot.png" </dev/null >/dev/null 2>"$SCRATCH/offscreen.err" ||
  fail "SDL_VIDEODRIVER=offscreen was refused: $(cat "$SCRATCH/offscreen.err")"
expect_file "$SCRATCH/shot.png"
note "SDL_VIDEODRIVER=offscreen still runs"

# A screenshot that cannot be written (a full disk) fails with a message.
set +e
err=$(bare_env SDL_VIDEODRIVER=offscreen "$program" --data-dir "$SCRATCH/data" --frames 1 \
  --screenshot /dev/full 2>&1 >/dev/null </dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || fail "a screenshot onto a full disk exited with $status, not 1: $err"
expect_contains "$err" "cannot write /dev/full" "the screenshot's message"
note "a screenshot that cannot be written fails"

# make run says it before building anything (a timeout guards against a build).
need make timeout
set +e
err=$(bare_env timeout 60 make --no-print-directory -C "$src" run 2>&1 </dev/null)
status=$?
set -e
[ "$status" -ne 0 ] || fail "make run without a display succeeded: $err"
[ "$status" -ne 124 ] || fail "make run without a display went on to build or run: $err"
expect_contains "$err" "--headless" "make run's message"
expect_contains "$err" "xvfb-run -a" "make run's message"
expect_not_contains "$err" "cmake" "make run without a display"
note "make run: refused before building"
