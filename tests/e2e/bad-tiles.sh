#!/usr/bin/env bash
# The tile sheet is the game's one outside input. Each case writes a ./tiles.bmp (or leaves
# it out), runs the capture tool on it (the game's own set-up, headless) and checks the exit
# status, the one line on stderr, and that no sanitizer spoke; it prints one table row per
# case with the peak memory. Usage: bad-tiles.sh BUILD_DIR [MAX_PEAK_KB]
# MAX_PEAK_KB, when given, is the peak resident memory no case may pass (left out under
# sanitizers, whose shadow memory is no measure of the program's own).
set -uo pipefail

build=$(cd "${1:?usage: bad-tiles.sh BUILD_DIR [MAX_PEAK_KB]}" && pwd)
max_peak_kb=${2:-}
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/exit.sh"
capture="$build/maze-capture"
scratch_dir work

if [ ! -x "$capture" ] || [ ! -x /usr/bin/time ]; then
  fail "tools present" "$capture or /usr/bin/time missing"
  checks_summary bad-tiles
  exit
fi

# Little-endian fields for printf's format string.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() {
  local v=$(($1 & 0xFFFFFFFF))
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255))
}
# A file header and a 40-byte information header: WIDTH HEIGHT BITS COMPRESSION
# PIXEL_OFFSET COLOURS_USED.
bmp_header() {
  printf "BM$(le32 0)$(le32 0)$(le32 "$5")$(le32 40)$(le32 "$1")$(le32 "$2")$(le16 1)$(le16 "$3")"
  printf "$(le32 "$4")$(le32 0)$(le32 0)$(le32 0)$(le32 "$6")$(le32 0)"
}
# An 8 x 2 24-bit image, its rows whole: 48 bytes after a 54-byte header.
small_24() {
  bmp_header 8 "${1:-2}" 24 0 54 0
  head -c 48 /dev/zero | tr '\0' '\377'
}
# An 8 x 2 RLE8 image with one colour; DATA is the RLE stream as a printf format.
rle8() {
  bmp_header 8 2 8 1 58 1
  printf '\x00\x00\xff\x00'
  printf "$1"
}
# COUNT RLE moves by nothing: data that never ends the image.
noops() {
  local i
  for ((i = 0; i < $1; i++)); do printf '\x00\x02\x00\x00'; done
}

# Runs the capture tool in DIR; sets status, peak_kb and message (stderr, lines joined).
# As root the no-permission case runs as nobody, since root reads any file.
run_capture() {
  local dir=$1 as_nobody=${2:-}
  local -a prefix=()
  [ -n "$as_nobody" ] && prefix=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  (cd "$dir" && exec timeout 20 /usr/bin/time -f '%M' -o "$dir/peak" "${prefix[@]}" \
    "$capture" --ticks 1 --out "$dir/f.png") >"$dir/out" 2>"$dir/err"
  status=$?
  peak_kb=$(tail -n 1 "$dir/peak" 2>/dev/null)
  message=$(tr '\n' ' ' <"$dir/err")
  message=${message% }
}

# NAME WANTED_STATUS WANTED_TEXT: checks the last run. An error ends with status 1 and one
# line naming ./tiles.bmp and containing WANTED_TEXT; a start ends with 0 and says nothing.
check_case() {
  local name=$1 want=$2 text=$3 problems=""
  [ "$status" = "$want" ] || problems+="status ${status}, wanted ${want}; "
  if grep -qE 'Sanitizer|runtime error' "$dir/err"; then problems+="sanitizer report; "; fi
  if [ "$want" = 0 ]; then
    [ -s "$dir/err" ] && problems+="unexpected message; "
  else
    [ "$(wc -l <"$dir/err")" = 1 ] || problems+="not one line; "
    grep -qF './tiles.bmp' "$dir/err" || problems+="the file is not named; "
    grep -qF -- "$text" "$dir/err" || problems+="no '${text}'; "
  fi
  if [ -n "$max_peak_kb" ] && [ "${peak_kb:-0}" -gt "$max_peak_kb" ]; then
    problems+="peak ${peak_kb} KB above ${max_peak_kb} KB; "
  fi
  printf '| %-38s | %6s | %7s KB | %s\n' "$name" "$status" "${peak_kb:-?}" "${message:-(none)}"
  if [ -z "$problems" ]; then pass "$name"; else fail "$name" "${problems%; }"; fi
}

new_dir() {
  dir=$(mktemp -d "$work/case.XXXX")
}

# NAME WANTED_STATUS WANTED_TEXT PRINTF_COMMAND...: writes tiles.bmp from the command's
# output, runs, checks.
file_case() {
  local name=$1 want=$2 text=$3
  shift 3
  new_dir
  "$@" >"$dir/tiles.bmp"
  run_capture "$dir"
  check_case "$name" "$want" "$text"
}

echo "| case                                   | status |    peak    | message"

new_dir
run_capture "$dir"
check_case "missing" 0 ""

new_dir
ln -s "$dir/nowhere.bmp" "$dir/tiles.bmp"
run_capture "$dir"
check_case "dangling link" 0 ""

