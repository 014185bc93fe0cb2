#!/usr/bin/env bash
# The libFuzzer harnesses built with clang: the committed corpus and regression inputs
# replayed, then about 30 seconds of fuzzing per harness (scripts/fuzz.sh, judged by
# tests/system/fuzz/).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
maze_install_stage fuzz
command -v clang++ >/dev/null || { echo "fuzz: clang++ not found" >&2; exit 1; }
# scripts/fuzz.sh builds and runs the harnesses; the checks judge each step.
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/fuzz --fuzz-seconds=30
