#!/usr/bin/env bash
# The libFuzzer harnesses built with clang: the committed corpus and regression inputs
# replayed, then about 30 seconds of fuzzing per harness (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
maze_install_stage fuzz
command -v clang++ >/dev/null || { echo "fuzz: clang++ not found" >&2; exit 1; }
scripts/fuzz.sh 30
