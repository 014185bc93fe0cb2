"""W A S D by their places, and the second layout. Holding W walks up as holding the Up arrow
does: held until the wall stops the player (44 ticks up), so the frame is maze-capture's
U*300 but for the wandering figures. (Other layouts are the translation's and the rule's
tests: this X server's keymap is US.)"""
import pytest

from harness.game_scenes import (capture_frame, drawn_shot, last_sample, scene_difference,
                                 scene_matches)

UP_KEYS = ["Up", "w"]


@pytest.fixture
def captured(capture, game_folder):
    """captured(*ARGS): maze-capture's frame with the repository's tile sheet."""
    return lambda *args: capture_frame(capture, game_folder, *args)


def walked_up(game_window, captured, key):
    """The game with `key` held until its frame is maze-capture's U*300 (or the deadline),
    then released: (game, window, its frame)."""
    up = captured("--ticks", 300, "--keys", "U*300")
    game, window = game_window()
    display = game.display
    drawn_shot(game, window)
    display.key(key, action="keydown")
    try:
        shot = last_sample(lambda: display.screenshot_rgb(window),
                           lambda shot: scene_matches(shot, up), 5,
                           f"holding {key} walks the player up to the wall")
    finally:
        display.key(key, action="keyup")
    return game, window, shot, up


@pytest.mark.parametrize("key", UP_KEYS)
def test_holding_the_key_walks_the_player_up_to_the_wall_as_capture_up_300(
        game_window, captured, key):
    _, _, shot, up = walked_up(game_window, captured, key)
    assert scene_matches(shot, up), f"{scene_difference(shot, up)} pixels differ from U*300"


@pytest.mark.parametrize("key", UP_KEYS)
def test_holding_the_key_walks_the_player_away_from_where_it_stood(game_window, captured, key):
    _, _, shot, _ = walked_up(game_window, captured, key)
    still = captured("--ticks", 300)
    assert not scene_matches(shot, still), \
        f"only {scene_difference(shot, still)} pixels differ from the player standing"


@pytest.mark.parametrize("key", UP_KEYS)
def test_esc_ends_the_game_after_holding_the_key(game_window, captured, key):
    game, window, _, _ = walked_up(game_window, captured, key)
    game.press_escape(window)
    assert game.wait_exit(2) == 0, game.log()


def second_layout(game_window, captured):
    level2 = captured("--ticks", 1, "--level", 2)
    game, window = game_window("--level", "2")
    shot = last_sample(lambda: drawn_shot(game, window), lambda shot: scene_matches(shot, level2),
                       5, "the second layout's opening is shown")
    return game, window, shot, level2


def test_maze_level_2_shows_the_second_layouts_opening(game_window, captured):
    _, _, shot, level2 = second_layout(game_window, captured)
    assert scene_matches(shot, level2), \
        f"{scene_difference(shot, level2)} pixels differ from maze-capture --level 2"


def test_maze_level_2_does_not_show_the_firsts(game_window, captured):
    _, _, shot, _ = second_layout(game_window, captured)
    level1 = captured("--ticks", 1)
    assert not scene_matches(shot, level1), \
        f"only {scene_difference(shot, level1)} pixels differ from the first layout"


def test_esc_ends_the_second_layouts_game_with_status_0(game_window, captured):
    game, window, _, _ = second_layout(game_window, captured)
    game.press_escape(window)
    assert game.wait_exit(2) == 0, game.log()
