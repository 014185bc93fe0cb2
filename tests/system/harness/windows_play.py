"""Playing maze.exe under Wine: waiting for its scene, walking, and finding the native
game's frame in a screenshot."""
from harness.frames import CORRIDOR_LEFT_OF_START, differing_pixels, is_black
from harness.waits import wait_until
from harness.windows_frames import colours, frame_diff
from harness.windows_wine import WINDOW_TIMEOUT, holding

# A frame found among the native game's first ticks, under no key.
FIND_TICKS = 100000


# Before the game's first frame the window is its one-coloured background; a frame holds
# hundreds of colours.
DRAWN_COLOURS = 50


def drawn(shot):
    return shot if colours(shot) > DRAWN_COLOURS else None


def drawn_scene(game, window):
    """A screenshot once the game has drawn its scene: a frame, with the corridor by the
    player lit."""
    def lit_shot():
        shot = game.display.screenshot_rgb(window)
        return drawn(shot) and not is_black(shot, region=CORRIDOR_LEFT_OF_START) and shot
    return wait_until(lit_shot, WINDOW_TIMEOUT, "the scene is drawn in the window")


def walked_left(game, window, still):
    """Holds Left until more than 100 pixels of the corridor change; returns how many did."""
    def walked():
        changed = differing_pixels(still, game.display.screenshot_rgb(window),
                                   region=CORRIDOR_LEFT_OF_START)
        return changed if changed > 100 else None
    return holding(game.display, window, "Left", walked, 10,
                   "more than 100 pixels of the corridor change while Left is held")


def a_frame_of_the_native_game(native, game, shot, scale, label, what):
    """Polls screenshots (shot() gives one) until frame-diff finds the native game's frame of
    some tick in it, enlarged `scale` times, but for shadow-edge ties; returns the shot."""
    last = {}
    wait_until(lambda: drawn(shot()), WINDOW_TIMEOUT, f"{what}: a frame is drawn")

    def found():
        picture = shot()
        (game.folder / f"{label}.rgb").write_bytes(picture)
        passed, last["output"] = frame_diff(native("frame-diff"), game.folder, "--find-tick",
                                            FIND_TICKS, "--scale", scale, label, f"{label}.rgb")
        return picture if passed else None
    try:
        return wait_until(found, 20, what, interval=0.5)
    except AssertionError as error:
        raise AssertionError(f"{error}; frame-diff: {last.get('output')}") from None
