"""The game's art wherever it starts: ./tiles.bmp, else beside the program, else the installed
share/maze/, else the sheet built into the program; and a sheet that is there but bad, which
is an error wherever it lies (never passed over for the next place)."""
import shutil
import subprocess
from dataclasses import dataclass

import pytest

from harness.game_scenes import (SCENE_TOLERANCE, capture_frame, drawn_shot, pixel_at,
                                 scene_difference)

# Where each flat sheet's colour shows: the floor by the player's start.
FLOOR = (330, 255)
SHEET_SIZE = "432x96"


def flat_sheet(path, colour):
    """A sheet of one flat colour, so that the frame tells which place was taken."""
    subprocess.run(["convert", "-size", SHEET_SIZE, f"xc:#{colour}", "-type", "truecolor",
                    f"BMP3:{path}"], check=True)


@dataclass(frozen=True)
class Place:
    id: str
    program: str  # which copy of the program: "build", "alone", "beside" or "installed"
    folder: str  # the folder it starts in: "empty" or "own" (a ./tiles.bmp of its own)
    floor: str | None  # the flat sheet's colour it shows, None for the built-in art
    what: str

    def __str__(self):
        return self.id


BESIDE, INSTALLED, OWN = "10a030", "3050c0", "c04020"
PLACES = [
    Place("built-in-build", "build", "empty", None,
          "the build's program without a sheet in reach shows its built-in art"),
    Place("built-in-alone", "alone", "empty", None,
          "a copy of the program alone in a folder shows its built-in art"),
    Place("beside", "beside", "empty", BESIDE, "a sheet beside the program is taken"),
    Place("installed", "installed", "empty", INSTALLED,
          "the installed share/maze/tiles.bmp is taken from bin/"),
    Place("own-beside", "beside", "own", OWN, "./tiles.bmp wins over the sheet beside the program"),
    Place("own-installed", "installed", "own", OWN, "./tiles.bmp wins over the installed one"),
]


@pytest.fixture
def trees(scratch, maze):
    """The program's copies and the folders to start them in: alone, beside a flat sheet, in
    an installed layout (prefix/bin, prefix/share/maze), and a folder with a sheet of its own."""
    alone = scratch / "alone"
    beside = scratch / "beside"
    prefix = scratch / "prefix"
    own = scratch / "own"
    empty = scratch / "empty"
    for folder in (alone, beside, prefix / "bin", prefix / "share/maze", own, empty):
        folder.mkdir(parents=True)
    for copy in (alone / "maze", beside / "maze", prefix / "bin/maze"):
        shutil.copy2(maze, copy)
    flat_sheet(beside / "tiles.bmp", BESIDE)
    flat_sheet(prefix / "share/maze/tiles.bmp", INSTALLED)
    flat_sheet(own / "tiles.bmp", OWN)
    programs = {"build": maze, "alone": alone / "maze", "beside": beside / "maze",
                "installed": prefix / "bin/maze"}
    return programs, {"empty": empty, "own": own}


@pytest.fixture(scope="session")
def art_frames(capture, tmp_path_factory, repo):
    """maze-capture's first frame with the repository's sheet (the one built in), and one
    without any, which shows how far apart "art" and "no art" are."""
    with_art = tmp_path_factory.mktemp("art")
    shutil.copytree(repo / "assets", with_art, dirs_exist_ok=True)
    return (capture_frame(capture, with_art, "--ticks", 1),
            capture_frame(capture, tmp_path_factory.mktemp("no-art"), "--ticks", 1))


def started_in(place, trees, game_window):
    programs, folders = trees
    game, window = game_window(program=programs[place.program], folder=folders[place.folder])
    return game, window, drawn_shot(game, window)


@pytest.mark.parametrize("place", PLACES, ids=str)
def test_the_game_takes_its_art_from_the_first_place_that_has_a_sheet(place, trees, game_window,
                                                                       art_frames):
    _, _, shot = started_in(place, trees, game_window)
    if place.floor is None:
        art, no_art = art_frames
        differ, apart = scene_difference(shot, art), scene_difference(no_art, art)
        assert differ <= SCENE_TOLERANCE < apart, \
            f"{place.what}: {differ} pixels off maze-capture's frame (without art: {apart})"
    else:
        assert pixel_at(shot, *FLOOR) == place.floor, place.what


@pytest.mark.parametrize("place", PLACES, ids=str)
def test_esc_ends_the_game_with_status_0_wherever_its_art_came_from(place, trees, game_window):
    game, window, _ = started_in(place, trees, game_window)
    game.press_escape(window)
    assert game.wait_exit(2) == 0, game.log()


def bad_sheet_run(start_game, program, folder):
    """The game started where a bad sheet is in reach: (status, standard error)."""
    game = start_game([str(program)], folder=folder)
    status = game.wait_exit(10)
    return status, game.err.read_text(errors="replace")


@pytest.fixture
def corrupt_in_folder(start_game, maze, game_folder):
    (game_folder / "tiles.bmp").write_bytes(b"BM\x10\x00\x00\x00not a bitmap at all")
    return bad_sheet_run(start_game, maze, game_folder)


def test_a_corrupt_tile_sheet_ends_the_game_with_status_1(corrupt_in_folder):
    status, err = corrupt_in_folder
    assert status == 1, err


def test_a_corrupt_tile_sheets_message_names_the_file(corrupt_in_folder):
    assert "tiles.bmp" in corrupt_in_folder[1]


def test_a_corrupt_tile_sheets_message_is_one_line(corrupt_in_folder):
    assert corrupt_in_folder[1].count("\n") == 1, corrupt_in_folder[1]


@pytest.fixture
def corrupt_beside(start_game, trees):
    programs, folders = trees
    sheet = programs["beside"].parent / "tiles.bmp"
    sheet.write_bytes(b"BMxx")
    return (*bad_sheet_run(start_game, programs["beside"], folders["empty"]), sheet)


def test_a_corrupt_sheet_beside_the_program_ends_the_game_with_status_1(corrupt_beside):
    status, err, _ = corrupt_beside
    assert status == 1, err


def test_a_corrupt_sheet_beside_the_program_is_said_in_one_line_naming_it(corrupt_beside):
    _, err, sheet = corrupt_beside
    assert err.count("\n") == 1 and str(sheet) in err, err
