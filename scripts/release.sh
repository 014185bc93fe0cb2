#!/usr/bin/env bash
# Makes a release: into dist/release/VERSION/ (VERSION from project() in CMakeLists.txt) the
# files of the artefact list below and SHA256SUMS over them, with --sign KEY also
# SHA256SUMS.asc. The sources are those of a clean git checkout's commit, or of an unpacked
# source tarball of one (scripts/source-info.sh): both give the same bytes, on any machine
# with Debian 12's tools, in any folder, time zone, locale or umask, because every time
# inside the files is the commit's (SOURCE_DATE_EPOCH), no build folder's path reaches a
# program, and every archive lists its files in byte order with fixed modes and owners.
# Each artefact is built in a copy of the source tarball's files made for it, in build
# folders that no earlier build has touched: nothing a build folder of the tree holds (an
# object compiled otherwise, or before the toolchain changed) can reach a release.
#
# Usage: scripts/release.sh [--out DIR] [--sign KEY] [--snapshot]
#   --out DIR    DIR holds the VERSION folders (default dist/release)
#   --sign KEY   signs SHA256SUMS with gpg's secret key KEY (GNUPGHOME is honoured)
#   --snapshot   for the tests: releases the tree as it is, uncommitted changes included,
#                as a commit of its own with the commit's time (needs --out); so also an
#                archive of a commit without its file list, which is otherwise refused
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
source scripts/lib/exit.sh

die() {
  echo "release: $*" >&2
  exit 1
}
usage() {
  echo "usage: scripts/release.sh [--out DIR] [--sign KEY] [--snapshot]" >&2
  exit 2
}

out_root=
sign_key=
snapshot=
while [ $# -gt 0 ]; do
  case "$1" in
    --out | --sign)
      [ $# -ge 2 ] && [ -n "$2" ] || usage
      if [ "$1" = --out ]; then out_root=$2; else sign_key=$2; fi
      shift 2
      ;;
    --snapshot) snapshot=1; shift ;;
    *) usage ;;
  esac
done
[ -z "$snapshot" ] || [ -n "$out_root" ] || die "--snapshot needs --out: a snapshot is never a release of dist/release"
out_root=${out_root:-dist/release}

kind=$(scripts/source-info.sh kind) || exit 1
version=$(scripts/project-version.sh)
# The list of a tarball's files, with their checksums: what it holds, so that an unpacked
# one can be released again without git, and checked with sha256sum -c.
manifest=source-files.sha256

# Asked before anything is built: a key that is not there fails at once, in one line.
if [ -n "$sign_key" ]; then
  command -v gpg >/dev/null || die "gpg is not installed (apt-get install gnupg), needed by --sign"
  gpg --batch --list-secret-keys -- "$sign_key" >/dev/null 2>&1 ||
    die "no secret key '$sign_key' in gpg's keyring (${GNUPGHOME:-$HOME/.gnupg})"
fi

# A release is what a commit holds, so whatever is not committed must not slip into it.
if [ "$kind" = git ]; then
  command -v git >/dev/null || die "git is not installed (apt-get install git)"
  commit=$(git rev-parse HEAD)
  changes=$(git status --porcelain --untracked-files=normal)
  if [ -n "$changes" ] && [ -z "$snapshot" ]; then
    die "the work tree is not clean ($(wc -l <<<"$changes") changed or untracked, first:" \
      "$(head -n 1 <<<"$changes" | cut -c4-)); commit or stash them first"
  fi
  if [ -n "$changes" ]; then
    # The tree as it is, untracked files included, as a commit outside every branch, dated
    # as HEAD so that its files carry the same times as the builds of the tree made so far.
    index=$(mktemp)
    on_exit 'rm -f "$index"'
    cp "$(git rev-parse --git-path index)" "$index"
    GIT_INDEX_FILE=$index git add -A
    tree=$(GIT_INDEX_FILE=$index git write-tree)
    date="@$(git log -1 --format=%ct HEAD)"
    commit=$(GIT_AUTHOR_NAME=snapshot GIT_AUTHOR_EMAIL=snapshot@invalid GIT_AUTHOR_DATE=$date \
      GIT_COMMITTER_NAME=snapshot GIT_COMMITTER_EMAIL=snapshot@invalid GIT_COMMITTER_DATE=$date \
      git commit-tree "$tree" -p HEAD -m "snapshot of the work tree")
  fi
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
elif [ "$kind" = archive ]; then
  # git archive (a code host's download) leaves out .git, and no list of the commit's files
  # comes with it: nothing tells an edited or added file from the commit's own.
  [ -n "$snapshot" ] || die "$repo is an archive of a commit with neither .git nor $manifest," \
    "so its files cannot be checked against the commit's; release from a git checkout or a source tarball"
  command -v git >/dev/null || die "git is not installed (apt-get install git), needed for .gitignore's rules"
  commit=$(scripts/source-info.sh commit)
  SOURCE_DATE_EPOCH=$(scripts/source-info.sh epoch)
