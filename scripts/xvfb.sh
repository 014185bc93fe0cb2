# Sourced by the test stages: maze_start_xvfb starts a private X server on the first free
# display number from 90 on, large enough (1280 x 1024) that a 640 x 480 window placed near
# the middle lies wholly on screen for screenshots, exports DISPLAY, and stops the server
# when the sourcing shell exits. Arguments go to Xvfb (such as -extension NAME, to leave one
# out).
maze_start_xvfb() {
  local display=90
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp "$@" >"/tmp/maze-xvfb-${display}.log" 2>&1 &
  MAZE_XVFB_PID=$!
  trap 'kill "$MAZE_XVFB_PID" 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    xdpyinfo -display ":${display}" >/dev/null 2>&1 && break
    sleep 0.1
  done
  export DISPLAY=":${display}"
}
