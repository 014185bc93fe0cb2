"""Full screen on a 3840 x 2160 screen while the player moves and stops: each frame sends the
window only the pixels it changed, so what the window shows must still be the whole frame at
4 x, pixel for pixel what a whole put gives once an expose (xrefresh) asks the game to paint
everything again (but for the player's own figure, animated standing still)."""
import time

import pytest

from harness.screens_images import crop, off_square_pixels, Picture
from harness.screens_games import (differing_rows, rows_outside, settled_shot, still_picture,
                                   wait_client_size)

SCREEN = (3840, 2160)
FRAME = (640, 120, 2560, 1920)
# Held this long the player walks a few steps: the light around it moves, and with it a band
# of rows, not the whole frame.
HELD_SECONDS = 0.3
# The player's figure, frame rows 216 to 263 (the corridor keeps it at y = 240), is animated
# standing still too (every 20 ticks), so those rows may change between two shots whatever the
# window is sent; the rest of the frame stands still (the other figures wander out of sight
# from the start), and there the screen must equal the whole put exactly.
PLAYER_ROWS = (FRAME[1] + 4 * 216, FRAME[1] + 4 * 264)


def without_player(shot):
    """The screen's rows above and below the player's figure."""
    return rows_outside(shot, SCREEN[0], PLAYER_ROWS)


def still_screen(display, what):
    """The screen once two shots in a row agree, but for the player's figure."""
    return still_picture(lambda: Picture(display.screenshot_rgb("root")), SCREEN[0], PLAYER_ROWS,
                         what)


@pytest.fixture
def full_screen(launch_game, desktop_4k, maze):
    game = launch_game(desktop_4k, [str(maze)])
    window = game.find_window(5)
    desktop_4k.focus(window)
    desktop_4k.key("F11")
    wait_client_size(desktop_4k, window, SCREEN, 10)
    settled_shot(lambda: Picture(desktop_4k.screenshot_rgb("root")),
                 lambda shot: any(crop(shot, SCREEN[0], *FRAME)), 5,
                 "the screen shows the full-screen frame")
    return game, window


@pytest.fixture
def moved_then_exposed(full_screen):
    """(before the walk, after it, after an expose): three still screens."""
    game, _ = full_screen
    display = game.display
    before = still_screen(display, "the screen stands still before the walk")
    display.key("Right", action="keydown")
    time.sleep(HELD_SECONDS)
    display.key("Right", action="keyup")
    after = still_screen(display, "the screen stands still after the walk")
    display.run("xrefresh")
    exposed = still_screen(display, "the screen stands still after the expose")
    return before, after, exposed


def test_the_walk_changed_the_frame(moved_then_exposed):
    before, after, _ = moved_then_exposed
    assert without_player(before) != without_player(after)


def test_after_it_every_frame_pixel_is_a_4_by_4_square(moved_then_exposed):
    _, after, _ = moved_then_exposed
    assert off_square_pixels(crop(after, SCREEN[0], *FRAME), FRAME[2], 4) == 0


def test_the_screen_equals_the_whole_frame_put_again(moved_then_exposed):
    _, after, exposed = moved_then_exposed
    if without_player(after) != without_player(exposed):
        rows = differing_rows(after, exposed, *SCREEN, PLAYER_ROWS)
        pytest.fail(f"{len(rows)} screen rows differ from the whole put, "
                    f"{rows[0]} to {rows[-1]}")
