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
# Debian's pytest, no bytecode written into the tree; OPTION=VALUE, or pytest takes the value
# for a test path. Peak memory is checked only here: the sanitizers' shadow memory is no
# measure of ours.
PYTHONDONTWRITEBYTECODE=1 pytest-3 tests/system/game tests/system/screens tests/system/sheets \
  tests/system/soak --build=build --sheets-max-peak-kb=65536 --soak-seconds=60
# The measuring script still runs end to end (its figures are not checked: timings are the
# benchmarks' business).
scripts/measure-game.sh --seconds 2 build/maze
scripts/measure-game.sh --seconds 2 --screen 1920x1080 --fullscreen build/maze
