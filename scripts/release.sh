#!/usr/bin/env bash
# Makes a release of the committed tree: into dist/release/VERSION/ (VERSION from project() in
# CMakeLists.txt) the Debian package, the Windows zip, the web zip, the source tarball and
# SHA256SUMS over the four. The builds reuse build-package/, build-windows/ and build-web/.
# Every timestamp inside the files is the commit's time (SOURCE_DATE_EPOCH), so a second run
# of the same commit writes the same bytes.
# Usage: scripts/release.sh [--out DIR]   (DIR holds the VERSION folders; default dist/release)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

die() {
  echo "release: $*" >&2
  exit 1
}

out_root=dist/release
while [ $# -gt 0 ]; do
  case "$1" in
    --out)
      [ $# -ge 2 ] || { echo "usage: scripts/release.sh [--out DIR]" >&2; exit 2; }
      out_root=$2
      shift 2
      ;;
    *)
      echo "usage: scripts/release.sh [--out DIR]" >&2
      exit 2
      ;;
  esac
done

# A release is what a commit holds, so whatever is not committed must not slip into it.
command -v git >/dev/null || die "git is not installed (apt-get install git)"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  die "$repo is not a git work tree: a release is made from a commit"
changes=$(git status --porcelain --untracked-files=normal)
if [ -n "$changes" ]; then
  die "the work tree is not clean ($(wc -l <<<"$changes") changed or untracked, first:" \
    "$(head -n 1 <<<"$changes" | cut -c4-)); commit or stash them first"
fi

source scripts/install-deps.sh
# The lists are package names: splitting on blanks is what is meant.
# shellcheck disable=SC2046
maze_install_packages $(maze_release_build_packages) ||
  die "the packages a release needs could not be installed"

version=$(scripts/project-version.sh)
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
# The zips store local times and file names sort by locale: both are fixed.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
mkdir -p "$out_root"
out_root=$(cd "$out_root" && pwd)
final="$out_root/$version"
stage=$(mktemp -d "$out_root/.$version.XXXXXX")
trap 'rm -rf "$stage"' EXIT
echo "release: maze $version from commit $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

deb="maze_${version}_amd64.deb"
windows_zip="maze-${version}-windows-x86_64.zip"
web_zip="maze-${version}-web.zip"
tarball="maze-${version}-src.tar.gz"

# DIR ZIP: ZIP holds DIR's files, named from DIR, in byte order of their names, every one
# with the commit's time and a fixed mode, and no owner or extra timestamp fields (-X).
reproducible_zip() {
  (
    cd "$1"
    find . -type d -exec chmod 755 {} +
    find . -type f -exec chmod 644 {} +
    find . -type f -name '*.exe' -exec chmod 755 {} +
    find . -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    find . -type f | sed 's|^\./||' | sort | zip -q -X -D -@ "$2"
  )
}

# --- The Debian package, from the same build the package stage checks ---
echo "release: the Debian package"
{
  cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_BUILD_TESTS=OFF \
    -DMAZE_BUILD_BENCH=OFF && cmake --build build-package -j"$(nproc)"
} >"$stage/build.log" 2>&1 || { tail -n 20 "$stage/build.log" >&2; die "the build in build-package/ failed"; }
(cd build-package && cpack -G DEB -B "$stage/cpack") >"$stage/cpack.log" 2>&1 ||
  { tail -n 20 "$stage/cpack.log" >&2; die "cpack -G DEB failed"; }
[ -f "$stage/cpack/$deb" ] || die "cpack wrote no $deb (it wrote: $(ls "$stage/cpack" | tr '\n' ' '))"
mv "$stage/cpack/$deb" "$stage/$deb"
[ "$(dpkg-deb -f "$stage/$deb" Version)" = "$version" ] || die "$deb does not say Version: $version"

# --- Windows: the cross-built game, stripped (no build paths, the commit's time in its
# header), with its tile sheet, read-me and licence in one folder ---
echo "release: the Windows zip"
scripts/build-windows.sh >"$stage/windows.log" 2>&1 ||
  { tail -n 20 "$stage/windows.log" >&2; die "scripts/build-windows.sh failed"; }
folder="maze-${version}-windows-x86_64"
mkdir -p "$stage/windows/$folder"
x86_64-w64-mingw32-strip -o "$stage/windows/$folder/maze.exe" build-windows/maze.exe
cp assets/tiles.bmp LICENSE "$stage/windows/$folder/"
cp scripts/windows-readme.txt "$stage/windows/$folder/README.txt"
reproducible_zip "$stage/windows" "$stage/$windows_zip"

# --- The browser: what dist/web/ serves, and the licence ---
echo "release: the web zip"
scripts/build-web.sh >"$stage/web.log" 2>&1 ||
  { tail -n 20 "$stage/web.log" >&2; die "scripts/build-web.sh failed"; }
mkdir -p "$stage/web"
cp -r dist/web/. "$stage/web/"
cp LICENSE "$stage/web/"
reproducible_zip "$stage/web" "$stage/$web_zip"

# --- The sources: git archive is deterministic for a commit; gzip -n adds no name or time ---
echo "release: the source tarball"
git archive --format=tar --prefix="maze-${version}/" "$commit" | gzip -9n >"$stage/$tarball"

artefacts=("$deb" "$windows_zip" "$web_zip" "$tarball")
(cd "$stage" && sha256sum "${artefacts[@]}" >SHA256SUMS && sha256sum --quiet -c SHA256SUMS) ||
  die "the checksums of the new files do not verify"

if [ -e "$final" ]; then
  # A version names one set of files for good: an existing one is kept, never replaced.
  if cmp -s "$final/SHA256SUMS" "$stage/SHA256SUMS" &&
    (cd "$final" && sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1); then
    echo "release: $version is already in $final with the same contents"
  else
    die "$version was already released with different contents ($final/SHA256SUMS);" \
      "raise the version in CMakeLists.txt's project() to release this commit"
  fi
else
  mkdir "$final"
  mv "${artefacts[@]/#/$stage/}" "$stage/SHA256SUMS" "$final/"
  echo "release: wrote $final"
fi
(cd "$final" && for file in "${artefacts[@]}" SHA256SUMS; do
  printf '  %-36s %10d bytes\n' "$file" "$(stat -c %s "$file")"
done)
