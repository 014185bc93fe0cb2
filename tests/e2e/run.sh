#!/usr/bin/env bash
# End-to-end checks of the real game under the X server named by DISPLAY: start it from a
# copy of assets/ as a person would, look at its window, steer it, close it; then the
# headless capture tool. Usage: run.sh BUILD_DIR
set -uo pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/x11.sh"
source "$repo/tests/e2e/game-dirs.sh"
maze="$build/maze"
capture="$build/maze-capture"
send_close="$build/send-close"
scratch_dir work

# NAME DIR WANTED: passes when the game in DIR ended with status WANTED; shows why not.
check_status() {
  if [ "$status" = "$3" ]; then
    pass "$1"
  else
    fail "$1" "status ${status}: $(head -n 3 "$2/err" | tr '\n' ' ')"
  fi
}

# Waits up to 10 s for the game's window; prints its id.
game_window() { find_window "$1" Form1 100 --onlyvisible; }

# One pixel of a PNG as RRGGBB.
pixel_at() {
  stream -map rgb -storage-type char -extract "1x1+$2+$3" "$1" - 2>/dev/null | od -An -tx1 |
    tr -d ' \n'
}

if [ ! -x "$maze" ] || [ ! -x "$capture" ] || [ ! -x "$send_close" ]; then
  fail "programs built" "$maze, $capture or $send_close missing"
  checks_summary e2e
  exit
fi
need xdotool xwininfo xprop import compare convert identify stream ipcs || { checks_summary e2e; exit; }

# --- The game as a person starts it: window, steering, Esc ---
dir=$(make_dir)
start_game "$dir" "$maze"
if wid=$(game_window "$game_pid"); then
  pass "window Form1 appears"
  check "client area is 640 x 480" [ "$(client_size "$wid")" = "640 480" ]
  check "it has the player's figure as a 48 x 48 icon" bash -c "xprop -id '$wid' _NET_WM_ICON | grep -q 'Icon (48 x 48)'"

  check_stands_then_walks_left "$wid" 0.5

  # Timed from the release, so xdotool's own start-up does not count against the game.
  xdotool key Escape
  start=$(date +%s%N)
  wait_exit "$game_pid" 1
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  check_status "releasing Esc ends the game with status 0 within a second (${elapsed_ms} ms)" "$dir" 0
else
  fail "window Form1 appears" "$(head -n 3 "$dir/err")"
fi
stop_game "$game_pid" && wait_window_gone Form1 5

dir=$(make_dir)
start_game "$dir" "$maze"
if wid=$(game_window "$game_pid"); then
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  sleep 0.3
  import -window "$wid" "$work/one.png"
  xdotool windowsize "$wid" 1000 700
  sleep 0.8
  check "the window is resized to 1000 x 700" [ "$(client_size "$wid")" = "1000 700" ]
  import -window "$wid" "$work/resized.png"
  # 1000 x 700 holds the frame once, not twice: it sits at (180, 110), black all round.
  check "black bars round the frame" \
    all_black "$work/resized.png" 1000x110+0+0 1000x110+0+590 180x700+0+0 180x700+820+0
  convert "$work/resized.png" -crop 640x480+180+110 +repage "$work/resized-frame.png"
  check "the frame unscaled in the middle" scene_matches "$work/resized-frame.png" "$work/one.png"
  xdotool key Escape
  wait_exit "$game_pid" 2
  check_status "Esc still ends the resized game" "$dir" 0
else
  fail "window resized by hand" "no window: $(head -n 3 "$dir/err")"
fi
stop_game "$game_pid" && wait_window_gone Form1 5

# --- W A S D by their places: holding W walks up as holding the Up arrow does. Held until the
# wall stops the player (44 ticks up), so the frame is maze-capture's U*300 but for the
# wandering figures. (Other layouts are the translation's and the rule's tests: this X
# server's keymap is US.) ---
dir=$(make_dir)
(cd "$dir" && "$capture" --ticks 300 --keys 'U*300' --out up.png && "$capture" --ticks 300 --out still.png) \
  >"$work/cap.out" 2>&1
