"""Frames as raw 8-bit RGB and the pixels two of them differ by. Frames are compared
exactly: the same sources draw the same pixels on every processor."""
import subprocess
from dataclasses import dataclass

from harness.waits import watch

WIDTH = 640
HEIGHT = 480
PIXELS = WIDTH * HEIGHT


@dataclass(frozen=True)
class Region:
    x: int
    y: int
    width: int
    height: int


# The corridor left of the player's start (x 164 to 307, y 224 to 247), where the player
# walks when Left is held. The player's own sprite is outside it at the start: it animates
# even while standing.
CORRIDOR_LEFT_OF_START = Region(164, 224, 144, 24)


def read_png_rgb(path):
    """A PNG's pixels as raw RGB, through ImageMagick's stream."""
    return subprocess.run(["stream", "-map", "rgb", "-storage-type", "char", str(path), "-"],
                          stdin=subprocess.DEVNULL, capture_output=True, check=True).stdout


def differing_pixels(first, second, width=WIDTH, region=None):
    """Pixels (not bytes) that differ between two RGB frames of the given width, inside
    `region` when one is given. Frames of different sizes are an error, not a difference."""
    if len(first) != len(second):
        raise ValueError(f"frames of {len(first)} and {len(second)} bytes cannot be compared")
    if region is None:
        rows = [(0, len(first))]
    else:
        rows = [((y * width + region.x) * 3, (y * width + region.x + region.width) * 3)
                for y in range(region.y, region.y + region.height)]
    count = 0
    for start, end in rows:
        a, b = first[start:end], second[start:end]
        if a != b:
            count += sum(a[i:i + 3] != b[i:i + 3] for i in range(0, len(a), 3))
    return count


def is_black(frame, width=WIDTH, region=None):
    return differing_pixels(frame, bytes(len(frame)), width, region) == 0


def with_pixel(frame, x, y, rgb, width=WIDTH):
    """A copy of the frame with the pixel at (x, y) set to rgb."""
    changed = bytearray(frame)
    offset = (y * width + x) * 3
    changed[offset:offset + 3] = bytes(rgb)
    return bytes(changed)


def corridor_changes(display, window, first, seconds, interval):
    """For each shot of `window` taken over `seconds`, the pixels of the corridor left of the
    start that differ from the frame `first`: with no key held, each must be 0."""
    shots = watch(seconds, lambda: display.screenshot_rgb(window), interval=interval)
    return [differing_pixels(first, shot, region=CORRIDOR_LEFT_OF_START) for shot in shots]
