#!/usr/bin/env bash
# What the browser itself costs a page that shows 640 x 480 frames on every animation frame,
# without the game (bench/web/floor.html), in headless Chromium and Firefox ESR: the page's
# own process's CPU over SECONDS for a page at rest, animation frames that do nothing, a
# whole-frame put each frame (from a plain ImageData, from a view of wasm memory as the game
# puts, and copied out of that memory first; with the controllers asked for first), one
# rectangle of 60,160 pixels, 30 rectangles of 2,000, and the canvas drawn from a worker
# (animation frames only, and a whole put on each). Beside the page's process it prints the
# whole browser's CPU, its GPU and network processes included.
# Beside bench/web-play.sh's figure for the game it says how much of the page's CPU is the
# browser's, whatever the game does. Figures printed, nothing judged.
#   bench/web-floor.sh [--seconds S] [MODE...]    (defaults: 20, every mode of floor.html)
# Needs puppeteer-core in build-web/npm, as `./test.sh web` leaves it.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/web/lib.sh
usage="usage: bench/web-floor.sh [--seconds S] [MODE...]"
seconds=$(leading_count --seconds 20 "$usage" "$@")
[ "${1:-}" = --seconds ] && shift 2
modes=("$@")
[ $# -gt 0 ] || modes=(idle frames whole memory copied pads rect strips wframes worker)
need_modules

serve_dir bench/web
url="http://127.0.0.1:$port/floor.html"
echo "web-floor: the page's own process over $seconds s, 640 x 480 canvas, 1024 x 768 viewport"
for engine in chromium firefox; do
  /usr/bin/node bench/web/floor.js "$modules" "$engine" "$(browser_of "$engine")" "$url" \
    "$seconds" "${modes[@]}"
done
