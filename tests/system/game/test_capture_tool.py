"""maze-capture, the headless capture tool: its PNG, the shadow beside the map, the clear
colour without a sheet, --keys and --state, --level, and its refusals."""
import subprocess

import pytest

from harness.game_scenes import capture_frame, pixel_at, image_format, scene_difference


def run_capture(capture, folder, *args):
    return subprocess.run([str(capture), *map(str, args)], cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, check=False)


def test_maze_capture_writes_a_640_by_480_png(capture, game_folder):
    result = run_capture(capture, game_folder, "--ticks", 1, "--out", "f.png")
    assert result.returncode == 0, result.stderr
    assert image_format(game_folder / "f.png") == "PNG 640x480"


def test_the_strip_beside_the_map_is_in_shadow(capture, game_folder):
    # Everything right of the 480-pixel map lies behind the border walls.
    assert pixel_at(capture_frame(capture, game_folder, "--ticks", 1), 600, 20) == "000000"


def test_without_a_tile_sheet_the_lit_floor_is_the_clear_colour(capture, bare_folder):
    # No sprites: the lit floor around the player shows the clear colour.
    frame = capture_frame(capture, bare_folder("bare"), "--ticks", 1)
    assert pixel_at(frame, 330, 250) == "200080"


@pytest.fixture
def state_after_right_40(capture, game_folder):
    result = run_capture(capture, game_folder, "--ticks", 40, "--keys", "R*40", "--state",
                         "--out", "f.png")
    assert result.returncode == 0, result.stderr
    return result.stdout.splitlines()


def test_right_40_moves_actor_0_right(state_after_right_40):
    first = [line.split() for line in state_after_right_40 if line.split()[:1] == ["0"]]
    assert first, state_after_right_40
    x, y, facing = map(float, first[0][1:4])
    assert x > 320 and y == 240 and facing == 2, first[0]


def test_state_prints_six_actors(state_after_right_40):
    assert len(state_after_right_40) == 6, state_after_right_40


def test_maze_capture_level_2_opens_on_another_frame_than_level_1(capture, game_folder):
    one = capture_frame(capture, game_folder, "--ticks", 1)
    two = capture_frame(capture, game_folder, "--ticks", 1, "--level", 2)
    assert scene_difference(one, two) > 0


def test_maze_capture_level_0_exits_2_naming_the_level(capture, game_folder):
    result = run_capture(capture, game_folder, "--ticks", 1, "--level", 0, "--out", "f.png")
    assert result.returncode == 2 and "'0'" in result.stderr, result.stderr


@pytest.fixture
def bad_ticks(capture, game_folder):
    return run_capture(capture, game_folder, "--ticks", "x", "--out", "f.png")


def test_bad_arguments_exit_2_with_a_usage_message(bad_ticks):
    assert bad_ticks.returncode == 2, bad_ticks.stderr


def test_the_usage_message_names_the_problem(bad_ticks):
    assert "'x'" in bad_ticks.stderr


def test_maze_capture_with_a_corrupt_tile_sheet_exits_1_naming_it(capture, game_folder):
    (game_folder / "tiles.bmp").write_bytes(b"BMxx")
    result = run_capture(capture, game_folder, "--ticks", 1, "--out", "f.png")
    assert result.returncode == 1 and "tiles.bmp" in result.stderr, result.stderr
