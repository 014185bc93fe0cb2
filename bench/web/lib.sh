# Sourced by bench/web-*.sh, from the repository's root: what the browser benchmarks share
# (their leading option, what they need from `./test.sh web`, the browsers, the served site).
[ -n "${MAZE_BENCH_WEB_LIB:-}" ] && return 0
MAZE_BENCH_WEB_LIB=1
source scripts/lib/procs.sh

bench_name=$(basename "$0" .sh)
modules=build-web/npm/node_modules

# leading_count FLAG DEFAULT USAGE [ARGS...]: N of a leading "FLAG N" in ARGS, else DEFAULT;
# N must be a whole number of at least 1 (else the usage, and status 2). The caller shifts
# "FLAG N" off its own arguments.
leading_count() {
  local flag=$1 default=$2 usage=$3
  shift 3
  if [ "${1:-}" != "$flag" ]; then
    echo "$default"
    return
  fi
  case "${2:-}" in
    "" | *[!0-9]* | 0)
      echo "$bench_name: $flag wants a whole number of at least 1" >&2
      echo "$usage" >&2
      exit 2 ;;
  esac
  echo "$2"
}

# need_site DIR: DIR is a built site; need_modules: puppeteer-core is installed.
need_site() {
  [ -f "$1/index.html" ] || { echo "$bench_name: $1/index.html: no such file" >&2; exit 1; }
}
need_modules() {
  [ -d "$modules/puppeteer-core" ] ||
    { echo "$bench_name: $modules/puppeteer-core is missing; run ./test.sh web first" >&2; exit 1; }
}

# browser_of ENGINE: the program of chromium or firefox.
browser_of() {
  if [ "$1" = firefox ]; then echo /usr/bin/firefox-esr; else echo /usr/bin/chromium; fi
}

# start_server WHAT PATTERN COMMAND...: starts COMMAND, a server that prints the port it took,
# and sets port once it has printed it (sed -n PATTERN picks it out of its output). The
# server is stopped on exit.
start_server() {
  local what=$1 pattern=$2 log pid
  shift 2
  log=$(mktemp)
  on_exit "rm -f '$log'"
  "$@" >"$log" 2>&1 &
  pid=$!
  on_exit "stop_process $pid"
  for _ in $(seq 1 100); do
    port=$(sed -n "$pattern" "$log")
    [ -n "$port" ] && return 0
    is_running "$pid" || break
    sleep 0.05
  done
  echo "$bench_name: $what did not start: $(head -n 2 "$log")" >&2
  exit 1
}

# serve_dir DIR: DIR on 127.0.0.1 at a port of the system's choosing; sets port.
serve_dir() {
  start_server "the server for $1" 's/^Serving HTTP on [0-9.]* port \([0-9]*\).*/\1/p' \
    python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1"
}
