#!/usr/bin/env bash
# The running game's cost on Wayland with no X server: the game starts with
# SDL_VIDEODRIVER=wayland under a private headless sway with one output of SIZE (default
# 1920x1080), windowed or (--fullscreen, F11) full screen; once its window shows and a second
# has passed, the CPU time of the game and of the compositor (every thread, user and system,
# from /proc) is read over SECONDS of wall time. Esc then ends the game, which prints its own
# MAZE_STATS line. Without --walk nothing else is pressed: the player stands and the frame is
# the same tick after tick. With --walk the left and right arrows are held in turn, 0.6 s
# each, the whole time, as measure-game.sh's --walk holds them: the light moves with the
# player and most of the frame's rows change every tick.
#
# Usage: scripts/measure-wayland.sh [--seconds S] [--size WxH] [--fullscreen] [--walk] [GAME]
# GAME defaults to build-play/maze, built as ./play.sh builds it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/measure-wayland.sh [--seconds S] [--size WxH] [--fullscreen] [--walk] [GAME]"

seconds=20
size=1920x1080
fullscreen=0
walk=0
game=
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=${2:?$usage}; shift 2 ;;
    --size) size=${2:?$usage}; shift 2 ;;
    --fullscreen) fullscreen=1; shift ;;
    --walk) walk=1; shift ;;
    -h|--help) echo "$usage"; exit 0 ;;
    -*) echo "measure-wayland: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
    *) game=$1; shift ;;
  esac
done
case "$seconds" in
  ''|*[!0-9]*) echo "measure-wayland: --seconds takes a whole number" >&2; exit 2 ;;
esac
[ "$seconds" -gt 0 ] || { echo "measure-wayland: --seconds must be at least 1" >&2; exit 2; }
[[ "$size" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] ||
  { echo "measure-wayland: --size takes WIDTHxHEIGHT, such as 3840x2160" >&2; exit 2; }

source "$repo/scripts/install-deps.sh"
maze_install_packages "${MAZE_PLAY_PACKAGES[@]}" "${MAZE_WAYLAND_TEST_PACKAGES[@]}"
if [ -z "$game" ]; then
  (cd "$repo" && maze_build_play >/dev/null)
  game=$repo/build-play/maze
fi
[ -x "$game" ] || { echo "measure-wayland: $game: no such program" >&2; exit 2; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")

source "$repo/scripts/lib/wayland.sh"
source "$repo/scripts/lib/cpu.sh"
scratch_dir work
unset DISPLAY
start_sway "$size"

cp -r "$repo/assets/." "$work/"
start_game "$work" env SDL_VIDEODRIVER=wayland MAZE_STATS=1 "$game"
if ! wait_sway_size "$game_pid" 640x480 10; then
  echo "measure-wayland: the game's window did not show: $(head -n 3 "$work/err")" >&2
  exit 1
fi
if [ "$fullscreen" = 1 ]; then
  wtype -k F11
  wait_sway_size "$game_pid" "$size" 5 ||
    { echo "measure-wayland: F11 did not make the window $size" >&2; exit 1; }
fi
if [ "$walk" = 1 ]; then
  # Typed once the game runs, as the checks type (see sway_fresh_keyboard). It starts 6 pixels
  # from the corridor's right end: left first.
  (while :; do wtype -P Left -s 600 -p Left -P Right -s 600 -p Right; done) &
  walker_pid=$!
  on_exit "kill $walker_pid 2>/dev/null"
fi
sleep 1

start=$(cpu_mark "$game_pid" "$MAZE_SWAY_PID")
sleep "$seconds"
read -r wall game_cpu sway_cpu <<<"$(cpu_shares "$start" "$(cpu_mark "$game_pid" "$MAZE_SWAY_PID")")"
if [ "$walk" = 1 ]; then
  kill "$walker_pid" 2>/dev/null || true
  wait "$walker_pid" 2>/dev/null || true
fi

wtype -k Escape
wait_exit "$game_pid" 5
if [ "$status" != 0 ]; then
  echo "measure-wayland: the game ended with status $status after Esc: $(head -n 3 "$work/err")" >&2
  exit 1
fi

mode=windowed
[ "$fullscreen" = 1 ] && mode="full screen"
if [ "$walk" = 1 ]; then mode="$mode, walking"; else mode="$mode, standing"; fi
awk -v s="$wall" -v game="$game_cpu" -v sway="$sway_cpu" -v size="$size" -v mode="$mode" 'BEGIN {
  printf "measure-wayland: %.1f s on a %s output, %s\n", s, size, mode
  printf "measure-wayland: CPU game %.2f %%, compositor %.2f %%, together %.2f %% of one core\n",
    game, sway, game + sway
}'
grep '^maze: .* ticks in ' "$work/err" || { echo "measure-wayland: the game printed no statistics" >&2; exit 1; }
