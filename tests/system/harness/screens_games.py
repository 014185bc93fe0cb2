"""Games started on any display (an X server of a given size, a Wayland compositor), ended
and reported by the fixture that started them; and maze-capture's reference frames."""
import subprocess
import sys

from harness.screens_images import picture_of
from harness.game import Game
from harness.waits import WaitTimeout, wait_until


def check_failed(request):
    """Whether the check failed so far (the shared conftest records each phase's report on
    the test; a conftest is no module to import from)."""
    return any(getattr(getattr(request.node, f"report_{when}", None), "failed", False)
               for when in ("setup", "call"))


class Games:
    """The games a check started: start() each; finish() kills whatever is left and, when the
    check failed, shows each one's standard error."""

    def __init__(self, folder, display):
        self.folder = folder
        self.display = display
        self.games = []

    def start(self, command, env=None):
        game = Game(command, self.folder, self.display, env, name=f"game{len(self.games) + 1}")
        self.games.append(game)
        return game

    def finish(self, failed):
        for game in self.games:
            left_running = game.running()
            game.kill()
            if failed:
                print(f"game {' '.join(map(str, game.command))} "
                      f"({'killed' if left_running else f'status {game.process.returncode}'}); "
                      f"its standard error:\n{game.log(40)}", file=sys.stderr)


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
