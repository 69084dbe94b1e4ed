#!/usr/bin/env bash
# The Debian package of this build tree (what `make package` makes from the
# release build): its fields and dependencies, Lintian without errors, and the
# game unpacked from it (dpkg -x) running headless against its own assets.
#   package.sh BUILD_DIR SOURCE_DIR CPACK
source "$(dirname "$0")/lib.sh"
build=$1 src=$2 cpack=$3
need dpkg-deb dpkg-shlibdeps lintian
scratch
keep_install_manifest "$build"

# CPack's staging folder goes into the scratch folder too, not the build tree.
# gzip in place of the release package's xz: xz takes half a minute over the
# sanitizer build's program, and the contents are the same.
env -u DESTDIR "$cpack" --config "$build/CPackConfig.cmake" -B "$SCRATCH/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
  >"$SCRATCH/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$SCRATCH/cpack.log")"
debs=("$SCRATCH"/out/plix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one plix_*.deb, found: ${debs[*]}"
deb=${debs[0]}
note "built $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = plix ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libfontconfig1 fontconfig \
         fonts-noto-core fonts-noto-cjk; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done

root="$SCRATCH/root"
dpkg -x "$deb" "$root"
program="$root/usr/games/plix"
expect_file "$program"
expect_no_path "$root/usr/bin"

# Every library package the program needs is among the declared dependencies
# (the sanitizer runtimes only come with the sanitizer build).
mkdir -p "$SCRATCH/shlibs/debian"
printf 'Source: plix\n\nPackage: plix\nArchitecture: any\n' >"$SCRATCH/shlibs/debian/control"
needed=$(cd "$SCRATCH/shlibs" && dpkg-shlibdeps -O -e "$program" 2>/dev/null) || fail "dpkg-shlibdeps failed"
needed=${needed#shlibs:Depends=}
IFS=',' read -ra wanted <<<"$needed"
for w in "${wanted[@]}"; do
  name=$(echo "$w" | sed 's/^ *//; s/ .*//')
  case "$name" in libasan* | libubsan* | liblsan* | libtsan*) continue ;; esac
  [[ ", $depends," == *", $name "* || ", $depends," == *", $name,"* ]] ||
    fail "the program links $name, which Depends does not name: $depends"
done
note "Depends: $depends"

# Lintian: no errors (its warnings and notes are printed for the record).
set +e
lintian_out=$(lintian --fail-on error "$deb" 2>&1)
lintian_status=$?
set -e
lintian_out=$(grep -v 'running with root privileges' <<<"$lintian_out" || true)
[ -z "$lintian_out" ] || echo "$lintian_out"
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors (status $lintian_status): $lintian_out"
note "lintian: no errors"

check_metadata "$root/usr/share/applications/plix.desktop" \
  "$root/usr/share/metainfo/games.plix.blocks.metainfo.xml" "$src"
check_icons "$root/usr/share" "$src"
check_installed_game "$program" "$root/usr/share/plix/assets"
