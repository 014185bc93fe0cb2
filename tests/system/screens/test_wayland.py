"""The game on Wayland with no X server. Under sway's headless backend the window appears,
shows the frames maze-capture draws, takes keys, goes full screen and back, and ends on Esc;
an output at scale 2 shows it at twice its size, crisp; a sway killed under it ends it with
status 3 and one line. weston's headless backend, which offers no seat, is refused with one
line instead of a crash."""
import contextlib
import time

import pytest

from harness.processes import elapsed_ms
from harness.screens_images import (FIGURE_PIXELS, picture_of, black_regions, crop, off_square_pixels,
                                    scene_difference, shrunk)
from harness.screens_games import differing_rows, rows_outside, settled_shot, still_picture
from harness.screens_wayland import Sway, Weston, remove_runtime, runtime_folder

# Twice the frame and more: full screen shows it at 2 x, centred.
OUTPUT = (1920, 1080)
# 1920 x 1080 holds the frame twice: 1280 x 960 at (320, 60), black all round.
FRAME = (320, 60, 1280, 960)
BARS = [(0, 0, 1920, 60), (0, 1020, 1920, 60), (0, 0, 320, 1080), (1600, 0, 320, 1080)]
# The player's figure, frame rows 216 to 263 (the corridor keeps it at y = 240), animated
# standing still: on screen at 2 x in full screen.
PLAYER_ROWS = (FRAME[1] + 2 * 216, FRAME[1] + 2 * 264)
STILL = ("still", "--ticks", "30")
UP = ("up", "--ticks", "300", "--keys", "U*300")
ESC_NOTES = "Esc on Wayland: from the key to the game's end (reported, not judged)"

DRIVERS = [pytest.param({"SDL_VIDEODRIVER": "wayland"}, id="sdl-videodriver-wayland"),
           pytest.param({}, id="wayland-display-alone")]
STEERED = {"SDL_VIDEODRIVER": "wayland"}


@contextlib.contextmanager
def compositor_running(start):
    """start(runtime)'s compositor in a runtime folder of its own, both taken down afterwards;
    the check fails when it will not start."""
    runtime = runtime_folder()
    try:
        compositor = start(runtime)
    except (RuntimeError, AssertionError) as error:
        remove_runtime(runtime)
        pytest.fail(str(error))
    try:
        yield compositor
    finally:
        compositor.stop()
        remove_runtime(runtime)


def sway_of_output(log_dir):
    return compositor_running(lambda runtime: Sway(runtime, log_dir, f"{OUTPUT[0]}x{OUTPUT[1]}"))


@pytest.fixture(scope="module")
def sway(tmp_path_factory):
    with sway_of_output(tmp_path_factory.mktemp("sway")) as compositor:
        yield compositor


@pytest.fixture(scope="module")
def weston(tmp_path_factory):
    log_dir = tmp_path_factory.mktemp("weston")
    with compositor_running(lambda runtime: Weston(runtime, log_dir, 1280, 1024)) as compositor:
        yield compositor


def start_on_sway(sway, launch_game, maze, env):
    """The game on sway with a keyboard of its own, its window up at 640 x 480."""
    sway.fresh_keyboard()
    game = launch_game(sway, [str(maze)], env)
    sway.wait_size(game, 640, 480, 10)
    return game


def window_shot(sway, scratch, name):
    return picture_of(sway.shot(scratch / f"{name}.png", sway.geometry()))


def window_difference(sway, scratch, name, reference, what):
    """The pixels the window's picture differs from `reference` by, once it shows it (what
    it showed last, when it does not within 3 s)."""
    shot = settled_shot(lambda: window_shot(sway, scratch, name),
                        lambda picture: scene_difference(picture, reference) <= FIGURE_PIXELS, 3,
                        what)
    return scene_difference(shot, reference)


@pytest.fixture(params=DRIVERS)
def any_driver_game(request, sway, launch_game, maze):
    return start_on_sway(sway, launch_game, maze, request.param)


@pytest.fixture
def steered_game(sway, launch_game, maze):
    return start_on_sway(sway, launch_game, maze, STEERED)


@pytest.fixture
def walked_up(sway, steered_game):
    """Up held until the wall stops the player, as under X."""
    sway.type("-P", "Up", "-s", "1200", "-p", "Up")
    return steered_game


