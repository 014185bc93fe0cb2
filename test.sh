#!/usr/bin/env bash
# Installs what is missing, builds into build/, and runs every test: the GoogleTest suites
# (under a private Xvfb, so the window tests have a display) and the end-to-end checks that
# start the real game as a person would.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
maze_install_packages "${MAZE_PACKAGES[@]}" "${MAZE_TEST_PACKAGES[@]}"
maze_build

# A private X server for the window tests, large enough that the form (placed at 436, 308
# with a 640 x 480 client area) lies wholly on screen for screenshots; the first free
# display number from 90 on.
display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/tmp/maze-xvfb.log 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  xdpyinfo -display ":${display}" >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=":${display}"

(cd build && ctest --output-on-failure -j"$(nproc)")
tests/e2e/run.sh build
