#!/usr/bin/env bash
# The running game's CPU share and pace, measured as a player's machine would see them: the
# game starts under a private Xvfb, and once its window shows and a second has passed, its CPU
# time (every thread, user and system, from /proc) is read over SECONDS of wall time. Esc then
# ends it, and it prints its own MAZE_STATS line (ticks per second, tick intervals, time in a
# tick). --busy N keeps N shell loops spinning beside it all the while, as on a loaded machine.
# Nothing is pressed: the player stands while the figures wander.
#
# Usage: scripts/measure-game.sh [--seconds S] [--busy N] [GAME]
# GAME defaults to build-play/maze, built as ./play.sh builds it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/measure-game.sh [--seconds S] [--busy N] [GAME]"

seconds=30
busy=0
game=
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=${2:?$usage}; shift 2 ;;
    --busy) busy=${2:?$usage}; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    -*) echo "measure-game: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
    *) game=$1; shift ;;
  esac
done
case "$seconds$busy" in
  *[!0-9]*) echo "measure-game: --seconds and --busy take whole numbers" >&2; exit 2 ;;
esac
[ "$seconds" -gt 0 ] || { echo "measure-game: --seconds must be at least 1" >&2; exit 2; }

source "$repo/scripts/install-deps.sh"
maze_install_packages "${MAZE_PLAY_PACKAGES[@]}" xvfb xauth xdotool x11-utils
if [ -z "$game" ]; then
  (cd "$repo" && maze_build_play >/dev/null)
  game=$repo/build-play/maze
fi
[ -x "$game" ] || { echo "measure-game: $game: no such program" >&2; exit 2; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")

source "$repo/scripts/lib/x11.sh"
scratch_dir work
start_xvfb

for _ in $(seq 1 "$busy"); do
  (while :; do :; done) &
  on_exit "kill $! 2>/dev/null"
done

# The game reads ./tiles.bmp: a copy of the assets is its folder, and its output stays there.
cp -r "$repo/assets/." "$work/"
MAZE_STATS=1 start_game "$work" "$game"
running() { is_running "$game_pid"; }

window=
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Form1$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  running || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "measure-game: the game's window did not show: $(head -n 3 "$work/err")" >&2
  exit 1
fi
sleep 1

# utime and stime, in clock ticks, for the whole process (the fields after the name).
cpu_ticks() { sed 's/^.*) //' "/proc/$game_pid/stat" | awk '{print $12 + $13}'; }
ticks_per_second=$(getconf CLK_TCK)
start_ticks=$(cpu_ticks)
start_time=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_time=$(date +%s%N)

xdotool key --window "$window" Escape 2>/dev/null || true
wait_exit "$game_pid" 5
if [ "$status" = timeout ]; then
  echo "measure-game: the game did not end within 5 s of the Esc release" >&2
  exit 1
elif [ "$status" != 0 ]; then
  # A crash on the way out is a fault of the game, whatever it measured before.
  echo "measure-game: the game ended with status $status after Esc: $(head -n 3 "$work/err")" >&2
  exit 1
fi

awk -v cpu=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" \
  -v ns=$((end_time - start_time)) -v busy="$busy" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
  'BEGIN {
    printf "measure-game: %.1f s, %d busy processes beside it, load %s\n", ns / 1e9, busy, load
    printf "measure-game: CPU %.2f %% of one core\n", 100 * cpu / hz / (ns / 1e9)
  }'
stats=$(grep '^maze: .* ticks in ' "$work/err" || true)
if [ -z "$stats" ]; then
  echo "measure-game: the game printed no statistics: $(head -n 3 "$work/err")" >&2
  exit 1
fi
echo "$stats"
