#!/usr/bin/env bash
# Installs what playing needs if it is missing, builds the game into build-play/, and starts
# it with assets/ as its working directory, so that ./tiles.bmp is the tile sheet. Its
# arguments go to the game: ./play.sh --level 2.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
maze_install_packages "${MAZE_PLAY_PACKAGES[@]}"
maze_build_play
cd assets
exec ../build-play/maze "$@"
