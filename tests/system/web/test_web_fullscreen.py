"""Full screen in Chromium: the frame's whole-number scale, the button, Alt+Enter, and Esc,
which leaves full screen before it ends a game."""
import pytest
from selenium.webdriver.common.by import By

from harness.frames import HEIGHT, WIDTH
from harness.waits import wait_until

CANVAS_PLACE = """
const room = document.getElementById('room'), style = document.getElementById('canvas').style;
return [room.clientWidth, room.clientHeight,
        [style.left, style.top, style.width, style.height].map(v => parseInt(v, 10))];
"""
IN_FULL_SCREEN = "!!document.fullscreenElement"
OUT_OF_FULL_SCREEN = "!document.fullscreenElement"


def fit_frame(width, height):
    """The frame's place in a room, by the rule platform/FrameFit states."""
    scale = min(width // WIDTH, height // HEIGHT)
    if scale >= 1:
        w, h = WIDTH * scale, HEIGHT * scale
    elif width * HEIGHT <= height * WIDTH:
        w, h = width, max(HEIGHT * width // WIDTH, 1)
    else:
        w, h = max(WIDTH * height // HEIGHT, 1), height
    return [(width - w) // 2, (height - h) // 2, w, h]


@pytest.fixture
def game(chromium, base):
    chromium.start_game(f"{base}/index.html")
    yield chromium
    chromium.js("if (document.fullscreenElement) document.exitFullscreen()")


@pytest.fixture
def full_screen(game):
    """The game taken to full screen by its button, its room grown to the screen."""
    game.driver.find_element(By.ID, "fullscreen").click()
    game.wait("document.fullscreenElement && document.fullscreenElement.id === 'stage'",
              "the full-screen button takes the page to full screen", 5)
    # The frame's place must be read in the room that fills the screen, not the one before.
    game.wait("document.getElementById('room').clientWidth >= screen.width - 16",
              "the room fills the screen", 3)
    return game


def assert_frame_fits_its_room(page):
    # The page places the frame on the room's resize, a frame or so after the room changed.
    seen = []

    def fits():
        seen.append(page.js(CANVAS_PLACE))
        width, height, place = seen[-1]
        return place == fit_frame(width, height)

    try:
        wait_until(fits, 3, "the frame's place fits its room")
    except AssertionError:
        width, height, place = seen[-1]
        raise AssertionError(f"room {width}x{height}: canvas at {place}, "
                             f"not {fit_frame(width, height)}") from None


def test_the_frame_takes_the_whole_number_scale_that_fits(game):
    assert_frame_fits_its_room(game)


def test_the_full_screen_button_takes_the_page_to_full_screen(full_screen):
    assert full_screen.js("return document.fullscreenElement.id") == "stage"


def test_in_full_screen_the_frame_takes_the_whole_number_scale_that_fits_centred(full_screen):
    assert_frame_fits_its_room(full_screen)


def test_an_esc_in_full_screen_does_not_end_the_game(full_screen):
    full_screen.escape()
    full_screen.wait_ticks(5)
    assert not full_screen.ended()


def test_the_pages_exit_fullscreen_leaves_full_screen(full_screen):
    full_screen.js("document.exitFullscreen()")
    full_screen.wait(OUT_OF_FULL_SCREEN, "exitFullscreen() leaves full screen", 5)


def test_alt_enter_takes_the_page_to_full_screen(game):
    game.alt_enter()
    game.wait(IN_FULL_SCREEN, "Alt+Enter takes the page to full screen", 5)


def test_alt_enter_again_leaves_full_screen(game):
    game.alt_enter()
    game.wait(IN_FULL_SCREEN, "Alt+Enter takes the page to full screen", 5)
    game.alt_enter()
    game.wait(OUT_OF_FULL_SCREEN, "Alt+Enter again leaves full screen", 5)


def test_out_of_full_screen_an_esc_release_ends_the_game(full_screen):
    # Full screen and out again first, as a player who took it and left it.
    full_screen.js("document.exitFullscreen()")
    full_screen.wait(OUT_OF_FULL_SCREEN, "exitFullscreen() leaves full screen", 5)
    full_screen.escape()
    full_screen.wait("window.mazeEnded === true", "an Esc release ends the game", 5)
