# Helpers shared by the install tests (sourced, not run).
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
  done
}

# A fresh scratch folder, removed when the test ends.
scratch() {
  SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/plix-install-test.XXXXXX")
  trap cleanup EXIT
}
MANIFEST=""
cleanup() {
  # Put back the build tree's install manifest (the record of a real
  # `cmake --install`, which uninstalling reads), or remove the test's own.
  if [ -n "$MANIFEST" ]; then
    if [ -f "$SCRATCH/install_manifest.saved" ]; then
      mv -f "$SCRATCH/install_manifest.saved" "$MANIFEST"
    else
      rm -f "$MANIFEST"
    fi
  fi
  rm -rf "$SCRATCH"
}
# cmake --install and cpack write BUILD/install_manifest.txt; keep the one there.
keep_install_manifest() {  # BUILD_DIR (after scratch)
  MANIFEST="$1/install_manifest.txt"
  if [ -f "$MANIFEST" ]; then cp -p "$MANIFEST" "$SCRATCH/install_manifest.saved"; fi
}

expect_file() { [ -f "$1" ] || fail "missing file $1"; }
expect_no_path() { [ ! -e "$1" ] || fail "should not exist: $1"; }
expect_contains() {  # TEXT NEEDLE WHAT
  case "$1" in *"$2"*) ;; *) fail "$3: expected to find '$2' in: $1" ;; esac
}
expect_not_contains() {
  case "$1" in *"$2"*) fail "$3: did not expect '$2' in: $1" ;; *) ;; esac
}

