"""The game as installed (the package stage's prefix install, the release's unpacked package):
the installed program (--installed-maze) and a maze-capture of the same sources
(--installed-capture) to compare its frames with."""
import shutil

import pytest

from harness.builds import add_path_options, file_fixture
from harness.game_scenes import WINDOW_TIMEOUT, capture_frame


def pytest_addoption(parser):
    add_path_options(
        parser, "installed", "the installed game under test",
        ("--installed-maze", "PATH", "the installed program (prefix/bin/maze, usr/games/maze)"),
        ("--installed-capture", "PATH", "the maze-capture built from the same sources"))


installed_maze = file_fixture("--installed-maze")
installed_capture = file_fixture("--installed-capture")


@pytest.fixture(scope="session")
def capture_frames(installed_capture, tmp_path_factory, repo):
    """maze-capture's first frame with the repository's tile sheet, and one without any,
    which shows how far apart "tiles" and "no tiles" are."""
    with_tiles = tmp_path_factory.mktemp("tiles")
    shutil.copytree(repo / "assets", with_tiles, dirs_exist_ok=True)
    return (capture_frame(installed_capture, with_tiles, "--ticks", 1),
            capture_frame(installed_capture, tmp_path_factory.mktemp("bare"), "--ticks", 1))


@pytest.fixture
def installed_game(start_game, installed_maze, scratch):
    """The installed game as a player starts it from a menu: from another folder (with no
    tile sheet), on the desktop with its window manager; (game, window id)."""
    elsewhere = scratch / "home"
    elsewhere.mkdir()
    game = start_game([str(installed_maze)], folder=elsewhere)
    return game, game.find_window(WINDOW_TIMEOUT)
