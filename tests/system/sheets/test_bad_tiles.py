"""The tile sheet is the game's one outside input. Each case writes a ./tiles.bmp (or leaves
it out), runs the capture tool on it (the game's own set-up, headless) and checks the exit
status, the one line on standard error, and that no sanitizer spoke; a table of the cases
with their peak memory is shown after the run."""
import os
import shutil
import struct
import subprocess
from dataclasses import dataclass
from typing import Callable

import pytest

from harness.builds import REPO

TABLE = "the bad tile sheets: status, peak memory, message"


def bmp_header(width, height, bits, compression, pixel_offset, colours_used):
    """A file header and a 40-byte information header, little-endian, the sizes left 0."""
    file_header = struct.pack("<2sIHHI", b"BM", 0, 0, 0, pixel_offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 0, 0,
                       colours_used, 0)
    return file_header + info


def small_24(height=2):
    """An 8 x 2 24-bit image, its rows whole: 48 bytes after a 54-byte header."""
    return bmp_header(8, height, 24, 0, 54, 0) + b"\xff" * 48


def rle8(data):
    """An 8 x 2 RLE8 image with one colour, then the RLE stream."""
    return bmp_header(8, 2, 8, 1, 58, 1) + b"\x00\x00\xff\x00" + data


# A run of 1, then a move by (3, 0), then the end of the image: a few bytes for any size.
TINY_RLE = b"\x01\x02\x03\x00\x00\x01"
# An RLE move by nothing: data that never ends the image.
NO_MOVE = b"\x00\x02\x00\x00"


@dataclass(frozen=True)
class Sheet:
    name: str
    status: int
    text: str  # what the one line says (besides naming ./tiles.bmp), "" for a start
    make: Callable  # make(PATH) puts the case's tiles.bmp at PATH (or leaves it out)
    as_nobody: bool = False  # as root: run as nobody, since root reads any file


def contents(data):
    return lambda path: path.write_bytes(data)


def copy_of(source, mode=None):
    def make(path):
        shutil.copyfile(source, path)
        if mode is not None:
            path.chmod(mode)
    return make


def sparse_after_small_sheet(path):
    """A valid 8 x 2 sheet at the start of 1 GiB (a sparse file): only its 102 bytes are read."""
    path.write_bytes(small_24())
    os.truncate(path, 1 << 30)


ASSET = REPO / "assets" / "tiles.bmp"
SHEETS = [
    Sheet("missing", 0, "", lambda path: None),
    Sheet("dangling link", 0, "", lambda path: path.symlink_to(path.parent / "nowhere.bmp")),
    Sheet("read-only (loads)", 0, "", copy_of(ASSET, 0o444)),
    Sheet("no read permission", 1, "Permission denied", copy_of(ASSET, 0o000), as_nobody=True),
    Sheet("a directory", 1, "not a regular file (a directory)", lambda path: path.mkdir()),
    Sheet("a FIFO (no writer; must not wait)", 1, "not a regular file (a FIFO)", os.mkfifo),
    Sheet("empty", 1, "truncated file header", contents(b"")),
    Sheet("truncated header", 1, "truncated bitmap header",
          contents(b"BM" + bytes(8) + b"\x36\x00\x00\x00\x28\x00\x00\x00\x08\x00")),
    Sheet("truncated pixels", 1, "truncated pixel data", contents(small_24()[:80])),
    Sheet("zero width", 1, "image size 0 x 2", contents(bmp_header(0, 2, 24, 0, 54, 0))),
    Sheet("zero height", 1, "image size 8 x 0", contents(bmp_header(8, 0, 24, 0, 54, 0))),
    Sheet("negative width", 1, "image size -8 x 2", contents(bmp_header(-8, 2, 24, 0, 54, 0))),
    Sheet("negative height (top-down, loads)", 0, "", contents(small_24(-2))),
    Sheet("too large (5000 x 8)", 1, "5000 x 8 pixels too large",
          contents(bmp_header(5000, 8, 24, 0, 54, 0) + bytes(120000))),
    Sheet("RLE8 8192 x 8192 in 60 bytes", 1, "8192 x 8192 pixels too large",
          contents(bmp_header(8192, 8192, 8, 1, 58, 1) + TINY_RLE)),
    Sheet("RLE4 16384 x 4096 in 60 bytes", 1, "16384 x 4096 pixels too large",
          contents(bmp_header(16384, 4096, 4, 2, 58, 1) + TINY_RLE)),
    Sheet("RLE8 2048 x 2048 in 60 bytes (loads)", 0, "",
          contents(bmp_header(2048, 2048, 8, 1, 58, 1) + TINY_RLE)),
    Sheet("32-bit 8192 x 8192 in 58 bytes", 1, "8192 x 8192 pixels too large",
          contents(bmp_header(8192, 8192, 32, 0, 54, 0) + b"\xff" * 4)),
    Sheet("32-bit 2048 x 2048 in 58 bytes", 1, "truncated pixel data",
          contents(bmp_header(2048, 2048, 32, 0, 54, 0) + b"\xff" * 4)),
    Sheet("palette count past the end", 1, "truncated colour table",
          contents(bmp_header(8, 2, 8, 0, 1078, 200) + bytes(40))),
    Sheet("RLE run past the row", 1, "a run leaves the image", contents(rle8(b"\x09\x00\x00\x01"))),
    Sheet("RLE runs past the image", 1, "a run leaves the image",
          contents(rle8(b"\x08\x00\x00\x00" * 2 + b"\x08\x00\x00\x01"))),
    Sheet("RLE8 data longer than 8 x 2 can need", 1,
          "RLE data longer than a 8 x 2 image can need", contents(rle8(NO_MOVE * 50))),
    Sheet("257 colour-table entries", 1, "colour table of 257 entries",
          contents(bmp_header(8, 2, 8, 0, 1082, 257) + bytes(1044))),
    Sheet("256 colour-table entries (loads)", 0, "",
          contents(bmp_header(8, 2, 8, 0, 1078, 256) + bytes(1040))),
    # The largest image accepted, every pixel in the file: 16 MB of 32-bit pixels.
    Sheet("32-bit 2048 x 2048, 16 MB (loads)", 0, "",
          contents(bmp_header(2048, 2048, 32, 0, 54, 0) + bytes(16 << 20))),
    Sheet("1 GiB after an 8 x 2 sheet (loads)", 0, "", sparse_after_small_sheet),
    Sheet("a PNG named tiles.bmp", 1, "not a Windows bitmap",
          copy_of(REPO / "docs" / "screenshot.png")),
    Sheet("a JPEG named tiles.bmp", 1, "not a Windows bitmap",
          copy_of(REPO / "fuzz" / "corpus" / "jpeg" / "colour.jpg")),
]


