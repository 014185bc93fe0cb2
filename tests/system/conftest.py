"""Fixtures every system check may use: the repository and build folders (options), a
scratch folder, a private X display with or without a window manager, and the running game.
The arm64 checks' own fixtures are in arm64/conftest.py."""
import shutil
import sys
import tempfile
from pathlib import Path

import pytest

from harness import processes, x11
from harness.builds import REPO, folder_option
from harness.game import Game


def pytest_addoption(parser):
    group = parser.getgroup("maze", "the builds the system checks run")
    group.addoption("--build", default=None, metavar="DIR",
                    help="the x86-64 build folder (default: build/ in the repository)")
    group.addoption("--arm64-build", default=None, metavar="DIR",
                    help="the arm64 cross build folder (default: build-arm64/)")
    group.addoption("--arm64-deb", default=None, metavar="FILE",
                    help="the arm64 Debian package under test")
    group.addoption("--arm64-deb-again", default=None, metavar="FILE",
                    help="the same package made a second time, for its bytes")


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


def check_failed(request):
    return any(getattr(request.node, f"report_{when}", None) is not None
               and getattr(request.node, f"report_{when}").failed for when in ("setup", "call"))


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


@pytest.fixture(scope="session")
def build_dir(pytestconfig):
    """The x86-64 build folder (--build)."""
    return folder_option(pytestconfig, "--build", "build")


@pytest.fixture
def scratch(tmp_path):
    """An empty folder for this check alone, kept after the run only if a check failed."""
    return tmp_path


@pytest.fixture(scope="session")
def x_display(tmp_path_factory):
    """A private Xvfb for the whole run, on the first free display number from 90 on."""
    log_dir = tmp_path_factory.mktemp("xvfb")
    try:
        display, server = x11.start_xvfb(log_dir)
    except RuntimeError as error:
        pytest.fail(str(error))
    yield display
    processes.stop(server)


@pytest.fixture(scope="session")
def desktop(x_display, tmp_path_factory):
    """The private display with a window manager on it (evilwm), as a person's desktop has."""
    try:
        wm = x11.start_window_manager(x_display, tmp_path_factory.mktemp("wm"))
    except RuntimeError as error:
        pytest.fail(str(error))
    yield x_display
    processes.stop(wm)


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
    games = []

    def start(command, folder=None, env=None):
        game = Game(command, folder or game_folder, desktop, env)
        games.append(game)
        return game

    yield start
    failed = check_failed(request)
    for game in games:
        left_running = game.running()
        game.kill()
        if failed:
            print(f"game {' '.join(map(str, game.command))} "
                  f"({'killed' if left_running else f'status {game.process.returncode}'}); "
                  f"its standard error:\n{game.log(40)}", file=sys.stderr)
        try:
            game.window_gone()
        except AssertionError as error:
            print(f"warning: {error}", file=sys.stderr)
