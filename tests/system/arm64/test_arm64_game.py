"""The real game of the arm64 build under qemu, as a person uses it: on a private display
with a window manager, its window, the arrow keys, and the Esc release. Its pace under the
emulator says nothing of real hardware and is only reported."""
import re

import pytest

from harness.frames import CORRIDOR_LEFT_OF_START, differing_pixels, is_black
from harness.processes import elapsed_ms
from harness.waits import wait_until, watch

QEMU_NOTES = "the arm64 game under qemu (reported, not judged)"
# Under emulation on a loaded machine the window gets up to a minute.
WINDOW_TIMEOUT = 60
EXIT_TIMEOUT = 20


@pytest.fixture
def arm64_game(start_game, arm64_program, note):
    """The arm64 game started with MAZE_STATS=1, and its window: (game, window id)."""
    game = start_game(arm64_program("maze"), env={"MAZE_STATS": "1"})
    window = game.find_window(WINDOW_TIMEOUT)
    note(QEMU_NOTES, f"window Form1 appeared after {elapsed_ms(game.started)} ms")
    return game, window


def drawn_corridor(game, window):
    """A screenshot once the game has drawn its scene: the corridor by the player is lit."""
    game.display.focus(window)

    def lit_shot():
        shot = game.display.screenshot_rgb(window)
        return None if is_black(shot, region=CORRIDOR_LEFT_OF_START) else shot
    return wait_until(lit_shot, WINDOW_TIMEOUT, "the scene is drawn in the window")


def test_window_form1_appears_under_qemu(arm64_game):
    game, window = arm64_game
    assert window
    assert game.running()


def test_its_client_area_is_640_by_480(arm64_game):
    game, window = arm64_game
    assert game.display.client_size(window) == (640, 480)


def test_without_keys_the_corridor_left_of_the_player_stays(arm64_game):
    game, window = arm64_game
    first = drawn_corridor(game, window)
    shots = watch(0.5, lambda: game.display.screenshot_rgb(window), interval=0.1)
    changed = [differing_pixels(first, shot, region=CORRIDOR_LEFT_OF_START) for shot in shots]
    assert max(changed) == 0, f"pixels changed in the corridor, shot by shot: {changed}"


def test_holding_left_walks_the_player_into_the_corridor(arm64_game):
    game, window = arm64_game
    display = game.display
    still = drawn_corridor(game, window)
    display.key("Left", action="keydown")
    try:
        def walked():
            changed = differing_pixels(still, display.screenshot_rgb(window),
                                       region=CORRIDOR_LEFT_OF_START)
            return changed if changed > 100 else None
        moved = wait_until(walked, 10,
                           "more than 100 pixels of the corridor change while Left is held")
    finally:
        display.key("Left", action="keyup")
    assert moved > 100


def test_releasing_esc_ends_the_game_with_status_0(arm64_game):
    game, window = arm64_game
    game.press_escape(window)
    status = game.wait_exit(EXIT_TIMEOUT)
    assert status == 0, f"status {status}; its standard error:\n{game.log()}"


def test_it_ticks_while_it_runs(arm64_game, note):
    game, window = arm64_game
    drawn_corridor(game, window)
    game.press_escape(window)
    assert game.wait_exit(EXIT_TIMEOUT) == 0
    # MAZE_STATS' line on exit: "maze: N ticks in S s, ...".
    stats = [line[len("maze: "):] for line in game.err.read_text().splitlines()
             if line.startswith("maze: ")]
    assert stats, f"no MAZE_STATS line; its standard error:\n{game.log()}"
    note(QEMU_NOTES, stats[-1])
    ticks = re.match(r"(\d+) ticks in ", stats[-1])
    assert ticks and int(ticks[1]) > 0, stats[-1]
