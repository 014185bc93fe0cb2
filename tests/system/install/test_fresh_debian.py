"""scripts/fresh-debian.sh refuses what it cannot do with one line and a non-zero status, and
leaves nothing behind on any path: stand-ins on PATH play a user who is not root, a machine
without debootstrap, a mirror that does not answer, apt sources without bookworm, a
debootstrap that fails half-way and an X server that cannot start."""
import functools
import os
import re
import shutil
import subprocess
from dataclasses import dataclass

import pytest

# The stand-ins' folders: /usr/sbin, where the real debootstrap lives, is left off PATH;
# Xvfb's own folder is not, so the stand-in must come first.
BASE_PATH = "/usr/bin:/bin"
FOLDERS = {
    "bin": ("id", "debootstrap", "wget", "Xvfb", "xdpyinfo"),
    "bin-no-debootstrap": ("id", "wget"),
}


@dataclass(frozen=True)
class Case:
    name: str
    folder: str  # which stand-ins are on PATH (FOLDERS)
    uid: int
    apt: str  # the apt sources the script reads: "bookworm" or "trixie"
    wget_status: int
    debootstrap: str  # the stand-in's mode: "fail", "ok", or "-" (must not run)
    args: tuple
    status: int
    says: str  # a text the one line must hold


CASES = [
    Case("no command", "bin", 0, "bookworm", 0, "-", (), 2, "usage: scripts/fresh-debian.sh"),
    Case("an unknown option", "bin", 0, "bookworm", 0, "-", ("--bogus", "true"), 2,
         "usage: scripts/fresh-debian.sh"),
    Case("not root", "bin", 1000, "bookworm", 0, "-", ("true",), 1,
         "fresh-debian: must run as root"),
    Case("no debootstrap", "bin-no-debootstrap", 0, "bookworm", 0, "-", ("true",), 1,
         "fresh-debian: debootstrap is not installed"),
    Case("apt sources without bookworm", "bin", 0, "trixie", 0, "-", ("true",), 1,
         "name no mirror for bookworm"),
    Case("a mirror that does not answer", "bin", 0, "bookworm", 4, "-", ("true",), 1,
         "cannot be reached"),
    Case("a debootstrap that fails", "bin", 0, "bookworm", 0, "fail", ("true",), 1,
         "debootstrap failed from http://127.0.0.1:9/debian"),
    Case("an X server that cannot start", "bin", 0, "bookworm", 0, "ok", ("--display", "true"),
         1, "xvfb: no private X server would start"),
]


@dataclass
class Outcome:
    status: int
    err: str
    left: list  # what is left in the folder the roots are made in


def by_name(case):
    return re.sub(r"[^a-z0-9]+", "-", case.name.lower()).strip("-")


@pytest.fixture(scope="module")
def checkout(repo, tmp_path_factory):
    """The script under test in a checkout of its own (a commit of just the scripts), so that
    the cases past the clone run the same from a clone, an edited checkout or an unpacked
    source tarball, and clone a few files only."""
    folder = tmp_path_factory.mktemp("checkout")
    shutil.copytree(repo / "scripts", folder / "scripts")
    git = ["git", "-C", str(folder), "-c", "user.name=test", "-c", "user.email=test@invalid"]
    for command in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "scripts"]):
        subprocess.run(git + command, check=True)
    return folder


@pytest.fixture(scope="module")
def work(tmp_path_factory):
    return tmp_path_factory.mktemp("fresh")


@pytest.fixture(scope="module")
def fresh_debian(checkout, standin_folder, work):
    """fresh_debian(CASE): the script run once for the case, with its own folder for roots
    and a base-system cache per stand-in set; its outcome."""
    folders = {name: standin_folder(name, *commands) for name, commands in FOLDERS.items()}
    apt = {}
    for suite in ("bookworm", "trixie"):
        (work / f"apt-{suite}/sources.list.d").mkdir(parents=True)
        (work / f"apt-{suite}/sources.list").write_text(
            f"deb http://127.0.0.1:9/debian {suite} main\n")
        apt[suite] = work / f"apt-{suite}"

    @functools.cache
    def run(case):
        roots = work / "roots" / by_name(case)
        roots.mkdir(parents=True)
        env = dict(os.environ, PATH=f"{folders[case.folder]}:{BASE_PATH}",
                   FAKE_UID=str(case.uid), FAKE_WGET_STATUS=str(case.wget_status),
                   FAKE_DEBOOTSTRAP=case.debootstrap, MAZE_APT_ETC=str(apt[case.apt]),
                   MAZE_FRESH_DIR=str(roots),
                   MAZE_FRESH_CACHE=str(work / "cache" / f"{case.folder}-{case.debootstrap}"))
        result = subprocess.run([str(checkout / "scripts/fresh-debian.sh"), *case.args],
                                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, timeout=120)
        return Outcome(result.returncode, result.stderr, sorted(os.listdir(roots)))
    return run


@pytest.mark.parametrize("case", CASES, ids=by_name)
def test_exit_status(case, fresh_debian):
    outcome = fresh_debian(case)
    assert outcome.status == case.status, outcome.err


@pytest.mark.parametrize("case", CASES, ids=by_name)
def test_one_line_says_why(case, fresh_debian):
    lines = fresh_debian(case).err.rstrip("\n").split("\n")
    assert len(lines) == 1 and case.says in lines[0], lines


@pytest.mark.parametrize("case", CASES, ids=by_name)
def test_nothing_is_left_behind(case, fresh_debian):
    assert fresh_debian(case).left == []


def test_the_cache_holds_the_finished_base_system_only(fresh_debian, work):
    # The one complete base system is kept for the next run, and nothing half-written beside it.
    for case in CASES:
        fresh_debian(case)
    files = [path.relative_to(work / "cache") for path in (work / "cache").rglob("*")
             if path.is_file()]
    assert [f for f in files if re.fullmatch(r"bookworm-minbase-.*\.tar", f.name)], files
    assert all(f.suffix == ".tar" for f in files), files
