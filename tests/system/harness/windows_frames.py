"""Frames of the Windows build against the native one: frame-diff (equal but for
shadow-edge ties, or some tick's frame enlarged crisply), and the raw RGB edits the checks
make to prove that the comparison sees a misplaced frame."""
import subprocess

from harness.frames import WIDTH, read_png_rgb


def frame_diff(program, folder, *args):
    """frame-diff run in folder (it replays the game with the tile sheet there):
    (passed, its output)."""
    result = subprocess.run([str(program), *map(str, args)], cwd=folder, capture_output=True,
                            text=True)
    return result.returncode == 0, (result.stdout + result.stderr).strip()


def read_png_rgba(path):
    """A PNG's pixels as raw RGBA, through ImageMagick's stream."""
    return subprocess.run(["stream", "-map", "rgba", "-storage-type", "char", str(path), "-"],
                          stdin=subprocess.DEVNULL, capture_output=True, check=True).stdout


def rgb_file(png, rgb=None):
    """The PNG's pixels written as the raw RGB file frame-diff reads; returns its path."""
    rgb = rgb or png.with_suffix(".rgb")
    rgb.write_bytes(read_png_rgb(png))
    return rgb


def rolled_right(frame, pixels, width=WIDTH):
    """Every row turned `pixels` to the right, those leaving on the right coming in on the left."""
    row, shift = width * 3, pixels * 3
    return b"".join(frame[y + row - shift:y + row] + frame[y:y + row - shift]
                    for y in range(0, len(frame), row))


def cropped(frame, width, region):
    """The region's rows of a frame `width` pixels wide."""
    return b"".join(frame[((region.y + y) * width + region.x) * 3:
                          ((region.y + y) * width + region.x + region.width) * 3]
                    for y in range(region.height))


def colours(frame):
    """How many distinct colours a frame holds."""
    return len({frame[i:i + 3] for i in range(0, len(frame), 3)})


def pixel(frame, x, y, width=WIDTH):
    offset = (y * width + x) * 3
    return frame[offset:offset + 3]