for key in Up w; do
  start_game "$dir" "$maze"
  if wid=$(game_window "$game_pid"); then
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    sleep 0.3
    xdotool keydown "$key"
    sleep 1.2
    xdotool keyup "$key"
    sleep 0.2
    import -window "$wid" "$work/walk-$key.png"
    check "holding ${key} walks the player up to the wall, as maze-capture's U*300" \
      scene_matches "$work/walk-$key.png" "$dir/up.png"
    check "and away from where it stood" bash -c "! { $(declare -f scene_matches); scene_matches '$work/walk-$key.png' '$dir/still.png'; }"
    xdotool key Escape
    wait_exit "$game_pid" 2
    check_status "Esc ends that game" "$dir" 0
  else
    fail "holding ${key} walks up" "no window: $(head -n 3 "$dir/err")"
  fi
  stop_game "$game_pid" && wait_window_gone Form1 5
done

# --- maze --level 2 plays the second layout ---
dir=$(make_dir)
(cd "$dir" && "$capture" --ticks 1 --out level1.png && "$capture" --ticks 1 --level 2 --out level2.png) >"$work/cap.out" 2>&1
start_game "$dir" "$maze" --level 2
if wid=$(game_window "$game_pid"); then
  sleep 0.5
  import -window "$wid" "$work/level2.png"
  check "maze --level 2 shows the second layout's opening" scene_matches "$work/level2.png" "$dir/level2.png"
  check "not the first's" bash -c "! { $(declare -f scene_matches); scene_matches '$work/level2.png' '$dir/level1.png'; }"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key Escape
  wait_exit "$game_pid" 2
  check_status "Esc ends the second layout's game" "$dir" 0
else
  fail "maze --level 2" "no window: $(head -n 3 "$dir/err")"
fi
stop_game "$game_pid" && wait_window_gone Form1 5

# --- The command line ---
for args in "--level 3" "--level" "--fast" "2"; do
  dir=$(make_dir bare)
  # shellcheck disable=SC2086 # the words are meant to split
  start_game "$dir" "$maze" $args
  wait_exit "$game_pid" 5
  check_status "maze ${args} exits with status 2" "$dir" 2
  check "and prints the usage line" grep -q '^usage: maze \[--level 1|2\] \[--version\] \[--help\]$' "$dir/err"
done

# --help and -h print the help, opening with the usage line, with no display, status 0.
for args in "--help" "-h" "--level 2 -h"; do
  # shellcheck disable=SC2086 # the words are meant to split
  env -u DISPLAY "$maze" $args >"$work/help.out" 2>"$work/help.err"
  status=$?
  check "maze ${args} prints the help and exits 0 with no display (status ${status})" \
    bash -c "[ $status = 0 ] && [ ! -s '$work/help.err' ] &&
      head -n 1 '$work/help.out' | grep -q '^usage: maze \[--level 1|2\] \[--version\] \[--help\]$' &&
      grep -q -- '-h, --help' '$work/help.out'"
done
"$maze" --help >/dev/full 2>"$work/help.err"
status=$?
check "maze --help into a full device exits 1 and says why" \
  bash -c "[ $status = 1 ] && grep -q 'could not be written' '$work/help.err'"

# play.sh hands its arguments to the game: run here against this build's program, with the
# install and build steps stood in for (they are the other stages' to test).
play_tree=$(make_dir bare)
mkdir -p "$play_tree/scripts" "$play_tree/assets" "$play_tree/build-play"
cp "$repo/play.sh" "$play_tree/"
printf '%s\n' 'MAZE_PLAY_PACKAGES=()' 'maze_install_packages() { :; }' 'maze_build_play() { :; }' \
  >"$play_tree/scripts/install-deps.sh"
ln -s "$maze" "$play_tree/build-play/maze"
out=$(env -u DISPLAY "$play_tree/play.sh" --version 2>&1)
check "./play.sh --version prints the game's version line (${out})" [ "$out" = "maze $("$repo/scripts/project-version.sh")" ]
env -u DISPLAY "$play_tree/play.sh" --level 7 >/dev/null 2>"$work/play.err"
status=$?
check "./play.sh --level 7 is the game's usage error, status 2 (status ${status})" \
  bash -c "[ $status = 2 ] && grep -q \"'7'\" '$work/play.err'"
