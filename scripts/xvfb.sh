# Sourced by the test stages: maze_start_xvfb starts a private X server on the first free
# display number from 90 on, large enough (1280 x 1024) that a 640 x 480 window placed near
# the middle lies wholly on screen for screenshots, exports DISPLAY, and stops the server
# when the sourcing shell exits. Arguments go to Xvfb (such as -extension NAME, to leave one
# out). A server that does not come up ends it with one line and status 1.
maze_start_xvfb() {
  local display=90 tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    # A number is taken by a lock file, a socket file, or an abstract socket: the last is
    # shared by every root and container on the same network, where the files are not.
    while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] ||
      grep -q "@/tmp/.X11-unix/X${display}\$" /proc/net/unix 2>/dev/null; do
      display=$((display + 1))
    done
    Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp "$@" >"/tmp/maze-xvfb-${display}.log" 2>&1 &
    MAZE_XVFB_PID=$!
    trap 'kill "$MAZE_XVFB_PID" 2>/dev/null || true' EXIT
    for _ in $(seq 1 100); do
      if xdpyinfo -display ":${display}" >/dev/null 2>&1; then
        export DISPLAY=":${display}"
        return 0
      fi
      # Another server took the number between the look and the start: try the next one.
      kill -0 "$MAZE_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$MAZE_XVFB_PID" 2>/dev/null
    display=$((display + 1))
  done
  echo "xvfb: no private X server would start (last: $(tail -n 1 "/tmp/maze-xvfb-$((display - 1)).log"))" >&2
  return 1
}
