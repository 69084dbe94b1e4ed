#!/usr/bin/env bash
# `cmake --install` of this build tree into a scratch prefix: the files land
# under the GNU folders, the metadata validates, and the installed game runs
# headless from there against its installed assets.
#   scratch-root.sh BUILD_DIR SOURCE_DIR CMAKE
source "$(dirname "$0")/lib.sh"
build=$1 src=$2 cmake=$3
scratch
keep_install_manifest "$build"
root="$SCRATCH/root"

env -u DESTDIR "$cmake" --install "$build" --prefix "$root" >"$SCRATCH/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$SCRATCH/install.log")"

expect_file "$root/bin/plix"
expect_file "$root/share/applications/plix.desktop"
expect_file "$root/share/metainfo/games.plix.blocks.metainfo.xml"
expect_file "$root/share/man/man6/plix.6.gz"
expect_file "$root/share/doc/plix/copyright"
expect_file "$root/share/plix/assets/config.json"
levels=$(find "$root/share/plix/assets/game_data" -name '*.json' | wc -l)
[ "$levels" -eq 1650 ] || fail "expected 1650 installed level files, found $levels"
expect_no_path "$root/share/plix/assets/icons"   # those belong to the icon theme
note "installed under the GNU folders"

check_metadata "$root/share/applications/plix.desktop" "$root/share/metainfo/games.plix.blocks.metainfo.xml" "$src"
check_icons "$root/share" "$src"
check_installed_game "$root/bin/plix" "$root/share/plix/assets"
