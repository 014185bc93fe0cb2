# Sourced: counting checks. Each PASS or FAIL is one line; checks_summary prints the totals as
# the last line ("LABEL: N passed, N failed") and answers whether all passed.
[ -n "${MAZE_LIB_CHECKS:-}" ] && return 0
MAZE_LIB_CHECKS=1
passed=0
failed=0

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1${2:+ -- $2}"; failed=$((failed + 1)); }
# check NAME COMMAND...: passes when the command succeeds.
check() {
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# checks_summary LABEL: the totals line; status 1 when any check failed, or none ran.
checks_summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}

# need TOOL...: the checks cannot run without these, which the stage installs; a missing
# one is a failure with one line, never a reason to skip.
need() {
  local tool missing=()
  for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  fail "the tools the checks call are installed" "missing: ${missing[*]}"
  return 1
}
