"""maze_install_packages (scripts/install-deps.sh) against stand-in dpkg-query, dpkg, apt-get
and id, under the same `set -euo pipefail` as play.sh and test.sh: a new machine, a
half-installed one, a complete one, a user who is not root, and apt-get failing. Each case
must end with its status and, when it fails, with a line that says what failed; never
silently."""
import functools
import os
import re
import subprocess
from dataclasses import dataclass

import pytest

NO_APT_GET = "no apt-get call at all"
NO_INSTALL = "no install after the calls before it"


@dataclass(frozen=True)
class Case:
    name: str
    installed: str  # FAKE_INSTALLED: NAME or NAME:ARCH, blank-separated
    uid: int
    apt_fails: str  # VERB:STATUS, or "-"
    status: int
    installs: str  # the packages apt-get install gets, or NO_APT_GET / NO_INSTALL
    says: str = ""  # a text our own error output must hold
    apt_says: str = ""  # a text of apt's message, shown beside ours


# The three packages asked for in every case.
ASKED = "gcc cmake zlib"
CASES = [
    Case("no package known to dpkg", "", 0, "-", 0, "gcc cmake zlib"),
    Case("some known and some not", "cmake", 0, "-", 0, "gcc zlib"),
    Case("everything installed", "gcc cmake zlib", 0, "-", 0, NO_APT_GET),
    Case("not root", "cmake", 1000, "-", 1, NO_APT_GET,
         says="apt-get update && apt-get install -y gcc zlib"),
    Case("apt-get install failing", "cmake", 0, "install:100", 100, "gcc zlib",
         says="apt-get install failed with status 100 for: gcc zlib",
         apt_says="Unable to locate package"),
    Case("apt-get update failing", "cmake", 0, "update:100", 100, NO_INSTALL,
         says="apt-get update failed with status 100 (needed for: gcc zlib)",
         apt_says="does not have a Release file"),
]


@dataclass(frozen=True)
class MultiarchCase:
    """Names with an architecture: the arm64 cross build's libraries beside the amd64 ones."""
    name: str
    installed: str
    foreign: str  # the architectures dpkg knows besides amd64
    asked: str
    calls: str  # apt-get's and dpkg's calls in order: "update", "install ...", ";"-separated


MULTIARCH_CASES = [
    MultiarchCase("an arm64 package where dpkg knows no arm64", "gcc", "",
                  "gcc libsdl2-dev:arm64",
                  "dpkg --add-architecture arm64;update;install libsdl2-dev:arm64"),
    MultiarchCase("the amd64 package does not stand for its arm64 twin", "libsdl2-dev", "arm64",
                  "libsdl2-dev libsdl2-dev:arm64", "update;install libsdl2-dev:arm64"),
    MultiarchCase("both installed, one of them by its qualified name",
                  "libsdl2-dev libsdl2-dev:arm64", "arm64", "libsdl2-dev libsdl2-dev:arm64", ""),
]


@dataclass
class Outcome:
    status: int
    out: str
    err: str
    calls: list  # the stand-ins' log, one call a line


def by_name(case):
    return re.sub(r"[^a-z0-9]+", "-", case.name.lower()).strip("-")


@pytest.fixture(scope="module")
def install_deps(repo, standin_folder, tmp_path_factory):
    """install_deps(COMMANDS, FAKE_...=...): COMMANDS run by bash in the repository after
    sourcing scripts/install-deps.sh, under `set -euo pipefail`, with the stand-ins first on
    PATH and their settings; its outcome."""
    bin_folder = standin_folder("bin", "dpkg-query", "dpkg", "apt-get", "id")

    def run(commands, **fake):
        log = tmp_path_factory.mktemp("apt") / "apt.log"
        log.touch()
        env = dict(os.environ, PATH=f"{bin_folder}:{os.environ['PATH']}", FAKE_INSTALLED="",
                   FAKE_UID="0", FAKE_APT_FAILS="-", FAKE_FOREIGN="", FAKE_APT_LOG=str(log))
        env.update(fake)
        script = f"set -euo pipefail; source scripts/install-deps.sh\n{commands}"
        result = subprocess.run(["bash", "-c", script], cwd=repo, env=env, text=True,
                                capture_output=True, stdin=subprocess.DEVNULL)
        return Outcome(result.returncode, result.stdout, result.stderr,
                       log.read_text().splitlines())
    return run


