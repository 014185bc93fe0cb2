#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows: Debian's libjpeg-turbo source built static into
# build-windows/deps/, the game into build-windows/, and dist/maze-windows-x86_64.zip.
# A second run reuses what is already built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
source scripts/lib/libjpeg.sh
maze_install_packages "${MAZE_WINDOWS_BUILD_PACKAGES[@]}"

root=$(pwd)
out="${root}/build-windows"
deps="${out}/deps"
toolchain="${root}/cmake/mingw-w64-x86_64.cmake"
jobs=$(nproc)

build_jpeg() {
  maze_build_libjpeg "${out}" "${deps}" -- -DCMAKE_TOOLCHAIN_FILE="${toolchain}" -DWITH_SIMD=ON
}

build_game() {
  MAZE_WINDOWS_DEPS="${deps}" cmake -S . -B "${out}" -DCMAKE_TOOLCHAIN_FILE="${toolchain}" \
    -DMAZE_WINDOWS_DEPS="${deps}" -DCMAKE_BUILD_TYPE=Release
  cmake --build "${out}" -j"${jobs}"
}

package() {
  local stage="${out}/package/maze-windows-x86_64"
  rm -rf "${out}/package"
  mkdir -p "${stage}" dist
  cp "${out}/maze.exe" assets/tiles.bmp LICENSE "${stage}/"
  cp scripts/windows-readme.txt "${stage}/README.txt"
  rm -f dist/maze-windows-x86_64.zip
  (cd "${out}/package" && zip -q -r -X "${root}/dist/maze-windows-x86_64.zip" maze-windows-x86_64)
  echo "build-windows: wrote dist/maze-windows-x86_64.zip"
}

build_jpeg
build_game
package