def sheet_id(sheet):
    return "".join(c if c.isalnum() else "-" for c in sheet.name.lower()).strip("-")


@dataclass
class Run:
    status: int
    peak_kb: int | None
    lines: list


def run_capture(capture, folder, as_nobody):
    """The capture tool in `folder`, its peak resident memory measured by /usr/bin/time. As
    root a case of permissions runs as nobody in a folder nobody may enter and write."""
    if not os.access("/usr/bin/time", os.X_OK):
        pytest.fail("/usr/bin/time is missing (apt-get install time)")
    prefix = []
    if as_nobody and os.geteuid() == 0:
        shutil.chown(folder, "nobody", "nogroup")
        # The check's folders above it must let nobody through (to write its frame).
        for parent in folder.parents[:2]:
            parent.chmod(parent.stat().st_mode | 0o001)
        prefix = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    peak = folder / "peak"
    result = subprocess.run(["timeout", "20", "/usr/bin/time", "-f", "%M", "-o", str(peak),
                             *prefix, str(capture), "--ticks", "1", "--out",
                             str(folder / "f.png")],
                            cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, check=False)
    peak_lines = peak.read_text().split() if peak.exists() else []
    return Run(result.returncode, int(peak_lines[-1]) if peak_lines else None,
               result.stderr.splitlines())


@pytest.mark.parametrize("sheet", SHEETS, ids=sheet_id)
def test_tile_sheet(sheet, capture, scratch, max_peak_kb, note):
    """An error ends with status 1 and one line naming ./tiles.bmp and saying what is wrong;
    a start ends with 0 and says nothing; no sanitizer speaks; the peak stays in bound."""
    folder = scratch / "case"
    folder.mkdir()
    sheet.make(folder / "tiles.bmp")
    run = run_capture(capture, folder, sheet.as_nobody)
    message = " ".join(run.lines)
    peak = "?" if run.peak_kb is None else run.peak_kb
    note(TABLE, f"| {sheet.name:<38} | {run.status:>3} | {peak:>7} KB | {message or '(none)'}")

    problems = []
    if run.status != sheet.status:
        problems.append(f"status {run.status}, wanted {sheet.status}")
    if "Sanitizer" in message or "runtime error" in message:
        problems.append("sanitizer report")
    if sheet.status == 0:
        if run.lines:
            problems.append("unexpected message")
    else:
        if len(run.lines) != 1:
            problems.append("not one line")
        if "./tiles.bmp" not in message:
            problems.append("the file is not named")
        if sheet.text not in message:
            problems.append(f"no '{sheet.text}'")
    if max_peak_kb is not None and (run.peak_kb or 0) > max_peak_kb:
        problems.append(f"peak {run.peak_kb} KB above {max_peak_kb} KB")
    assert not problems, f"{'; '.join(problems)}; its standard error: {message or '(none)'}"
