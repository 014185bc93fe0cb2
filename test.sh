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
for stage in "${stages[@]}"; do
  echo "=== stage: ${stage}"
  start=$(date +%s)
  "tests/stages/${stage}.sh"
  echo "=== stage ${stage} passed in $(($(date +%s) - start)) s"
done
