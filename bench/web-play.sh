#!/usr/bin/env bash
# The running browser game against its targets, walking (the arrows held in turn), figures
# printed, nothing judged:
#   - ticks and shown frames a second in Chromium at 1x, 4x, 6x and 10x DevTools CPU throttling
#     (4x is its mid-tier mobile preset, 6x its low-end one), and in Firefox ESR at 1x (it has
#     no throttling of its own);
#   - the same on a 3840x2160 viewport (DevTools' device metrics; Firefox's viewport);
#   - the page's own process's CPU (Chromium's renderer, Firefox's web content processes) over
#     SECONDS, against the native game's own CPU walking alike for as long under Xvfb.
#   bench/web-play.sh [--seconds S] [DIST_DIR]     (defaults: 20, dist/web)
# Needs what `./test.sh web` leaves behind: dist/web, build/maze, puppeteer-core in build-web/npm.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
source scripts/lib/x11.sh
source bench/web/lib.sh
source scripts/lib/cpu.sh
usage="usage: bench/web-play.sh [--seconds S] [DIST_DIR]"
seconds=$(leading_count --seconds 20 "$usage" "$@")
[ "${1:-}" = --seconds ] && shift 2
dist=${1:-dist/web}
need_site "$dist"
need_modules
[ -x build/maze ] || { echo "web-play: build/maze is missing; run ./test.sh web first" >&2; exit 1; }

serve_dir "$dist"
url="http://127.0.0.1:$port/index.html"

# play ENGINE RATE SECONDS [WxH]: one line of figures.
play() {
  /usr/bin/node bench/web/play.js "$modules" "$1" "$(browser_of "$1")" "$url" "$3" "$2" "${4:-}"
}

echo "web-play: $dist, walking"
for rate in 1 4 6 10; do play chromium "$rate" 10; done
play firefox 1 10
play chromium 1 10 3840x2160
play firefox 1 10 3840x2160

echo "web-play: CPU over $seconds s walking, the page's own process against the native game"
cpu_of() { sed -n 's/.*CPU *\([0-9.]*\) %.*/\1/p' <<<"$1"; }
line=$(play chromium 1 "$seconds")
echo "$line"
chromium_cpu=$(cpu_of "$line")
line=$(play firefox 1 "$seconds")
echo "$line"
firefox_cpu=$(cpu_of "$line")

# The native game, walking alike: the arrows held in turn, half a second each, through the
# X server's test extension.
start_xvfb
work=$(mktemp -d)
on_exit "rm -rf '$work'"
cp -r assets/. "$work/"
start_game "$work" "$repo/build/maze"
window=$(find_window "$game_pid" Form1 100)
[ -n "$window" ] || { echo "web-play: the native game's window did not show" >&2; exit 1; }
xdotool windowfocus "$window" 2>/dev/null || true
sleep 1
start=$(cpu_mark "$game_pid")
keys=(Right Down Left Up)
steps=$((seconds * 2))
for step in $(seq 0 $((steps - 1))); do
  key=${keys[$((step % 4))]}
  xdotool keydown "$key"
  sleep 0.5
  xdotool keyup "$key"
done
read -r _ native_cpu <<<"$(cpu_shares "$start" "$(cpu_mark "$game_pid")")"
stop_game "$game_pid"
native_cpu=$(printf '%.1f' "$native_cpu")
echo "native    1x  640x480 window: game process CPU $native_cpu %"
awk -v c="$chromium_cpu" -v f="$firefox_cpu" -v n="$native_cpu" 'BEGIN {
  printf "web-play: page process / native game: chromium %.2fx, firefox %.2fx\n", c / n, f / n }'
