"""The on-screen pad on a touch screen, with touches sent as a touch screen sends them: a
press belongs to the button it started on, and the pad fits a phone either way up."""
import pytest

from harness.web_site import place_of


@pytest.fixture
def pad_game(touch_screen, base):
    """A game on a touch screen, ticking, and the pad's button centres."""
    touch_screen.start_game(f"{base}/index.html")
    touch_screen.right = touch_screen.button_centre("ArrowRight")
    touch_screen.down = touch_screen.button_centre("ArrowDown")
    touch_screen.end = touch_screen.button_centre("Escape")
    return touch_screen


def test_a_touch_screen_shows_the_pad(pad_game):
    assert pad_game.js("return !document.getElementById('arrows').hidden && "
                       "!document.getElementById('endpad').hidden && navigator.maxTouchPoints > 0")


def test_on_a_touch_screen_the_help_speaks_of_the_pad_not_of_keys(pad_game):
    text = pad_game.text("helptext")
    assert "F11" not in text and "Esc" not in text and "Hold an arrow" in text, text


@pytest.fixture
def walked_right(pad_game):
    """A finger held on the right arrow for 30 ticks, then lifted."""
    pad_game.start = pad_game.position()
    pad_game.touch("touchStart", [(1, pad_game.right)])
    pad_game.wait_ticks(30)
    pad_game.touch("touchEnd", [])
    pad_game.wait_ticks(3)
    return pad_game


def test_a_finger_on_the_right_arrow_walks_as_maze_capture_r40(walked_right, right_walk_end):
    assert place_of(walked_right.state()) == right_walk_end, f"from {walked_right.start}"
    assert walked_right.position()[0] > walked_right.start[0]


def test_lifting_the_finger_stops_the_player(walked_right):
    assert walked_right.stands_still(5)


@pytest.fixture
def walking_down(pad_game):
    """A finger down on the down arrow, walking (from the start the way down is open)."""
    with pad_game.finger_on(pad_game.down, 5):
        yield pad_game


def test_a_finger_slid_from_the_down_arrow_onto_the_right_arrow_presses_nothing(walking_down):
    walking_down.touch("touchMove", [(1, walking_down.right)])
    walking_down.wait_ticks(2)
    assert walking_down.stands_still()


def test_slid_back_onto_the_down_arrow_it_walks_again(walking_down):
    walking_down.touch("touchMove", [(1, walking_down.right)])
    walking_down.wait_ticks(2)
    # The way down is open for 19 ticks from the start: the place is taken as the finger comes
    # back, so that a slow page's longer frames cannot walk the player into the wall unseen.
    before = walking_down.position()
    walking_down.touch("touchMove", [(1, walking_down.down)])
    walking_down.wait_ticks(2)
    assert walking_down.position()[1] > before[1], f"from {before}"


def test_a_finger_slid_off_an_arrow_onto_nothing_lets_go(walking_down):
    walking_down.touch("touchMove", [(1, (walking_down.down[0], walking_down.down[1] + 200))])
    walking_down.wait_ticks(2)
    assert walking_down.stands_still()


def test_a_finger_slid_from_an_arrow_onto_end_and_lifted_there_does_not_end(walking_down):
    # End sits next to the arrows: a finger that slides onto it and lifts there is no end.
    walking_down.touch("touchMove", [(1, walking_down.end)])
    walking_down.wait_ticks(2)
    walking_down.touch("touchEnd", [])
    walking_down.wait_ticks(5)
    assert not walking_down.ended()


def test_a_press_started_on_end_and_lifted_on_an_arrow_neither_ends_nor_walks(pad_game):
    pad_game.touch("touchStart", [(1, pad_game.end)])
    pad_game.touch("touchMove", [(1, pad_game.down)])
    pad_game.touch("touchEnd", [])
    pad_game.wait_ticks(5)
    assert not pad_game.ended()
    assert pad_game.stands_still(3)


def test_the_pad_does_not_scroll_the_page(pad_game):
    pad_game.touch("touchStart", [(1, pad_game.down)])
    pad_game.touch("touchMove", [(1, pad_game.end)])
    pad_game.touch("touchEnd", [])
    pad_game.touch("touchStart", [(1, pad_game.end)])
    pad_game.touch("touchMove", [(1, pad_game.down)])
    pad_game.touch("touchEnd", [])
    pad_game.wait_ticks(5)
    assert pad_game.js("return window.scrollX === 0 && window.scrollY === 0")


@pytest.fixture
def finger_on_end(pad_game):
    with pad_game.finger_on(pad_game.end, 3):
        yield pad_game


def test_a_finger_on_the_end_button_does_not_end_the_game_yet(finger_on_end):
    assert not finger_on_end.ended()


def test_lifting_the_finger_off_the_end_button_ends_the_game(finger_on_end):
    finger_on_end.touch("touchEnd", [])
    finger_on_end.wait("window.mazeEnded === true", "the lift off End ends the game", 5)


def test_two_fingers_on_the_right_and_down_arrows_walk_diagonally(pad_game):
    before = pad_game.position()
    pad_game.touch("touchStart", [(1, pad_game.right), (2, pad_game.down)])
    pad_game.wait_ticks(15)
    pad_game.touch("touchEnd", [])
    pad_game.wait_ticks(3)
    after = pad_game.position()
    assert after[0] > before[0] and after[1] > before[1], f"{before} -> {after}"


PAD_PLACES = """
const box = (id) => document.getElementById(id).getBoundingClientRect();
const [canvas, arrows, end] = [box('canvas'), box('arrows'), box('endpad')];
return {canvas: [canvas.left, canvas.top, canvas.right, canvas.bottom],
        arrows: [arrows.left, arrows.top, arrows.right, arrows.bottom],
        end: [end.left, end.top, end.right, end.bottom]};
"""


def sideways(canvas, arrows, end):
    return arrows[2] <= canvas[0] and end[0] >= canvas[2]


def upright(canvas, arrows, end):
    return arrows[1] >= canvas[3] and end[1] >= canvas[3] and end[0] > arrows[2]


@pytest.mark.parametrize("width, height, layout", [
    pytest.param(844, 390, sideways, id="sideways-844x390-arrows-left-of-the-frame-end-right"),
    pytest.param(390, 844, upright, id="upright-390x844-arrows-under-the-frame-left-end-right"),
])
def test_a_phone_places_the_pad_beside_or_under_the_frame(touch_screen, base, width, height,
                                                          layout):
    touch_screen.cdp("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
    try:
        touch_screen.open(f"{base}/index.html")
        touch_screen.wait("window.gameReady === true", "the game loads")
        places = touch_screen.js(PAD_PLACES)
        canvas, arrows, end = places["canvas"], places["arrows"], places["end"]
        assert all(0 <= box[0] and box[2] <= width and 0 <= box[1] and box[3] <= height
                   for box in (canvas, arrows, end)), places
        assert canvas[2] > canvas[0], places
        assert layout(canvas, arrows, end), places
        touch_screen.escape()
    finally:
        touch_screen.cdp("Emulation.clearDeviceMetricsOverride", {})
