"""The game as a person starts it from a copy of the assets: its window and icon, standing
still, the arrow keys, Esc, a window resized by hand, and the close box."""
import time

from harness.frames import (CORRIDOR_LEFT_OF_START, Region, corridor_changes,
                            differing_pixels)
from harness.game_scenes import (clipped, crop, drawn_shot, frame_region, has_icon_48,
                                 last_sample, not_black, scene_difference, scene_matches,
                                 visible_shot)
from harness.waits import wait_until

RESIZED = (1000, 700)


def test_window_form1_appears(game_window):
    game, window = game_window()
    assert window and game.running()


def test_its_client_area_is_640_by_480(game_window):
    game, window = game_window()
    assert game.display.client_size(window) == (640, 480)


def test_it_has_the_players_figure_as_a_48_by_48_icon(game_window):
    game, window = game_window()
    assert has_icon_48(game.display, window)


def test_without_keys_the_corridor_left_of_the_player_stays(game_window):
    game, window = game_window()
    changed = corridor_changes(game.display, window, drawn_shot(game, window), 0.5, 0.1)
    assert max(changed) == 0, f"pixels changed in the corridor, shot by shot: {changed}"


def test_holding_left_walks_the_player_into_the_corridor(game_window):
    game, window = game_window()
    display = game.display
    still = drawn_shot(game, window)
    display.key("Left", action="keydown")
    try:
        moved = last_sample(
            lambda: differing_pixels(still, display.screenshot_rgb(window),
                                     region=CORRIDOR_LEFT_OF_START),
            lambda changed: changed > 100, 5, "the player walks into the corridor")
    finally:
        display.key("Left", action="keyup")
    assert moved > 100, f"{moved} pixels of the corridor changed while Left was held"


def test_releasing_esc_ends_the_game_with_status_0_within_a_second(game_window, note):
    game, window = game_window()
    drawn_shot(game, window)
    # Timed from the release, so xdotool's own start-up does not count against the game.
    game.press_escape(window)
    released = time.monotonic()
    status = game.wait_exit(1)
    assert status == 0, f"status {status}; its standard error:\n{game.log()}"
    note("the game's end on Esc",
         f"{round((time.monotonic() - released) * 1000)} ms after the release")


def resized(game_window):
    """The game's window resized by hand to 1000 x 700: (game, window, the frame before, the
    resized window's picture (width, height, RGB) once it holds that frame in the middle on
    black)."""
    game, window = game_window()
    before = drawn_shot(game, window)
    game.display.run("xdotool", "windowsize", str(window), *map(str, RESIZED))
    wait_until(lambda: game.display.client_size(window) == RESIZED, 5,
               "the window is 1000 x 700")
    # Until the game has drawn into the new size.
    shot = last_sample(lambda: visible_shot(game.display, window),
                       lambda shot: not bars_not_black(shot) and frame_matches(shot, before),
                       5, "the frame is drawn in the middle of the resized window")
    return game, window, before, shot


# 1000 x 700 holds the frame once, not twice: it sits at (180, 110), black all round. The
# window reaches past the screen's right edge, where the server holds no picture of it: the
# bars are checked where they are on the screen.
MIDDLE = frame_region(*RESIZED)
BARS = [Region(0, 0, 1000, 110), Region(0, 590, 1000, 110), Region(0, 0, 180, 700),
        Region(820, 0, 180, 700)]


def bars_not_black(shot):
    width, height, rgb = shot
    on_screen = [part for part in (clipped(bar, width, height) for bar in BARS) if part]
    return not_black(rgb, width, on_screen)


def middle_of(shot):
    width, height, rgb = shot
    if clipped(MIDDLE, width, height) != MIDDLE:
        return b""
    return crop(rgb, width, MIDDLE)


def frame_matches(shot, before):
    return scene_matches(middle_of(shot), before)


def test_the_window_is_resized_to_1000_by_700(game_window):
    game, window, _, _ = resized(game_window)
    assert game.display.client_size(window) == RESIZED


def test_the_resized_window_has_black_bars_round_the_frame(game_window):
    _, _, _, shot = resized(game_window)
    assert not bars_not_black(shot), f"not black: {bars_not_black(shot)}"


def test_the_resized_window_shows_the_frame_unscaled_in_the_middle(game_window):
    _, _, before, shot = resized(game_window)
    middle = middle_of(shot)
    assert scene_matches(middle, before), \
        f"{scene_difference(middle, before)} pixels differ from the frame before the resize"


def test_esc_still_ends_the_resized_game_with_status_0(game_window):
    game, window, _, _ = resized(game_window)
    game.press_escape(window)
    assert game.wait_exit(2) == 0, game.log()


def test_the_close_box_ends_the_game_with_status_0(game_window, send_close):
    game, window = game_window()
    drawn_shot(game, window)
    game.display.run(str(send_close), str(window))
    assert game.wait_exit(2) == 0, game.log()
