#!/usr/bin/env bash
# The launcher entry, the AppStream metadata and the icons as committed.
#   metadata.sh SOURCE_DIR
source "$(dirname "$0")/lib.sh"
src=$1

check_metadata "$src/packaging/plix.desktop" "$src/packaging/games.plix.blocks.metainfo.xml" "$src"

# The rendered icons the desktop and the browser build use, one per size.
for n in $(bash "$src/scripts/render-icons" --sizes); do
  png="$src/assets/icons/png/plix-$n.png"
  expect_file "$png"
  [ "$(png_size "$png")" = "$n $n" ] || fail "$png is $(png_size "$png"), not $n x $n"
done
expect_file "$src/assets/icons/plix.svg"
note "committed icons have their sizes"
