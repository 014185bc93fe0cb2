"""Full screen on a 3840 x 2160 screen, as a player with a 4K monitor has it (with a window
manager: full screen is its to grant): F11 makes the window the screen, the frame four times
its size (every frame pixel a 4 x 4 square) in the middle, black all round; F11 again gives
the 640 x 480 window back, the frame 1:1 in it."""
import pytest

from harness.screens_images import (FIGURE_PIXELS, black_regions, crop, off_square_pixels,
                                    Picture, scene_difference, shrunk)
from harness.screens_games import settled_shot, wait_client_size

SCREEN = (3840, 2160)
# 4 x 640 x 480 is 2560 x 1920: 640 columns left and right, 120 rows above and below.
FRAME = (640, 120, 2560, 1920)
BARS = [(0, 0, 3840, 120), (0, 2040, 3840, 120), (0, 120, 640, 1920), (3200, 120, 640, 1920)]
OPENING = ("opening", "--ticks", "1")


@pytest.fixture
def game_window(launch_game, desktop_4k, maze):
    game = launch_game(desktop_4k, [str(maze)])
    window = game.find_window(5)
    desktop_4k.focus(window)
    return game, window


@pytest.fixture
def full_screen(game_window):
    """The game after F11, its window the screen."""
    game, window = game_window
    game.display.key("F11")
    wait_client_size(game.display, window, SCREEN, 10)
    return game, window


@pytest.fixture
def full_screen_shot(full_screen):
    """The screen once it shows the full-screen frame: the window has its size before the
    game's first frame of that size reaches it, and what the window showed before (the
    640 x 480 frame in its corner) stays there until then. Judged either way after 5 s."""
    game, _ = full_screen

    def shown(shot):
        return any(crop(shot, SCREEN[0], *FRAME)) and not black_regions(shot, SCREEN[0], BARS)
    return settled_shot(lambda: Picture(game.display.screenshot_rgb("root")), shown, 5,
                        "the screen shows the frame at 4 x on black")


@pytest.fixture
def back_in_a_window(full_screen):
    game, window = full_screen
    game.display.key("F11")
    wait_client_size(game.display, window, (640, 480), 10)
    return game, window


def test_f11_makes_the_window_the_3840_by_2160_screen(full_screen):
    game, window = full_screen
    assert game.display.client_size(window) == SCREEN


def test_black_all_round_the_frame(full_screen_shot):
    assert black_regions(full_screen_shot, SCREEN[0], BARS) == []


def test_the_frame_is_scaled_by_exactly_4(full_screen_shot):
    frame = crop(full_screen_shot, SCREEN[0], *FRAME)
    assert off_square_pixels(frame, FRAME[2], 4) == 0


def test_and_shows_the_scene(full_screen_shot, reference_frames):
    quarter = shrunk(crop(full_screen_shot, SCREEN[0], *FRAME), FRAME[2], 4)
    assert scene_difference(quarter, reference_frames(*OPENING)) <= FIGURE_PIXELS


def test_f11_again_gives_the_640_by_480_window_back(back_in_a_window):
    game, window = back_in_a_window
    assert game.display.client_size(window) == (640, 480)


def test_with_the_frame_1_to_1_in_it(back_in_a_window, reference_frames):
    game, window = back_in_a_window
    reference = reference_frames(*OPENING)
    # The frame of the smaller size follows the window's resize.
    shot = settled_shot(lambda: Picture(game.display.screenshot_rgb(window)),
                        lambda shot: scene_difference(shot, reference) <= FIGURE_PIXELS, 5,
                        "the window shows the scene 1:1")
    assert scene_difference(shot, reference) <= FIGURE_PIXELS


def test_esc_ends_the_full_screen_game_with_status_0(back_in_a_window):
    game, window = back_in_a_window
    game.press_escape(window)
    assert game.wait_exit(5) == 0
