#!/usr/bin/env bash
# End-to-end checks of the game on Wayland with no X server: under sway's headless backend
# the window appears, shows the frames maze-capture draws, takes keys, goes full screen and
# back, and ends on Esc, and an output at scale 2 shows it at twice its size, crisp; weston's
# headless backend, which offers no seat, is refused with one line instead of a crash.
# Usage: wayland.sh BUILD_DIR
set -uo pipefail

build=$(cd "${1:?usage: wayland.sh BUILD_DIR}" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/wayland.sh"
# all_black
source "$repo/scripts/lib/x11.sh"
source "$repo/tests/e2e/game-dirs.sh"
maze="$build/maze"
capture="$build/maze-capture"
scratch_dir work
# No X server may serve the game here.
unset DISPLAY

need sway swaymsg grim wtype weston jq compare convert identify || { checks_summary wayland; exit; }

# The output is twice the frame and more: full screen shows it at 2x, centred.
output=1920x1080
start_sway "$output" || { fail "a headless sway starts"; checks_summary wayland; exit; }

dir=$(make_dir)
(cd "$dir" && "$capture" --ticks 30 --out still.png && "$capture" --ticks 300 --keys 'U*300' --out up.png) \
  >"$work/cap.out" 2>&1 || fail "maze-capture" "$(head -n 3 "$work/cap.out")"

# shot FILE: the game's window as the compositor shows it.
shot() { grim -g "$(sway_window_geometry)" "$1"; }

for driver in wayland ""; do
  label=${driver:+SDL_VIDEODRIVER=wayland}
  label=${label:-WAYLAND_DISPLAY alone}
  sway_fresh_keyboard || fail "${label}: a keyboard for the game"
  start_game "$dir" env ${driver:+SDL_VIDEODRIVER=$driver} "$maze"
  if wait_sway_size "$game_pid" 640x480 10; then
    pass "${label}: the window appears at 640 x 480"
  else
    fail "${label}: the window appears at 640 x 480" "$(sway_window_geometry) $(head -n 3 "$dir/err")"
    stop_game "$game_pid"
    continue
  fi
  sleep 0.5
  shot "$work/still.png"
  check "${label}: it shows the frame maze-capture draws" scene_matches "$work/still.png" "$dir/still.png"
  if [ -z "$driver" ]; then
    wtype -k Escape
    wait_exit "$game_pid" 2
    check "${label}: Esc ends it with status 0" [ "$status" = 0 ]
    stop_game "$game_pid"
    continue
  fi

  # Held until the wall stops the player, as run.sh does under X.
  wtype -P Up -s 1200 -p Up
  sleep 0.2
  shot "$work/up.png"
  check "${label}: holding Up walks the player up to the wall, as maze-capture's U*300" \
    scene_matches "$work/up.png" "$dir/up.png"

  wtype -k F11
  wait_sway_size "$game_pid" "$output" 3
  sleep 0.3
  check "${label}: F11 makes the window full screen ($(sway_window_geometry))" \
    [ "$(sway_window_fullscreen)" = 1 -a "$(sway_window_geometry)" = "0,0 $output" ]
  grim "$work/full.png"
  # 1920 x 1080 holds the frame twice: 1280 x 960 at (320, 60), black all round.
  check "${label}: black bars round the frame" \
    all_black "$work/full.png" 1920x60+0+0 1920x60+0+1020 320x1080+0+0 320x1080+1600+0
  convert "$work/full.png" -crop 1280x960+320+60 +repage "$work/full-frame.png"
  convert "$work/full-frame.png" -sample 50% "$work/full-half.png"
  convert "$work/full-half.png" -sample 200% "$work/full-again.png"
  differ=$(compare -metric AE "$work/full-frame.png" "$work/full-again.png" null: 2>&1 | cut -d' ' -f1)
  check "${label}: every frame pixel is a 2 x 2 square (${differ} pixels differ)" [ "${differ:-1}" = 0 ]
  check "${label}: and the frame is the game's" scene_matches "$work/full-half.png" "$dir/up.png"

  wtype -k F11
  wait_sway_size "$game_pid" 640x480 3
  check "${label}: F11 again gives the 640 x 480 window ($(sway_window_geometry))" \
    [ "$(sway_window_fullscreen)" = 0 -a "$(sway_window_geometry | cut -d' ' -f2)" = 640x480 ]
  sleep 0.3
  shot "$work/back.png"
  check "${label}: showing the frame 1:1" scene_matches "$work/back.png" "$dir/up.png"

  wtype -k Escape
  start=$(date +%s%N)
  wait_exit "$game_pid" 2
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  check "${label}: releasing Esc ends the game with status 0 within a second (${elapsed_ms} ms)" \
    [ "$status" = 0 ]
  stop_game "$game_pid"
done

# --- An output at scale 2: the compositor enlarges the 640 x 480 window itself, and sway's
# filter keeps whole scales crisp: 1280 x 960 screen pixels, each frame pixel a 2 x 2 square ---
swaymsg output HEADLESS-1 scale 2 >/dev/null
sway_fresh_keyboard || fail "scale 2: a keyboard for the game"
start_game "$dir" env SDL_VIDEODRIVER=wayland "$maze"
if wait_sway_size "$game_pid" 640x480 10; then
  sleep 0.5
  grim -s 2 -g "$(sway_window_geometry)" "$work/scaled.png"
  check "scale 2: the window is 1280 x 960 screen pixels" \
    [ "$(identify -format '%w %h' "$work/scaled.png")" = "1280 960" ]
  convert "$work/scaled.png" -sample 50% "$work/scaled-half.png"
  convert "$work/scaled-half.png" -sample 200% "$work/scaled-again.png"
  differ=$(compare -metric AE "$work/scaled.png" "$work/scaled-again.png" null: 2>&1 | cut -d' ' -f1)
  check "scale 2: every frame pixel is a 2 x 2 square (${differ} pixels differ)" [ "${differ:-1}" = 0 ]
  check "scale 2: and the frame is the game's" scene_matches "$work/scaled-half.png" "$dir/still.png"
  wtype -k Escape
  wait_exit "$game_pid" 2
  check "scale 2: Esc ends it with status 0" [ "$status" = 0 ]
else
  fail "scale 2: the window appears" "$(sway_window_geometry) $(head -n 3 "$dir/err")"
fi
stop_game "$game_pid"
swaymsg output HEADLESS-1 scale 1 >/dev/null

# --- weston's headless backend: no seat ---
(
  passed=0
  failed=0
  start_weston 1280x1024 || { fail "a headless weston starts"; exit 1; }
  for driver in wayland ""; do
    label=${driver:+SDL_VIDEODRIVER=wayland}
    label=${label:-WAYLAND_DISPLAY alone}
    start_game "$dir" env ${driver:+SDL_VIDEODRIVER=$driver} "$maze"
    wait_exit "$game_pid" 10
    check "weston, ${label}: the game exits with status 1, not a crash (status ${status})" [ "$status" = 1 ]
    check "weston, ${label}: saying in one line why" \
      bash -c "[ \"\$(wc -l <'$dir/err')\" = 1 ] && grep -q 'offers no seat' '$dir/err'"
    echo "  $(cat "$dir/err")"
  done
  checks_summary weston >/dev/null
  echo "$passed $failed" >"$work/weston.counts"
)
read -r weston_passed weston_failed <"$work/weston.counts" 2>/dev/null || weston_failed=1
passed=$((passed + ${weston_passed:-0}))
failed=$((failed + ${weston_failed:-0}))

checks_summary wayland
