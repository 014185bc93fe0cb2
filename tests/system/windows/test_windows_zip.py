"""The zip a release ships, unpacked as a person unpacks it, and maze.exe wherever it
starts: beside its tile sheet, alone with the art built into it, beside another sheet."""
import shutil
import subprocess

import pytest

from harness.frames import differing_pixels, read_png_rgb
from harness.waits import wait_until
from harness.windows_frames import colours, pixel
from harness.windows_play import DRAWN_COLOURS, drawn_scene, walked_left
from harness.windows_wine import (FRAME, WINDOW_TIMEOUT, ZIP_FOLDER, end_with_escape,
                                  wait_client_size)
ZIP_FILES = ["maze.exe", "tiles.bmp", "README.txt", "LICENSE"]


@pytest.fixture
def unpacked(unzipped, scratch):
    """A copy of the zip's folder of this check's own."""
    folder = scratch / ZIP_FOLDER
    shutil.copytree(unzipped, folder)
    return folder


def started(start_wine, exe, folder, **env):
    game = start_wine(exe, folder=folder, **env)
    window = game.find_window(WINDOW_TIMEOUT)
    wait_client_size(game.display, window, FRAME)
    return game, window


def test_the_zip_holds_maze_exe_tiles_bmp_readme_and_license(unzipped):
    missing = [name for name in ZIP_FILES if not (unzipped / name).is_file()]
    assert not missing, f"not in {ZIP_FOLDER}/: {missing}"


# Without the XInput DLLs, as on a Windows that lacks them.
NO_XINPUT = "xinput1_4,xinput9_1_0="


def test_maze_exe_from_the_zip_draws_its_tile_sheet(start_wine, unpacked):
    # Without its tile sheet the game draws only the clear colour and the shadows.
    game, window = started(start_wine, unpacked / "maze.exe", unpacked,
                           WINEDLLOVERRIDES=NO_XINPUT)
    assert colours(drawn_scene(game, window)) > DRAWN_COLOURS
    assert end_with_escape(game, window) == 0


def test_without_the_xinput_dlls_left_still_walks_the_player(start_wine, unpacked):
    # The game plays with the keyboard.
    game, window = started(start_wine, unpacked / "maze.exe", unpacked,
                           WINEDLLOVERRIDES=NO_XINPUT)
    assert walked_left(game, window, drawn_scene(game, window)) > 100
    assert end_with_escape(game, window) == 0, "and it ends on Esc with status 0"


# Its art wherever it starts: maze.exe copied alone into an empty folder (as Explorer
# extracts it from the zip) and started from another draws the sheet built into it: its
# window then differs from the native opening frame only by the wandering figures, far less
# than a frame without art does.
def test_maze_exe_alone_started_from_another_folder_shows_its_built_in_art(
        start_wine, maze_exe, scratch, bare_folder, linux_capture):
    art = read_png_rgb(linux_capture("opening", "--ticks", 1, "--state", "--level", 1))
    no_art = read_png_rgb(linux_capture("no-art", "--ticks", 1, art=False))
    alone = scratch / "alone"
    alone.mkdir()
    shutil.copy(maze_exe, alone / "maze.exe")
    game, window = started(start_wine, alone / "maze.exe", bare_folder)
    offs = {}

    def built_in_art():
        shot = game.display.screenshot_rgb(window)
        offs.update(art=differing_pixels(shot, art), none=differing_pixels(shot, no_art))
        return offs["art"] < offs["none"] // 4
    try:
        wait_until(built_in_art, WINDOW_TIMEOUT, "the window is near the native opening frame")
    except AssertionError as error:
        raise AssertionError(f"{error}: {offs['art']} pixels off it, "
                             f"{offs['none']} off one without art") from None
    assert end_with_escape(game, window) == 0, "and it ends on Esc with status 0"


def test_maze_exe_started_from_another_folder_takes_the_tiles_bmp_beside_it(
        start_wine, maze_exe, scratch, bare_folder):
    beside = scratch / "beside"
    beside.mkdir()
    shutil.copy(maze_exe, beside / "maze.exe")
    # One flat colour: the floor shows it.
    subprocess.run(["convert", "-size", "432x96", "xc:#10a030", "-type", "truecolor",
                    f"BMP3:{beside / 'tiles.bmp'}"], check=True)
    game, window = started(start_wine, beside / "maze.exe", bare_folder)
    floor = wait_until(lambda: pixel(game.display.screenshot_rgb(window), 330, 255)
                       == bytes.fromhex("10a030"), WINDOW_TIMEOUT,
                       "the floor at (330, 255) is the sheet's #10a030")
    assert floor
    assert end_with_escape(game, window) == 0, "and it ends on Esc with status 0"
