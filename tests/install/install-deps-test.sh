#!/usr/bin/env bash
# maze_install_packages against stand-in dpkg-query, apt-get and id on PATH, under the same
# `set -euo pipefail` as play.sh and test.sh: a new machine, a half-installed one, a complete
# one, a user who is not root, and apt-get failing. Each case must end with its status and,
# when it fails, with a line that says what failed; never silently.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$repo/scripts/lib/checks.sh"
source "$repo/scripts/lib/exit.sh"
scratch_dir work
mkdir "$work/bin"
# dpkg-query -W -f=FORMAT NAME...: the status line of each package in FAKE_INSTALLED, and as
# dpkg does, status 1 with a complaint for any name it has never known.
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/usr/bin/env bash
status=0
for arg in "$@"; do
  case "$arg" in -*) continue ;; esac
  case " $FAKE_INSTALLED " in
    *" $arg "*) echo "$arg install ok installed" ;;
    *) echo "dpkg-query: no packages found matching $arg" >&2; status=1 ;;
  esac
done
exit "$status"
STANDIN
# apt-get: records each call; FAKE_APT_FAILS (VERB:STATUS, such as install:100) makes that
# verb fail with STATUS and apt's own words.
cat >"$work/bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_APT_LOG"
for arg in "$@"; do
  if [ "$arg" = "${FAKE_APT_FAILS%%:*}" ]; then
    case "$arg" in
      update) echo "E: The repository 'http://mirror bookworm Release' does not have a Release file." >&2 ;;
      *) echo "E: Unable to locate package gtest" >&2 ;;
    esac
    exit "${FAKE_APT_FAILS#*:}"
  fi
done
STANDIN
cat >"$work/bin/id" <<'STANDIN'
#!/usr/bin/env bash
[ "${1:-}" = -u ] && echo "$FAKE_UID"
STANDIN
chmod +x "$work/bin/"*

# NAME | INSTALLED | UID | APT FAILS (VERB:STATUS, "-" for none) | EXPECTED STATUS | EXPECTED
# apt-get install ARGS ("-" for no apt-get call at all, "none" for no install call after
# others) | a text the error output must hold ("-" for none) | a text of apt's own message
cases=(
  "no package known to dpkg|-|0|-|0|gcc cmake zlib|-|-"
  "some known and some not|cmake|0|-|0|gcc zlib|-|-"
  "everything installed|gcc cmake zlib|0|-|0|-|-|-"
  "not root|cmake|1000|-|1|-|apt-get update && apt-get install -y gcc zlib|-"
  "apt-get install failing|cmake|0|install:100|100|gcc zlib|apt-get install failed with status 100 for: gcc zlib|Unable to locate package"
  "apt-get update failing|cmake|0|update:100|100|none|apt-get update failed with status 100 (needed for: gcc zlib)|does not have a Release file"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name installed uid apt_fails want_status want_install want_err want_apt_err <<<"$row"
  [ "$installed" = - ] && installed=
  log="$work/apt.log"
  : >"$log"
  out=$(cd "$repo" && PATH="$work/bin:$PATH" FAKE_INSTALLED="$installed" FAKE_UID="$uid" \
    FAKE_APT_FAILS="$apt_fails" FAKE_APT_LOG="$log" \
    bash -c 'set -euo pipefail; source scripts/install-deps.sh
             maze_install_packages gcc cmake zlib; echo "went on"' 2>"$work/err")
  status=$?
  err=$(cat "$work/err")
  check "$name: status $want_status (got $status)" [ "$status" = "$want_status" ]
  if [ "$want_status" = 0 ]; then
    check "$name: the script goes on" [ "$out" = "${out%went on}went on" ]
  fi
  got_install=$(sed -n 's/^apt-get .* install -y -qq --no-install-recommends //p' "$log")
  if [ "$want_install" = - ]; then
    check "$name: no apt-get call" [ ! -s "$log" ]
  elif [ "$want_install" = none ]; then
    check "$name: no apt-get install after it" bash -c "! grep -q ' install ' '$log'"
  else
    check "$name: apt-get installs '$want_install' (got '$got_install')" [ "$got_install" = "$want_install" ]
  fi
  if [ "$want_err" != - ]; then
    check "$name: says '$want_err'" grep -qF -- "$want_err" <<<"$err"
  fi
  if [ "$want_status" != 0 ]; then
    check "$name: the failure is not silent" [ -n "$err" ]
  fi
  # apt's own message reaches the user beside ours.
  if [ "$want_apt_err" != - ]; then
    check "$name: apt's message is shown" grep -qF -- "$want_apt_err" <<<"$err"
  fi
done

checks_summary install-deps
