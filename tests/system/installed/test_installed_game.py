"""The installed game as a player starts it from a menu: from another folder, on a desktop
with a window manager; its window and icon, a frame that shows the tile sheet, F11 and
Alt+Enter full screen (the frame doubled on black), and Esc ending it with status 0."""
import pytest

from harness.frames import HEIGHT, WIDTH, Region
from harness.game_scenes import (SCENE_TOLERANCE, crop, drawn_shot, frame_region, halved,
                                 has_icon_48, last_sample, not_black, scene_difference,
                                 visible_shot)
from harness.waits import wait_until

# Full screen on the 1280 x 1024 screen: twice 640 x 480 fits, three times does not, so the
# frame is 1280 x 960 with 32 black rows above and below.
SCREEN = (1280, 1024)
FULL_FRAME = frame_region(*SCREEN, scale=2)
ABOVE_AND_BELOW = [Region(0, 0, 1280, 32), Region(0, 992, 1280, 32)]
SIZE_TIMEOUT = 10


def toggled(game, window, keys, size):
    """`keys` pressed in the window, until its client area is `size`."""
    game.display.focus(window)
    game.display.key(keys)
    wait_until(lambda: game.display.client_size(window) == size, SIZE_TIMEOUT,
               f"{keys} makes the window {size[0]} x {size[1]}")


def full_screen_picture(game, window):
    """F11, then the screen once the frame of that size is drawn (the window has its size
    before that frame is in it): (the screen's RGB, the frame at 1:1, whether every pixel was
    a 2 x 2 square)."""
    drawn_shot(game, window)
    toggled(game, window, "F11", SCREEN)

    def look():
        width, height, rgb = visible_shot(game.display, "root")
        half, squares = halved(crop(rgb, width, FULL_FRAME), FULL_FRAME.width,
                               FULL_FRAME.height)
        return rgb, half, squares
    return last_sample(look, lambda seen: seen[2] and not not_black(seen[0], SCREEN[0],
                                                                    ABOVE_AND_BELOW),
                       5, "the doubled frame is drawn on black")


def test_the_installed_games_window_appears(installed_game):
    game, window = installed_game
    assert window and game.running()


def test_it_has_the_players_figure_as_its_icon(installed_game):
    game, window = installed_game
    assert has_icon_48(game.display, window)


def test_its_frame_shows_the_tile_sheet(installed_game, capture_frames):
    game, window = installed_game
    with_tiles, bare = capture_frames
    shot = drawn_shot(game, window)
    differ, apart = scene_difference(shot, with_tiles), scene_difference(bare, with_tiles)
    assert differ <= SCENE_TOLERANCE < apart, \
        f"{differ} pixels differ from the capture (without tiles: {apart})"


def test_f11_makes_the_window_fill_the_screen(installed_game):
    game, window = installed_game
    drawn_shot(game, window)
    toggled(game, window, "F11", SCREEN)


def test_full_screen_is_black_above_and_below_the_frame(installed_game):
    screen, _, _ = full_screen_picture(*installed_game)
    assert not not_black(screen, SCREEN[0], ABOVE_AND_BELOW)


def test_full_screen_scales_the_frame_by_exactly_2(installed_game):
    _, _, squares = full_screen_picture(*installed_game)
    assert squares, "not every pixel of the frame is a 2 x 2 square"


def test_full_screen_shows_the_scene(installed_game, capture_frames):
    _, half, _ = full_screen_picture(*installed_game)
    differ = scene_difference(half, capture_frames[0])
    assert differ <= SCENE_TOLERANCE, f"{differ} pixels differ from the capture at 1:1"


def test_f11_again_restores_the_640_by_480_window(installed_game):
    game, window = installed_game
    drawn_shot(game, window)
    toggled(game, window, "F11", SCREEN)
    toggled(game, window, "F11", (WIDTH, HEIGHT))


@pytest.fixture
def alt_enter_full_screen(installed_game):
    game, window = installed_game
    drawn_shot(game, window)
    toggled(game, window, "F11", SCREEN)
    toggled(game, window, "F11", (WIDTH, HEIGHT))
    toggled(game, window, "alt+Return", SCREEN)
    return game, window


def test_alt_enter_switches_to_full_screen(alt_enter_full_screen):
    game, window = alt_enter_full_screen
    assert game.display.client_size(window) == SCREEN


def test_alt_enter_again_switches_back(alt_enter_full_screen):
    game, window = alt_enter_full_screen
    toggled(game, window, "alt+Return", (WIDTH, HEIGHT))


def test_esc_ends_it_with_status_0(installed_game):
    game, window = installed_game
    drawn_shot(game, window)
    game.press_escape(window)
    status = game.wait_exit(5)
    assert status == 0, f"status {status}; its standard error:\n{game.log()}"