@pytest.fixture
def full_screen(sway, walked_up):
    sway.type("-k", "F11")
    sway.wait_size(walked_up, *OUTPUT, 3)
    return walked_up


@pytest.fixture
def full_screen_shot(sway, full_screen, scratch):
    # sway's tree has the new size before its screen shows the full-screen surface: until
    # then the floating window is drawn on the grey background.
    def shown_full_screen(picture):
        return (not black_regions(picture, OUTPUT[0], BARS)
                and any(crop(picture, OUTPUT[0], *FRAME)))
    return settled_shot(lambda: picture_of(sway.shot(scratch / "full.png")), shown_full_screen,
                        3, "the screen shows the full-screen window")


@pytest.fixture
def walked_in_full_screen(sway, steered_game, scratch):
    """(before a walk right in full screen, after it, after full screen out and in again,
    which writes the whole frame into new buffers): three screens standing still but for the
    player's figure. Each frame writes a buffer only the rows it lacks and damages only the
    rows the compositor lacks, with two buffers in turn: the walk's screen must still be the
    whole frame."""
    def screen():
        return picture_of(sway.shot(scratch / "walk.png"))

    def full_screen_still(what):
        sway.wait_size(steered_game, *OUTPUT, 3)
        settled_shot(screen, lambda picture: not black_regions(picture, OUTPUT[0], BARS), 3,
                     "the screen shows the full-screen window")
        return still_picture(screen, OUTPUT[0], PLAYER_ROWS, what)
    sway.type("-k", "F11")
    before = full_screen_still("the screen stands still before the walk")
    sway.type("-P", "Right", "-s", "300", "-p", "Right")
    after = still_picture(screen, OUTPUT[0], PLAYER_ROWS, "the screen stands still after the walk")
    sway.type("-k", "F11")
    sway.wait_size(steered_game, 640, 480, 3)
    sway.type("-k", "F11")
    again = full_screen_still("the screen stands still in full screen again")
    return before, after, again


def test_a_walk_in_full_screen_changes_the_frame(walked_in_full_screen):
    before, after, _ = walked_in_full_screen
    assert rows_outside(before, OUTPUT[0], PLAYER_ROWS) != rows_outside(after, OUTPUT[0],
                                                                        PLAYER_ROWS)


def test_after_it_the_screen_equals_the_whole_frame_written_again(walked_in_full_screen):
    _, after, again = walked_in_full_screen
    rows = differing_rows(after, again, *OUTPUT, PLAYER_ROWS)
    assert rows == [], f"{len(rows)} screen rows differ from the whole frame, {rows[0]} to {rows[-1]}"


@pytest.fixture
def back_in_a_window(sway, full_screen):
    sway.type("-k", "F11")
    sway.wait_size(full_screen, 640, 480, 3)
    return full_screen


def test_the_window_appears_at_640_by_480(sway, any_driver_game):
    assert sway.geometry()[2:] == (640, 480)


def test_it_shows_the_frame_maze_capture_draws(sway, any_driver_game, scratch, reference_frames):
    difference = window_difference(sway, scratch, "still", reference_frames(*STILL),
                                   "the window shows the scene")
    assert difference <= FIGURE_PIXELS


def test_esc_ends_the_game_with_status_0(sway, launch_game, maze):
    game = start_on_sway(sway, launch_game, maze, {})
    sway.type("-k", "Escape")
    assert game.wait_exit(2) == 0


def test_holding_up_walks_the_player_up_to_the_wall(sway, walked_up, scratch, reference_frames):
    difference = window_difference(sway, scratch, "up", reference_frames(*UP),
                                   "the window shows the player at the wall")
    assert difference <= FIGURE_PIXELS


def test_f11_makes_the_window_full_screen(sway, full_screen):
    window = sway.window()
    assert (window["fullscreen_mode"], sway.geometry()) == (1, (0, 0, *OUTPUT))


def test_black_bars_round_the_full_screen_frame(full_screen_shot):
    assert black_regions(full_screen_shot, OUTPUT[0], BARS) == []


def test_every_full_screen_frame_pixel_is_a_2_by_2_square(full_screen_shot):
    assert off_square_pixels(crop(full_screen_shot, OUTPUT[0], *FRAME), FRAME[2], 2) == 0


def test_and_the_full_screen_frame_is_the_games(full_screen_shot, reference_frames):
    half = shrunk(crop(full_screen_shot, OUTPUT[0], *FRAME), FRAME[2], 2)
    assert scene_difference(half, reference_frames(*UP)) <= FIGURE_PIXELS


