#!/usr/bin/env bash
# The running game's CPU share and pace, measured as a player's machine would see them: the
# game starts under a private Xvfb (1280 x 1024, or --screen WxH) and, with --fullscreen, is
# put in full screen by F11 under a window manager. Once its window shows at its size and a
# second has passed, its CPU time and its X server's (every thread, user and system, from
# /proc) are read over SECONDS of wall time. Beside it, in the same seconds, a bare loop
# (bench/shm-put-loop.c) puts a frame of the size the game shows (640 x 480, or the frame
# enlarged as full screen enlarges it) 100 times a second through MIT-SHM on a second Xvfb of
# the same size; the paired figure is game + its X server against loop + its X server, which
# a machine busy with other work changes for both alike. Esc then ends the game, and it prints
# its own MAZE_STATS line (ticks per second, tick intervals, time in a tick). --busy N keeps N
# shell loops spinning beside it all the while, as on a loaded machine. Without --walk nothing
# is pressed: the player stands while the figures wander (out of sight), and the frame is the
# same tick after tick. With --walk the left and right arrows are held in turn, 0.6 s each,
# the whole time: the player walks to and fro in the corridor it starts in (120 pixels of its
# 150) and the light moves with it, as in play. The bare loop is the same either way.
#
# Usage: scripts/measure-game.sh [--seconds S] [--busy N] [--screen WxH] [--fullscreen] [--walk]
#                                [GAME]
# GAME defaults to build-play/maze, built as ./play.sh builds it. A GAME ending in .exe (the
# Windows build, scripts/build-windows.sh) runs under Wine in the prefix wineprefix/ beside it,
# made on first use; its figure is the Windows program's process, with Wine's Direct3D in it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/measure-game.sh [--seconds S] [--busy N] [--screen WxH] [--fullscreen] [--walk] [GAME]"

seconds=30
busy=0
screen=1280x1024
fullscreen=0
walk=0
game=
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=${2:?$usage}; shift 2 ;;
    --busy) busy=${2:?$usage}; shift 2 ;;
    --screen) screen=${2:?$usage}; shift 2 ;;
    --fullscreen) fullscreen=1; shift ;;
    --walk) walk=1; shift ;;
    -h|--help) echo "$usage"; exit 0 ;;
    -*) echo "measure-game: unknown option '$1'" >&2; echo "$usage" >&2; exit 2 ;;
    *) game=$1; shift ;;
  esac
done
case "$seconds$busy" in
  *[!0-9]*) echo "measure-game: --seconds and --busy take whole numbers" >&2; exit 2 ;;
esac
[ "$seconds" -gt 0 ] || { echo "measure-game: --seconds must be at least 1" >&2; exit 2; }
if ! [[ "$screen" =~ ^([0-9]{3,5})x([0-9]{3,5})$ ]] || [ "${BASH_REMATCH[1]}" -lt 640 ] ||
  [ "${BASH_REMATCH[2]}" -lt 480 ] || [ "${BASH_REMATCH[1]}" -gt 16384 ] || [ "${BASH_REMATCH[2]}" -gt 16384 ]; then
  echo "measure-game: --screen takes WxH, at least 640x480 and at most 16384x16384, not '$screen'" >&2
  exit 2
fi
screen_w=${BASH_REMATCH[1]}
screen_h=${BASH_REMATCH[2]}

source "$repo/scripts/install-deps.sh"
maze_install_packages "${MAZE_PLAY_PACKAGES[@]}" xvfb xauth xdotool x11-utils evilwm libx11-dev libxext-dev
if [ -z "$game" ]; then
  (cd "$repo" && maze_build_play >/dev/null)
  game=$repo/build-play/maze
fi
case "$game" in
  *.exe) [ -f "$game" ] || { echo "measure-game: $game: no such program" >&2; exit 2; } ;;
  *) [ -x "$game" ] || { echo "measure-game: $game: no such program" >&2; exit 2; } ;;
esac
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")

source "$repo/scripts/lib/x11.sh"
source "$repo/scripts/lib/cpu.sh"
scratch_dir work
# The bare loop, built here so that it needs no benchmark build.
cc -O2 -Wall -Wextra -o "$work/shm-put-loop" "$repo/bench/shm-put-loop.c" -lXext -lX11

