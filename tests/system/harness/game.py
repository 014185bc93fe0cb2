"""The game as a person runs it: started in a folder, its window found, ended, its exit
status read. A check ends the game itself when its end is under test; the fixture that
started it kills whatever is left and reports its log when the check failed."""
import subprocess
import sys
import time

from harness import processes
from harness.waits import WaitTimeout, wait_until

TITLE = "Form1"


class GameEnded(AssertionError):
    """The game ended before the check had what it waited for."""


class Game:
    def __init__(self, command, folder, display, env=None, name="game"):
        self.command = list(command)
        self.folder = folder
        self.display = display
        self.out = folder / f"{name}.out"
        self.err = folder / f"{name}.err"
        self.started = time.monotonic()
        self.process = processes.start(self.command, folder, name, cwd=folder,
                                       env=display.env(env))

    @property
    def pid(self):
        return self.process.pid

    @property
    def window_pid(self):
        """The process whose windows are this game's (None: any window of the title)."""
        return self.pid

    def running(self):
        return processes.is_running(self.process)

    def log(self, lines=20):
        return processes.log_tail(self.err, lines)

    def _ended(self, what):
        return GameEnded(f"{what}: the game ended with status {self.process.returncode}; "
                         f"its standard error:\n{self.log()}")

    def find_window(self, timeout, title=TITLE):
        """Polls for this game's visible window titled `title`, and returns its id."""
        def found():
            if not self.running():
                raise self._ended(f"window {title} appears")
            ids = self.display.windows(title, pid=self.window_pid)
            return ids[0] if ids else None
        try:
            return wait_until(found, timeout, f"window {title} of pid {self.pid} appears")
        except WaitTimeout as error:
            raise WaitTimeout(f"{error}; its standard error:\n{self.log()}") from None

    def wait_exit(self, timeout):
        """Waits for the game to end and returns its exit status; a game still running at the
        deadline fails the check (and is killed by its fixture)."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise WaitTimeout(f"the game ends: still running after {timeout:g} s; its "
                              f"standard error:\n{self.log()}") from None

    def press_escape(self, window):
        """Esc pressed and released in the window: the game ends on the release."""
        self.display.focus(window)
        self.display.key("Escape")

    def kill(self):
        processes.kill(self.process)

    def window_gone(self, timeout=5, title=TITLE):
        """After the end, until the server has dropped the window (a killed client's window
        goes when the server notices), so the next check finds only its own."""
        wait_until(lambda: not self.display.windows(title, pid=self.window_pid, visible=False),
                   timeout, f"window {title} of pid {self.pid} is gone")


class Games:
    """The games one check started on one display: start() each; finish() kills whatever is
    left, shows each one's standard error when the check failed, and waits until the server
    has dropped its windows (those titled `titles`), so that the next check finds only its
    own. A Wayland compositor has no X windows to wait for."""

    def __init__(self, folder, display, titles=(TITLE,), gone_timeout=5):
        self.folder = folder
        self.display = display
        self.titles = titles
        self.gone_timeout = gone_timeout
        self.games = []

    def start(self, command, folder=None, env=None):
        """COMMAND started in `folder` (the Games' own unless told); returns its Game."""
        game = Game(command, folder or self.folder, self.display, env,
                    name=f"game{len(self.games) + 1}")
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
        if not hasattr(self.display, "windows"):
            return
        for game in self.games:
            for title in self.titles:
                try:
                    game.window_gone(self.gone_timeout, title)
                except AssertionError as error:
                    print(f"warning: {error}", file=sys.stderr)
