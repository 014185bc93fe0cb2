#!/usr/bin/env bash
# A first visit over a 10 Mbit/s link: the time to the game's first frame against the floor of
# the bytes that frame needs (the page, maze.js if beside it, maze.wasm and the tile sheet, as
# served, through the same link), served plain and with gzip, in headless Chromium and Firefox ESR,
# each run in a new browser profile; median of RUNS. Then the bytes sent per file in a first
# visit, to the first frame and in the 5 s after it. The link is bench/web/pace_server.py:
# bandwidth only, no round-trip delay.
#   bench/web-coldstart.sh [--runs N] [DIST_DIR]     (defaults: 3, dist/web)
# Needs what `./test.sh web` leaves behind: dist/web and puppeteer-core in build-web/npm.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/web/lib.sh
usage="usage: bench/web-coldstart.sh [--runs N] [DIST_DIR]"
runs=$(leading_count --runs 3 "$usage" "$@")
[ "${1:-}" = --runs ] && shift 2
dist=${1:-dist/web}
need_site "$dist"
need_modules
rate=1250000  # 10 Mbit/s in bytes a second

# serve [--gzip]: the paced server on a port of the system's choosing; sets port.
serve() {
  start_server "the paced server" 's/^port \([0-9]*\)$/\1/p' \
    /usr/bin/python3 -u bench/web/pace_server.py "$dist" "$rate" "$@"
}

for mode in plain gzip; do
  if [ "$mode" = gzip ]; then serve --gzip; else serve; fi
  for engine in chromium firefox; do
    executable=$(browser_of "$engine")
    results=()
    for _ in $(seq 1 "$runs"); do
      results+=("$(/usr/bin/node bench/web/coldstart.js "$modules" "$engine" "$executable" \
        "http://127.0.0.1:$port/" 5)")
    done
    printf '%s\n' "${results[@]}" | /usr/bin/python3 bench/web/coldstart_report.py "$dist" "$mode" "$rate"
  done
done
