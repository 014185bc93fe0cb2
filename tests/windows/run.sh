#!/usr/bin/env bash
# The Windows build under Wine, on the X server named by DISPLAY, against the Linux build:
# maze-capture.exe and the Linux maze-capture on the same scenarios (identical --state,
# frames equal but for shadow-edge ties), maze.exe as a person would use it, a corrupt tile
# sheet, and the zip. Usage: run.sh WINDOWS_BUILD LINUX_BUILD ZIP
# Wine runs in a private prefix inside WINDOWS_BUILD, kept for the next run.
set -uo pipefail

win=$(cd "${1:?usage: run.sh WINDOWS_BUILD LINUX_BUILD ZIP}" && pwd)
linux=$(cd "${2:?usage: run.sh WINDOWS_BUILD LINUX_BUILD ZIP}" && pwd)
zip_file=$(realpath "${3:?usage: run.sh WINDOWS_BUILD LINUX_BUILD ZIP}")
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/e2e/checks.sh"
work=$(mktemp -d)
started=()
passed=0
failed=0
table=()

export WINEPREFIX="$win/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: the prefix is made without their install prompts.
export WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
  local pid
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null; done
  wait 2>/dev/null
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

finish() {
  echo "windows: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
# Wine ends its lines with CR LF.
strip_cr() { tr -d '\r' <"$1"; }
seconds_since() { echo "$(($(date +%s) - $1))"; }

# A fresh copy of the assets.
make_dir() {
  local dir
  dir=$(mktemp -d "$work/run.XXXX")
  cp -r "$repo/assets/." "$dir/"
  echo "$dir"
}

# Starts EXE under Wine in DIR; sets game_pid (the Windows program's own process, whose
# exit status is the program's), output in DIR/out and DIR/err.
start_game() {
  (cd "$1" && exec wine "$2") >"$1/out" 2>"$1/err" &
  game_pid=$!
  started+=("$game_pid")
}

stop_game() {
  if is_running "$1"; then kill -9 "$1" 2>/dev/null; fi
  wait "$1" 2>/dev/null
  sleep 0.5
}

# Wine starts slowly on a loaded machine: windows get up to 60 s.
wine_window() { find_window "$1" "$2" 600; }

# The form first appears small and is then given its 640 x 480 client area: waits up to
# 30 s for that size.
wait_client_size() {
  for _ in $(seq 1 300); do
    [ "$(client_size "$1")" = "640 480" ] && return 0
    sleep 0.1
  done
  return 1
}

# Pixels differing between two screenshots in the corridor left of the player's start
# (x 164 to 307, y 224 to 247), where the player walks when Left is held.
strip_difference() {
  compare -metric AE -extract 144x24+164+224 "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Keys reach Wine through events sent to its window; xdotool warns that it cannot read the
# focus when no window manager runs, which is harmless.
send_key() { # WINDOW KEY SECONDS_HELD
  xdotool keydown --window "$1" "$2" 2>/dev/null
  sleep "$3"
  xdotool keyup --window "$1" "$2" 2>/dev/null
}

capture_exe="$win/maze-capture.exe"
maze_exe="$win/maze.exe"
for program in "$capture_exe" "$maze_exe" "$linux/maze-capture" "$linux/maze" "$linux/frame-diff"; do
  if [ ! -x "$program" ] && [ ! -f "$program" ]; then
    fail "programs built" "$program missing"
    finish
  fi
done

# --- Wine itself ---
start=$(date +%s)
if ! command -v wine >/dev/null; then
  fail "Wine starts" "no wine command: install the wine and wine64 packages"
  finish
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  if ! wineboot -i >"$work/wineboot.log" 2>&1; then
    fail "Wine starts" "wineboot failed: $(tail -n 3 "$work/wineboot.log" | tr '\n' ' ')"
    finish
  fi
fi
# Wine's Direct3D worker thread stalls single frames for seconds on a loaded two-core
# machine; drawing on the calling thread keeps the game's pace even.
wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1
# One server for every run below, instead of one started and stopped per program.
wineserver -p 2>/dev/null
wine "$capture_exe" --bogus >"$work/start.out" 2>"$work/start.err"
status=$?
if [ "$status" != 2 ] || ! grep -q "unknown argument" "$work/start.err"; then
  fail "Wine starts" "wine maze-capture.exe --bogus gave status ${status}, not the usage error: $(head -n 3 "$work/start.err" | tr '\n' ' ')"
  finish
fi
pass "Wine starts and runs maze-capture.exe ($(seconds_since "$start") s with the prefix)"

# --- maze-capture.exe against the Linux maze-capture ---
# NAME|TICKS|KEYS
scenarios=(
  "opening|1|"
  "right-40|40|R*40"
  "up-60-left-60|120|U*60,L*60"
  "idle-600|600|"
  "walk-past-wall|160|D*15,R*3,L*45,-*97"
)
start=$(date +%s)
dir=$(make_dir)
for scenario in "${scenarios[@]}"; do
  IFS='|' read -r name ticks keys <<<"$scenario"
  args=(--ticks "$ticks" --state)
  [ -n "$keys" ] && args+=(--keys "$keys")
  scenario_start=$(date +%s)
  if ! (cd "$dir" && wine "$capture_exe" "${args[@]}" --out "$name-windows.png") \
      >"$dir/$name-windows.state" 2>"$dir/$name-windows.err"; then
    fail "$name: maze-capture.exe" "$(head -n 3 "$dir/$name-windows.err" | tr '\n' ' ')"
    continue
  fi
  windows_seconds=$(seconds_since "$scenario_start")
  if ! (cd "$dir" && "$linux/maze-capture" "${args[@]}" --out "$name-linux.png") \
      >"$dir/$name-linux.state" 2>"$dir/$name-linux.err"; then
    fail "$name: maze-capture" "$(head -n 3 "$dir/$name-linux.err" | tr '\n' ' ')"
    continue
  fi
  check "$name: --state identical" \
    cmp -s <(strip_cr "$dir/$name-windows.state") "$dir/$name-linux.state"
  convert "$dir/$name-windows.png" -depth 8 "rgb:$dir/$name-windows.rgb"
  convert "$dir/$name-linux.png" -depth 8 "rgb:$dir/$name-linux.rgb"
  diff_args=(--ticks "$ticks")
  [ -n "$keys" ] && diff_args+=(--keys "$keys")
  if (cd "$dir" && "$linux/frame-diff" "${diff_args[@]}" "$name" "$name-windows.rgb" \
      "$name-linux.rgb") >"$dir/$name.diff" 2>&1; then
    pass "$(head -n 1 "$dir/$name.diff") (maze-capture.exe ${windows_seconds} s)"
  else
    fail "$name: frames equal but for shadow-edge ties" "$(tr '\n' ' ' <"$dir/$name.diff")"
  fi
  table+=("$(head -n 1 "$dir/$name.diff")")
done
# The comparison itself must see a frame one pixel out of place.
if [ -f "$dir/opening-windows.png" ]; then
  convert "$dir/opening-windows.png" -roll +1+0 -depth 8 "rgb:$dir/shifted.rgb"
  if (cd "$dir" && "$linux/frame-diff" --ticks 1 shifted shifted.rgb opening-linux.rgb) \
      >"$dir/shifted.diff" 2>&1; then
    fail "a frame shifted by one pixel fails the comparison" "$(head -n 1 "$dir/shifted.diff")"
  else
    pass "a frame shifted by one pixel fails the comparison ($(head -n 1 "$dir/shifted.diff"))"
  fi
fi
echo "Captures compared in $(seconds_since "$start") s:"
printf '  %s\n' "${table[@]}"

# --- maze.exe as a person uses it ---
start=$(date +%s)
dir=$(make_dir)
start_game "$dir" "$maze_exe"
if wid=$(wine_window "$game_pid" Form1); then
  pass "window Form1 appears ($(seconds_since "$start") s)"
  check "client area becomes 640 x 480" wait_client_size "$wid"
  # The game is running once its first frames are drawn; keep still, then walk.
  sleep 2
  import -window "$wid" "$work/still1.png"
  sleep 1
  import -window "$wid" "$work/still2.png"
  still=$(strip_difference "$work/still1.png" "$work/still2.png")
  check "without keys the corridor left of the player stays (${still} pixels changed)" [ "${still:-1}" = 0 ]
  send_key "$wid" Left 1.5
  sleep 0.5
  import -window "$wid" "$work/moved.png"
  moved=$(strip_difference "$work/still2.png" "$work/moved.png")
  check "holding Left walks the player into it (${moved} pixels changed)" [ "${moved:-0}" -gt 100 ]
  send_key "$wid" Escape 0.1
  wait_exit "$game_pid" 20
  check "releasing Esc ends maze.exe with status 0 (status ${status})" [ "$status" = 0 ]
else
  fail "window Form1 appears" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_game "$game_pid"

# --- The close box ---
send_close="$work/send-close"
if ! c++ -std=c++20 -O1 -o "$send_close" "$repo/tests/e2e/SendClose.cpp" -lX11 2>"$work/cc.log"; then
  fail "close helper builds" "$(head -n 3 "$work/cc.log")"
fi
dir=$(make_dir)
start_game "$dir" "$maze_exe"
if wid=$(wine_window "$game_pid" Form1) && wait_client_size "$wid"; then
  sleep 1
  "$send_close" "$wid"
  wait_exit "$game_pid" 20
  check "the close box ends maze.exe with status 0 (status ${status})" [ "$status" = 0 ]
else
  fail "the close box ends maze.exe" "no window: $(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_game "$game_pid"

# --- A corrupt tile sheet: the message box, stderr, status 1 ---
dir=$(make_dir)
printf 'BM\x10\x00\x00\x00not a bitmap at all' >"$dir/tiles.bmp"
start_game "$dir" "$maze_exe"
if box=$(wine_window "$game_pid" maze); then
  pass "a corrupt tile sheet shows a message box titled maze"
  sleep 0.5
  send_key "$box" Return 0.1
  wait_exit "$game_pid" 20
  check "Enter dismisses it and maze.exe ends with status 1 (status ${status})" [ "$status" = 1 ]
  (cd "$dir" && "$linux/maze") >/dev/null 2>"$dir/linux.err"
  check "stderr holds the Linux build's line: $(strip_cr "$dir/err")" \
    cmp -s <(strip_cr "$dir/err") "$dir/linux.err"
else
  fail "a corrupt tile sheet shows a message box titled maze" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_game "$game_pid"

# --- The zip: unpacked, maze.exe starts and finds its tile sheet ---
mkdir -p "$work/unzipped"
if unzip -q "$zip_file" -d "$work/unzipped"; then
  dir="$work/unzipped/maze-windows-x86_64"
  check "the zip holds maze.exe, tiles.bmp, README.txt and LICENSE" \
    test -f "$dir/maze.exe" -a -f "$dir/tiles.bmp" -a -f "$dir/README.txt" -a -f "$dir/LICENSE"
  start_game "$dir" "$dir/maze.exe"
  if wid=$(wine_window "$game_pid" Form1) && wait_client_size "$wid"; then
    sleep 2
    import -window "$wid" "$work/unzipped.png"
    # Without its tile sheet the game draws only the clear colour and the shadows.
    colours=$(identify -format '%k' "$work/unzipped.png")
    check "maze.exe from the zip draws its tile sheet (${colours} colours)" [ "${colours:-0}" -gt 50 ]
    send_key "$wid" Escape 0.1
    wait_exit "$game_pid" 20
    check "and ends on Esc with status 0 (status ${status})" [ "$status" = 0 ]
  else
    fail "maze.exe from the zip shows its window" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
  fi
  stop_game "$game_pid"
else
  fail "the zip unpacks" "$zip_file"
fi

finish
