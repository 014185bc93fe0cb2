#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows: Debian's libjpeg-turbo source built static into
# build-windows/deps/, the game into build-windows/, and dist/maze-windows-x86_64.zip, the
# zip a release ships (scripts/release.sh). A second run reuses what is already built.
# MAZE_JOBS limits the build's parallel jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
source scripts/lib/libjpeg.sh
maze_install_packages "${MAZE_WINDOWS_BUILD_PACKAGES[@]}"

root=$(pwd)
out="${root}/build-windows"
deps="${out}/deps"
toolchain="${root}/cmake/mingw-w64-x86_64.cmake"
jobs=${MAZE_JOBS:-$(nproc)}

build_jpeg() {
  maze_build_libjpeg "${out}" "${deps}" -- -DCMAKE_TOOLCHAIN_FILE="${toolchain}" -DWITH_SIMD=ON
}

build_game() {
  MAZE_WINDOWS_DEPS="${deps}" cmake -S . -B "${out}" -DCMAKE_TOOLCHAIN_FILE="${toolchain}" \
    -DMAZE_WINDOWS_DEPS="${deps}" -DCMAKE_BUILD_TYPE=Release
  cmake --build "${out}" -j"${jobs}"
}

# The zip the release ships, in the one layout both share: the folder maze-windows-x86_64/
# with the program (stripped when it was linked), its tile sheet, read-me and licence.
package() {
  local stage="${out}/package/maze-windows-x86_64"
  rm -rf "${out}/package"
  mkdir -p "${stage}" dist
  cp "${out}/maze.exe" assets/tiles.bmp LICENSE "${stage}/"
  cp scripts/windows-readme.txt "${stage}/README.txt"
  scripts/reproducible-zip.sh "${out}/package" dist/maze-windows-x86_64.zip
  echo "build-windows: wrote dist/maze-windows-x86_64.zip"
}

build_jpeg
build_game
package
