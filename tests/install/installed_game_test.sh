#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from outside the source
# tree, without TARMAC_CONTENT_DIR: the files are in their usual places, the game reads the
# installed content, and a headless race on it runs to its end.
#   installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
unset TARMAC_CONTENT_DIR

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/tarmac share/tarmac/content/build.json share/tarmac/content/tracks/speedway.json \
         share/applications/tarmac.desktop share/icons/hicolor/scalable/apps/tarmac.svg; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
grep -qx 'Exec=tarmac' "$prefix/share/applications/tarmac.desktop" || fail "the desktop entry does not start tarmac"
grep -qx 'Icon=tarmac' "$prefix/share/applications/tarmac.desktop" || fail "the desktop entry names no icon"

cd "$prefix"  # far from the source tree and the build
log=$("$prefix/bin/tarmac" --headless --frames 1 --data-dir "$prefix/data" 2>&1) || fail "tarmac did not start: $log"
grep -qF "Content folder: $prefix/share/tarmac/content" <<<"$log" || fail "not the installed content: $log"

board=$("$prefix/bin/tarmac" race --track speedway --headless --autopilot --laps 1 --data-dir "$prefix/data" 2>&1) ||
  fail "the installed race did not finish: $board"
grep -q '^Result board: Speedway' <<<"$board" || fail "no result board: $board"
echo "installed into $prefix and raced"
