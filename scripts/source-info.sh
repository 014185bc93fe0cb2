#!/usr/bin/env bash
# Prints what a release needs to know of the sources it is made from, without git where the
# tree is an unpacked source tarball:
#   source-info.sh kind     "git" (a checkout), "tarball" (a release's source tarball, with
#                           the list of its files source-files.sha256) or "archive" (exported
#                           by git archive, as a code host's download is, with no such list)
#   source-info.sh commit   the commit's id
#   source-info.sh epoch    the commit's time in seconds, the release's SOURCE_DATE_EPOCH
# A tarball and an archive carry both in packaging/source-info, which git archive fills in
# (.gitattributes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
me=source-info
usage() {
  echo "usage: scripts/source-info.sh kind|commit|epoch" >&2
  exit 2
}
[ $# -eq 1 ] || usage
case "$1" in kind | commit | epoch) ;; *) usage ;; esac

info="$root/packaging/source-info"
[ -f "$info" ] || { echo "$me: $info is missing" >&2; exit 1; }
commit=$(sed -n 's/^commit=//p' "$info")
epoch=$(sed -n 's/^epoch=//p' "$info")
if [[ "$commit" =~ ^[0-9a-f]{40}$ ]] && [[ "$epoch" =~ ^[0-9]+$ ]]; then
  kind=archive
  [ -f "$root/source-files.sha256" ] && kind=tarball
elif [[ "$commit" == '$Format:'* ]] && git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  kind=git
  commit=$(git -C "$root" rev-parse HEAD)
  epoch=$(git -C "$root" log -1 --format=%ct HEAD)
else
  echo "$me: $root is neither a git checkout nor an unpacked source tarball or archive ($info holds no commit)" >&2
  exit 1
fi
case "$1" in
  kind) echo "$kind" ;;
  commit) echo "$commit" ;;
  epoch) echo "$epoch" ;;
esac
