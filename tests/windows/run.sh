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
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/x11.sh"
source "$repo/tests/e2e/game-dirs.sh"
scratch_dir work
table=()

export WINEPREFIX="$win/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: the prefix is made without their install prompts.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The prefix's server outlives the programs it ran; it goes when the checks do.
on_exit 'wineserver -k 2>/dev/null'

finish() {
  checks_summary windows
  exit
}
# Wine ends its lines with CR LF.
strip_cr() { tr -d '\r' <"$1"; }
seconds_since() { echo "$(($(date +%s) - $1))"; }

# Starts EXE [ARGS...] under Wine in DIR; sets game_pid (the Windows program's own process, whose
# exit status is the program's), output in DIR/out and DIR/err.
start_wine() {
  local dir=$1
  shift
  start_game "$dir" wine "$@"
}

# Ends a program a check left running; Wine takes its windows down on its own time, so wait
# for them to go before the next check looks for its own.
stop_wine() {
  stop_game "$1"
  wait_window_gone Form1 10
  wait_window_gone maze 10
}

# Wine starts slowly on a loaded machine: windows get up to 60 s.
wine_window() { find_window "$1" "$2" 600; }

# The form first appears small and is then given its 640 x 480 client area: waits up to
# 30 s for that size.
wait_client_size() { wait_size "$1" "640 480" 30; }

