#!/usr/bin/env bash
# The installed game as a player starts it from a menu: from another folder, under a private
# Xvfb with a window manager; its window and icon, a frame that shows the tile sheet, F11 and
# Alt+Enter full screen (the frame doubled on black), and Esc ending it with status 0.
# Usage: installed-game.sh GAME CAPTURE   (GAME the installed program; CAPTURE a maze-capture
# of the same sources, for the frame to match)
set -uo pipefail
game=$(realpath "${1:?usage: installed-game.sh GAME CAPTURE}")
capture=$(realpath "${2:?usage: installed-game.sh GAME CAPTURE}")
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/x11.sh"
scratch_dir work
need Xvfb evilwm xdotool xprop import compare convert || { checks_summary installed-game; exit; }

# Walls, floor and shadows are still; only the six figures (wanderers step at random,
# everyone animates) may differ between two pictures of the game: at most 6 x 48 x 48.
scene_differs_by() {
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

start_xvfb || { fail "a private X server starts"; checks_summary installed-game; exit; }
# Full screen is the window manager's to grant, as on every desktop; Xvfb alone has none.
start_wm || fail "the window manager starts"
elsewhere="$work/home"
mkdir -p "$elsewhere"
start_game "$elsewhere" "$game"
wid=$(find_window "$game_pid" Form1 100 --onlyvisible) || wid=
# The frame to match: the capture tool's first frame with the repository's tile sheet, and
# one without any, which shows how far apart "tiles" and "no tiles" are.
(cd "$repo/assets" && "$capture" --ticks 1 --out "$work/capture.png")
(cd "$work" && "$capture" --ticks 1 --out "$work/bare.png")
if [ -n "$wid" ]; then
  pass "the installed game's window appears"
  check "with the player's figure as its icon" bash -c "xprop -id '$wid' _NET_WM_ICON | grep -q 'Icon (48 x 48)'"
  sleep 0.5
  import -window "$wid" "$work/installed.png"
  differ=$(scene_differs_by "$work/installed.png" "$work/capture.png")
  bare=$(scene_differs_by "$work/bare.png" "$work/capture.png")
  check "its frame shows the tile sheet: ${differ} pixels differ from the capture (without tiles: ${bare})" \
    bash -c "[ '${differ:-999999}' -le 13824 ] && [ '${bare:-0}' -gt 13824 ]"

  # Full screen on the 1280 x 1024 screen: twice 640 x 480 fits, three times does not, so
  # the frame is 1280 x 960 with 32 black rows above and below.
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key F11
  check "F11 makes the window fill the screen" wait_size "$wid" "1280 1024" 10
  # The window has its size before the first frame of that size is drawn into it.
  sleep 0.5
  import -window root "$work/full.png"
  check "black above and below the frame" all_black "$work/full.png" 1280x32+0+0 1280x32+0+992
  convert "$work/full.png" -crop 1280x960+0+32 +repage "$work/full-frame.png"
  convert "$work/full-frame.png" -sample 50% "$work/full-half.png"
  convert "$work/full-half.png" -sample 200% "$work/full-again.png"
  check "the frame is scaled by exactly 2: every pixel a 2 x 2 square" \
    [ "$(scene_differs_by "$work/full-frame.png" "$work/full-again.png")" = 0 ]
  differ=$(scene_differs_by "$work/full-half.png" "$work/capture.png")
  check "and shows the scene ($differ pixels differ from the capture at 1:1)" [ "${differ:-999999}" -le 13824 ]
  xdotool key F11
  check "F11 again restores the 640 x 480 window" wait_size "$wid" "640 480" 10
  xdotool key alt+Return
  check "Alt+Enter switches to full screen" wait_size "$wid" "1280 1024" 10
  xdotool key alt+Return
  check "and Alt+Enter again back" wait_size "$wid" "640 480" 10

  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  xdotool key Escape
  wait_exit "$game_pid" 5
  check "and Esc ends it with status 0 (status $status)" [ "$status" = 0 ]
else
  fail "the installed game's window appears" "$(head -n 3 "$elsewhere/err")"
fi

checks_summary installed-game