else
  [ -f "$manifest" ] || die "$repo/$manifest is missing: an unpacked source tarball lists its files there"
  if [ -z "$snapshot" ] && ! sha256sum --quiet --strict -c "$manifest" >/dev/null 2>&1; then
    # sha256sum fails here, as just seen: only the first line it prints is wanted.
    first=$({ sha256sum --quiet --strict -c "$manifest" 2>/dev/null || :; } | head -n 1 | sed 's/: .*//')
    die "the sources are not those of the tarball (first changed: ${first:-unknown});" \
      "sha256sum -c $manifest lists them"
  fi
  commit=$(scripts/source-info.sh commit)
  SOURCE_DATE_EPOCH=$(scripts/source-info.sh epoch)
fi

source scripts/install-deps.sh
# The lists are package names: splitting on blanks is what is meant.
# shellcheck disable=SC2046
maze_install_packages $(maze_release_build_packages) ||
  die "the packages a release needs could not be installed"

# Sort orders and zips' local times follow these; everything else is made independent of
# the caller's environment where it is written.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
jobs=${MAZE_JOBS:-$(nproc)}
mkdir -p "$out_root"
out_root=$(cd "$out_root" && pwd)
final="$out_root/$version"
stage=$(mktemp -d "$out_root/.$version.XXXXXX")
on_exit 'rm -rf "$stage"'
echo "release: maze $version from the $kind commit $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