# The window's place and client size as "X Y W H".
window_place() {
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# Alt+Enter as a person presses it: Alt first, Enter, then both released.
send_alt_enter() {
  xdotool keydown --window "$1" Alt_L Return 2>/dev/null
  sleep 0.1
  xdotool keyup --window "$1" Return Alt_L 2>/dev/null
}

# Checks that SHOT.png (a screenshot, or its crop) is the 640 x 480 frame of some tick of the
# game in DIR, enlarged SCALE times, but for shadow-edge ties; LABEL names the check.
check_enlarged_frame() { # LABEL DIR SHOT.png SCALE [FRAME-DIFF ARGS...]
  local label=$1 dir=$2 shot=$3 scale=$4
  shift 4
  convert "$shot" -depth 8 "rgb:${shot%.png}.rgb"
  if (cd "$dir" && "$linux/frame-diff" --find-tick 100000 --scale "$scale" "$@" "$label" \
      "${shot%.png}.rgb") >"${shot%.png}.diff" 2>&1; then
    pass "$(head -n 1 "${shot%.png}.diff")"
  else
    fail "$label: the Linux frame enlarged ${scale} times" "$(tr '\n' ' ' <"${shot%.png}.diff")"
  fi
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
for program in "$capture_exe" "$maze_exe" "$linux/maze-capture" "$linux/maze" "$linux/frame-diff" \
    "$linux/make-tiles" "$linux/send-close"; do
  if [ ! -x "$program" ] && [ ! -f "$program" ]; then
    fail "programs built" "$program missing"
    finish
  fi
done

# --- The program's icon and version, read back from maze.exe ---
res="$work/resources"
mkdir -p "$res/exe" "$res/committed"
"$linux/make-tiles" --ico "$res/drawn.ico"
check "packaging/icons/maze.ico is what make-tiles --ico draws" \
  cmp -s "$res/drawn.ico" "$repo/packaging/icons/maze.ico"
wrestool -x -t14 "$maze_exe" >"$res/exe/maze.ico" 2>"$res/wrestool.err"
sizes=$(icotool -l "$res/exe/maze.ico" 2>/dev/null |
  sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1x\2/p' | tr '\n' ' ')
check "maze.exe carries a 32-bit icon of 16, 32, 48 and 256 px (${sizes})" \
  [ "$sizes" = "16x16 32x32 48x48 256x256 " ]
cp "$repo/packaging/icons/maze.ico" "$res/committed/maze.ico"
icotool -x -o "$res/exe" "$res/exe/maze.ico" 2>/dev/null
icotool -x -o "$res/committed" "$res/committed/maze.ico" 2>/dev/null
check "and its pictures are make-tiles' icon" diff -r -x maze.ico "$res/exe" "$res/committed"

# The version resource: its strings (UTF-16) and its fixed part, against the project's
# version as CMake holds it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
wrestool -x --raw -t16 "$maze_exe" >"$res/version.bin" 2>>"$res/wrestool.err"
iconv -f UTF-16LE -t UTF-8 "$res/version.bin" 2>/dev/null | tr -c '[:print:]' '\n' |
  grep -v '^$' >"$res/version.txt"
value_of() { awk -v name="$1" 'found { print; exit } $0 == name { found = 1 }' "$res/version.txt"; }
for entry in "ProductName=Maze" "FileDescription=Maze, a top-down maze game" \
    "FileVersion=$version" "ProductVersion=$version" "OriginalFilename=maze.exe"; do
  check "maze.exe's version resource: ${entry}" [ "$(value_of "${entry%%=*}")" = "${entry#*=}" ]
done
IFS=. read -r major minor patch tweak <<<"$version"
# After the fixed part's signature: its layout version, then the file version's high and
# low words, then the product version's.
fixed=$(od -An -tx4 -v -w4 "$res/version.bin" | tr -d ' ' |
  awk '$0 == "feef04bd" { found = NR } found && NR > found + 1 && NR <= found + 5 { printf "%s ", $0 }')
high=$(printf '%08x' $(((${major:-0} << 16) | ${minor:-0})))
low=$(printf '%08x' $(((${patch:-0} << 16) | ${tweak:-0})))
check "and its fixed file and product version are ${version} (${fixed})" \
  [ "$fixed" = "$high $low $high $low " ]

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
# The displays are at 100 % (96 dpi) but where a check sets another scale.
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
set_dpi 96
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
# NAME|TICKS|KEYS|LEVEL
scenarios=(
  "opening|1||1"
  "right-40|40|R*40|1"
  "up-60-left-60|120|U*60,L*60|1"
  "idle-600|600||1"
  "walk-past-wall|160|D*15,R*3,L*45,-*97|1"
  "level-2|60|L*30|2"
)
start=$(date +%s)
dir=$(make_dir)
captures=$dir
for scenario in "${scenarios[@]}"; do
  IFS='|' read -r name ticks keys level <<<"$scenario"
  args=(--ticks "$ticks" --state --level "$level")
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
  diff_args=(--ticks "$ticks" --level "$level")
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
start_wine "$dir" "$maze_exe"
if wid=$(wine_window "$game_pid" Form1); then
  pass "window Form1 appears ($(seconds_since "$start") s)"
  check "client area becomes 640 x 480" wait_client_size "$wid"
  # Wine hands the window's icons to X: the first is the 32 px one, as width, height, then
  # one 0xAARRGGBB number per pixel.
  xprop -id "$wid" -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON 2>/dev/null | sed 's/.* = //' |
    tr ',' '\n' | tr -d ' ' | sed -n '3,1026p' >"$res/window-icon.txt"
  convert "$res/exe/maze_2_32x32x32.png" -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { printf "%.0f\n", $6 * 16777216 + $3 * 65536 + $4 * 256 + $5 }' \
    >"$res/program-icon.txt"
  check "the window's 32 px icon is the program's" \
    cmp -s "$res/window-icon.txt" "$res/program-icon.txt"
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
  check "holding Left walks the player into it, with XInput and no controller (${moved} pixels changed)" \
    [ "${moved:-0}" -gt 100 ]
  send_key "$wid" Escape 0.1
  wait_exit "$game_pid" 20
  check "releasing Esc ends maze.exe with status 0 (status ${status})" [ "$status" = 0 ]
else
  fail "window Form1 appears" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_wine "$game_pid"

# --- W by its place: the W key's scan code (0x11, which Wine gives the X key w) walks up as
# the Up arrow does. Held until the wall stops the player (44 ticks up), so the window shows
# the Linux maze-capture's U*300 frame but for the wandering figures (at most 6 x 48 x 48
# pixels) and shadow-edge ties. ---
dir=$(make_dir)
(cd "$dir" && "$linux/maze-capture" --ticks 300 --keys 'U*300' --out up.png &&
  "$linux/maze-capture" --ticks 300 --out still.png) >"$work/walk-cap.out" 2>&1
differ_from() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
for key in Up w; do
  start_wine "$dir" "$maze_exe"
  if wid=$(wine_window "$game_pid" Form1) && wait_client_size "$wid"; then
    sleep 2
    send_key "$wid" "$key" 1.5
    sleep 0.5
    import -window "$wid" "$work/walk-$key.png"
    to_up=$(differ_from "$work/walk-$key.png" "$dir/up.png")
    to_still=$(differ_from "$work/walk-$key.png" "$dir/still.png")
    check "holding ${key} walks the player up to the wall, as maze-capture's U*300 (${to_up} pixels off it, ${to_still} off the start)" \
      [ "${to_up:-999999}" -le 13824 -a "${to_still:-0}" -gt 13824 ]
    send_key "$wid" Escape 0.1
    wait_exit "$game_pid" 20
    check "and Esc ends maze.exe with status 0 (status ${status})" [ "$status" = 0 ]
  else
    fail "holding ${key} in maze.exe" "no window: $(head -n 3 "$dir/err" | tr '\n' ' ')"
  fi
  stop_wine "$game_pid"
done

# --- The second layout, and a bad option ---
# Only the figures move while no key is held, so the window differs little from the Linux
# capture of the same layout and much from the first layout.
dir=$(make_dir)
(cd "$captures" && "$linux/maze-capture" --ticks 1 --level 1 --out opening-1.png &&
  "$linux/maze-capture" --ticks 1 --level 2 --out opening-2.png) >/dev/null 2>&1
start_wine "$dir" "$maze_exe" --level 2
if wid=$(wine_window "$game_pid" Form1) && wait_client_size "$wid"; then
  sleep 2
  import -window "$wid" "$work/level2.png"
  to_level2=$(compare -metric AE "$work/level2.png" "$captures/opening-2.png" null: 2>&1 | cut -d' ' -f1)
  to_level1=$(compare -metric AE "$work/level2.png" "$captures/opening-1.png" null: 2>&1 | cut -d' ' -f1)
  check "maze.exe --level 2 plays the second layout (${to_level2} pixels off it, ${to_level1} off the first)" \
    [ "${to_level2:-1}" -lt "$((${to_level1:-0} / 4))" ]
  send_key "$wid" Escape 0.1
  wait_exit "$game_pid" 20
else
  fail "maze.exe --level 2 shows its window" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_wine "$game_pid"

dir=$(make_dir)
start_wine "$dir" "$maze_exe" --level 3
if box=$(wine_window "$game_pid" maze); then
  pass "maze.exe --level 3 shows a message box titled maze"
  sleep 0.5
  send_key "$box" Return 0.1
  wait_exit "$game_pid" 20
  check "Enter dismisses it and maze.exe ends with status 2 (status ${status})" [ "$status" = 2 ]
  (cd "$dir" && "$linux/maze" --level 3) >/dev/null 2>"$dir/linux.err"
  check "stderr holds the Linux build's usage lines: $(strip_cr "$dir/err" | tr '\n' ' ')" \
    cmp -s <(strip_cr "$dir/err") "$dir/linux.err"
else
  fail "maze.exe --level 3 shows a message box titled maze" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_wine "$game_pid"

# --- --help and -h: the help in a message box titled maze, status 0 ---
for word in --help -h; do
  dir=$(make_dir bare)
  start_wine "$dir" "$maze_exe" "$word"
  if box=$(wine_window "$game_pid" maze); then
    pass "maze.exe ${word} shows a message box titled maze"
    sleep 0.5
    send_key "$box" Return 0.1
    wait_exit "$game_pid" 20
    check "Enter dismisses it and maze.exe ends with status 0 (status ${status})" [ "$status" = 0 ]
    "$linux/maze" "$word" >"$dir/linux.out" 2>/dev/null
    check "stdout holds the Linux build's help: $(strip_cr "$dir/out" | head -n 1)" \
      cmp -s <(strip_cr "$dir/out") "$dir/linux.out"
  else
    fail "maze.exe ${word} shows a message box titled maze" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
  fi
  stop_wine "$game_pid"
done

# --- Full screen (F11, Alt+Enter), then the close box ---
send_close="$linux/send-close"
dir=$(make_dir)
start_wine "$dir" "$maze_exe"
if wid=$(wine_window "$game_pid" Form1) && wait_client_size "$wid"; then
  sleep 1
  windowed=$(window_place "$wid")
  for toggle in F11 Alt+Enter; do
    if [ "$toggle" = F11 ]; then send_key "$wid" F11 0.1; else send_alt_enter "$wid"; fi
    if wait_size "$wid" "1280 1024" 10; then
      pass "$toggle: the window covers the 1280 x 1024 screen ($(window_place "$wid"))"
    else
      fail "$toggle: the window covers the 1280 x 1024 screen" "$(window_place "$wid")"
    fi
    if [ "$toggle" = F11 ]; then
      # The frame doubled fills 1280 x 960; 32 black rows above and below.
      sleep 1
      import -window root "$work/fullscreen.png"
      check "F11: 32 black rows above and below the frame" \
        all_black "$work/fullscreen.png" 1280x32+0+0 1280x32+0+992
      convert "$work/fullscreen.png" -crop 1280x960+0+32 +repage "$work/fullscreen-frame.png"
      check_enlarged_frame fullscreen "$dir" "$work/fullscreen-frame.png" 2
      # The search must not find a frame for one a game pixel out of place.
      convert "$work/fullscreen-frame.png" -roll +2+0 -depth 8 "rgb:$work/rolled.rgb"
      if (cd "$dir" && "$linux/frame-diff" --find-tick 2000 --scale 2 rolled "$work/rolled.rgb") \
          >"$work/rolled.diff" 2>&1; then
        fail "a full-screen shot shifted by one game pixel matches no frame" "$(head -n 1 "$work/rolled.diff")"
      else
        pass "a full-screen shot shifted by one game pixel matches no frame"
      fi
    fi
    if [ "$toggle" = F11 ]; then send_key "$wid" F11 0.1; else send_alt_enter "$wid"; fi
    wait_size "$wid" "640 480" 10
    check "$toggle again: the window is 640 x 480 where it was ($(window_place "$wid"), before: ${windowed})" \
      [ "$(window_place "$wid")" = "$windowed" ]
  done
  # Back in the window the frame is shown as it is again.
  sleep 1
  import -window "$wid" "$work/windowed-again.png"
  check_enlarged_frame windowed-again "$dir" "$work/windowed-again.png" 1
  "$send_close" "$wid"
  wait_exit "$game_pid" 20
  check "the close box ends maze.exe with status 0 (status ${status})" [ "$status" = 0 ]
else
  fail "the close box ends maze.exe" "no window: $(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_wine "$game_pid"

# --- A corrupt tile sheet: the message box, stderr, status 1 ---
dir=$(make_dir)
printf 'BM\x10\x00\x00\x00not a bitmap at all' >"$dir/tiles.bmp"
start_wine "$dir" "$maze_exe"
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
stop_wine "$game_pid"

# --- The zip: unpacked, maze.exe starts and finds its tile sheet ---
mkdir -p "$work/unzipped"
if unzip -q "$zip_file" -d "$work/unzipped"; then
  dir="$work/unzipped/maze-windows-x86_64"
  check "the zip holds maze.exe, tiles.bmp, README.txt and LICENSE" \
    test -f "$dir/maze.exe" -a -f "$dir/tiles.bmp" -a -f "$dir/README.txt" -a -f "$dir/LICENSE"
  # Without the XInput DLLs, as on a Windows that lacks them, the game plays with the keyboard.
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;xinput1_4,xinput9_1_0=" start_wine "$dir" "$dir/maze.exe"
  if wid=$(wine_window "$game_pid" Form1) && wait_client_size "$wid"; then
    sleep 2
    import -window "$wid" "$work/unzipped.png"
    # Without its tile sheet the game draws only the clear colour and the shadows.
    colours=$(identify -format '%k' "$work/unzipped.png")
    check "maze.exe from the zip draws its tile sheet (${colours} colours)" [ "${colours:-0}" -gt 50 ]
    send_key "$wid" Left 1.5
    sleep 0.5
    import -window "$wid" "$work/unzipped-moved.png"
    moved=$(strip_difference "$work/unzipped.png" "$work/unzipped-moved.png")
    check "without the XInput DLLs Left still walks the player (${moved} pixels changed)" \
      [ "${moved:-0}" -gt 100 ]
    send_key "$wid" Escape 0.1
    wait_exit "$game_pid" 20
    check "and ends on Esc with status 0 (status ${status})" [ "$status" = 0 ]
  else
    fail "maze.exe from the zip shows its window" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
  fi
  stop_wine "$game_pid"
else
  fail "the zip unpacks" "$zip_file"
fi

# --- Its art wherever it starts: maze.exe copied alone into an empty folder (as Explorer
# extracts it from the zip) and started from another, draws the sheet built into it: after a
# while its window differs from the Linux capture's opening frame only by the wandering
# figures, far less than a frame without art does. Beside a tiles.bmp of one flat colour it
# draws that sheet instead. ---
no_art_dir=$(make_dir bare)
(cd "$no_art_dir" && "$linux/maze-capture" --ticks 1 --out no-art.png) >/dev/null 2>&1
alone="$work/alone"
beside="$work/beside"
mkdir -p "$alone" "$beside"
cp "$maze_exe" "$alone/maze.exe"
cp "$maze_exe" "$beside/maze.exe"
convert -size 432x96 'xc:#10a030' -type truecolor "BMP3:$beside/tiles.bmp"
for where in alone beside; do
  dir=$(make_dir bare)
  start_wine "$dir" "$work/$where/maze.exe"
  if wid=$(wine_window "$game_pid" Form1) && wait_client_size "$wid"; then
    sleep 2
    shot="$work/art-$where.png"
    import -window "$wid" "$shot"
    if [ "$where" = alone ]; then
      to_art=$(compare -metric AE "$shot" "$captures/opening-linux.png" null: 2>&1 | cut -d' ' -f1)
      to_none=$(compare -metric AE "$shot" "$no_art_dir/no-art.png" null: 2>&1 | cut -d' ' -f1)
      check "maze.exe alone in a folder, started from another, shows its built-in art (${to_art} pixels off the Linux frame, ${to_none} off one without art)" \
        [ "${to_art:-999999}" -lt "$((${to_none:-0} / 4))" ]
    else
      floor=$(convert "$shot" -format '%[hex:p{330,255}]' info: 2>/dev/null)
      check "maze.exe started from another folder takes the tiles.bmp beside it (floor ${floor})" \
        [ "${floor:0:6}" = 10A030 ]
    fi
    send_key "$wid" Escape 0.1
    wait_exit "$game_pid" 20
    check "and ends on Esc with status 0 (status ${status})" [ "$status" = 0 ]
  else
    fail "maze.exe ${where} shows its window" "$(head -n 3 "$dir/err" | tr '\n' ' ')"
  fi
  stop_wine "$game_pid"
done

# --- A display at 200 % (192 dpi): the window grows to twice the frame, crisply ---
set_dpi 192
dir=$(make_dir)
start_wine "$dir" "$maze_exe"
if wid=$(wine_window "$game_pid" Form1) && wait_size "$wid" "1280 960" 10; then
  pass "at 192 dpi the client area is 1280 x 960 ($(window_place "$wid"))"
  sleep 1
  import -window "$wid" "$work/dpi192.png"
  check_enlarged_frame dpi-192 "$dir" "$work/dpi192.png" 2
  send_key "$wid" Escape 0.1
  wait_exit "$game_pid" 20
  check "and Esc ends maze.exe with status 0 (status ${status})" [ "$status" = 0 ]
else
  fail "at 192 dpi the client area is 1280 x 960" \
    "$( [ -n "${wid:-}" ] && window_place "$wid") $(head -n 3 "$dir/err" | tr '\n' ' ')"
fi
stop_wine "$game_pid"
set_dpi 96

finish
