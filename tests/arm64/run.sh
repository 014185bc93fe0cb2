#!/usr/bin/env bash
# The arm64 build under qemu user-mode emulation, on the X server named by DISPLAY, against
# the x86-64 build: maze-capture on the scenarios the other platforms compare and on seeded
# random walks (every frame and --state equal to the bit), the real game's window, and the
# arm64 Debian package (made twice, the same bytes). Speed under qemu says nothing of real
# hardware and is only reported.
# Usage: run.sh ARM64_BUILD LINUX_BUILD DEB [DEB_AGAIN]
set -uo pipefail

usage="usage: run.sh ARM64_BUILD LINUX_BUILD DEB [DEB_AGAIN]"
arm=$(cd "${1:?$usage}" && pwd)
linux=$(cd "${2:?$usage}" && pwd)
deb=$(realpath "${3:?$usage}")
deb_again=${4:+$(realpath "$4")}
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/x11.sh"
source "$repo/tests/e2e/game-dirs.sh"
scratch_dir work
table=()
# No binfmt_misc is assumed: every arm64 program is started through the emulator, with the
# arm64 loader and libraries of the multiarch root.
qemu=(qemu-aarch64-static -L /)

finish() {
  checks_summary arm64
  exit
}
seconds_since() { echo "$(($(date +%s) - $1))"; }

for program in "$arm/maze" "$arm/maze-capture" "$linux/maze-capture"; do
  [ -x "$program" ] || { fail "programs built" "$program missing"; finish; }
done
command -v "${qemu[0]}" >/dev/null || { fail "${qemu[0]} is installed"; finish; }
# A host program run by mistake would compare x86-64 with itself.
for program in "$arm/maze" "$arm/maze-capture"; do
  machine=$(readelf -h "$program" 2>/dev/null | sed -n 's/^ *Machine: *//p')
  check "$(basename "$program") is an AArch64 program ($machine)" [ "$machine" = AArch64 ]
done

# --- maze-capture under qemu against the x86-64 maze-capture ---
# LABEL TICKS KEYS LEVEL: runs both in assets/ (the tile sheet), then the frames must be the
# same bytes and no pixel apart, and --state the same lines.
compare_capture() {
  local label=$1 ticks=$2 keys=$3 level=$4 name args pixels
  name=$(printf '%s' "$label" | tr -c 'A-Za-z0-9' '-')
  args=(--ticks "$ticks" --state --level "$level")
  [ -n "$keys" ] && args+=(--keys "$keys")
  if ! (cd "$repo/assets" && "${qemu[@]}" "$arm/maze-capture" "${args[@]}" --out "$work/$name-arm64.png") \
      >"$work/$name-arm64.state" 2>"$work/$name-arm64.err"; then
    fail "$label: maze-capture under qemu" "$(head -n 3 "$work/$name-arm64.err" | tr '\n' ' ')"
    return
  fi
  if ! (cd "$repo/assets" && "$linux/maze-capture" "${args[@]}" --out "$work/$name-x86-64.png") \
      >"$work/$name-x86-64.state" 2>"$work/$name-x86-64.err"; then
    fail "$label: maze-capture" "$(head -n 3 "$work/$name-x86-64.err" | tr '\n' ' ')"
    return
  fi
  pixels=$(compare -metric AE "$work/$name-arm64.png" "$work/$name-x86-64.png" null: 2>&1)
  local state=equal
  cmp -s "$work/$name-arm64.state" "$work/$name-x86-64.state" || state=different
  local shown=${keys:--}
  [ "${#shown}" -le 40 ] || shown="${shown:0:37}..."
  table+=("$(printf '%-32s %5s %2s  %-40s  %s of 307200 pixels differ, --state %s' "$label" \
    "$ticks" "$level" "$shown" "$pixels" "$state")")
  if [ "$pixels" = 0 ] && [ "$state" = equal ] &&
    cmp -s "$work/$name-arm64.png" "$work/$name-x86-64.png"; then
    pass "$label: frame and --state equal to the bit"
  else
    fail "$label: frame and --state equal to the bit" "$pixels pixels differ, --state $state"
  fi
}

# LABEL|TICKS|KEYS|LEVEL: the browser's scenarios (tests/web/browser_test.py), and a long walk
# through both layouts.
scenarios=(
  "opening frame|1||1"
  "right held 40 ticks|40|R*40|1"
  "up 60 then left 60|120|U*60,L*60|1"
  "600 ticks idle|600||1"
  "the README screenshot|160|D*15,R*3,L*45,-*97|1"
  "diagonals|50|DR*30,UL*20|1"
  "level 2 opening frame|1||2"
  "level 2, down 30 then right 40|70|D*30,R*40|2"
  "a 2000-tick walk|2000|R*200,D*300,L*400,U*300,DL*200,-*600|1"
  "level 2, a 2000-tick walk|2000|L*300,U*300,R*400,DR*200,D*200,-*600|2"
)
start=$(date +%s)
for scenario in "${scenarios[@]}"; do
  IFS='|' read -r label ticks keys level <<<"$scenario"
  compare_capture "$label" "$ticks" "$keys" "$level"