# The source tarball's files, into $sources: the same files whether they come from git, from
# an unpacked tarball or from an archive: modes 755 and 644, and the manifest of the files.
top="maze-$version"
sources="$stage/src/$top"
mkdir -p "$sources"
case "$kind" in
  # git archive fills in packaging/source-info (export-subst).
  git) git archive --format=tar "$commit" | tar -xf - -C "$sources" ;;
  tarball) sed 's/^[0-9a-f]\{64\}  //' "$manifest" | tar -cf - --verbatim-files-from -T - | tar -xf - -C "$sources" ;;
  # The files a checkout of it would track: all but what .gitignore leaves out, by git's own
  # reading of it (a throwaway repository; no one's global excludes).
  archive)
    # The release's own folder is none of them, wherever --out puts it.
    out_path=$(realpath --relative-to=. "$out_root")
    outside=()
    case "$out_path" in ..* | /*) ;; *) outside=(":(exclude)$out_path") ;; esac
    git init -q --bare "$stage/ignore.git"
    git --git-dir="$stage/ignore.git" --work-tree=. -c core.excludesFile=/dev/null \
      ls-files -z --others --exclude-standard -- . "${outside[@]}" |
      tar -cf - --null --verbatim-files-from -T - | tar -xf - -C "$sources"
    ;;
esac || die "the $kind tree's files could not be copied into $sources"
(
  cd "$sources"
  find . -type d -exec chmod 755 {} +
  find . -type f -perm /111 -exec chmod 755 {} +
  find . -type f ! -perm /111 -exec chmod 644 {} +
  find . -type f ! -path "./$manifest" | sed 's|^\./||' | sort | xargs -r -d '\n' sha256sum >"$stage/$manifest"
  mv "$stage/$manifest" "$manifest"
  chmod 644 "$manifest"
) || die "the sources could not be copied into $sources"

# NAME: prints a new copy of the sources, for the artefact NAME alone, to build in.
fresh_tree() {
  mkdir "$stage/$1" && cp -a "$sources" "$stage/$1/" && echo "$stage/$1/$top"
}

# FILE: the Debian package, built as the package stage builds build-package/.
make_deb() {
  local tree
  tree=$(fresh_tree deb) || die "no copy of the sources for the package"
  {
    cmake -S "$tree" -B "$tree/build-package" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAZE_BUILD_TESTS=OFF \
      -DMAZE_BUILD_BENCH=OFF && cmake --build "$tree/build-package" -j"$jobs"
  } >"$stage/deb.log" 2>&1 || { tail -n 20 "$stage/deb.log" >&2; die "the build in $tree/build-package/ failed"; }
  # The package's folders and its ar members take their modes from the umask cpack runs under.
  (umask 022 && cd "$tree/build-package" && cpack -G DEB -B "$stage/cpack") >>"$stage/deb.log" 2>&1 ||
    { tail -n 20 "$stage/deb.log" >&2; die "cpack -G DEB failed"; }
  local deb
  deb=$(basename "$1")
  [ -f "$stage/cpack/$deb" ] || die "cpack wrote no $deb (it wrote: $(ls "$stage/cpack" | tr '\n' ' '))"
  mv "$stage/cpack/$deb" "$1"
  [ "$(dpkg-deb -f "$1" Version)" = "$version" ] || die "$deb does not say Version: $version"
}

# FILE: the arm64 Debian package, cross-built (scripts/build-arm64.sh) as the arm64 stage
# builds it.
make_arm64_deb() {
  local tree
  tree=$(fresh_tree arm64-deb) || die "no copy of the sources for the arm64 package"
  MAZE_JOBS=$jobs "$tree/scripts/build-arm64.sh" --deb "$stage/arm64" >"$stage/arm64.log" 2>&1 ||
    { tail -n 20 "$stage/arm64.log" >&2; die "scripts/build-arm64.sh failed"; }
  mv "$stage/arm64/$(basename "$1")" "$1"
  [ "$(dpkg-deb -f "$1" Version)" = "$version" ] || die "$(basename "$1") does not say Version: $version"
}

# FILE: the Windows zip, as scripts/build-windows.sh makes dist/'s for the windows stage.
make_windows_zip() {
  local tree
  tree=$(fresh_tree windows) || die "no copy of the sources for the Windows zip"
  MAZE_JOBS=$jobs "$tree/scripts/build-windows.sh" >"$stage/windows.log" 2>&1 ||
    { tail -n 20 "$stage/windows.log" >&2; die "scripts/build-windows.sh failed"; }
  cp "$tree/dist/maze-windows-x86_64.zip" "$1"
}

# FILE: the web zip, as scripts/build-web.sh makes dist/'s for the web stage.
make_web_zip() {
  local tree
  tree=$(fresh_tree web) || die "no copy of the sources for the web zip"
  MAZE_JOBS=$jobs "$tree/scripts/build-web.sh" >"$stage/web.log" 2>&1 ||
    { tail -n 20 "$stage/web.log" >&2; die "scripts/build-web.sh failed"; }
  cp "$tree/dist/maze-web.zip" "$1"
}

# FILE: the sources under maze-VERSION/, the same command over the same files wherever they
# come from: names in byte order, the commit's time, owner 0, gzip without a name or time.
make_source_tarball() {
  tar --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    -C "$stage/src" -cf - "$top" | gzip -9n >"$1"
}

# What a release holds: each file and the function that writes it into the release. One
# more platform is one more line here and one more function.
artefacts=(
  "maze_${version}_amd64.deb make_deb"
  "maze_${version}_arm64.deb make_arm64_deb"
  "maze-${version}-windows-x86_64.zip make_windows_zip"
  "maze-${version}-web.zip make_web_zip"
  "maze-${version}-src.tar.gz make_source_tarball"
)
files=()
for artefact in "${artefacts[@]}"; do
  read -r file maker <<<"$artefact"
  echo "release: $file"
  "$maker" "$stage/$file"
  files+=("$file")
done

(cd "$stage" && sha256sum "${files[@]}" >SHA256SUMS && sha256sum --quiet -c SHA256SUMS) ||
  die "the checksums of the new files do not verify"
signed=()
if [ -n "$sign_key" ]; then
  # Not in batch mode, so that gpg's agent can ask for the key's passphrase.
  gpg --armor --local-user "$sign_key" --output "$stage/SHA256SUMS.asc" --detach-sign "$stage/SHA256SUMS" ||
    die "gpg could not sign SHA256SUMS with the key '$sign_key'"
  signed=(SHA256SUMS.asc)
fi

if [ -e "$final" ]; then
  # A version names one set of files for good: an existing one is kept, never replaced.
  if cmp -s "$final/SHA256SUMS" "$stage/SHA256SUMS" &&
    (cd "$final" && sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1); then
    echo "release: $version is already in $final with the same contents"
    if [ -n "$sign_key" ] && [ ! -e "$final/SHA256SUMS.asc" ]; then
      mv "$stage/SHA256SUMS.asc" "$final/"
      echo "release: signed it: $final/SHA256SUMS.asc"
    fi
  else
    die "$version was already released with different contents ($final/SHA256SUMS);" \
      "raise the version in CMakeLists.txt's project() to release this commit"
  fi
else
  mkdir "$final"
  mv "${files[@]/#/$stage/}" "$stage/SHA256SUMS" "${signed[@]/#/$stage/}" "$final/"
  echo "release: wrote $final"
fi
(cd "$final" && for file in "${files[@]}" SHA256SUMS SHA256SUMS.asc; do
  if [ -e "$file" ]; then printf '  %-36s %10d bytes\n' "$file" "$(stat -c %s "$file")"; fi
done)
