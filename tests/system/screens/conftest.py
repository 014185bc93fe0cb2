"""The screens' fixtures: private X servers of a 4K monitor's size (bare, or with a window
manager), games started on any display and ended by the fixture, and the frames maze-capture
draws for the scenes the checks look at. The Wayland compositors are test_wayland.py's."""
import shutil

import pytest

from harness.builds import built_program
from harness.displays import display_fixtures
from harness.game import Games
from harness.outcomes import check_failed
from harness.screens_games import capture_frame

SCREEN_4K = "3840x2160x24"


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


# A private 3840 x 2160 Xvfb with no window manager (with -noreset, as every private one:
# with no client connected between xrdb and the game, Xvfb would reset and forget the
# resource database); and the same display with a window manager (full screen is its to grant).
screen_4k, desktop_4k = display_fixtures("module", SCREEN_4K, "screen_4k")


@pytest.fixture
def launch_game(request, game_folder):
    """launch_game(DISPLAY, COMMAND, env=None): a game started on DISPLAY (an X display or a
    compositor) in game_folder; killed afterwards, its standard error shown on failure."""
    started = {}

    def launch(display, command, env=None):
        games = started.setdefault(id(display), Games(game_folder, display))
        return games.start(command, env=env)

    yield launch
    failed = check_failed(request)
    for games in started.values():
        games.finish(failed)
