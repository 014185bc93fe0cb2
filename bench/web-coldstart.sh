#!/usr/bin/env bash
# A first visit over a 10 Mbit/s link: the time to the game's first frame against the floor of
# the bytes that frame needs (the page, maze.js, maze.wasm and the tile sheet, as served,
# through the same link), served plain and with gzip, in headless Chromium and Firefox ESR,
# each run in a new browser profile; median of RUNS. Then the bytes sent per file in a first
# visit, to the first frame and in the 5 s after it. The link is bench/web/pace_server.py:
# bandwidth only, no round-trip delay.
#   bench/web-coldstart.sh [--runs N] [DIST_DIR]     (defaults: 3, dist/web)
# Needs what `./test.sh web` leaves behind: dist/web and puppeteer-core in build-web/npm.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/procs.sh
usage="usage: bench/web-coldstart.sh [--runs N] [DIST_DIR]"
runs=3
if [ "${1:-}" = "--runs" ]; then
  case "${2:-}" in
    "" | *[!0-9]* | 0) echo "web-coldstart: --runs wants a whole number of at least 1" >&2; echo "$usage" >&2; exit 2 ;;
  esac
  runs=$2
  shift 2
fi
dist=${1:-dist/web}
[ -f "$dist/index.html" ] || { echo "web-coldstart: $dist/index.html: no such file" >&2; exit 1; }
modules=build-web/npm/node_modules
[ -d "$modules/puppeteer-core" ] ||
  { echo "web-coldstart: $modules/puppeteer-core is missing; run ./test.sh web first" >&2; exit 1; }
rate=1250000  # 10 Mbit/s in bytes a second

# serve [--gzip]: the paced server on a port of the system's choosing; sets port.
serve() {
  local log pid
  log=$(mktemp)
  on_exit "rm -f '$log'"
  /usr/bin/python3 -u bench/web/pace_server.py "$dist" "$rate" "$@" >"$log" 2>&1 &
  pid=$!
  on_exit "stop_process $pid"
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$log")
    [ -n "$port" ] && return 0
    is_running "$pid" || break
    sleep 0.05
  done
  echo "web-coldstart: the paced server did not start: $(head -n 2 "$log")" >&2
  exit 1
}

for mode in plain gzip; do
  if [ "$mode" = gzip ]; then serve --gzip; else serve; fi
  for engine in chromium firefox; do
    executable=/usr/bin/chromium
    [ "$engine" = firefox ] && executable=/usr/bin/firefox-esr
    results=()
    for _ in $(seq 1 "$runs"); do
      results+=("$(/usr/bin/node bench/web/coldstart.js "$modules" "$engine" "$executable" \
        "http://127.0.0.1:$port/" 5)")
    done
    printf '%s\n' "${results[@]}" | /usr/bin/python3 bench/web/coldstart_report.py "$dist" "$mode" "$rate"
  done
done
