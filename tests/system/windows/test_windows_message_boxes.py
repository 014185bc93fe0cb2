"""maze.exe's message boxes, titled maze: a bad option, --help and -h, a corrupt tile sheet.
Enter dismisses each with the program's status, and the program writes what the native
build writes (stderr for errors, stdout for the help)."""
import subprocess
from dataclasses import dataclass

import pytest

from harness.windows_wine import BOX, WINDOW_TIMEOUT, dismiss_with_enter, unix_text


@dataclass(frozen=True)
class Box:
    id: str
    args: tuple
    folder: str  # the fixture of the folder it starts in
    status: int
    stream: str  # "err" or "out": where the text goes


BOXES = [
    Box("level-3", ("--level", "3"), "game_folder", 2, "err"),
    Box("help", ("--help",), "bare_folder", 0, "out"),
    Box("h", ("-h",), "bare_folder", 0, "out"),
    Box("corrupt-tile-sheet", (), "corrupt_folder", 1, "err"),
]


@pytest.fixture(params=BOXES, ids=lambda box: box.id)
def box_case(request):
    box = request.param
    return box, request.getfixturevalue(box.folder)


@pytest.fixture
def shown(box_case, start_wine, maze_exe):
    """maze.exe started for the case, and its message box: (case, game, box window)."""
    box, folder = box_case
    game = start_wine(maze_exe, *box.args, folder=folder)
    return box, game, game.find_window(WINDOW_TIMEOUT, BOX)


def test_maze_exe_shows_a_message_box_titled_maze(shown):
    assert shown[2]


def test_enter_dismisses_it_and_maze_exe_ends_with_its_status(shown):
    box, game, window = shown
    assert dismiss_with_enter(game, window) == box.status


def test_it_writes_what_the_native_build_writes(shown, native, wine):
    box, game, window = shown
    dismiss_with_enter(game, window)
    linux = subprocess.run([str(native("maze")), *box.args], cwd=game.folder,
                           env=wine.display.env(), capture_output=True, timeout=60)
    expected = linux.stderr if box.stream == "err" else linux.stdout
    written = unix_text((game.err if box.stream == "err" else game.out).read_bytes())
    assert expected and written == expected
