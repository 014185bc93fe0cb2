#!/usr/bin/env bash
# scripts/reproducible-zip.sh DIR ZIP: writes ZIP holding everything under DIR, named from
# DIR, so that the same files always give the same bytes: entries in byte order of their
# names, each with the time SOURCE_DATE_EPOCH (the commit's, scripts/source-info.sh, when
# unset), mode 755 for folders and programs, 644 for the rest, and no owner or extra
# timestamp fields (zip -X). DIR's files get those times and modes. Every zip the project
# ships is made here: dist/'s, and so the release's.
set -euo pipefail
me=reproducible-zip
[ $# -eq 2 ] || { echo "usage: scripts/reproducible-zip.sh DIR ZIP" >&2; exit 2; }
dir=$1
zip_file=$(realpath -m "$2")
[ -d "$dir" ] || { echo "$me: $dir is not a folder" >&2; exit 1; }
command -v zip >/dev/null || { echo "$me: zip is not installed (apt-get install zip)" >&2; exit 1; }
epoch=${SOURCE_DATE_EPOCH:-$("$(dirname "$0")/source-info.sh" epoch)}
# zip stores local times, and sort orders by locale: both are fixed.
export TZ=UTC LC_ALL=C
source "$(dirname "$0")/lib/exit.sh"
partial=$(mktemp "$zip_file.XXXXXX")
on_exit 'rm -f "$partial"'
rm -f "$partial"
(
  cd "$dir"
  find . -type d -exec chmod 755 {} +
  find . -type f -perm /111 -exec chmod 755 {} +
  find . -type f ! -perm /111 -exec chmod 644 {} +
  find . -exec touch -h -d "@$epoch" {} +
  find . -type f | sed 's|^\./||' | sort | zip -q -X -D -@ "$partial"
) || { echo "$me: zip could not write $zip_file from $dir" >&2; exit 1; }
mv "$partial" "$zip_file"