@pytest.fixture(scope="module")
def install(install_deps):
    """install(CASE): maze_install_packages run once for the case; its outcome."""
    @functools.cache
    def run(case):
        if isinstance(case, MultiarchCase):
            return install_deps(f"maze_install_packages {case.asked}",
                                FAKE_INSTALLED=case.installed, FAKE_FOREIGN=case.foreign)
        return install_deps(f"maze_install_packages {ASKED}; echo 'went on'",
                            FAKE_INSTALLED=case.installed, FAKE_UID=str(case.uid),
                            FAKE_APT_FAILS=case.apt_fails)
    return run


def installed_by(calls):
    """What apt-get install was asked for, or None when it never was."""
    for call in calls:
        match = re.match(r"apt-get .* install -y -qq --no-install-recommends (.*)", call)
        if match:
            return match[1]
    return None


@pytest.mark.parametrize("case", CASES, ids=by_name)
def test_exit_status(case, install):
    outcome = install(case)
    assert outcome.status == case.status, outcome.err


@pytest.mark.parametrize("case", [c for c in CASES if c.status == 0], ids=by_name)
def test_the_script_goes_on(case, install):
    assert install(case).out.endswith("went on\n")


@pytest.mark.parametrize("case", [c for c in CASES if c.installs not in (NO_APT_GET, NO_INSTALL)],
                         ids=by_name)
def test_apt_get_installs_only_what_is_missing(case, install):
    assert installed_by(install(case).calls) == case.installs


@pytest.mark.parametrize("case", [c for c in CASES if c.installs == NO_APT_GET], ids=by_name)
def test_no_apt_get_call(case, install):
    assert install(case).calls == []


@pytest.mark.parametrize("case", [c for c in CASES if c.installs == NO_INSTALL], ids=by_name)
def test_no_apt_get_install_after_it(case, install):
    calls = install(case).calls
    assert calls and installed_by(calls) is None, calls


@pytest.mark.parametrize("case", [c for c in CASES if c.says], ids=by_name)
def test_says_what_failed(case, install):
    assert case.says in install(case).err


@pytest.mark.parametrize("case", [c for c in CASES if c.status != 0], ids=by_name)
def test_the_failure_is_not_silent(case, install):
    assert install(case).err.strip()


@pytest.mark.parametrize("case", [c for c in CASES if c.apt_says], ids=by_name)
def test_apts_own_message_is_shown(case, install):
    assert case.apt_says in install(case).err


@pytest.mark.parametrize("case", MULTIARCH_CASES, ids=by_name)
def test_multiarch_exit_status_0(case, install):
    outcome = install(case)
    assert outcome.status == 0, outcome.err


@pytest.mark.parametrize("case", MULTIARCH_CASES, ids=by_name)
def test_multiarch_calls_in_order(case, install):
    calls = []
    for call in install(case).calls:
        if re.match(r"apt-get .* update", call):
            calls.append("update")
        else:
            calls.append(re.sub(r"^apt-get .* install -y -qq --no-install-recommends ",
                                "install ", call))
    assert ";".join(calls) == case.calls


# All the stages at once, as ./test.sh installs them before its first stage, on a new machine.
ALL_STAGES = "native package sanitize fuzz windows web arm64 release"


@pytest.fixture(scope="module")
def every_stage(install_deps):
    return install_deps(f"maze_install_stages {ALL_STAGES}")


def test_every_stage_at_once_exits_with_status_0(every_stage):
    assert every_stage.status == 0, every_stage.err


def test_every_stage_at_once_adds_arm64_then_one_update_and_one_install(every_stage):
    calls = ["update" if re.match(r"apt-get .* update", call) else
             "install" if re.match(r"apt-get .* install ", call) else call
             for call in every_stage.calls]
    assert calls == ["dpkg --add-architecture arm64", "update", "install"]


def test_every_stage_at_once_names_each_package_of_every_stage_once(every_stage, install_deps):
    installed = [name for name in (installed_by(every_stage.calls) or "").split()
                 if name != "npm"]
    lists = install_deps(f"for stage in {ALL_STAGES}; do maze_stage_packages $stage; done")
    assert sorted(installed) == sorted(set(lists.out.split()))


@pytest.fixture(scope="module")
def unknown_stage(install_deps):
    return install_deps("maze_install_stages native nosuch")


def test_an_unknown_stage_among_them_exits_with_status_2(unknown_stage):
    assert unknown_stage.status == 2, unknown_stage.err


def test_an_unknown_stage_among_them_is_named(unknown_stage):
    assert "no package list for the stage 'nosuch'" in unknown_stage.err


def test_an_unknown_stage_among_them_installs_nothing(unknown_stage):
    assert unknown_stage.calls == []
