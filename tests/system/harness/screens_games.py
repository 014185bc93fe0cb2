"""The screens' frames: maze-capture's reference frames, a window's client size waited for,
and a screen shot once it has settled."""
import subprocess

from harness.screens_images import picture_of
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