# Width and height of a PNG, from its IHDR chunk: "W H".
png_size() {
  local b
  b=($(od -An -tu1 -j16 -N8 "$1"))
  [ ${#b[@]} -eq 8 ] || fail "$1 is not a PNG"
  echo "$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] )) $(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))"
}

# The launcher entry's locale codes for the game's languages (the names of
# game/strings/PlixStrings.cpp). English is the untranslated default.
declare -A PLIX_LOCALE=(
  [Turkish]=tr [Afrikaans]=af [Arabic]=ar [German]=de [Spanish]=es [French]=fr
  [Hungarian]=hu [Indonesian]=id [Italian]=it [Japanese]=ja [Korean]=ko [Dutch]=nl
  [Polish]=pl [Portuguese]=pt [Russian]=ru [Vietnamese]=vi
  [ChineseSimplified]=zh_CN [ChineseTraditional]=zh_TW
)

# The languages of the game's string table, one name a line.
game_languages() {  # SOURCE_DIR
  sed -n 's/^ *{"\([A-Za-z]*\)", &PlixStrings::set[A-Za-z]*},$/\1/p' "$1/game/strings/PlixStrings.cpp"
}

# Runs an installed program headless with nothing of the caller's environment
# but PATH and the sanitizer options, plus the NAME=VALUE pairs given; the
# driver commands come from standard input. Prints the replies.
run_installed() {  # PROGRAM [NAME=VALUE...] < commands
  local program=$1; shift
  env -i PATH=/usr/bin:/bin \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
    "$@" "$program" --headless
}

# The installed game, started from PROGRAM with no --assets and no --data-dir,
# opens a level from its installed assets and keeps progress in
# $XDG_DATA_HOME/plix, or ~/.local/share/plix when XDG_DATA_HOME is not set.
check_installed_game() {  # PROGRAM INSTALLED_ASSETS_DIR
  local program=$1 assets=$2 out
  [ -x "$program" ] || fail "not an installed program: $program"
  [ -d "$assets/game_data" ] || fail "no installed assets in $assets"

  local home="$SCRATCH/home" xdg="$SCRATCH/xdg-data"
  mkdir -p "$home" "$xdg"
  out=$(printf '%s\n' '{"cmd":"open_level","file":"5x5_1.json"}' '{"cmd":"frames","n":30}' \
                      '{"cmd":"click","name":"useHintButton"}' '{"cmd":"state"}' |
        run_installed "$program" HOME="$home" XDG_DATA_HOME="$xdg") || fail "the installed game failed: $out"
  expect_contains "$out" '{"ok":true,"scene":"SampleScene"}' "open_level from the installed assets"
  expect_contains "$out" '"fileName":"5x5_1.json"' "the puzzle's state"
  expect_file "$xdg/plix/prefs.sqlite3"
  expect_no_path "$home/.local/share/plix"
  # The progress is kept there: a second run reads the spent hint back.
  out=$(printf '%s\n' '{"cmd":"pref","key":"UserStatistics"}' |
        run_installed "$program" HOME="$home" XDG_DATA_HOME="$xdg")
  expect_contains "$out" '{\"hintCount\":4}' "progress read back from \$XDG_DATA_HOME/plix"
  note "progress kept in \$XDG_DATA_HOME/plix"

  # Without XDG_DATA_HOME the data folder is ~/.local/share/plix.
  out=$(printf '%s\n' '{"cmd":"open_level","file":"5x5_1.json"}' | run_installed "$program" HOME="$home")
  expect_contains "$out" '{"ok":true,"scene":"SampleScene"}' "open_level with HOME only"
  expect_file "$home/.local/share/plix/prefs.sqlite3"
  note "progress kept in ~/.local/share/plix without XDG_DATA_HOME"

  # It is the installed copy that is read: spoil the installed level and the
  # same command fails.
  printf 'not a level' >"$assets/game_data/5x5_1.json"
  out=$(printf '%s\n' '{"cmd":"open_level","file":"5x5_1.json"}' |
        run_installed "$program" HOME="$home" XDG_DATA_HOME="$SCRATCH/fresh-data" 2>/dev/null)
  expect_contains "$out" '"ok":false' "open_level of a spoilt installed level"
  note "the installed assets are the ones read"
}

# Installed (or packaged) metadata: the launcher entry and the AppStream file
# validate, and every language of the game has its texts.
check_metadata() {  # DESKTOP_FILE METAINFO_FILE SOURCE_DIR
  local desktop=$1 metainfo=$2 src=$3 out lang code key
  need desktop-file-validate appstreamcli
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  local entry
  entry=$(cat "$desktop")
  expect_contains "$entry" $'\nCategories=Game;LogicGame;\n' "the launcher entry's categories"
  expect_contains "$entry" $'\nExec=plix\n' "the launcher entry's program"
  expect_contains "$entry" $'\nIcon=plix\n' "the launcher entry's icon"
  local count=0
  while read -r lang; do
    code=${PLIX_LOCALE[$lang]:-}
    [ -n "$code" ] || fail "the game speaks $lang but the install tests know no locale code for it"
    for key in Name GenericName Comment Keywords; do
      grep -q "^$key\[$code\]=." "$desktop" || fail "$desktop has no $key[$code] ($lang)"
    done
    grep -q "<summary xml:lang=\"$code\">" "$metainfo" || fail "$metainfo has no summary for $code ($lang)"
    count=$((count + 1))
  done < <(game_languages "$src")
  [ "$count" -eq 18 ] || fail "expected the 18 translated languages of the game, found $count"
  # The project has no web address: no homepage, no screenshot address, no invented link.
  ! grep -qE 'https?://' "$metainfo" || fail "$metainfo names a web address: $(grep -oE 'https?://[^<"]*' "$metainfo" | head -1)"
  grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "no OARS content rating"
  grep -q '<project_license>' "$metainfo" || fail "no project licence"
  note "launcher entry and AppStream metadata valid, 18 translations each"
}

# The icon theme: every size of scripts/render-icons as a PNG of that size.
check_icons() {  # SHARE_DIR SOURCE_DIR
  local share=$1 src=$2 n count=0
  for n in $(bash "$src/scripts/render-icons" --sizes); do
    expect_file "$share/icons/hicolor/${n}x${n}/apps/plix.png"
    [ "$(png_size "$share/icons/hicolor/${n}x${n}/apps/plix.png")" = "$n $n" ] ||
      fail "hicolor/${n}x${n}/apps/plix.png is $(png_size "$share/icons/hicolor/${n}x${n}/apps/plix.png")"
    count=$((count + 1))
  done
  [ "$count" -eq 9 ] || fail "expected nine icon sizes, found $count"
  expect_file "$share/icons/hicolor/scalable/apps/plix.svg"
  note "icons at $count sizes and scalable"
}
