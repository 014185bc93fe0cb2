#!/usr/bin/env bash
# End-to-end checks of the window on a high-DPI desktop: on a private 3840 x 2160 X server, a
# desktop at 192 dpi, told by Xft.dpi in the resource database or by GDK_SCALE, opens the
# game at 1280 x 960 with every frame pixel a 2 x 2 square. Usage: high-dpi.sh BUILD_DIR
set -uo pipefail

build=$(cd "${1:?usage: high-dpi.sh BUILD_DIR}" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/x11.sh"
source "$repo/tests/e2e/game-dirs.sh"
maze="$build/maze"
capture="$build/maze-capture"
scratch_dir work

need xdotool xwininfo xrdb import compare convert || { checks_summary high-dpi; exit; }
# The later -screen replaces start_xvfb's own size. Without a client connected between xrdb
# and the game, Xvfb would reset and forget the resource database: -noreset.
start_xvfb -screen 0 3840x2160x24 -noreset || { fail "a 3840 x 2160 X server starts"; checks_summary high-dpi; exit; }

dir=$(make_dir)
(cd "$dir" && "$capture" --ticks 30 --out still.png) >"$work/cap.out" 2>&1 ||
  fail "maze-capture --ticks 30" "$(head -n 3 "$work/cap.out")"

# check_scaled_game LABEL [ENV...]: starts the game (with ENV) and checks its window.
check_scaled_game() {
  local label=$1 wid differ
  shift
  start_game "$dir" env "$@" "$maze"
  if wid=$(find_window "$game_pid" Form1 100 --onlyvisible); then
    wait_size "$wid" "1280 960" 3
    check "${label}: the window opens at 1280 x 960 (is $(client_size "$wid"))" \
      [ "$(client_size "$wid")" = "1280 960" ]
    sleep 0.3
    import -window "$wid" "$work/shot.png"
    # One pixel of each 2 x 2 block, enlarged again, is the picture itself only when every
    # block is one colour.
    convert "$work/shot.png" -sample 50% "$work/half.png"
    convert "$work/half.png" -sample 200% "$work/again.png"
    differ=$(compare -metric AE "$work/shot.png" "$work/again.png" null: 2>&1 | cut -d' ' -f1)
    check "${label}: every frame pixel is a 2 x 2 square (${differ} pixels differ)" [ "${differ:-1}" = 0 ]
    check "${label}: and the frame is the game's, as maze-capture draws it" \
      scene_matches "$work/half.png" "$dir/still.png"
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    xdotool key Escape
    wait_exit "$game_pid" 2
    check "${label}: Esc ends it with status 0" [ "$status" = 0 ]
  else
    fail "${label}: the window appears" "$(head -n 3 "$dir/err")"
  fi
  stop_game "$game_pid" && wait_window_gone Form1 5
}

echo 'Xft.dpi: 192' | xrdb -merge
check "xrdb holds Xft.dpi: 192" bash -c "xrdb -query | grep -q '^Xft.dpi:[[:space:]]*192$'"
check_scaled_game "Xft.dpi: 192"
xrdb -remove
check_scaled_game "GDK_SCALE=2" GDK_SCALE=2

# An unscaled desktop keeps the 640 x 480 window.
start_game "$dir" "$maze"
if wid=$(find_window "$game_pid" Form1 100 --onlyvisible); then
  sleep 0.5
  check "96 dpi: the window stays 640 x 480" [ "$(client_size "$wid")" = "640 480" ]
else
  fail "96 dpi: the window appears" "$(head -n 3 "$dir/err")"
fi
stop_game "$game_pid" && wait_window_gone Form1 5

checks_summary high-dpi