out=$(env -u DISPLAY "$play_tree/play.sh" -h 2>&1 | head -n 1)
check "./play.sh -h prints the game's help" [ "$out" = "$(env -u DISPLAY "$maze" -h | head -n 1)" ]

# --version answers before any display is opened; a failed write is not reported as success.
version=$("$repo/scripts/project-version.sh")
for args in "--version" "--level 2 --version"; do
  # shellcheck disable=SC2086 # the words are meant to split
  out=$(env -u DISPLAY "$maze" $args 2>"$work/version.err")
  status=$?
  check "maze ${args} prints the one line 'maze ${version}' with no display, status 0" \
    [ "$status" = 0 -a "$out" = "maze ${version}" -a ! -s "$work/version.err" ]
done
"$maze" --version >/dev/full 2>"$work/version.err"
status=$?
check "maze --version into a full device exits 1 and says why" \
  bash -c "[ $status = 1 ] && grep -q 'could not be written' '$work/version.err'"

# --- The close box takes the same road ---
dir=$(make_dir)
start_game "$dir" "$maze"
if wid=$(game_window "$game_pid"); then
  sleep 0.3
  wid=$(game_window "$game_pid") || wid=0
  "$send_close" "$wid"
  wait_exit "$game_pid" 2
  check_status "the close box ends the game with status 0" "$dir" 0
else
  fail "the close box ends the game" "no window: $(head -n 3 "$dir/err")"
fi
stop_game "$game_pid" && wait_window_gone Form1 5

# --- X faults end with one line of the game's own and status 3, leaving no shared memory:
# another client destroying the window, and the X server going away ---
# Shared memory segments the game PID made that are still there.
segments_of() { ipcs -m -p | awk -v pid="$1" '$3 == pid {print $1}' | tr '\n' ' '; }
dir=$(make_dir)
start_game "$dir" "$maze"
if wid=$(game_window "$game_pid"); then
  sleep 0.5
  pid=$game_pid
  xdotool windowclose "$wid"
  wait_exit "$game_pid" 5
  check_status "xdotool windowclose ends the game with status 3" "$dir" 3
  check "in one line: $(head -n 1 "$dir/err")" \
    bash -c "[ \"\$(cat '$dir/err')\" = 'maze: the window was destroyed by another program' ]"
  left=$(segments_of "$pid")
  check "and no shared memory left behind (ipcs -m: ${left:-none})" [ -z "$left" ]
else
  fail "xdotool windowclose" "no window: $(head -n 3 "$dir/err")"
fi
stop_game "$game_pid" && wait_window_gone Form1 5

# A server of its own, killed under the running game.
shared_display=$DISPLAY
if start_xvfb; then
  own_display=$DISPLAY
  dir=$(make_dir)
  start_game "$dir" "$maze"
  if wid=$(game_window "$game_pid"); then
    sleep 0.5
    pid=$game_pid
    kill -KILL "$MAZE_XVFB_PID"
    wait_exit "$game_pid" 5
    check_status "a killed X server ends the game with status 3" "$dir" 3
    check "in one line: $(head -n 1 "$dir/err")" \
      bash -c "[ \"\$(cat '$dir/err')\" = 'maze: the connection to the display \"${own_display}\" was lost (the X server closed it or ended)' ]"
    left=$(segments_of "$pid")
    check "and no shared memory left behind (ipcs -m: ${left:-none})" [ -z "$left" ]
  else
    fail "a killed X server" "no window: $(head -n 3 "$dir/err")"
  fi
  stop_game "$game_pid"
else
  fail "a second private X server starts"
fi
export DISPLAY=$shared_display

