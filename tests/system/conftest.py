"""Fixtures every system check may use: the repository and build folders (options), a
scratch folder, a private X display with or without a window manager, and the running game.
The arm64 checks' own fixtures are in arm64/conftest.py."""
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from harness import x11
from harness.builds import REPO, add_path_options, folder_fixture, program_fixture
from harness.displays import display_fixtures
from harness.game import Games
from harness.outcomes import check_failed


def pytest_addoption(parser):
    add_path_options(
        parser, "maze", "the builds the system checks run",
        ("--build", "DIR", "the x86-64 build folder (default: build/ in the repository)"),
        ("--arm64-build", "DIR", "the arm64 cross build folder (default: build-arm64/)"),
        ("--arm64-deb", "FILE", "the arm64 Debian package under test"),
        ("--arm64-deb-again", "FILE", "the same package made a second time, for its bytes"))


@pytest.hookimpl(tryfirst=True)
def pytest_configure(config):
    # A folder of this run's own: pytest's shared numbered ones under /tmp are pruned by any
    # other run on the machine, and several run at once here. Kept when a check failed.
    if config.option.basetemp is None:
        config.option.basetemp = tempfile.mkdtemp(prefix="maze-system.")
        config._maze_basetemp = Path(config.option.basetemp)


def pytest_unconfigure(config):
    basetemp = getattr(config, "_maze_basetemp", None)
    if basetemp is not None and not getattr(config, "_maze_failed", False):
        shutil.rmtree(basetemp, ignore_errors=True)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    # Each phase's report on the test, so that a fixture's teardown knows whether its check
    # failed (and then reports what it holds).
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)
    if report.failed:
        item.config._maze_failed = True


def pytest_terminal_summary(terminalreporter, config):
    basetemp = getattr(config, "_maze_basetemp", None)
    if basetemp is not None and getattr(config, "_maze_failed", False):
        terminalreporter.write_line(f"the failed checks' folders are kept in {basetemp}")
    for title, lines in getattr(config, "_maze_notes", {}).items():
        terminalreporter.write_sep("-", title)
        for line in lines:
            terminalreporter.write_line(f"  {line}")


@pytest.fixture(scope="session")
def note(pytestconfig):
    """note(TITLE, LINE): a figure or a table row to show after the run, under TITLE
    (a measurement the checks report but never judge, such as speed under emulation)."""
    notes = pytestconfig._maze_notes = {}
    return lambda title, line: notes.setdefault(title, []).append(line)


@pytest.fixture(scope="session")
def repo():
    return REPO


# The x86-64 build folder, and its game.
build_dir = folder_fixture("--build", "build")
maze = program_fixture("maze")


@pytest.fixture(scope="session")
def version(repo):
    """The version this tree builds and its programs print (scripts/project-version.sh)."""
    return subprocess.run([str(repo / "scripts/project-version.sh")], cwd=repo,
                          capture_output=True, text=True, check=True).stdout.strip()


@pytest.fixture
def scratch(tmp_path):
    """An empty folder for this check alone, kept after the run only if a check failed."""
    return tmp_path


# A private Xvfb for the whole run, on the first free display number from 90 on; and the same
# display with a window manager on it (evilwm), as a person's desktop has.
x_display, desktop = display_fixtures("session", x11.SCREEN, "x_display")


@pytest.fixture
def game_folder(scratch, repo):
    """A fresh copy of the assets (the tile sheet) for a game to run in."""
    folder = scratch / "game"
    shutil.copytree(repo / "assets", folder)
    return folder


@pytest.fixture
def start_game(request, desktop, game_folder):
    """start_game(COMMAND, folder=None, env=None): the game started on the desktop, in
    game_folder unless told; returns a Game. Whatever the check leaves running is killed
    afterwards, and the game's standard error is shown when the check failed."""
    games = Games(game_folder, desktop)
    yield games.start
    games.finish(check_failed(request))
