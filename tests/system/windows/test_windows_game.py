"""maze.exe under Wine as a person uses it: its window and icon, the keys (the arrows, W by
its place), Esc, the second layout, full screen and back, the close box, a display at 200 %."""
import pytest

from harness.frames import Region, corridor_changes, differing_pixels, is_black, read_png_rgb
from harness.waits import wait_until
from harness.windows_frames import cropped, frame_diff, read_png_rgba, rolled_right
from harness.windows_play import a_frame_of_the_native_game, drawn_scene, walked_left
from harness.windows_resources import icon_group, icon_pictures
from harness.windows_wine import (FRAME, WINDOW_TIMEOUT, end_with_escape, holding, tap,
                                  wait_client_size, window_icon, window_place)

SCREEN = (1280, 1024)
# The six figures wander at random and animate: two pictures of the same scene may differ
# by at most 6 x 48 x 48 pixels.
FIGURES = 6 * 48 * 48


@pytest.fixture
def form(start_wine, maze_exe):
    """form(*ARGS, **start): maze.exe started under Wine and its window once it has its
    640 x 480 client area: (game, window id)."""
    def start(*args, **options):
        game = start_wine(maze_exe, *args, **options)
        window = game.find_window(WINDOW_TIMEOUT)
        wait_client_size(game.display, window, FRAME)
        return game, window
    return start


def test_window_form1_appears(start_wine, maze_exe):
    game = start_wine(maze_exe)
    assert game.find_window(WINDOW_TIMEOUT)


def test_its_client_area_becomes_640_by_480(form):
    game, window = form()
    assert game.display.client_size(window) == FRAME


def test_the_windows_32_px_icon_is_the_programs(form, maze_exe, scratch):
    game, window = form()
    pictures = icon_pictures(icon_group(maze_exe, scratch / "maze.ico"), scratch / "icon")
    png = scratch / "icon" / next(name for name in pictures if name.endswith("_32x32x32.png"))
    rgba = read_png_rgba(png)
    program = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
               for i in range(0, len(rgba), 4)]
    assert window_icon(game.display, window) == (32, 32, program)


def test_without_keys_the_corridor_left_of_the_player_stays(form):
    game, window = form()
    changed = corridor_changes(game.display, window, drawn_scene(game, window), 1.0, 0.2)
    assert max(changed) == 0, f"pixels changed in the corridor, shot by shot: {changed}"


def test_holding_left_walks_the_player_with_xinput_and_no_controller(form):
    game, window = form()
    assert walked_left(game, window, drawn_scene(game, window)) > 100


def test_releasing_esc_ends_maze_exe_with_status_0(form):
    game, window = form()
    drawn_scene(game, window)
    assert end_with_escape(game, window) == 0


# W by its place: the W key's scan code (0x11, which Wine gives the X key w) walks up as the
# Up arrow does. Held until the wall stops the player (44 ticks up), the window shows the
# native U*300 frame but for the figures.
@pytest.mark.parametrize("key", ["Up", "w"])
def test_holding_the_key_walks_the_player_up_to_the_wall(form, linux_capture, key):
    up = read_png_rgb(linux_capture("up-300", "--ticks", 300, "--keys", "U*300"))
    still = read_png_rgb(linux_capture("still-300", "--ticks", 300))
    game, window = form()
    drawn_scene(game, window)
    offs = {}

    def at_the_wall():
        shot = game.display.screenshot_rgb(window)
        offs.update(up=differing_pixels(shot, up), still=differing_pixels(shot, still))
        return offs["up"] <= FIGURES < offs["still"]
    holding(game.display, window, key, at_the_wall, 15,
            f"holding {key} brings the window within {FIGURES} pixels of maze-capture's U*300")
    assert end_with_escape(game, window) == 0, "Esc ends maze.exe with status 0"


def test_level_2_plays_the_second_layout(form, linux_capture):
    # Only the figures move while no key is held: the window differs little from the native
    # frame of the same layout and much from the first layout's.
    first = read_png_rgb(linux_capture("opening-1", "--ticks", 1, "--level", 1))
    second = read_png_rgb(linux_capture("opening-2", "--ticks", 1, "--level", 2))
    game, window = form("--level", 2)
    offs = {}

    def second_layout():
        shot = game.display.screenshot_rgb(window)
        offs.update(second=differing_pixels(shot, second), first=differing_pixels(shot, first))
        return offs["second"] < offs["first"] // 4
    wait_until(second_layout, WINDOW_TIMEOUT,
               "the window is nearer the second layout's frame than a quarter of the first's")
    assert end_with_escape(game, window) == 0


def full_screen_toggle(display, window, toggle):
    if toggle == "F11":
        tap(display, window, "F11")
    else:
        tap(display, window, "Alt_L", "Return")


