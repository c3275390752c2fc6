#!/usr/bin/env bash
# Hostile files and odd folders handed to the game and the level tool, each under a 1 GB
# address-space limit: every one ends with a line naming what was wrong and exit 0 or 2 (the
# tool's check: 1, its "errors found"), never an abort, a hang or memory without bound.
#   tests/app/hostile_files_test.sh STACKRUN LEVELTOOL SOURCE_DIR [LIMIT_KB|unlimited]
set -uo pipefail
game="$1"
tool="$2"
source="$3"
limit="${4:-1000000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# runs NAME WANT_STATUS WANT_TEXT COMMAND...: the command's status and a line of its output.
runs() {
  local name="$1" want="$2" text="$3"
  shift 3
  local out status
  out="$( (ulimit -v "$limit"; timeout 60 "$@") 2>&1)"
  status=$?
  if [ "$status" -eq "$want" ] && grep -qF -- "$text" <<<"$out"; then
    echo "ok: $name"
  else
    echo "FAILED: $name (status $status, wanted $want and \"$text\")"
    tail -n 5 <<<"$out" | sed 's/^/    /'
    failed=$((failed + 1))
  fi
}

# png FILE WIDTH HEIGHT R G B A: an image of one colour.
png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
colour = bytes(int(v) for v in sys.argv[4:8])
raw = (b"\0" + colour * w) * h
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                       + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
PY
}

play=(--headless --mute --frames 30 --data-dir "$work/data")

# A level file that is a link to itself, and a folder named like a level beside a good one.
mkdir -p "$work/loop" "$work/mixed/0001.png"
ln -s 0001.png "$work/loop/0001.png"
cp "$source/assets/levels/0001.png" "$work/mixed/0002.png"
runs "a link loop as the only level" 2 "Too many levels of symbolic links" "$game" "${play[@]}" --levels "$work/loop"
runs "a folder named like a level is named and skipped" 0 "0001.png: a folder, not a level image" \
  "$game" "${play[@]}" --levels "$work/mixed"
runs "check on a link loop" 1 "Too many levels of symbolic links" "$tool" check "$work/loop"
mkdir -p "$work/assets"
ln -s "$source/assets/KPX" "$source/assets/obstacles" "$work/assets/"
ln -s "$work/loop" "$work/assets/levels"
runs "an assets folder whose level is a link loop" 0 "Too many levels of symbolic links" \
  "$game" "${play[@]}" --assets "$work/assets"

# Levels that cost far more than they hold, or can never be won.
mkdir -p "$work/finishes" "$work/nofinish" "$work/wide" "$work/empty"
png "$work/finishes/0001.png" 200 4 32 32 32 255
png "$work/nofinish/0001.png" 48 4 255 255 255 255
png "$work/wide/0001.png" 100000 4 0 0 0 0
runs "a level of finish pixels is refused" 2 "800 finish pixels; a level has one" \
  "$game" "${play[@]}" --levels "$work/finishes"
runs "a level without a finish is refused" 2 "no finish" "$game" "${play[@]}" --levels "$work/nofinish"
runs "a level past the limits is refused" 2 "at most 256 wide, 4 high" \
  "$game" "${play[@]}" --levels "$work/wide"
runs "check names the same limit" 1 "at most 256 x 4" "$tool" check "$work/wide"
runs "an empty level folder" 2 "no usable level image" "$game" "${play[@]}" --levels "$work/empty"
runs "a set STACKRUN_ASSETS that is no assets folder" 2 "no assets folder" \
  env STACKRUN_ASSETS="$work/none" "$game" "${play[@]}"

# A decor image of 2000 x 2000 opaque pixels.
mkdir -p "$work/decor/KPX"
ln -s "$source/assets/levels" "$source/assets/obstacles" "$work/decor/"
png "$work/decor/KPX/BlackStatic.png" 2000 2000 0 0 0 255
runs "an oversized decor image is refused" 0 "at most 256 wide" "$game" "${play[@]}" --assets "$work/decor"

# Numbers past their limits name the limit.
runs "--frames past the limit" 2 "at most 100000000" "$game" --headless --frames 999999999
runs "--seed past the limit" 2 "from 0 to 4294967295" "$game" --headless --seed 4294967296
runs "playtest --seeds past the limit" 2 "from 1 to 1000" "$tool" playtest "$work/mixed" --seeds 99999999999
runs "--help names the level limits" 0 "at most 256 x 4 pixels" "$game" --help
runs "the tool's help names them too" 0 "at most 256 x 4 pixels" "$tool" --help

# A script that is a pipe: refused, not waited on.
mkfifo "$work/script"
runs "a script that is a pipe" 2 "not a regular file" "$game" --headless --script "$work/script"

echo "$failed failed"
[ "$failed" -eq 0 ]