# --- A tile sheet that is not an image ---
dir=$(make_dir)
printf 'BM\x10\x00\x00\x00not a bitmap at all' >"$dir/tiles.bmp"
start_game "$dir" "$maze"
wait_exit "$game_pid" 10
err=$(cat "$dir/err")
check_status "a corrupt tile sheet ends the game with status 1" "$dir" 1
check "its message names the file: ${err}" grep -q 'tiles.bmp' "$dir/err"
check "its message is one line" [ "$(wc -l <"$dir/err")" = 1 ]
stop_game "$game_pid" && wait_window_gone Form1 5

# --- Its art wherever it starts: ./tiles.bmp, else beside the program, else the installed
# share/maze/, else the sheet built into the program ---
# The frame to match: the capture tool's first frame on the repository's sheet (the one
# built in), and one without any, which shows how far apart "art" and "no art" are.
dir=$(make_dir)
(cd "$dir" && "$capture" --ticks 1 --out art.png) >"$work/cap.out" 2>&1
(cd "$(make_dir bare)" && "$capture" --ticks 1 --out "$dir/no-art.png") >>"$work/cap.out" 2>&1
art="$dir/art.png"
no_art=$(compare -metric AE "$dir/no-art.png" "$art" null: 2>&1 | cut -d' ' -f1)
# A sheet of one flat colour per place, so that the frame tells which place was taken.
flat_sheet() { convert -size 432x96 "xc:#$2" -type truecolor "BMP3:$1"; }

# place_run NAME PROGRAM DIR: starts PROGRAM in DIR and takes a picture of its window into
# $work/NAME.png; ends it with Esc (status 0 expected).
place_run() {
  local name=$1
  start_game "$3" "$2"
  if wid=$(game_window "$game_pid"); then
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    sleep 0.5
    import -window "$wid" "$work/$name.png"
    xdotool key Escape
    wait_exit "$game_pid" 2
    check_status "$name: Esc ends it with status 0" "$3" 0
  else
    fail "$name: the window appears" "$(head -n 3 "$3/err")"
  fi
  stop_game "$game_pid" && wait_window_gone Form1 5
}

# The build's program from an empty folder, and a copy of it alone in a folder of its own:
# the built-in sheet, the frame maze-capture draws with the repository's sheet.
alone=$(make_dir bare)
cp "$maze" "$alone/maze"
for where in "build" "alone"; do
  program=$maze
  [ "$where" = alone ] && program="$alone/maze"
  place_run "built-in-$where" "$program" "$(make_dir bare)"
  differ=$(compare -metric AE "$work/built-in-$where.png" "$art" null: 2>&1 | cut -d' ' -f1)
  check "the ${where} program without a sheet in reach shows its built-in art: ${differ} pixels off maze-capture's frame (without art: ${no_art})" \
    bash -c "[ '${differ:-999999}' -le 13824 ] && [ '${no_art:-0}' -gt 13824 ]"
done

# A sheet beside the program, an installed layout (prefix/bin, prefix/share/maze), and a
# player's own ./tiles.bmp over both: each flat sheet's colour is the floor's (330, 255).
beside=$(make_dir bare)
cp "$maze" "$beside/maze"
flat_sheet "$beside/tiles.bmp" 10a030
prefix=$(make_dir bare)
mkdir -p "$prefix/bin" "$prefix/share/maze"
cp "$maze" "$prefix/bin/maze"
flat_sheet "$prefix/share/maze/tiles.bmp" 3050c0
own=$(make_dir bare)
flat_sheet "$own/tiles.bmp" c04020
place_run beside "$beside/maze" "$(make_dir bare)"
check "a sheet beside the program is taken" [ "$(pixel_at "$work/beside.png" 330 255)" = 10a030 ]
place_run installed "$prefix/bin/maze" "$(make_dir bare)"
check "the installed share/maze/tiles.bmp is taken from bin/" [ "$(pixel_at "$work/installed.png" 330 255)" = 3050c0 ]
place_run own-beside "$beside/maze" "$own"
check "./tiles.bmp wins over the sheet beside the program" [ "$(pixel_at "$work/own-beside.png" 330 255)" = c04020 ]
place_run own-installed "$prefix/bin/maze" "$own"
check "./tiles.bmp wins over the installed one" [ "$(pixel_at "$work/own-installed.png" 330 255)" = c04020 ]

