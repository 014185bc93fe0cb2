#!/usr/bin/env bash
# Installs what is missing, builds into build/, and starts the game with assets/ as its
# working directory, so that ./tiles.bmp is the tile sheet.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
maze_install_packages "${MAZE_PACKAGES[@]}"
maze_build
cd assets
exec ../build/maze
