"""The screens' frames: maze-capture's reference frames, a window's client size waited for,
a screen shot once it has settled, and a screen that stands still but for the rows the
player's figure moves in."""
import subprocess

import pytest

from harness.screens_images import Picture, crop, picture_of
from harness.waits import WaitTimeout, wait_until


def capture_frame(capture, folder, name, *args):
    """maze-capture's frame (raw RGB) for ARGS, drawn in `folder` (which holds the tile
    sheet); its PNG is kept there as NAME.png."""
    png = folder / f"{name}.png"
    result = subprocess.run([str(capture), *args, "--out", str(png)], cwd=folder,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, check=False)
    assert result.returncode == 0, \
        f"maze-capture {' '.join(args)}: status {result.returncode}: {result.stderr[-500:]}"
    return picture_of(png)


def wait_client_size(display, window, size, timeout):
    """Until the X window's client area is `size` (width, height); the timeout says the
    size it had."""
    seen = []

    def sized():
        seen.append(display.client_size(window))
        return seen[-1] == size
    try:
        wait_until(sized, timeout, f"the window is {size[0]} x {size[1]}")
    except WaitTimeout as error:
        raise WaitTimeout(f"{error} (it is {seen[-1][0]} x {seen[-1][1]})") from None


def settled_shot(take, judge, timeout, what):
    """Polls take() until judge(picture) holds (a screen shows the new picture a little after
    a resize or a key); returns the last picture either way, for the checks to judge."""
    pictures = []

    def settled():
        pictures.append(take())
        return judge(pictures[-1])
    try:
        wait_until(settled, timeout, what)
    except WaitTimeout:
        pass
    return pictures[-1]


def rows_outside(picture, width, rows):
    """The picture's rows above rows[0] and from rows[1] down: the player's figure, animated
    standing still (every 20 ticks), may change the rows between whatever the screen is sent."""
    top, bottom = rows
    return Picture(picture[:top * width * 3] + picture[bottom * width * 3:])


def still_picture(take, width, moving_rows, what):
    """take()'s picture once two in a row agree outside moving_rows (10 s, else the check
    fails)."""
    pictures = [take()]

    def agree():
        pictures.append(take())
        return (rows_outside(pictures[-1], width, moving_rows) ==
                rows_outside(pictures[-2], width, moving_rows))
    try:
        wait_until(agree, 10, what)
    except WaitTimeout as error:
        pytest.fail(str(error))
    return pictures[-1]


def differing_rows(first, second, width, height, moving_rows):
    """The rows outside moving_rows in which two pictures of width x height differ."""
    return [row for row in range(height)
            if not moving_rows[0] <= row < moving_rows[1] and
            crop(first, width, 0, row, width, 1) != crop(second, width, 0, row, width, 1)]
