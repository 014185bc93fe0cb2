#!/usr/bin/env bash
# The game's tick in the browser against the native one, from one run: the mean tick of a
# 3,000-tick scripted walk in the page's test mode (index.html?ticks=3000&keys=...), median of
# RUNS page loads, in headless Chromium and Firefox ESR; then bench-tick's BM_GameTick.
#   bench/web-tick.sh [--runs N] [DIST_DIR...]     (default: dist/web)
# Several DIST_DIRs compare builds (a copy of an older dist/web, say) in the same run. Needs
# what `./test.sh web` leaves behind: dist/web, build/, and puppeteer-core in build-web/npm.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/procs.sh
usage="usage: bench/web-tick.sh [--runs N] [DIST_DIR...]"
runs=5
if [ "${1:-}" = "--runs" ]; then
  case "${2:-}" in
    "" | *[!0-9]* | 0) echo "web-tick: --runs wants a whole number of at least 1" >&2; echo "$usage" >&2; exit 2 ;;
  esac
  runs=$2
  shift 2
fi
dists=("$@")
[ ${#dists[@]} -eq 0 ] && dists=(dist/web)
modules=build-web/npm/node_modules
[ -d "$modules/puppeteer-core" ] ||
  { echo "web-tick: $modules/puppeteer-core is missing; run ./test.sh web first" >&2; exit 1; }

walk='R*200,D*200,L*400,U*400,R*400,DR*300,UL*300,D*200,L*200,-*400'
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Serves DIR on 127.0.0.1 at a port of the system's choosing, once it answers; sets port.
serve() {
  local dir=$1 log pid
  log=$(mktemp)
  on_exit "rm -f '$log'"
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$dir" >"$log" 2>&1 &
  pid=$!
  on_exit "stop_process $pid"
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^Serving HTTP on [0-9.]* port \([0-9]*\).*/\1/p' "$log")
    [ -n "$port" ] && return 0
    is_running "$pid" || break
    sleep 0.05
  done
  echo "web-tick: the server for $dir did not start: $(head -n 2 "$log")" >&2
  exit 1
}
for dist in "${dists[@]}"; do
  [ -f "$dist/index.html" ] || { echo "web-tick: $dist/index.html: no such file" >&2; exit 1; }
  serve "$dist"
  url="http://127.0.0.1:$port/index.html?ticks=3000&keys=$walk"
  for engine in chromium firefox; do
    executable=/usr/bin/chromium
    [ "$engine" = firefox ] && executable=/usr/bin/firefox-esr
    times=$(/usr/bin/node bench/web/tick.js "$modules" "$engine" "$executable" "$url" "$runs")
    printf '%-28s %-9s mean tick %.3f ms (median of %d runs: %s)\n' "$dist" "$engine" \
      "$(median <<<"$times")" "$runs" "$(echo $times | tr ' ' ',')"
  done
done

cmake --build build --target bench-tick >/dev/null
build/bench/bench-tick --benchmark_filter='BM_GameTick/' 2>/dev/null |
  awk '/BM_GameTick\/.*_(mean|median) / {
    kind = $1; sub(/.*_/, "", kind)
    printf "%-28s %-9s BM_GameTick %s %s ms (CPU %s ms)\n", "native", "", kind, $2, $4}'
