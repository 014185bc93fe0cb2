"""Controllers and keys by their places in Chromium: a stand-in controller plugged in while
the game runs (announced, as browsers do, or not), and W A S D as an AZERTY keyboard sends
them."""
import pytest

from harness.web_site import place_of


@pytest.fixture
def pad_plugged(with_controller, base):
    """A game ticking, with a stand-in controller plugged in while it runs."""
    with_controller.start_game(f"{base}/index.html")
    with_controller.js("window.plugTestPad()")
    with_controller.wait_ticks(3)
    return with_controller


def dpad_right(page):
    """The D-pad's right held for 30 ticks, then let go."""
    page.start = page.position()
    page.js("window.testPads[0].buttons[15].pressed = true")
    page.wait_ticks(30)
    page.js("window.testPads[0].buttons[15].pressed = false")
    page.wait_ticks(3)


def test_a_controllers_dpad_right_walks_as_the_held_right_arrow(pad_plugged, right_walk_end):
    dpad_right(pad_plugged)
    assert place_of(pad_plugged.state()) == right_walk_end, f"from {pad_plugged.start}"
    assert pad_plugged.position()[0] > pad_plugged.start[0]


def test_a_stick_inside_a_quarter_of_its_travel_rests(pad_plugged):
    pad_plugged.js("window.testPads[0].axes[1] = 0.2")
    pad_plugged.wait_ticks(3)
    assert pad_plugged.stands_still(10)


def test_the_left_stick_pushed_down_walks_down(pad_plugged):
    # Down from where the walk right ends, as before: the way down is open there.
    dpad_right(pad_plugged)
    moved = pad_plugged.position()
    pad_plugged.js("window.testPads[0].axes[1] = 0.9")
    pad_plugged.wait_ticks(15)
    down = pad_plugged.position()
    assert down[1] > moved[1] and down[0] == moved[0], f"{moved} -> {down}"


def test_pulling_the_controller_stops_the_player(pad_plugged):
    pad_plugged.js("window.testPads[0].axes[1] = 0.9")
    pad_plugged.wait_ticks(5)
    pad_plugged.js("window.testPads[0] = null")  # pulled with the stick still down
    pad_plugged.wait_ticks(3)
    assert pad_plugged.stands_still(10)


def looks_and_frames(page, ticks):
    """(the page's looks for controllers, animation frames) over the next ticks."""
    counting = "window.framesCounted = 0; (function count() { requestAnimationFrame(() => " \
               "{ ++window.framesCounted; count(); }); })(); return window.gamepadLooks"
    looks = page.js(counting)
    page.wait_ticks(ticks)
    return page.js("return window.gamepadLooks") - looks, page.js("return window.framesCounted")


def test_before_a_controller_is_announced_the_page_looks_once_a_second_of_frames(with_controller,
                                                                                 base):
    with_controller.start_game(f"{base}/index.html")
    looks, frames = looks_and_frames(with_controller, 200)
    assert frames >= 100, f"{frames} animation frames in 200 ticks"
    # One look a 60 frames, and one more where the count straddles a look.
    assert looks <= frames // 60 + 1, f"{looks} looks in {frames} frames"


def test_an_announced_controller_is_read_on_every_frame(pad_plugged):
    looks, frames = looks_and_frames(pad_plugged, 30)
    assert abs(looks - frames) <= 1, f"{looks} looks in {frames} frames"


def test_a_controller_shown_without_its_announcement_is_found_and_walks(with_controller, base,
                                                                        right_walk_end):
    with_controller.start_game(f"{base}/index.html")
    with_controller.js("window.plugTestPad(true)")
    # Found at the next look, at most 60 frames away: a second, 100 ticks.
    with_controller.wait_ticks(150)
    dpad_right(with_controller)
    assert place_of(with_controller.state()) == right_walk_end, f"from {with_controller.start}"
    looks, frames = looks_and_frames(with_controller, 30)
    assert abs(looks - frames) <= 1, f"found, read on every frame: {looks} looks in {frames} frames"


KEY_W_AZERTY = ("KeyW", "z", 0x5A)
KEY_A_AZERTY = ("KeyA", "q", 0x51)
ARROW_LEFT = ("ArrowLeft", "ArrowLeft", 0x25)


def test_code_keyw_typing_z_walks_up_as_the_held_up_arrow(chromium, base, capture):
    # The wall stops the walk up 44 ticks from the start: any longer hold ends there.
    want = place_of(capture(60, "U*60", 1)[3])
    chromium.start_game(f"{base}/index.html")
    start = place_of(chromium.state())
    chromium.send_key("keyDown", *KEY_W_AZERTY)
    chromium.wait_ticks(60)
    chromium.send_key("keyUp", *KEY_W_AZERTY)
    chromium.wait_ticks(3)
    assert start != want
    assert place_of(chromium.state()) == want, f"from {start}"


def left_stretch(page):
    """(first tick, place, last tick, place) over 10 ticks of whatever is held."""
    page.wait_ticks(3)
    first_tick, first = page.ticks_and_state()
    page.wait_ticks(10)
    last_tick, last = page.ticks_and_state()
    return first_tick, place_of(first), last_tick, place_of(last)


@pytest.mark.parametrize("with_arrow", [False, True],
                         ids=["code-keya-typing-q", "code-keya-and-the-left-arrow"])
def test_the_key_in_as_place_walks_one_left_2_pixels_a_tick(chromium, base, with_arrow):
    # The wall is 72 ticks to the left of the start: both stretches stay clear of it.
    chromium.start_game(f"{base}/index.html")
    chromium.send_key("keyDown", *KEY_A_AZERTY)
    stretch = left_stretch(chromium)
    if with_arrow:
        chromium.send_key("keyDown", *ARROW_LEFT)
        stretch = left_stretch(chromium)
        chromium.send_key("keyUp", *ARROW_LEFT)
    chromium.send_key("keyUp", *KEY_A_AZERTY)
    first_tick, first, last_tick, last = stretch
    assert last_tick > first_tick
    assert first[0] - last[0] == 2 * (last_tick - first_tick) and last[1] == first[1], \
        f"{first} at tick {first_tick} -> {last} at tick {last_tick}"
    chromium.escape()
