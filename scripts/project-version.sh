#!/usr/bin/env bash
# Prints the project's version as CMakeLists.txt's project() states it, the one place it is
# written, for the scripts that name files after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project([A-Za-z0-9_]* VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
  echo "project-version: $root/CMakeLists.txt has no 'project(NAME VERSION X.Y.Z ...)' line" >&2
  exit 1
fi
echo "$version"
