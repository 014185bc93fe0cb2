"""The running game in Chromium, played with the keyboard: its first picture, it ticks, walks,
stops, ends on an Esc release, starts again, plays ?level=2, pauses while hidden; and its
refusals."""
import base64

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from harness.waits import watch
from harness.web_browser import READY
from harness.web_site import differing_rgba_pixels

# Loaded before the page's scripts: what the canvas shows after the first put that is not all
# black, and how many animation frames had run by then.
FIRST_PICTURE = """
window.firstPicture = null;
let framesRun = 0;
const request = window.requestAnimationFrame;
window.requestAnimationFrame = function (callback) {
  return request.call(window, (time) => { ++framesRun; return callback(time); });
};
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (image) {
  const result = put.apply(this, arguments);
  const pixels = new Uint32Array(image.data.buffer, image.data.byteOffset, image.data.length >> 2);
  if (window.firstPicture === null && pixels.some((pixel) => (pixel & 0xFFFFFF) !== 0)) {
    const canvas = this.canvas;
    const shown = this.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < shown.length; i += 0x8000)
      text += String.fromCharCode.apply(null, shown.subarray(i, i + 0x8000));
    window.firstPicture = [framesRun, canvas.width, canvas.height, btoa(text)];
  }
  return result;
};
"""


@pytest.fixture
def game(chromium, base):
    """A game freshly loaded and ticking."""
    chromium.start_game(f"{base}/index.html")
    return chromium


@pytest.fixture
def ended_game(game):
    game.escape()
    game.wait("window.mazeEnded === true", "an Esc release ends the game", 5)
    return game


@pytest.fixture
def new_game(ended_game):
    """The game started again through "Play again"."""
    ended_game.driver.find_element(By.ID, "again").click()
    ended_game.wait(f"window.mazeEnded !== true && {READY}", "\"Play again\" starts a game")
    return ended_game


@pytest.fixture
def first_picture(chromium, base):
    """(animation frames run before it, width, height, RGBA) of the live game's first picture."""
    added = chromium.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_PICTURE})
    try:
        chromium.open(f"{base}/index.html")
        chromium.wait("window.firstPicture !== null", "the game shows its first picture")
        frames, width, height, encoded = chromium.js("return window.firstPicture")
    finally:
        chromium.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})
    return frames, width, height, base64.b64decode(encoded)


def test_the_first_picture_comes_before_any_animation_frame(first_picture):
    assert first_picture[0] == 0


def test_the_first_picture_is_maze_capture_after_one_tick(first_picture, capture):
    width, height, want, _ = capture(1, "", 1)
    assert first_picture[1:3] == (width, height)
    assert differing_rgba_pixels(first_picture[3], want) == 0


def test_the_game_starts_ticking(game):
    game.wait_ticks(10)


def test_the_canvas_has_the_keyboard_focus_on_load(game):
    assert game.js("return document.activeElement.id") == "canvas"


def test_with_no_key_held_the_player_stands_still(game):
    assert game.stands_still(30)


@pytest.mark.parametrize("key, moves", [(Keys.ARROW_RIGHT, lambda a, b: b[0] > a[0] and b[1] == a[1]),
                                        (Keys.ARROW_DOWN, lambda a, b: b[1] > a[1] and b[0] == a[0])],
                         ids=["right", "down"])
def test_a_held_arrow_walks_its_way(game, key, moves):
    # From the start the ways right and down are both open.
    start = game.position()
    game.hold(key, 30)
    assert moves(start, game.position()), f"{start} -> {game.position()}"


def test_releasing_the_arrow_stops_the_player(game):
    game.hold(Keys.ARROW_DOWN, 20)
    game.wait_ticks(3)
    assert game.stands_still(20)


def test_the_game_keeps_ticking_on_its_timer(game, note):
    samples = watch(3.0, lambda: game.js("return [performance.now(), Module._MazeTickCount()]"))
    (first_ms, first), (last_ms, last) = samples[0], samples[-1]
    # A figure to report, not to judge: the rate depends on the machine's load.
    note("chromium: ticks per second while playing",
         f"{(last - first) * 1000.0 / (last_ms - first_ms):.1f}")
    assert last > first


def test_pressing_esc_does_not_end_the_game(game):
    game.key_down(Keys.ESCAPE)
    game.wait_ticks(10)
    ended = game.ended()
    game.key_up(Keys.ESCAPE)
    assert not ended


