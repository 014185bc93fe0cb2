"""The Linux game's fixtures: the build's programs (--build; maze is the root conftest's),
empty folders, and the game started on a bare X server with its window found."""
import pytest

from harness.builds import program_fixture
from harness.game_scenes import WINDOW_TIMEOUT


@pytest.fixture(scope="session")
def desktop(x_display):
    """Here the game runs on the bare X server, with no window manager between them: its
    window's size and its window's end are then the game's and the server's alone (the
    installed game's checks have evilwm, for full screen)."""
    return x_display


capture = program_fixture("maze-capture")
send_close = program_fixture("send-close")


@pytest.fixture
def bare_folder(scratch):
    """bare_folder(NAME): a new empty folder (no tile sheet in it)."""
    def make(name):
        folder = scratch / name
        folder.mkdir()
        return folder
    return make


@pytest.fixture
def game_window(start_game, maze):
    """game_window(*ARGS, program=maze, folder=None): the game started (in a copy of the
    assets unless told) and its window: (game, window id)."""
    def start(*args, program=None, folder=None):
        game = start_game([str(program or maze), *args], folder=folder)
        return game, game.find_window(WINDOW_TIMEOUT)
    return start
