#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test stage; `./test.sh STAGE...` runs only
# the named ones (each is tests/stages/STAGE.sh). With no arguments every stage runs, as CI does.
set -euo pipefail
cd "$(dirname "$0")"
all_stages=(native package sanitize fuzz windows web arm64 release)
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
  if [ ! -x "tests/stages/${stage}.sh" ]; then
    echo "test.sh: unknown stage '${stage}' (stages: ${all_stages[*]})" >&2
    exit 2
  fi
done
# Every stage's packages before the first stage builds anything (scripts/install-deps.sh).
source scripts/install-deps.sh
start=$(date +%s)
maze_install_stages "${stages[@]}"
echo "=== the packages of ${stages[*]} are installed ($(($(date +%s) - start)) s)"
# Each stage's output is also kept, for the one summary at the end; the first stage to fail
# ends the run, after the summary, with its status.
source scripts/lib/summary.sh
summary_logs=$(mktemp -d "${TMPDIR:-/tmp}/maze-test.XXXXXX")
on_exit "rm -rf '$summary_logs'"
ran=()
failed_stage=
stage_status=0
for stage in "${stages[@]}"; do
  echo "=== stage: ${stage}"
  start=$(date +%s)
  ran+=("$stage")
  maze_run_logged "$summary_logs/${stage}.log" "tests/stages/${stage}.sh" && stage_status=0 ||
    stage_status=$?
  if [ "$stage_status" -ne 0 ]; then
    echo "=== stage ${stage} failed with status ${stage_status} after $(($(date +%s) - start)) s"
    failed_stage=$stage
    break
  fi
  echo "=== stage ${stage} passed in $(($(date +%s) - start)) s"
done
maze_print_summary "$summary_logs" "$failed_stage" "$stage_status" "${ran[@]}"
exit "$stage_status"
