#!/usr/bin/env bash
# Cross-builds the game for 64-bit ARM Linux (Raspberry Pi OS, Debian arm64) into
# build-arm64/: the game, maze-capture, the unit tests and the benchmarks, with the toolchain
# file cmake/aarch64-linux-gnu.cmake; they run here under qemu-aarch64-static.
# With --deb OUT_DIR it builds the game alone into build-arm64-package/ (as the amd64 package
# comes from build-package/) and writes the Debian package maze_VERSION_arm64.deb into
# OUT_DIR, made as the amd64 one is: every timestamp the commit's time (SOURCE_DATE_EPOCH,
# kept when the caller sets it), TZ=UTC, LC_ALL=C, umask 022, so the same sources give the
# same bytes. A second run reuses what is built. MAZE_JOBS sets the build's parallelism.
# Usage: scripts/build-arm64.sh [--deb OUT_DIR]
set -euo pipefail

usage() {
  echo "usage: scripts/build-arm64.sh [--deb OUT_DIR]" >&2
  exit 2
}
die() {
  echo "build-arm64: $*" >&2
  exit 1
}

deb_dir=
while [ $# -gt 0 ]; do
  case "$1" in
    --deb)
      if [ $# -lt 2 ] || [ -z "$2" ]; then usage; fi
      deb_dir=$2
      shift 2
      ;;
    *) usage ;;
  esac
done
# OUT_DIR is the caller's, relative to where it was called from.
if [ -n "$deb_dir" ]; then
  mkdir -p -- "$deb_dir" || die "cannot make the folder $deb_dir"
  deb_dir=$(cd -- "$deb_dir" && pwd)
fi
cd "$(dirname "$0")/.."
root=$(pwd)

source scripts/install-deps.sh
maze_install_packages "${MAZE_PACKAGES[@]}" "${MAZE_ARM64_PACKAGES[@]}" ||
  die "the packages of the arm64 cross-build could not be installed"
if [ -n "$deb_dir" ]; then
  maze_install_packages dpkg-dev ||
    die "dpkg-dev (dpkg-shlibdeps, for the package's Depends) could not be installed"
  # Without SOURCE_DATE_EPOCH the package's timestamps are the commit's, which git reads in
  # a checkout (an unpacked source tarball carries it).
  [ -n "${SOURCE_DATE_EPOCH:-}" ] || [ ! -e .git ] || maze_install_packages git ||
    die "git (for the commit's time) could not be installed"
fi
for tool in aarch64-linux-gnu-g++ qemu-aarch64-static; do
  command -v "$tool" >/dev/null || die "$tool not found (install crossbuild-essential-arm64 and qemu-user-static)"
done

jobs=${MAZE_JOBS:-$(nproc)}
# The same build type as the x86-64 build/ whose frames the arm64 ones must equal.
if [ -z "$deb_dir" ]; then
  out="${root}/build-arm64"
  cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="${root}/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$out" -j"$jobs"
  exit 0
fi
# The package needs the game only: no tests to discover under the emulator.
out="${root}/build-arm64-package"
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="${root}/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_BUILD_TESTS=OFF -DMAZE_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j"$jobs"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # The commit's time, from git or from the unpacked tarball's packaging/source-info.
  SOURCE_DATE_EPOCH=$(scripts/source-info.sh epoch) || die "SOURCE_DATE_EPOCH is not set and the commit's time is not known"
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
version=$(scripts/project-version.sh)
deb="maze_${version}_arm64.deb"
source scripts/lib/exit.sh
scratch_dir scratch "$deb_dir"
# The package's folders and its ar members take their modes from the umask cpack runs under.
(umask 022 && cd "$out" && cpack -G DEB -B "$scratch") >"$scratch/cpack.log" 2>&1 ||
  { tail -n 20 "$scratch/cpack.log" >&2; die "cpack -G DEB in $out failed"; }
[ -f "$scratch/$deb" ] || die "cpack wrote no $deb (it wrote: $(cd "$scratch" && ls -- *.deb 2>/dev/null | tr '\n' ' '))"
mv "$scratch/$deb" "$deb_dir/$deb"
echo "build-arm64: wrote $deb_dir/$deb"
