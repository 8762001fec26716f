#!/usr/bin/env bash
# Installs a finished build into a temporary prefix (and once more staged with DESTDIR), checks
# that every file is where the desktop looks for it, starts the installed game headless from
# another directory and runs the desktop-entry, AppStream and manual-page validators that are
# installed (a missing validator is reported and skipped).
#
# Usage: install_test.sh CMAKE BUILD_DIR BINDIR DATADIR MANDIR GAME_DATADIR
# (BINDIR, DATADIR and MANDIR as GNUInstallDirs gives them, GAME_DATADIR the game's data
# directory, all relative to the prefix).
set -euo pipefail

cmake_cmd=$1
build_dir=$2
bindir=$3
datadir=$4
mandir=$5
gamedatadir=$6
app_id=io.github.zephraxon.Zephraxon

work=$(mktemp -d "${TMPDIR:-/tmp}/zx-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
# The installed game must not read or write the player's own settings and screenshots.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data-home

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

expect_file() {
  if [[ ! -f $1 ]]; then fail "not installed: $1"; fi
}

# The width and height in a PNG's header, as "W H".
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8}'
}

# A flight that answers the title picture, opens the menu with Esc, quits with Q and ends the
# read-me with a key.
script=$work/quit.script
cat >"$script" <<'EOF'
on-wait key Space
on-wait key Q
on-wait key Space
frame 60
press Escape
frame 61
release Escape
EOF

# Checks the installed tree under ROOT (the prefix, with DESTDIR in front when staged).
check_tree() {
  local root=$1
  local share=$root/$datadir
  local data=$root/$gamedatadir

  # Without the program nothing else can be checked: the test ends at once.
  if [[ ! -x $root/$bindir/zephraxon ]]; then
    echo "FAIL: not installed: $root/$bindir/zephraxon (nothing else checked)" >&2
    exit 1
  fi
  expect_file "$data/tt8.vcx"
  expect_file "$data/read.me"
  if [[ -e $data/icons ]]; then fail "the icons belong to the desktop, not the data"; fi
  expect_file "$share/applications/$app_id.desktop"
  expect_file "$share/metainfo/$app_id.metainfo.xml"
  expect_file "$root/$mandir/man6/zephraxon.6"
  for shot in title flight menu; do
    local png=$data/screenshots/$shot.png
    if [[ ! -f $png ]]; then
      fail "not installed: $png"
    elif [[ $(png_size "$png") != "320 200" ]]; then
      fail "$png is $(png_size "$png"), not 320 x 200"
    fi
  done
  expect_file "$share/icons/hicolor/scalable/apps/$app_id.svg"
  for size in 16 32 48 64 128 256; do
    local icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    if [[ ! -f $icon ]]; then
      fail "not installed: $icon"
    elif [[ $(png_size "$icon") != "$size $size" ]]; then
      fail "$icon is $(png_size "$icon"), not $size x $size"
    fi
  done
  ((failures == 0)) || return 0

  # The installed game, started where there is no data, finds its own.
  local elsewhere=$work/elsewhere
  mkdir -p "$elsewhere"
  local rc=0
  (cd "$elsewhere" && "$root/$bindir/zephraxon" --headless --script "$script" \
    >"$work/stdout" 2>"$work/stderr") || rc=$?
  if ((rc != 0)); then
    fail "the installed game from $root ended with $rc: $(cat "$work/stderr")"
  elif ! cmp -s "$work/stdout" "$data/read.me"; then
    fail "the installed game from $root did not print its read-me: $(head -c 300 "$work/stdout")"
  fi
}

# --- An install into a prefix -------------------------------------------------------------
prefix=$work/prefix
if ! "$cmake_cmd" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install --prefix failed"
  exit 1
fi
check_tree "$prefix"

# --- A staged install: DESTDIR in front of a prefix the game was not configured with -----
stage=$work/stage
staged_prefix=/opt/zephraxon-install-test
if ! DESTDIR=$stage "$cmake_cmd" --install "$build_dir" --prefix "$staged_prefix" \
  >"$work/install-destdir.log" 2>&1; then
  cat "$work/install-destdir.log" >&2
  fail "cmake --install with DESTDIR failed"
  exit 1
fi
if [[ -e $staged_prefix ]]; then fail "the staged install wrote outside DESTDIR"; fi
check_tree "$stage$staged_prefix"

# --- The files name each other and the program ---------------------------------------------
share=$prefix/$datadir
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
manpage=$prefix/$mandir/man6/zephraxon.6
exe=$prefix/$bindir/zephraxon

grep -qx 'Exec=zephraxon' "$desktop" || fail "the desktop entry does not start zephraxon"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the installed icon"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the installed desktop entry"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "the metainfo has no content rating"
grep -qx "StartupWMClass=$app_id" "$desktop" || fail "the desktop entry does not name the window class"
# Every screenshot the metainfo lists is one the build made and installed.
# They are installed with the game's data, wherever the layout puts it (share/zephraxon, or
# share/games/zephraxon in the games layout).
shots=$(grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's/<[^>]*>//g')
[[ -n $shots ]] || fail "the metainfo lists no screenshots"
for url in $shots; do
  [[ -f $prefix/$gamedatadir/screenshots/$(basename "$url") ]] ||
    fail "the metainfo lists $url, which the build did not make"
done

# The newest release the metainfo names is the program's version.
version=$("$exe" --version | awk '{print $2}')
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[[ $release == "$version" ]] ||
  fail "the metainfo's newest release is $release, the program is $version"

# The newest release of the metainfo is the newest entry of debian/changelog: the same version
# on the same day (the day as the changelog's trailer writes it, in its own time zone).
changelog=$(dirname "$0")/../debian/changelog
if [[ -f $changelog ]]; then
  entry_version=$(sed -nE '1s/^[^ ]+ \(([^)]+)\).*/\1/p' "$changelog")
  entry_day=$(sed -nE '0,/^ -- /s/^ -- .*>  [A-Za-z]{3}, ([0-9]{1,2} [A-Za-z]{3} [0-9]{4}) .*/\1/p' \
    "$changelog")
  release_date=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | head -n 1 |
    cut -d'"' -f4)
  entry_date=$(date -u -d "$entry_day" +%F 2>/dev/null || echo "unreadable ($entry_day)")
  [[ $entry_version == "$release" ]] ||
    fail "debian/changelog's newest entry is $entry_version, the metainfo's newest release $release"
  [[ $entry_date == "$release_date" ]] ||
    fail "debian/changelog's newest entry is dated $entry_date, the metainfo's release $release_date"
fi

# Every option of --help is in the manual page (in roff, --square-pixels is \-\-square\-pixels).
while read -r option; do
  pattern=${option//-/\\\\-}
  grep -qE -- "${pattern}([^a-z\\]|$)" "$manpage" ||
    fail "the manual page does not describe $option"
done < <("$exe" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//')

# --- Validators, when installed ------------------------------------------------------------
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
else
  echo "skipped: desktop-file-validate is not installed (scripts/deps.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --strict --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
elif command -v appstream-util >/dev/null; then
  appstream-util validate-relax --nonet "$metainfo" || fail "appstream-util rejects $metainfo"
else
  echo "skipped: neither appstreamcli nor appstream-util is installed" \
    "(scripts/deps.sh installs them)"
fi
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$manpage" 2>&1)
  [[ -z $warnings ]] || fail "groff warns about the manual page: $warnings"
else
  echo "skipped: groff is not installed"
fi

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install test passed"
