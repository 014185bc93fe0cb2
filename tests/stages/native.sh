#!/usr/bin/env bash
# The native Linux build: every GoogleTest suite through ctest (under a private Xvfb, so the
# window tests have a display), then the end-to-end checks that start the real game (under X,
# full screen on a 3840 x 2160 screen, on a high-DPI X desktop, on Wayland with no X server), the
# bad tile sheets, a minute of play watching the game's memory, and the measuring script.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/lib/x11.sh
maze_install_stage native
maze_build
start_xvfb
(cd build && ctest --output-on-failure -j"$(nproc)")
# The window tests again on a display that shares no memory with its clients, as a remote one
# does: frames then reach the window through SDL's window surface.
(start_xvfb -extension MIT-SHM && build/tests/sdl/sdl_tests --gtest_brief=1)
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/game --build=build
tests/e2e/high-dpi.sh build
tests/e2e/wayland.sh build
tests/e2e/fullscreen-4k.sh build
# Peak memory is checked only here: the sanitizers' shadow memory is no measure of ours.
tests/e2e/bad-tiles.sh build 65536
tests/e2e/soak.sh build 60
# The measuring script still runs end to end (its figures are not checked: timings are the
# benchmarks' business).
scripts/measure-game.sh --seconds 2 build/maze
scripts/measure-game.sh --seconds 2 --screen 1920x1080 --fullscreen build/maze
