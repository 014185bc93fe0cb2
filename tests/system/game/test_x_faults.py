"""X faults end the game with one line of its own and status 3, leaving no shared memory:
another client destroying its window, and the X server going away under it."""
import subprocess

import pytest

from harness import processes, x11
from harness.game import Game
from harness.game_scenes import WINDOW_TIMEOUT, drawn_shot

DESTROYED = "maze: the window was destroyed by another program"


def segments_of(pid):
    """Shared memory segments that process `pid` made and that are still there (ipcs -m -p:
    shmid, owner, cpid, lpid)."""
    table = subprocess.run(["ipcs", "-m", "-p"], capture_output=True, text=True,
                           check=True).stdout
    return [fields[0] for fields in map(str.split, table.splitlines())
            if len(fields) >= 4 and fields[0].isdigit() and fields[2] == str(pid)]


def is_one_line(err, line):
    """The standard error is that line alone."""
    return err.rstrip("\n") == line


def ended_by(fault, game, window):
    """The game's status, its standard error and its segments left, after `fault`."""
    drawn_shot(game, window)
    pid = game.pid
    fault()
    status = game.wait_exit(5)
    return status, game.err.read_text(errors="replace"), segments_of(pid)


@pytest.fixture
def window_destroyed(game_window):
    game, window = game_window()
    return ended_by(lambda: game.display.run("xdotool", "windowclose", str(window)),
                    game, window)


@pytest.fixture
def server_killed(tmp_path, maze, game_folder):
    """The game on an X server of its own, killed under it: (status, standard error,
    segments left, the display's name)."""
    try:
        display, server = x11.start_xvfb(tmp_path)
    except RuntimeError as error:
        pytest.fail(str(error))
    game = Game([str(maze)], game_folder, display)
    try:
        window = game.find_window(WINDOW_TIMEOUT)
        yield (*ended_by(server.kill, game, window), display.name)
    finally:
        game.kill()
        processes.stop(server)


def test_xdotool_windowclose_ends_the_game_with_status_3(window_destroyed):
    status, err, _ = window_destroyed
    assert status == 3, err


def test_xdotool_windowclose_is_said_in_one_line(window_destroyed):
    _, err, _ = window_destroyed
    assert is_one_line(err, DESTROYED), err


def test_xdotool_windowclose_leaves_no_shared_memory(window_destroyed):
    assert window_destroyed[2] == [], f"ipcs -m: {window_destroyed[2]}"


def test_a_killed_x_server_ends_the_game_with_status_3(server_killed):
    status, err, _, _ = server_killed
    assert status == 3, err


def test_a_killed_x_server_is_said_in_one_line(server_killed):
    _, err, _, name = server_killed
    line = (f'maze: the connection to the display "{name}" was lost '
            "(the X server closed it or ended)")
    assert is_one_line(err, line), err


def test_a_killed_x_server_leaves_no_shared_memory(server_killed):
    assert server_killed[2] == [], f"ipcs -m: {server_killed[2]}"


@pytest.fixture(scope="module")
def managed_display(tmp_path_factory):
    """An X server of its own with evilwm on it (the one the other checks share stays bare)."""
    log_dir = tmp_path_factory.mktemp("managed")
    try:
        display, server = x11.start_xvfb(log_dir)
    except RuntimeError as error:
        pytest.fail(str(error))
    try:
        wm = x11.start_window_manager(display, log_dir)
    except RuntimeError as error:
        processes.stop(server)
        pytest.fail(str(error))
    yield display
    processes.stop(wm)
    processes.stop(server)


def test_xdotool_windowclose_under_a_window_manager_ends_the_game_every_time(
        managed_display, maze, game_folder):
    # SDL's teardown waited for an unmap that a destroyed window never sends: under evilwm
    # the game hung at exit in 1 run of 2 to 4, so one run alone would often pass.
    for attempt in range(1, 9):
        game = Game([str(maze)], game_folder, managed_display, name=f"game{attempt}")
        try:
            window = game.find_window(WINDOW_TIMEOUT)
            managed_display.run("xdotool", "windowclose", str(window))
            assert game.wait_exit(5) == 3, f"run {attempt}: {game.log()}"
        finally:
            game.kill()
