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
# dpkg-query -W -f=FORMAT NAME...: "package architecture status" of each package in
# FAKE_INSTALLED (NAME, or NAME:ARCH for another architecture than amd64) that NAME or
# NAME:ARCH names, and as dpkg does, status 1 with a complaint for any name it has never known.
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/usr/bin/env bash
status=0
for arg in "$@"; do
  case "$arg" in -*) continue ;; esac
  found=
  for entry in $FAKE_INSTALLED; do
    name=${entry%%:*}
    arch=amd64
    [ "$entry" = "$name" ] || arch=${entry#*:}
    if [ "$arg" = "$name" ] || [ "$arg" = "$name:$arch" ]; then
      echo "$name $arch install ok installed"
      found=1
    fi
  done
  [ -n "$found" ] || { echo "dpkg-query: no packages found matching $arg" >&2; status=1; }
done
exit "$status"
STANDIN
# dpkg: an amd64 machine whose other architectures are FAKE_FOREIGN; adding one is recorded
# in the same log as apt-get's calls, so that their order shows.
cat >"$work/bin/dpkg" <<'STANDIN'
#!/usr/bin/env bash
case "$1" in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) [ -z "$FAKE_FOREIGN" ] || printf '%s\n' $FAKE_FOREIGN ;;
  --add-architecture) echo "dpkg $*" >>"$FAKE_APT_LOG" ;;
  *) exit 2 ;;
esac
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
    FAKE_APT_FAILS="$apt_fails" FAKE_APT_LOG="$log" FAKE_FOREIGN= \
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

# Names with an architecture (the arm64 cross-build's libraries beside the amd64 ones).
# NAME | INSTALLED | FOREIGN ARCHITECTURES | PACKAGES ASKED FOR | THE CALLS, in order ("-" for none)
multiarch_cases=(
  "an arm64 package where dpkg knows no arm64|gcc|-|gcc libsdl2-dev:arm64|dpkg --add-architecture arm64;update;install libsdl2-dev:arm64"
  "the amd64 package does not stand for its arm64 twin|libsdl2-dev|arm64|libsdl2-dev libsdl2-dev:arm64|update;install libsdl2-dev:arm64"
  "both installed, one of them by its qualified name|libsdl2-dev libsdl2-dev:arm64|arm64|libsdl2-dev libsdl2-dev:arm64|-"
)
for row in "${multiarch_cases[@]}"; do
  IFS='|' read -r name installed foreign packages want_calls <<<"$row"
  [ "$foreign" = - ] && foreign=
  log="$work/apt.log"
  : >"$log"
  (cd "$repo" && PATH="$work/bin:$PATH" FAKE_INSTALLED="$installed" FAKE_UID=0 \
    FAKE_APT_FAILS=- FAKE_APT_LOG="$log" FAKE_FOREIGN="$foreign" \
    bash -c 'set -euo pipefail; source scripts/install-deps.sh; maze_install_packages '"$packages") \
    >/dev/null 2>"$work/err"
  status=$?
  calls=$(sed -e 's/^apt-get .* update.*/update/' \
    -e 's/^apt-get .* install -y -qq --no-install-recommends /install /' "$log" | paste -sd ';')
  check "$name: status 0 (got $status)" [ "$status" = 0 ]
  check "$name: calls '$want_calls' (got '${calls:--}')" [ "${calls:--}" = "$want_calls" ]
done

# All the stages at once, as ./test.sh installs them before its first stage: one apt-get
# update and one install of every stage's packages, each named once, on a new machine.
all_stages="native package sanitize fuzz windows web arm64 release"
log="$work/apt.log"
: >"$log"
(cd "$repo" && PATH="$work/bin:$PATH" FAKE_INSTALLED='' FAKE_UID=0 FAKE_APT_FAILS=- \
  FAKE_APT_LOG="$log" FAKE_FOREIGN='' \
  bash -c 'set -euo pipefail; source scripts/install-deps.sh; maze_install_stages '"$all_stages") \
  >/dev/null 2>"$work/err"
status=$?
check "every stage at once: status 0 (got $status)" [ "$status" = 0 ]
calls=$(sed -e 's/^apt-get .* update.*/update/' -e 's/^apt-get .* install .*/install/' "$log" | paste -sd ';')
check "every stage at once: dpkg adds arm64, then one update and one install (got '$calls')" \
  [ "$calls" = "dpkg --add-architecture arm64;update;install" ]
installed=$(sed -n 's/^apt-get .* install -y -qq --no-install-recommends //p' "$log" | tr ' ' '\n' | grep -v '^npm$')
wanted=$(cd "$repo" && bash -c 'source scripts/install-deps.sh
  for stage in '"$all_stages"'; do maze_stage_packages "$stage"; done' | tr ' ' '\n' | sed '/^$/d' | sort -u)
check "every stage at once: the install names each package of every stage once" \
  [ "$(sort <<<"$installed")" = "$wanted" ]
: >"$log"
(cd "$repo" && PATH="$work/bin:$PATH" FAKE_INSTALLED='' FAKE_UID=0 FAKE_APT_FAILS=- FAKE_APT_LOG="$log" \
  FAKE_FOREIGN='' bash -c 'set -euo pipefail; source scripts/install-deps.sh; maze_install_stages native nosuch') \
  >/dev/null 2>"$work/err"
status=$?
check "an unknown stage among them: status 2, says so, installs nothing (got $status: $(cat "$work/err"))" \
  bash -c "[ '$status' = 2 ] && grep -q \"no package list for the stage 'nosuch'\" '$work/err' && [ ! -s '$log' ]"

checks_summary install-deps
