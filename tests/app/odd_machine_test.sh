#!/usr/bin/env bash
# Odd machines: the package names the libraries the game opens at run time, the window fits a
# small screen, and where no GL context can be had (a tight address-space limit) --check-display
# answers 1 and a windowed start goes on headless with one line, exit 0 and its report.
#   tests/app/odd_machine_test.sh STACKRUN BUILD_DIR [LIMIT_KB|unlimited]
set -uo pipefail
game="$1"
build="$2"
limit="${3:-1000000}"
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
check() { # name, condition...
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failed=$((failed + 1)); fi
}

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1)
  deb="$(ls "$work"/stackrun_*_*.deb 2>/dev/null | head -n 1)"
  check "the .deb is named stackrun_VERSION_ARCH.deb" test -n "$deb"
  depends="$( [ -n "$deb" ] && dpkg-deb -f "$deb" Depends)"
  check "the .deb depends on the SDL2 runtime" grep -q "libsdl2-2.0-0" <<<"$depends"
else
  echo "skipped: the package (no cpack or dpkg-deb)"
fi

if command -v Xvfb >/dev/null; then
  # Xvfb picks a free display and writes its number (two runs at once never share one).
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n 1 "$work/display")"
  env -u WAYLAND_DISPLAY "$game" --check-display
  check "--check-display answers 0 on a display" test $? -eq 0
  if [ "$limit" = unlimited ]; then
    echo "skipped: no GL context under an address-space limit (none in this build)"
  else
    out="$( (ulimit -v "$limit"; env -u WAYLAND_DISPLAY "$game" --check-display) 2>&1)"
    status=$?
    check "--check-display answers 1 where no GL context can be had" test "$status" -eq 1
    check "... saying why" grep -q "^stackrun: " <<<"$out"
    out="$( (ulimit -v "$limit"; env -u WAYLAND_DISPLAY timeout 60 "$game" --frames 60 --mute \
            --data-dir "$work/data" --report "$work/report.json") 2>&1)"
    status=$?
    check "a windowed start without a GL context ends well" test "$status" -eq 0
    check "... with one line saying it runs headless" test "$(grep -c "running headless" <<<"$out")" -eq 1
    check "... and its report" test -s "$work/report.json"
  fi
  if command -v xwininfo >/dev/null; then
    env -u WAYLAND_DISPLAY timeout 60 "$game" --frames 100000 --mute --data-dir "$work/data" >/dev/null 2>&1 &
    player=$!
    geometry=""
    for _ in $(seq 600); do # up to 30 s on a loaded machine
      geometry="$(xwininfo -root -tree 2>/dev/null | grep -o '"Stack Run".* [0-9]*x[0-9]*+[0-9-]*+[0-9-]*' |
                  grep -o '[0-9]*x[0-9]*+[0-9-]*+[0-9-]*$')"
      [ -n "$geometry" ] && break
      sleep 0.05
    done
    kill "$player" 2>/dev/null
    wait "$player" 2>/dev/null
    IFS='x+' read -r w h x y <<<"$geometry"
    check "the window fits a 1280 x 720 screen ($geometry)" \
      test -n "$geometry" -a "${x:--1}" -ge 0 -a "${y:--1}" -ge 0 -a $((${x:-0} + ${w:-9999})) -le 1280 \
      -a $((${y:-0} + ${h:-9999})) -le 720
    check "... as a portrait column" test "${h:-0}" -gt "${w:-0}"
  fi
else
  echo "skipped: the window (no Xvfb)"
fi

echo "$failed failed"
[ "$failed" -eq 0 ]
