# shellcheck shell=bash
# Sourced by test.sh: each stage's standard output copied into a log as it is shown, and one
# summary across the stages at the end from the counts the runners print: ctest's "N% tests
# passed, N tests failed out of N", pytest's closing "== N passed, N failed in S s ==", and
# the shell checks' "LABEL: N passed, N failed".
[ -n "${MAZE_LIB_SUMMARY:-}" ] && return 0
MAZE_LIB_SUMMARY=1
source "$(dirname "${BASH_SOURCE[0]}")/procs.sh"

# maze_run_logged LOG COMMAND...: runs COMMAND, its standard output shown and copied into LOG;
# returns its status.
maze_run_logged() {
  local log=$1 status copier out
  shift
  exec {out}> >(tee "$log")
  copier=$!
  "$@" >&"$out" && status=0 || status=$?
  exec {out}>&-
  # A daemon the command left behind (an agent, a wineserver) may hold the pipe open: tee gets
  # a few seconds to copy the end, never the daemon's whole life.
  local deadline=$(($(date +%s) + 10))
  while is_running "$copier" && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.05; done
  kill "$copier" 2>/dev/null || true
  return "$status"
}

# maze_stage_counts LOG: "PASSED FAILED DETAIL" from one stage's log, DETAIL saying which
# runner counted what ("ctest 532 passed, 0 failed; pytest 45 passed, 0 failed").
maze_stage_counts() {
  awk '
    function add(kind, p, f) { passed[kind] += p; failed[kind] += f; seen[kind] = 1 }
    match($0, /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/) {
      add("ctest", $NF - $4, $4); next
    }
    /^=+ .* in [0-9.]+s( \([0-9:]+\))? =+$/ {
      p = 0; f = 0; counted = 0
      for (i = 2; i < NF; i++) {
        word = $(i + 1); sub(/,$/, "", word)
        if ($i !~ /^[0-9]+$/) continue
        if (word == "passed") { p += $i; counted = 1 }
        else if (word == "failed" || word == "error" || word == "errors") { f += $i; counted = 1 }
      }
      if (counted) add("pytest", p, f)
      next
    }
    # A nested ./test.sh (the release runs one) prints a total of its own: not counted twice.
    /^[^ :=][^:]*: [0-9]+ passed, [0-9]+ failed$/ && $1 != "test.sh:" {
      add("checks", $(NF - 3), $(NF - 1)); next
    }
    END {
      total_p = 0; total_f = 0; detail = ""
      split("ctest pytest checks", kinds, " ")
      for (k = 1; k <= 3; k++) {
        kind = kinds[k]
        if (!seen[kind]) continue
        total_p += passed[kind]; total_f += failed[kind]
        detail = detail (detail == "" ? "" : "; ") kind " " passed[kind] " passed, " failed[kind] " failed"
      }
      print total_p, total_f, (detail == "" ? "no counts" : detail)
    }' "$1"
}

# maze_print_summary LOG_DIR FAILED_STAGE STATUS STAGE...: one row per stage that ran, then the
# totals as the last line. A stage that failed without a failed check counted (a build that
# broke) counts as one failure, so that the last line never reads 0 failed then.
maze_print_summary() {
  local logs=$1 failed_stage=$2 stage_status=$3 stage p f detail total_p=0 total_f=0
  shift 3
  echo "=== summary"
  for stage in "$@"; do
    read -r p f detail < <(maze_stage_counts "$logs/$stage.log")
    if [ "$stage" = "$failed_stage" ]; then
      detail+="; the stage failed with status $stage_status"
      [ "$f" -gt 0 ] || f=1
    fi
    printf '  %-9s %s\n' "$stage" "$detail"
    total_p=$((total_p + p))
    total_f=$((total_f + f))
  done
  echo "test.sh: $total_p passed, $total_f failed"
}
