#!/usr/bin/env bash
# The native Linux build: every GoogleTest suite through ctest (under a private Xvfb, so the
# window tests have a display), then the end-to-end checks that start the real game.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/xvfb.sh
maze_install_packages "${MAZE_PACKAGES[@]}" "${MAZE_TEST_PACKAGES[@]}"
maze_build
maze_start_xvfb
(cd build && ctest --output-on-failure -j"$(nproc)")
tests/e2e/run.sh build
