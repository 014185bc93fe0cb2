#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows: Debian's libjpeg-turbo source built static into
# build-windows/deps/, the game into build-windows/, and dist/maze-windows-x86_64.zip.
# A second run reuses what is already built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
maze_install_packages "${MAZE_WINDOWS_PACKAGES[@]}"

root=$(pwd)
out="${root}/build-windows"
deps="${out}/deps"
toolchain="${root}/cmake/mingw-w64-x86_64.cmake"
jobs=$(nproc)

# The source package comes through a private apt configuration: the system's own archive
# lines as deb-src, a private lists directory, so the system's apt set-up is left as it is.
fetch_jpeg_source() {
  local apt_dir="${out}/apt" file
  rm -rf "${apt_dir}"
  mkdir -p "${apt_dir}/sources.list.d" "${apt_dir}/lists/partial" "${out}/src"
  : >"${apt_dir}/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"${apt_dir}/sources.list"
  fi
  for file in /etc/apt/sources.list.d/*.list; do
    [ -f "${file}" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "${file}" >>"${apt_dir}/sources.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "${file}" ] || continue
    sed 's/^Types:.*$/Types: deb-src/' "${file}" >"${apt_dir}/sources.list.d/$(basename "${file}")"
  done
  local options=(
    -o "Dir::Etc::SourceList=${apt_dir}/sources.list"
    -o "Dir::Etc::SourceParts=${apt_dir}/sources.list.d"
    -o "Dir::State::Lists=${apt_dir}/lists"
    # The private folders are root's; apt's download user could not write into them.
    -o "APT::Sandbox::User=root"
  )
  apt-get "${options[@]}" update -qq
  (cd "${out}/src" && apt-get "${options[@]}" source -qq libjpeg-turbo)
}

build_jpeg() {
  [ -f "${deps}/lib/libjpeg.a" ] && [ -f "${deps}/include/jpeglib.h" ] && return 0
  mkdir -p "${out}"
  local src_dir=""
  [ -d "${out}/src" ] && src_dir=$(find "${out}/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*')
  if [ -z "${src_dir}" ]; then
    fetch_jpeg_source
    src_dir=$(find "${out}/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*')
  fi
  [ -n "${src_dir}" ] || { echo "build-windows: no libjpeg-turbo source was fetched" >&2; exit 1; }
  cmake -S "${src_dir}" -B "${out}/jpeg-build" -DCMAKE_TOOLCHAIN_FILE="${toolchain}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="${deps}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
  # Only the library: the command-line tools would double the build time.
  cmake --build "${out}/jpeg-build" -j"${jobs}" --target jpeg-static
  mkdir -p "${deps}/include" "${deps}/lib"
  cp "${src_dir}/jpeglib.h" "${src_dir}/jmorecfg.h" "${src_dir}/jerror.h" \
    "${out}/jpeg-build/jconfig.h" "${deps}/include/"
  cp "${out}/jpeg-build/libjpeg.a" "${deps}/lib/"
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
  cp "${out}/maze.exe" assets/tiles.bmp "${stage}/"
  cp scripts/windows-readme.txt "${stage}/README.txt"
  rm -f dist/maze-windows-x86_64.zip
  (cd "${out}/package" && zip -q -r -X "${root}/dist/maze-windows-x86_64.zip" maze-windows-x86_64)
  echo "build-windows: wrote dist/maze-windows-x86_64.zip"
}

build_jpeg
build_game
package