new_dir
cp "$repo/assets/tiles.bmp" "$dir/tiles.bmp"
chmod 444 "$dir/tiles.bmp"
run_capture "$dir"
check_case "read-only (loads)" 0 ""

new_dir
cp "$repo/assets/tiles.bmp" "$dir/tiles.bmp"
chmod 000 "$dir/tiles.bmp"
if [ "$(id -u)" = 0 ]; then
  # A folder nobody may enter and write, with a sheet only root may read.
  chown nobody:nogroup "$dir"
  chmod 755 "$work"
  run_capture "$dir" nobody
else
  run_capture "$dir"
fi
check_case "no read permission" 1 "Permission denied"

new_dir
mkdir "$dir/tiles.bmp"
run_capture "$dir"
check_case "a directory" 1 "not a regular file (a directory)"

new_dir
mkfifo "$dir/tiles.bmp"
run_capture "$dir"
check_case "a FIFO (no writer; must not wait)" 1 "not a regular file (a FIFO)"

file_case "empty" 1 "truncated file header" true
file_case "truncated header" 1 "truncated bitmap header" bash -c 'printf "BM\x00\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x08\x00"'
file_case "truncated pixels" 1 "truncated pixel data" bash -c "$(declare -f le16 le32 bmp_header small_24); small_24 | head -c 80"
file_case "zero width" 1 "image size 0 x 2" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 0 2 24 0 54 0"
file_case "zero height" 1 "image size 8 x 0" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 8 0 24 0 54 0"
file_case "negative width" 1 "image size -8 x 2" bash -c "$(declare -f le16 le32 bmp_header); bmp_header -8 2 24 0 54 0"
file_case "negative height (top-down, loads)" 0 "" bash -c "$(declare -f le16 le32 bmp_header small_24); small_24 -2"
file_case "too large (5000 x 8)" 1 "5000 x 8 pixels too large" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 5000 8 24 0 54 0; head -c 120000 /dev/zero"
file_case "RLE8 8192 x 8192 in 60 bytes" 1 "8192 x 8192 pixels too large" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 8192 8192 8 1 58 1; printf '\x01\x02\x03\x00\x00\x01'"
file_case "RLE4 16384 x 4096 in 60 bytes" 1 "16384 x 4096 pixels too large" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 16384 4096 4 2 58 1; printf '\x01\x02\x03\x00\x00\x01'"
file_case "RLE8 2048 x 2048 in 60 bytes (loads)" 0 "" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 2048 2048 8 1 58 1; printf '\x01\x02\x03\x00\x00\x01'"
file_case "32-bit 8192 x 8192 in 58 bytes" 1 "8192 x 8192 pixels too large" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 8192 8192 32 0 54 0; printf '\xff\xff\xff\xff'"
file_case "32-bit 2048 x 2048 in 58 bytes" 1 "truncated pixel data" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 2048 2048 32 0 54 0; printf '\xff\xff\xff\xff'"
file_case "palette count past the end" 1 "truncated colour table" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 8 2 8 0 1078 200; head -c 40 /dev/zero"
file_case "RLE run past the row" 1 "a run leaves the image" bash -c "$(declare -f le16 le32 bmp_header rle8); rle8 '\x09\x00\x00\x01'"
file_case "RLE runs past the image" 1 "a run leaves the image" bash -c "$(declare -f le16 le32 bmp_header rle8); rle8 '\x08\x00\x00\x00\x08\x00\x00\x00\x08\x00\x00\x01'"
file_case "RLE8 data longer than 8 x 2 can need" 1 "RLE data longer than a 8 x 2 image can need" bash -c "$(declare -f le16 le32 bmp_header noops); bmp_header 8 2 8 1 58 1; printf '\x00\x00\xff\x00'; noops 50"
file_case "257 colour-table entries" 1 "colour table of 257 entries" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 8 2 8 0 1082 257; head -c 1044 /dev/zero"
file_case "256 colour-table entries (loads)" 0 "" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 8 2 8 0 1078 256; head -c 1040 /dev/zero"
# The largest image accepted, every pixel in the file: 16 MB of 32-bit pixels.
file_case "32-bit 2048 x 2048, 16 MB (loads)" 0 "" bash -c "$(declare -f le16 le32 bmp_header); bmp_header 2048 2048 32 0 54 0; head -c 16777216 /dev/zero"
# A valid 8 x 2 sheet at the start of 1 GiB (a sparse file): only its 102 bytes are read.
new_dir
bash -c "$(declare -f le16 le32 bmp_header small_24); small_24" >"$dir/tiles.bmp"
truncate -s 1G "$dir/tiles.bmp"
run_capture "$dir"
check_case "1 GiB after an 8 x 2 sheet (loads)" 0 ""
file_case "a PNG named tiles.bmp" 1 "not a Windows bitmap" cat "$repo/docs/screenshot.png"
file_case "a JPEG named tiles.bmp" 1 "not a Windows bitmap" cat "$repo/fuzz/corpus/jpeg/colour.jpg"

checks_summary bad-tiles
