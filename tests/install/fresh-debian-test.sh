#!/usr/bin/env bash
# scripts/fresh-debian.sh refuses what it cannot do with one line and a non-zero status,
# before it makes or mounts anything: stand-ins on PATH play a user who is not root, a
# machine without debootstrap, and a mirror that does not answer.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$repo/tests/e2e/checks.sh"
passed=0
failed=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/bin-no-debootstrap"
printf '#!/bin/sh\n[ "$1" = -u ] && echo "$FAKE_UID"\n' >"$work/bin/id"
printf '#!/bin/sh\necho "debootstrap stand-in must not run" >&2; exit 99\n' >"$work/bin/debootstrap"
printf '#!/bin/sh\nexit 4\n' >"$work/bin/wget"
chmod +x "$work/bin/"*
cp "$work/bin/id" "$work/bin-no-debootstrap/"
# /usr/sbin, where the real debootstrap lives, is left off PATH.
base_path=/usr/bin:/bin

# NAME | PATH DIRECTORY | UID | ARGUMENTS | STATUS | a text the one line must hold
cases=(
  "no command|bin|0||2|usage: scripts/fresh-debian.sh"
  "an unknown option|bin|0|--bogus true|2|usage: scripts/fresh-debian.sh"
  "not root|bin|1000|true|1|fresh-debian: must run as root"
  "no debootstrap|bin-no-debootstrap|0|true|1|fresh-debian: debootstrap is not installed"
)
# The mirror comes from this machine's apt sources; without any there is nothing to reach.
if grep -rqs bookworm /etc/apt/sources.list /etc/apt/sources.list.d/; then
  cases+=("a mirror that does not answer|bin|0|true|1|cannot be reached")
fi
for row in "${cases[@]}"; do
  IFS='|' read -r name dir uid args want_status want_text <<<"$row"
  # shellcheck disable=SC2086 # the arguments are words by design
  err=$(PATH="$work/$dir:$base_path" FAKE_UID="$uid" MAZE_FRESH_DIR="$work" \
    "$repo/scripts/fresh-debian.sh" $args 2>&1 >/dev/null)
  status=$?
  check "$name: status $want_status (got $status)" [ "$status" = "$want_status" ]
  check "$name: one line that says '$want_text' (got '$err')" \
    bash -c '[ "$(wc -l <<<"$1")" = 1 ] && grep -qF -- "$2" <<<"$1"' _ "$err" "$want_text"
done
check "nothing was made" [ -z "$(ls -A "$work" | grep -v '^bin')" ]

echo "fresh-debian: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
