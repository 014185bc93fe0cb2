#!/usr/bin/env bash
# Full screen on a 3840 x 2160 screen, as a player with a 4K monitor has it: under a private
# Xvfb of that size with a window manager (full screen is its to grant), F11 makes the window
# the screen, the frame four times its size (every frame pixel a 4 x 4 square) in the middle,
# black all round; F11 again gives the 640 x 480 window back, the frame 1:1 in it.
# Usage: fullscreen-4k.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: fullscreen-4k.sh BUILD_DIR}" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/x11.sh"
source "$repo/tests/e2e/game-dirs.sh"
maze="$build/maze"
capture="$build/maze-capture"
scratch_dir work
need Xvfb evilwm xdotool import compare convert || { checks_summary fullscreen-4k; exit; }

# Walls, floor and shadows are still; only the six figures may differ between two pictures of
# the game: at most 6 x 48 x 48.
differ_by() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

MAZE_XVFB_SCREEN=3840x2160 start_xvfb || { fail "a private 3840 x 2160 X server starts"; checks_summary fullscreen-4k; exit; }
start_wm || fail "the window manager starts"
dir=$(make_dir)
(cd "$dir" && "$capture" --ticks 1 --out capture.png) >"$work/cap.out" 2>&1
start_game "$dir" "$maze"
if wid=$(find_window "$game_pid" Form1 100 --onlyvisible); then
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key F11
  check "F11 makes the window the 3840 x 2160 screen" wait_size "$wid" "3840 2160" 10
  # The window has its size before the first frame of that size is drawn into it.
  sleep 0.5
  import -window root "$work/full.png"
  # 4 x 640 x 480 is 2560 x 1920: 640 columns left and right, 120 rows above and below.
  check "black all round the frame" \
    all_black "$work/full.png" 3840x120+0+0 3840x120+0+2040 640x1920+0+120 640x1920+3200+120
  convert "$work/full.png" -crop 2560x1920+640+120 +repage "$work/frame.png"
  convert "$work/frame.png" -sample 25% "$work/quarter.png"
  convert "$work/quarter.png" -sample 400% "$work/again.png"
  check "the frame is scaled by exactly 4: every pixel a 4 x 4 square" \
    [ "$(differ_by "$work/frame.png" "$work/again.png")" = 0 ]
  differ=$(differ_by "$work/quarter.png" "$dir/capture.png")
  check "and shows the scene (${differ} pixels differ from the capture at 1:1)" [ "${differ:-999999}" -le 13824 ]

  xdotool key F11
  check "F11 again gives the 640 x 480 window back" wait_size "$wid" "640 480" 10
  sleep 0.5
  import -window "$wid" "$work/window.png"
  differ=$(differ_by "$work/window.png" "$dir/capture.png")
  check "with the frame 1:1 in it (${differ} pixels differ from the capture)" [ "${differ:-999999}" -le 13824 ]

  xdotool key Escape
  wait_exit "$game_pid" 5
  check "Esc ends the game with status 0 (status $status)" [ "$status" = 0 ]
else
  fail "the game's window appears on the 3840 x 2160 screen" "$(head -n 3 "$dir/err")"
fi
stop_game "$game_pid"
checks_summary fullscreen-4k
