#!/usr/bin/env bash
# The game's tick in the browser against the native one, from one run: the mean tick of a
# 3,000-tick scripted walk in the page's test mode (index.html?ticks=3000&keys=...), median of
# RUNS page loads, in headless Chromium and Firefox ESR; then bench-tick's BM_GameTick.
#   bench/web-tick.sh [--runs N] [DIST_DIR...]     (default: dist/web)
# Several DIST_DIRs compare builds (a copy of an older dist/web, say) in the same run. Needs
# what `./test.sh web` leaves behind: dist/web, build/, and puppeteer-core in build-web/npm.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/web/lib.sh
usage="usage: bench/web-tick.sh [--runs N] [DIST_DIR...]"
runs=$(leading_count --runs 5 "$usage" "$@")
[ "${1:-}" = --runs ] && shift 2
dists=("$@")
[ ${#dists[@]} -eq 0 ] && dists=(dist/web)
need_modules

walk='R*200,D*200,L*400,U*400,R*400,DR*300,UL*300,D*200,L*200,-*400'
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for dist in "${dists[@]}"; do
  need_site "$dist"
  serve_dir "$dist"
  url="http://127.0.0.1:$port/index.html?ticks=3000&keys=$walk"
  for engine in chromium firefox; do
    executable=$(browser_of "$engine")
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
