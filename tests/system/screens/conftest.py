"""The screens' fixtures: private X servers of a 4K monitor's size (bare, or with a window
manager), games started on any display and ended by the fixture, and the frames maze-capture
draws for the scenes the checks look at. The Wayland compositors are test_wayland.py's."""
import shutil

import pytest

from harness import processes, x11
from harness.builds import built_program
from harness.screens_games import Games, capture_frame, check_failed

SCREEN_4K = "3840x2160x24"


@pytest.fixture(scope="session")
def maze(build_dir):
    return built_program(build_dir, "maze")


@pytest.fixture(scope="session")
def reference_frames(build_dir, repo, tmp_path_factory):
    """reference(NAME, ARGS...): maze-capture's frame for ARGS, drawn once per run."""
    capture = built_program(build_dir, "maze-capture")
    folder = tmp_path_factory.mktemp("captures")
    shutil.copytree(repo / "assets", folder, dirs_exist_ok=True)
    frames = {}

    def reference(name, *args):
        if name not in frames:
            frames[name] = capture_frame(capture, folder, name, *args)
        return frames[name]
    return reference


@pytest.fixture(scope="module")
def screen_4k(tmp_path_factory):
    """A private 3840 x 2160 Xvfb with no window manager. -noreset: with no client connected
    between xrdb and the game, Xvfb would reset and forget the resource database."""
    log_dir = tmp_path_factory.mktemp("xvfb-4k")
    try:
        # The later -screen replaces start_xvfb's own size.
        display, server = x11.start_xvfb(log_dir, ("-screen", "0", SCREEN_4K, "-noreset"))
    except RuntimeError as error:
        pytest.fail(str(error))
    yield display
    processes.stop(server)


@pytest.fixture(scope="module")
def desktop_4k(screen_4k, tmp_path_factory):
    """The 3840 x 2160 display with a window manager (full screen is its to grant)."""
    try:
        wm = x11.start_window_manager(screen_4k, tmp_path_factory.mktemp("wm-4k"))
    except RuntimeError as error:
        pytest.fail(str(error))
    yield screen_4k
    processes.stop(wm)


@pytest.fixture
def launch_game(request, game_folder):
    """launch_game(DISPLAY, COMMAND, env=None): a game started on DISPLAY (an X display or a
    compositor) in game_folder; killed afterwards, its standard error shown on failure."""
    started = {}

    def launch(display, command, env=None):
        games = started.setdefault(id(display), Games(game_folder, display))
        return games.start(command, env)

    yield launch
    failed = check_failed(request)
    for games in started.values():
        games.finish(failed)
        for game in games.games:
            if hasattr(games.display, "windows"):
                try:
                    game.window_gone()
                except AssertionError as error:
                    print(f"warning: {error}")
