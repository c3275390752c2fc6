#!/usr/bin/env bash
# An installed tree plays from any folder: cmake --install into a temporary prefix, then a
# headless autoplay run started from / finds its assets beside the executable and lays the
# shipped levels out; with the assets moved away it stops with exit 2, naming where it looked.
#   tests/app/install_test.sh BUILD_DIR
set -uo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failed=0
check() { # name, condition...
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failed=$((failed + 1)); fi
}

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1
check "cmake --install succeeds" test $? -eq 0
check "the executable is in bin/" test -x "$prefix/bin/stackrun"
check "the level tool is in bin/" test -x "$prefix/bin/stackrun_leveltool"
check "the levels are in share/stackrun/levels" test -f "$prefix/share/stackrun/levels/0001.png"
check "a desktop entry" test -f "$prefix/share/applications/stackrun.desktop"
check "an icon" test -f "$prefix/share/icons/hicolor/256x256/apps/stackrun.png"

out="$(cd / && env -u STACKRUN_ASSETS "$prefix/bin/stackrun" --headless --autoplay --frames 1500 --mute \
  --data-dir "$prefix/data" --report "$prefix/report.json" 2>&1)"
code=$?
check "a run from / exits 0" test "$code" -eq 0
check "it lays out the first shipped level" grep -q 'LOAD LEVEL :: 0001.png' "$prefix/report.json"
check "with its tiles" bash -c "! grep -q 'laid without tiles\|no level image' '$prefix/report.json'"
check "the bot plays a run" grep -q '^run 1: level 1' <<<"$out"

mv "$prefix/share/stackrun" "$prefix/share/moved"
out="$(cd / && env -u STACKRUN_ASSETS "$prefix/bin/stackrun" --headless --frames 10 --data-dir "$prefix/data" 2>&1)"
code=$?
check "without its assets it exits 2" test "$code" -eq 2
check "and says where it looked" grep -q "no assets folder.*$prefix/share/stackrun" <<<"$out"
out="$(cd / && "$prefix/bin/stackrun" --headless --frames 10 --mute --data-dir "$prefix/data" \
  --assets "$prefix/share/moved" 2>&1)"
check "--assets DIR finds them elsewhere" test $? -eq 0
out="$(cd / && STACKRUN_ASSETS="$prefix/share/moved" "$prefix/bin/stackrun" --headless --frames 10 --mute \
  --data-dir "$prefix/data" 2>&1)"
check "and so does STACKRUN_ASSETS" test $? -eq 0

passed=$((14 - failed))
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