@pytest.fixture
def windowed(form):
    """maze.exe's window and its place before any toggle: (game, window, place)."""
    game, window = form()
    drawn_scene(game, window)
    return game, window, window_place(game.display, window)


def to_full_screen(game, window, toggle):
    full_screen_toggle(game.display, window, toggle)
    wait_client_size(game.display, window, SCREEN, timeout=10)


def back_to_the_window(game, window, toggle, place):
    full_screen_toggle(game.display, window, toggle)
    return wait_until(lambda: window_place(game.display, window) == place, 10,
                      f"{toggle} again: the window is 640 x 480 where it was ({place})")


@pytest.mark.parametrize("toggle", ["F11", "Alt+Enter"])
def test_the_toggle_makes_the_window_cover_the_1280_by_1024_screen(windowed, toggle):
    game, window, _ = windowed
    to_full_screen(game, window, toggle)
    assert game.display.client_size(window) == SCREEN


@pytest.mark.parametrize("toggle", ["F11", "Alt+Enter"])
def test_the_toggle_again_puts_the_window_back_where_it_was(windowed, toggle):
    game, window, place = windowed
    to_full_screen(game, window, toggle)
    assert back_to_the_window(game, window, toggle, place)


# Full screen: the frame doubled fills 1280 x 960, 32 black rows above and below.
FULL_FRAME = Region(0, 32, 1280, 960)
BANDS = [Region(0, 0, 1280, 32), Region(0, 992, 1280, 32)]


@pytest.fixture
def full_screen_frame(windowed, native):
    """F11, then the screen's frame once it is a native frame doubled: (game, its crop)."""
    game, window, _ = windowed
    to_full_screen(game, window, "F11")
    screen = {}

    def shot():
        screen["rgb"] = game.display.screenshot_rgb("root")
        return cropped(screen["rgb"], SCREEN[0], FULL_FRAME)
    frame = a_frame_of_the_native_game(native, game, shot, 2, "fullscreen",
                                       "F11: the screen shows the native frame doubled")
    return game, screen["rgb"], frame


def test_full_screen_shows_the_native_frame_doubled(full_screen_frame):
    assert full_screen_frame[2]


def test_full_screen_has_32_black_rows_above_and_below_the_frame(full_screen_frame):
    _, screen, _ = full_screen_frame
    assert all(is_black(screen, width=SCREEN[0], region=band) for band in BANDS)


def test_a_full_screen_shot_shifted_by_one_game_pixel_matches_no_frame(full_screen_frame,
                                                                       native):
    game, _, frame = full_screen_frame
    (game.folder / "rolled.rgb").write_bytes(rolled_right(frame, 2, width=FULL_FRAME.width))
    passed, output = frame_diff(native("frame-diff"), game.folder, "--find-tick", 2000,
                                "--scale", 2, "rolled", "rolled.rgb")
    assert not passed, output


def test_back_in_the_window_the_frame_is_shown_as_it_is(windowed, native):
    game, window, place = windowed
    for toggle in ("F11", "Alt+Enter"):
        to_full_screen(game, window, toggle)
        back_to_the_window(game, window, toggle, place)
    assert a_frame_of_the_native_game(native, game, lambda: game.display.screenshot_rgb(window),
                                      1, "windowed-again", "the window shows a native frame")


def test_the_close_box_ends_maze_exe_with_status_0(windowed, native):
    game, window, _ = windowed
    game.display.run(str(native("send-close")), str(window))
    assert game.wait_exit(20) == 0


@pytest.fixture
def display_at_192_dpi(wine):
    wine.set_dpi(192)
    yield
    wine.set_dpi(96)


@pytest.fixture
def window_at_192_dpi(display_at_192_dpi, start_wine, maze_exe):
    """maze.exe started in the prefix at 192 dpi (200 %), and its window: (game, window id)."""
    game = start_wine(maze_exe)
    return game, game.find_window(WINDOW_TIMEOUT)


def test_at_192_dpi_the_client_area_is_1280_by_960(window_at_192_dpi):
    game, window = window_at_192_dpi
    wait_client_size(game.display, window, (1280, 960))
    assert game.display.client_size(window) == (1280, 960)


def test_at_192_dpi_the_window_shows_the_native_frame_doubled(window_at_192_dpi, native):
    game, window = window_at_192_dpi
    wait_client_size(game.display, window, (1280, 960))
    assert a_frame_of_the_native_game(native, game, lambda: game.display.screenshot_rgb(window),
                                      2, "dpi-192", "the window shows a native frame doubled")


def test_at_192_dpi_esc_ends_maze_exe_with_status_0(window_at_192_dpi):
    game, window = window_at_192_dpi
    wait_client_size(game.display, window, (1280, 960))
    assert end_with_escape(game, window) == 0