def test_f11_again_gives_the_640_by_480_window(sway, back_in_a_window):
    window = sway.window()
    assert (window["fullscreen_mode"], sway.geometry()[2:]) == (0, (640, 480))


def test_showing_the_frame_1_to_1(sway, back_in_a_window, scratch, reference_frames):
    difference = window_difference(sway, scratch, "back", reference_frames(*UP),
                                   "the window shows the frame 1:1")
    assert difference <= FIGURE_PIXELS


def test_releasing_esc_ends_the_game_with_status_0(sway, back_in_a_window, note):
    pressed = time.monotonic()
    sway.type("-k", "Escape")
    status = back_in_a_window.wait_exit(2)
    note(ESC_NOTES, f"status {status} after {elapsed_ms(pressed)} ms")
    assert status == 0


@pytest.fixture
def scale_2(sway):
    """sway's output at scale 2: the compositor enlarges the 640 x 480 window itself."""
    sway.msg("output", Sway.OUTPUT, "scale", "2")
    yield sway
    sway.msg("output", Sway.OUTPUT, "scale", "1")


@pytest.fixture
def scaled_shot(scale_2, launch_game, maze, scratch, reference_frames):
    """The window at scale 2 in screen pixels (grim -s 2), once it shows the game's frame
    (a shot taken while the output's new scale was still being drawn is not it)."""
    start_on_sway(scale_2, launch_game, maze, STEERED)
    reference = reference_frames(*STILL)

    def shows_the_frame(picture):
        return (len(picture) == 1280 * 960 * 3
                and scene_difference(shrunk(picture, 1280, 2), reference) <= FIGURE_PIXELS)
    return settled_shot(lambda: picture_of(scale_2.shot(scratch / "scaled.png",
                                                          scale_2.geometry(), scale=2)),
                        shows_the_frame, 3, "the scaled window shows the game's frame")


def test_at_scale_2_the_window_is_1280_by_960_screen_pixels(scaled_shot):
    assert len(scaled_shot) == 1280 * 960 * 3


def test_at_scale_2_every_frame_pixel_is_a_2_by_2_square(scaled_shot):
    # sway's filter keeps whole scales crisp.
    assert off_square_pixels(scaled_shot, 1280, 2) == 0


def test_at_scale_2_the_frame_is_the_games(scaled_shot, reference_frames):
    assert scene_difference(shrunk(scaled_shot, 1280, 2), reference_frames(*STILL)) \
        <= FIGURE_PIXELS


def test_at_scale_2_esc_ends_the_game_with_status_0(scale_2, launch_game, maze):
    game = start_on_sway(scale_2, launch_game, maze, STEERED)
    scale_2.type("-k", "Escape")
    assert game.wait_exit(2) == 0


@pytest.fixture(params=DRIVERS)
def game_on_weston(request, weston, launch_game, maze):
    """The game started on weston, ended by itself (within 10 s)."""
    game = launch_game(weston, [str(maze)], request.param)
    game.wait_exit(10)
    return game


def test_on_weston_the_game_exits_with_status_1_not_a_crash(game_on_weston):
    assert game_on_weston.process.returncode == 1, game_on_weston.log()


def test_on_weston_it_says_in_one_line_why(game_on_weston, note):
    lines = game_on_weston.err.read_text().splitlines()
    note("the game on weston's headless backend", " | ".join(lines))
    assert len(lines) == 1 and "offers no seat" in lines[0], lines


@pytest.fixture
def compositor_killed(tmp_path, launch_game, maze):
    """The game on a sway of its own, killed under it: (status, standard error, the socket's
    name)."""
    with sway_of_output(tmp_path) as compositor:
        game = start_on_sway(compositor, launch_game, maze, STEERED)
        compositor.process.kill()
        yield game.wait_exit(5), game.err.read_text(errors="replace"), compositor.socket


def test_a_killed_compositor_ends_the_game_with_status_3_in_one_line(compositor_killed):
    # SDL asks to quit when its connection breaks, which read as the player's own end.
    status, err, socket = compositor_killed
    line = (f'maze: the connection to the Wayland compositor "{socket}" was lost '
            "(the compositor closed it or ended)")
    assert (status, err.rstrip("\n")) == (3, line)
