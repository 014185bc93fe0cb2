"""The Windows zip's maze.exe as it ships, under Wine on a private display without a window
manager (as the windows stage runs it): its --version, its window, a frame of the Linux game,
and the Esc release."""
import subprocess

import pytest

from harness.builds import built_program
from harness.game import Game
from harness.waits import WaitTimeout, wait_until

WINDOW_TIMEOUT = 600
SIZE_TIMEOUT = 30
FRAME_TIMEOUT = 60
EXIT_TIMEOUT = 20


@pytest.fixture(scope="module")
def wine_env(repo, x_display, tmp_path_factory):
    """Wine's environment: the windows stage's prefix when it left one, else a private one,
    made with the display it will show windows on. Its wineserver is ended afterwards."""
    prefix = repo / "build-windows/wineprefix"
    if not (prefix / "system.reg").is_file():
        prefix = tmp_path_factory.mktemp("wineprefix")
    env = x_display.env(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        WINEPREFIX=str(prefix))
    if not (prefix / "system.reg").is_file():
        made = subprocess.run(["wineboot", "-i"], env=env, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=600)
        if made.returncode:
            pytest.fail(f"Wine makes its prefix: wineboot -i: {made.stderr[-500:]}")
    yield env
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True)


def test_the_zips_maze_exe_prints_its_version_under_wine(windows_folder, wine_env, names):
    # With the display: a Wine session started without one (its desktop process outlives the
    # program) would make the game's window fail to open just after.
    result = subprocess.run(["wine", "./maze.exe", "--version"], cwd=windows_folder,
                            env=wine_env, capture_output=True, text=True, timeout=300,
                            stdin=subprocess.DEVNULL)
    assert result.stdout.replace("\r", "") == f"maze {names.version}\n", result.stderr[-500:]


@pytest.fixture(scope="module")
def wine_game(windows_folder, wine_env, x_display):
    """maze.exe started under Wine and its window: (game, window id). Wine's windows carry the
    pid of Wine's own process, not of the command started: the window is found by its title
    on the private display."""
    game = Game(["wine", "./maze.exe"], windows_folder, x_display, env=wine_env, name="wine-game")
    try:
        window = wait_until(lambda: (x_display.windows("Form1") or [None])[0]
                            if game.running() else pytest.fail(f"maze.exe ended: {game.log()}"),
                            WINDOW_TIMEOUT, "maze.exe's window Form1 appears under Wine")
        yield game, window
    finally:
        if game.running():
            print(f"maze.exe left running; its standard error:\n{game.log(40)}")
        game.kill()


def test_the_zips_maze_exe_shows_its_640_by_480_window_under_wine(wine_game):
    game, window = wine_game
    wait_until(lambda: game.display.client_size(window) == (640, 480), SIZE_TIMEOUT,
               "the window's client area is 640 x 480")


def test_its_window_shows_a_frame_of_the_linux_game(wine_game, build_dir, repo, tmp_path, note):
    # A frame of some tick of the Linux game, but for shadow-edge ties (frame-diff's rule).
    # Until the game's first frame the window shows Wine's background: it is shot again
    # until a frame matches or the deadline passes, and the last comparison is reported.
    game, window = wine_game
    frame_diff = built_program(build_dir, "frame-diff")
    shot = tmp_path / "windows.rgb"
    last = []

    def matches():
        shot.write_bytes(game.display.screenshot_rgb(window))
        last[:] = [subprocess.run([frame_diff, "--find-tick", "100000",
                                   "the zip's maze.exe under Wine", shot], cwd=repo / "assets",
                                  capture_output=True, text=True)]
        return last[0].returncode == 0
    try:
        wait_until(matches, FRAME_TIMEOUT, "the window shows a frame of the Linux game",
                   interval=0.5)
    except WaitTimeout as error:
        raise WaitTimeout(f"{error}; the last shot: {last[0].stdout}{last[0].stderr}") from None
    for line in last[0].stdout.splitlines()[:1]:
        note("the release", line)


def test_releasing_esc_ends_it_with_status_0(wine_game):
    game, window = wine_game
    # xdotool holds the key a tenth of a second, as a person's press lasts.
    game.display.run("xdotool", "keydown", "--window", str(window), "Escape", "sleep", "0.1",
                     "keyup", "--window", str(window), "Escape")
    assert game.wait_exit(EXIT_TIMEOUT) == 0, game.log()