# A sheet that is there but bad is the error it always was, wherever it lies: never passed
# over for the next place.
printf 'BMxx' >"$beside/tiles.bmp"
dir=$(make_dir bare)
start_game "$dir" "$beside/maze"
wait_exit "$game_pid" 10
check_status "a corrupt sheet beside the program ends the game with status 1" "$dir" 1
check "in one line naming it: $(head -n 1 "$dir/err")" \
  bash -c "[ \"\$(wc -l <'$dir/err')\" = 1 ] && grep -qF '$beside/tiles.bmp' '$dir/err'"
stop_game "$game_pid" && wait_window_gone Form1 5

# --- The capture tool ---
dir=$(make_dir)
if (cd "$dir" && "$capture" --ticks 1 --out f.png) >"$work/cap.out" 2>&1; then
  check "maze-capture writes a 640x480 PNG" [ "$(identify -format '%m %w %h' "$dir/f.png" 2>/dev/null)" = "PNG 640 480" ]
  # Everything right of the 480-pixel map lies behind the border walls: shadow.
  check "the strip beside the map is in shadow at (600,20)" [ "$(pixel_at "$dir/f.png" 600 20)" = 000000 ]
else
  fail "maze-capture --ticks 1" "$(head -n 3 "$work/cap.out")"
fi

dir=$(make_dir bare)
if (cd "$dir" && "$capture" --ticks 1 --out f.png) >"$work/cap.out" 2>&1; then
  # No sprites: the lit floor around the player shows the clear colour.
  check "without a tile sheet the lit floor is the clear colour" [ "$(pixel_at "$dir/f.png" 330 250)" = 200080 ]
else
  fail "maze-capture without a tile sheet" "$(head -n 3 "$work/cap.out")"
fi

dir=$(make_dir)
if state=$(cd "$dir" && "$capture" --ticks 40 --keys 'R*40' --state --out f.png 2>"$work/cap.err"); then
  first=$(echo "$state" | awk '$1 == 0 {print $2, $3, $4}')
  check "R*40 moves actor 0 right (state: ${first})" \
    awk -v s="$first" 'BEGIN {split(s, f, " "); exit !(f[1] > 320 && f[2] == 240 && f[3] == 2)}'
  check "--state prints six actors" [ "$(echo "$state" | wc -l)" = 6 ]
else
  fail "maze-capture --keys --state" "$(head -n 3 "$work/cap.err")"
fi

dir=$(make_dir)
if (cd "$dir" && "$capture" --ticks 1 --out one.png && "$capture" --ticks 1 --level 2 --out two.png) >"$work/cap.out" 2>&1; then
  check "maze-capture --level 2 opens on another frame than level 1" \
    [ "$(compare -metric AE "$dir/one.png" "$dir/two.png" null: 2>&1 | cut -d' ' -f1)" -gt 0 ]
else
  fail "maze-capture --level 2" "$(head -n 3 "$work/cap.out")"
fi
(cd "$dir" && "$capture" --ticks 1 --level 0 --out f.png) >/dev/null 2>"$work/lvl.err"
status=$?
check "maze-capture --level 0 exits 2 naming the level" bash -c "[ $status = 2 ] && grep -q \"'0'\" '$work/lvl.err'"

(cd "$dir" && "$capture" --ticks x --out f.png) >/dev/null 2>"$work/bad.err"
status=$?
check "bad arguments exit 2 with a usage message" [ "$status" = 2 ]
check "which names the problem" grep -q "'x'" "$work/bad.err"

dir=$(make_dir)
printf 'BMxx' >"$dir/tiles.bmp"
(cd "$dir" && "$capture" --ticks 1 --out f.png) >/dev/null 2>"$work/corrupt.err"
status=$?
check "maze-capture with a corrupt tile sheet exits 1 naming it" \
  bash -c "[ $status = 1 ] && grep -q tiles.bmp '$work/corrupt.err'"

checks_summary e2e
