"""The window on a high-DPI desktop: on a private 3840 x 2160 X server, a desktop at 192 dpi,
told by Xft.dpi in the resource database or by GDK_SCALE, opens the game at 1280 x 960 with
every frame pixel a 2 x 2 square; an unscaled desktop keeps the 640 x 480 window."""
import pytest

from harness.screens_images import (FIGURE_PIXELS, Picture, off_square_pixels,
                                    scene_difference, shrunk)
from harness.screens_games import wait_client_size
from harness.waits import wait_until, watch

WINDOW_TIMEOUT = 5
# The reference: the frame after 30 ticks, which the window shows by the time it is looked at.
STILL = ("still", "--ticks", "30")

# How a desktop says it runs at 192 dpi: (id, Xft.dpi for the resource database, environment).
DESKTOPS_AT_192_DPI = [
    pytest.param(("Xft.dpi: 192", {}), id="xft-dpi-192"),
    pytest.param((None, {"GDK_SCALE": "2"}), id="gdk-scale-2"),
]


@pytest.fixture
def resources(screen_4k):
    """set(TEXT): the display's resource database holds TEXT; emptied after the check."""
    def merge(text):
        screen_4k.run("sh", "-c", f"echo '{text}' | xrdb -merge")
    yield merge
    screen_4k.run("xrdb", "-remove")


def open_game(launch_game, screen_4k, maze, env=None):
    game = launch_game(screen_4k, [str(maze)], env)
    return game, game.find_window(WINDOW_TIMEOUT)


@pytest.fixture(params=DESKTOPS_AT_192_DPI)
def scaled_game(request, launch_game, screen_4k, maze, resources):
    """The game on a desktop at 192 dpi, told one way, and its window at 1280 x 960 (waited
    for: SDL may size the window after showing it)."""
    database, env = request.param
    if database:
        resources(database)
    game, window = open_game(launch_game, screen_4k, maze, env)
    wait_client_size(screen_4k, window, (1280, 960), 3)
    return game, window


def drawn_shot(display, window):
    """The window's picture once the game has drawn into it at its size (not black)."""
    def drawn():
        shot = Picture(display.screenshot_rgb(window))
        return shot if any(shot) else None
    return wait_until(drawn, 5, "the game draws into its window")


def test_xrdb_holds_xft_dpi_192(screen_4k, resources):
    resources("Xft.dpi: 192")
    lines = screen_4k.run("xrdb", "-query").stdout.splitlines()
    assert any(line.split() == ["Xft.dpi:", "192"] for line in lines), lines


def test_the_window_opens_at_1280_by_960(scaled_game):
    game, window = scaled_game
    assert game.display.client_size(window) == (1280, 960)


def test_every_frame_pixel_is_a_2_by_2_square(scaled_game):
    game, window = scaled_game
    shot = drawn_shot(game.display, window)
    assert off_square_pixels(shot, 1280, 2) == 0


def test_the_frame_is_the_one_maze_capture_draws(scaled_game, reference_frames):
    game, window = scaled_game
    half = shrunk(drawn_shot(game.display, window), 1280, 2)
    assert scene_difference(half, reference_frames(*STILL)) <= FIGURE_PIXELS


def test_esc_ends_the_scaled_game_with_status_0(scaled_game):
    game, window = scaled_game
    game.press_escape(window)
    assert game.wait_exit(2) == 0


def test_at_96_dpi_the_window_stays_640_by_480(launch_game, screen_4k, maze):
    game, window = open_game(launch_game, screen_4k, maze)
    # An observation, not a wait: SDL could resize the window after it appears.
    sizes = watch(0.5, lambda: screen_4k.client_size(window))
    assert set(sizes) == {(640, 480)}, sizes
