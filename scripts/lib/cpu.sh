# Sourced: the CPU time programs take, read from /proc, for the scripts that measure the game.
[ -n "${MAZE_LIB_CPU:-}" ] && return 0
MAZE_LIB_CPU=1

# cpu_mark PID...: one line, "NANOSECONDS TICKS...": the wall clock now, and the CPU time
# each PID has taken so far (utime and stime of every thread, in clock ticks; the fields
# after the name, which may itself hold blanks).
cpu_mark() {
  local pid line
  line=$(date +%s%N)
  for pid in "$@"; do
    line+=" $(sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')"
  done
  echo "$line"
}

# cpu_shares START END: from two cpu_mark lines of the same PIDs, one line "SECONDS SHARE...":
# the wall time between them, and each PID's CPU over it in per cent of one core.
cpu_shares() {
  awk -v start="$1" -v end="$2" -v hz="$(getconf CLK_TCK)" 'BEGIN {
    n = split(start, from, " "); split(end, to, " ")
    seconds = (to[1] - from[1]) / 1e9
    line = sprintf("%.6f", seconds)
    for (i = 2; i <= n; i++) line = line sprintf(" %.6f", 100 * (to[i] - from[i]) / hz / seconds)
    print line
  }'
}