export MAZE_XVFB_SCREEN=$screen
start_xvfb
loop_display=$DISPLAY
loop_server=$MAZE_XVFB_PID
start_xvfb
game_server=$MAZE_XVFB_PID
run=("$game")
if [[ "$game" == *.exe ]]; then
  command -v wine >/dev/null || { echo "measure-game: wine is not installed (./test.sh windows installs it)" >&2; exit 2; }
  WINEPREFIX=$(dirname "$game")/wineprefix
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine's desktop process belongs to its server: a server left from another display would
  # open the game's window there.
  wineserver -k 2>/dev/null || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || { echo "measure-game: wineboot failed in $WINEPREFIX" >&2; exit 1; }
  fi
  # Wine's Direct3D worker thread stalls single frames for seconds on a loaded machine.
  wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1
  on_exit 'wineserver -k 2>/dev/null'
  run=(wine "$game")
fi
# Full screen is the window manager's to grant, as on every desktop.
[ "$fullscreen" = 0 ] || start_wm

for _ in $(seq 1 "$busy"); do
  (while :; do :; done) &
  on_exit "kill $! 2>/dev/null"
done

# The game reads ./tiles.bmp: a copy of the assets is its folder, and its output stays there.
cp -r "$repo/assets/." "$work/"
MAZE_STATS=1 start_game "$work" "${run[@]}"
running() { is_running "$game_pid"; }

window=
# Wine starts slowly: a minute for its window, ten seconds for the game's own.
tries=100
[ "${#run[@]}" = 1 ] || tries=600
for _ in $(seq 1 "$tries"); do
  window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Form1$' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  running || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "measure-game: the game's window did not show: $(head -n 3 "$work/err")" >&2
  exit 1
fi
if [ "$fullscreen" = 1 ]; then
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --window "$window" F11
  wait_size "$window" "$screen_w $screen_h" 10 || {
    echo "measure-game: F11 did not make the window ${screen_w} x ${screen_h} (it is $(client_size "$window"))" >&2
    exit 1
  }
  # The frame full screen shows: the largest whole multiple of 640 x 480 that fits.
  scale=$((screen_w / 640 < screen_h / 480 ? screen_w / 640 : screen_h / 480))
  loop_args="$((640 * scale)) $((480 * scale))"
else
  scale=1
  loop_args="640 480 640 480"
fi
if [ "$walk" = 1 ]; then
  # xdotool's keydown goes to the focused window, as a player's keys do.
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  # It starts 6 pixels from the corridor's right end: left first.
  (while :; do
    for arrow in Left Right; do
      xdotool keydown "$arrow"
      sleep 0.6
      xdotool keyup "$arrow"
    done
  done) &
  walker_pid=$!
  on_exit "kill $walker_pid 2>/dev/null; xdotool keyup Left Right 2>/dev/null"
fi
# The loop runs a second before and after the measured seconds.
# shellcheck disable=SC2086 # the words are meant to split
DISPLAY=$loop_display "$work/shm-put-loop" $((seconds + 2)) $loop_args >"$work/loop.out" 2>"$work/loop.err" &
loop_pid=$!
on_exit "kill $loop_pid 2>/dev/null"
sleep 1

# The game, its X server, the bare loop and its X server.
measured=("$game_pid" "$game_server" "$loop_pid" "$loop_server")
start=$(cpu_mark "${measured[@]}")
sleep "$seconds"
read -r wall cpu game_x loop loop_x <<<"$(cpu_shares "$start" "$(cpu_mark "${measured[@]}")")"
wait "$loop_pid" || { echo "measure-game: the bare loop failed: $(head -n 3 "$work/loop.err")" >&2; exit 1; }

if [ "$walk" = 1 ]; then
  kill "$walker_pid" 2>/dev/null || true
  wait "$walker_pid" 2>/dev/null || true
  xdotool keyup Left Right 2>/dev/null || true
fi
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

mode=windowed
[ "$fullscreen" = 0 ] || mode="full screen, scale $scale"
if [ "$walk" = 1 ]; then mode="$mode, walking"; else mode="$mode, standing"; fi
awk -v s="$wall" -v cpu="$cpu" -v game_x="$game_x" -v loop="$loop" -v loop_x="$loop_x" \
  -v screen="$screen" -v mode="$mode" -v busy="$busy" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
  'BEGIN {
    printf "measure-game: %.1f s, %d busy processes beside it, load %s\n", s, busy, load
    printf "measure-game: CPU %.2f %% of one core\n", cpu
    g = cpu + game_x
    l = loop + loop_x
    printf "measure-game: screen %s, %s: game %.1f %% + its X %.1f %% = %.1f %%; bare loop %.1f %% + its X %.1f %% = %.1f %%; ratio %.2fx\n",
      screen, mode, cpu, game_x, g, loop, loop_x, l, (l > 0 ? g / l : 0)
  }'
stats=$(grep '^maze: .* ticks in ' "$work/err" || true)
if [ -z "$stats" ]; then
  echo "measure-game: the game printed no statistics: $(head -n 3 "$work/err")" >&2
  exit 1
fi
echo "$stats"