def test_releasing_esc_ends_the_game(ended_game):
    assert ended_game.ended()


def test_no_tick_runs_after_the_end(ended_game):
    counts = watch(0.3, ended_game.ticks)
    assert len(set(counts)) == 1, f"ticks {counts[0]} -> {counts[-1]}"


def test_the_ended_game_offers_play_again(ended_game):
    assert ended_game.driver.find_element(By.ID, "again").is_displayed()


def read_new_game(page):
    # Read between two ticks, so they belong together.
    return page.js("return [Module._MazeTickCount(), UTF8ToString(Module._MazeStateText()), "
                   "performance.now()]")


def test_play_again_counts_its_ticks_from_its_own_start(new_game):
    count, _, since_load = read_new_game(new_game)
    # The page's clock starts at its load and the timer runs at most one tick in 10 ms: a
    # count carried on from the old game cannot fit.
    assert count <= since_load / 10 + 1, f"ticks {count} {since_load:.0f} ms after the load"


def test_play_again_state_equals_maze_capture_after_as_many_ticks(new_game, capture):
    count, state, _ = read_new_game(new_game)
    assert state == capture(count, "", 1)[3], f"after {count} ticks"


def test_the_new_game_ends_on_an_esc_release_too(new_game):
    new_game.escape()
    new_game.wait("window.mazeEnded === true", "the new game ends on an Esc release", 5)


def test_level_2_state_equals_maze_capture_level_2(chromium, base, capture):
    chromium.open(f"{base}/index.html?level=2")
    chromium.wait("window.gameReady === true && Module._MazeTickCount() > 2",
                  "?level=2: the game starts")
    ticks, state = chromium.ticks_and_state()
    want = capture(ticks, "", 2)[3]
    assert want != capture(ticks, "", 1)[3], "the two layouts' states differ"
    assert state == want, f"after {ticks} ticks"


@pytest.fixture
def unknown_level(chromium, base):
    chromium.open(f"{base}/index.html?level=7")
    chromium.wait("window.mazeEnded === true", "?level=7 ends the start")
    return chromium


def test_an_unknown_level_shows_the_error_and_the_usage_line(unknown_level):
    assert unknown_level.text("help") == \
        "maze: --level wants 1 or 2, not '7'\nusage: index.html?level=1|2"


def test_an_unknown_level_starts_no_game_and_offers_none(unknown_level):
    assert unknown_level.ticks() == -1
    assert not unknown_level.js("return document.getElementById('ended').hidden === false")


def test_a_hidden_page_runs_no_updates_and_catches_none_up(game):
    tab = game.driver.current_window_handle
    before = game.ticks()
    game.driver.switch_to.new_window("tab")
    # Hidden behind the other tab for a while; a page shown would run about 150 updates.
    watch(1.5, lambda: None)
    game.driver.close()
    game.driver.switch_to.window(tab)
    hidden = game.js("return document.visibilityState")
    game.wait("document.visibilityState === 'visible'", "the game's tab is shown again", 5)
    # The first frames back: at most the few updates of the moment since it was shown.
    after = game.ticks()
    assert after - before <= 15, f"ticks {before} -> {after} (visibility on return {hidden})"
    game.wait_ticks(10)


def test_with_no_touch_screen_the_help_speaks_of_the_keys(chromium, base):
    chromium.open(f"{base}/index.html")
    text = chromium.text("helptext")
    assert "F11" in text and "Esc" in text, text


@pytest.fixture(scope="module")
def linux_corrupt_sheet_line(linux_startup_line):
    status, line = linux_startup_line
    assert status == 1 and line.startswith("maze: "), \
        f"the Linux game reports the corrupt tile sheet: status {status}: {line}"
    return line


def test_the_linux_game_reports_the_corrupt_tile_sheet(linux_corrupt_sheet_line):
    assert linux_corrupt_sheet_line


@pytest.fixture
def corrupt_start(chromium, base):
    chromium.open(f"{base}/corrupt/index.html")
    chromium.wait("window.mazeEnded === true", "a corrupt tile sheet ends the start")
    return chromium


def test_a_corrupt_tile_sheet_shows_the_same_line_as_on_linux(corrupt_start,
                                                              linux_corrupt_sheet_line):
    assert corrupt_start.text("help") == linux_corrupt_sheet_line


def test_with_a_corrupt_tile_sheet_the_game_does_not_start(corrupt_start):
    assert corrupt_start.ticks() == -1