done
# Seeded random walks: a key set (none, one arrow or two) held for 1 to 40 ticks at a time,
# the same scripts on every run.
RANDOM=27
key_sets=(- U D L R UL UR DL DR)
for walk in 1 2 3 4 5 6 7 8; do
  keys=
  total=0
  while [ "$total" -lt 1000 ]; do
    count=$((RANDOM % 40 + 1))
    keys+="${keys:+,}${key_sets[RANDOM % ${#key_sets[@]}]}*${count}"
    total=$((total + count))
  done
  compare_capture "random walk $walk" "$total" "$keys" "$(((walk - 1) % 2 + 1))"
done
# The comparison itself must see one pixel changed in a frame.
if [ -f "$work/opening-frame-x86-64.png" ]; then
  convert "$work/opening-frame-x86-64.png" -fill '#010203' -draw 'point 320,240' "$work/one-pixel.png"
  pixels=$(compare -metric AE "$work/one-pixel.png" "$work/opening-frame-x86-64.png" null: 2>&1)
  check "the comparison sees a frame with one pixel changed ($pixels pixel differs)" [ "$pixels" = 1 ]
fi
echo "Captures compared in $(seconds_since "$start") s (label, ticks, level, keys):"
printf '  %s\n' "${table[@]}"

# --- The real game under qemu, as a person uses it ---
dir=$(make_dir)
start=$(date +%s%N)
MAZE_STATS=1 start_game "$dir" "${qemu[@]}" "$arm/maze"
# Under emulation on a loaded machine the window gets up to 60 s.
if wid=$(find_window "$game_pid" Form1 600 --onlyvisible); then
  pass "window Form1 appears under qemu ($((($(date +%s%N) - start) / 1000000)) ms)"
  check "its client area is 640 x 480" [ "$(client_size "$wid")" = "640 480" ]
  check_stands_then_walks_left "$wid" 1
  xdotool key Escape
  wait_exit "$game_pid" 20
  if [ "$status" = 0 ]; then
    pass "releasing Esc ends the game with status 0"
  else
    fail "releasing Esc ends the game with status 0" "status $status: $(head -n 3 "$dir/err" | tr '\n' ' ')"
  fi
  # MAZE_STATS' line: the game ticked. Its pace is the emulator's, reported only.
  stats=$(sed -n 's/^maze: //p' "$dir/err" | tail -n 1)
  ticks=$(sed -n 's/^\([0-9]*\) ticks in .*/\1/p' <<<"$stats")
  check "it ticked while it ran (under qemu: ${stats:-no MAZE_STATS line})" [ "${ticks:-0}" -gt 0 ]
else
  fail "window Form1 appears under qemu" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
fi

# --- The arm64 Debian package ---
version=$("$repo/scripts/project-version.sh")
check "the package is named maze_${version}_arm64.deb ($(basename "$deb"))" \
  [ "$(basename "$deb")" = "maze_${version}_arm64.deb" ]
if dpkg-deb -I "$deb" >"$work/deb-info.txt" 2>&1; then
  sed 's/^/  /' "$work/deb-info.txt"
  check "its Architecture is arm64" [ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ]
  depends=$(dpkg-deb -f "$deb" Depends)
  check "its Depends names SDL2" grep -q libsdl2 <<<"$depends"
  check "its Depends names libjpeg" grep -q libjpeg <<<"$depends"
  # dpkg-shlibdeps read the arm64 libraries: every package it named is installed for arm64.
  missing=
  for package in $(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/ //g'); do
    dpkg-query -W -f='${Status}\n' "$package:arm64" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=" $package"
  done
  check "every package in Depends is an installed arm64 package${missing:+ (not:$missing)}" [ -z "$missing" ]
  mkdir -p "$work/deb"
  dpkg-deb -x "$deb" "$work/deb"
  machine=$(readelf -h "$work/deb/usr/games/maze" 2>/dev/null | sed -n 's/^ *Machine: *//p')
  check "its /usr/games/maze is an AArch64 program ($machine)" [ "$machine" = AArch64 ]
  out=$(env -u DISPLAY "${qemu[@]}" "$work/deb/usr/games/maze" --version 2>&1)
  check "which prints 'maze $version' under qemu ('$out')" [ "$out" = "maze $version" ]
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
  sed 's/^/  lintian: /' "$work/lintian.log"
  check "lintian reports no errors or warnings" bash -c "! grep -q '^[EW]:' '$work/lintian.log'"
else
  fail "dpkg-deb -I reads the package" "$(head -n 3 "$work/deb-info.txt" | tr '\n' ' ')"
fi
if [ -n "$deb_again" ]; then
  check "a second build of the package has the same bytes" cmp "$deb" "$deb_again"
fi

finish
