"""Pictures of the running game as the game checks compare them: a scene against a
reference frame, one pixel, a region cut out, black margins, a frame doubled; the window's
picture once drawn, or as far as it lies on the screen; and maze-capture's frames."""
import subprocess

from harness.frames import (CORRIDOR_LEFT_OF_START, HEIGHT, WIDTH, Region, differing_pixels,
                            is_black, read_png_rgb)
from harness.waits import WaitTimeout, wait_until

# Walls, floor and shadows are still; only the six figures (wanderers step at random, everyone
# animates) may differ between two pictures of the game: at most 6 x 48 x 48 pixels.
SCENE_TOLERANCE = 6 * 48 * 48
# How long the game's window may take to appear or its scene to be drawn: generous for the
# sanitizers' build, whose start is several times slower.
WINDOW_TIMEOUT = 20


def scene_difference(shot, reference, width=WIDTH):
    """Pixels two pictures differ by; pictures of different sizes differ wholly."""
    if len(shot) != len(reference):
        return len(reference) // 3
    return differing_pixels(shot, reference, width)


def scene_matches(shot, reference, width=WIDTH):
    return scene_difference(shot, reference, width) <= SCENE_TOLERANCE


def pixel_at(frame, x, y, width=WIDTH):
    """One pixel as RRGGBB."""
    offset = (y * width + x) * 3
    return frame[offset:offset + 3].hex()


def crop(frame, width, region):
    """The region of a frame `width` pixels wide, as a frame of its own."""
    rows = [frame[((region.y + row) * width + region.x) * 3:
                  ((region.y + row) * width + region.x + region.width) * 3]
            for row in range(region.height)]
    return b"".join(rows)


def not_black(frame, width, regions):
    """The regions that are not wholly black (an empty list when all are)."""
    return [region for region in regions if not is_black(frame, width, region)]


def frame_region(screen_width, screen_height, scale=1):
    """Where the frame, scaled by `scale`, sits centred on a screen or window."""
    width, height = WIDTH * scale, HEIGHT * scale
    return Region((screen_width - width) // 2, (screen_height - height) // 2, width, height)


def last_sample(sample, good, timeout, what):
    """Samples until good(sample) holds or the deadline passes, and returns the last sample
    either way: the check then says what was wrong with it."""
    last = []

    def taken():
        last[:] = [sample()]
        return good(last[0])
    try:
        wait_until(taken, timeout, what)
    except WaitTimeout:
        pass
    return last[0]


def capture_frame(capture, folder, *args):
    """maze-capture run in `folder` (its tile sheet is ./tiles.bmp, if any): the frame it
    writes, as raw RGB. A failed run fails the check with its standard error."""
    out = folder / "capture-out.png"
    result = subprocess.run([str(capture), *map(str, args), "--out", str(out)], cwd=folder,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            check=False)
    if result.returncode != 0:
        raise AssertionError(f"maze-capture {' '.join(map(str, args))} in {folder}: status "
                             f"{result.returncode}: {result.stderr.strip()}")
    frame = read_png_rgb(out)
    out.unlink()
    return frame


def has_icon_48(display, window):
    """Whether the window carries a 48 x 48 icon in _NET_WM_ICON (the player's figure)."""
    return "Icon (48 x 48)" in display.run("xprop", "-id", str(window), "_NET_WM_ICON",
                                           check=False).stdout


def drawn_shot(game, window, timeout=WINDOW_TIMEOUT):
    """The window focused and shot once the game has drawn its scene: the corridor by the
    player is lit."""
    game.display.focus(window)

    def lit_shot():
        shot = game.display.screenshot_rgb(window)
        drawn = len(shot) == WIDTH * HEIGHT * 3 and not is_black(shot,
                                                                  region=CORRIDOR_LEFT_OF_START)
        return shot if drawn else None
    return wait_until(lit_shot, timeout, "the scene is drawn in the window")


def visible_shot(display, window):
    """The window's picture as the X server holds it: (width, height, raw RGB). A window that
    reaches past the screen's edge is cut there, so the width is read from the picture."""
    ppm = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                         env=display.env(), stdin=subprocess.DEVNULL, capture_output=True,
                         check=True).stdout
    # A binary PPM: "P6", width, height, the largest value, each after one blank, then RGB.
    fields = ppm.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b"P6":
        raise AssertionError(f"import wrote no PPM picture of window {window}")
    width, height = int(fields[1]), int(fields[2])
    return width, height, ppm[len(ppm) - width * height * 3:]


def clipped(region, width, height):
    """The part of `region` inside a width x height picture, or None when none is."""
    x, y = max(region.x, 0), max(region.y, 0)
    right = min(region.x + region.width, width)
    bottom = min(region.y + region.height, height)
    return Region(x, y, right - x, bottom - y) if right > x and bottom > y else None


def halved(frame, width, height):
    """A frame drawn twice its size, brought back to 1:1 by keeping each 2 x 2 square's top
    left pixel; and whether every square is one colour (the frame is scaled by exactly 2)."""
    row_bytes = width * 3
    half = bytearray()
    whole_squares = True
    for y in range(0, height - 1, 2):
        row = frame[y * row_bytes:(y + 1) * row_bytes]
        if row != frame[(y + 1) * row_bytes:(y + 2) * row_bytes]:
            whole_squares = False
        # Each channel of the even pixels against that of the odd ones beside them.
        even = [row[channel::6] for channel in range(3)]
        odd = [row[3 + channel::6] for channel in range(3)]
        if even != odd:
            whole_squares = False
        kept = bytearray(len(even[0]) * 3)
        for channel in range(3):
            kept[channel::3] = even[channel]
        half += kept
    return bytes(half), whole_squares


def image_format(path):
    """ImageMagick's reading of a picture file: "PNG 640x480", or its complaint."""
    result = subprocess.run(["identify", "-format", "%m %wx%h", str(path)],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            check=False)
    return result.stdout if result.returncode == 0 else result.stderr.strip()
