"""Private X displays as fixtures: a display of a given size, bare and with a window manager.
A failed start fails the check that needs the display, and the server or window manager is
stopped when its fixture ends."""
from contextlib import contextmanager

import pytest

from harness import processes, x11


@contextmanager
def started(start):
    """start() -> (what the block uses, its process); a failed start (RuntimeError) fails
    the check, and the process is stopped when the block ends."""
    try:
        value, process = start()
    except RuntimeError as error:
        pytest.fail(str(error))
    try:
        yield value
    finally:
        processes.stop(process)


def display_fixtures(scope, screen, bare_name):
    """Two fixtures of `scope`: a private Xvfb of `screen` ("WIDTHxHEIGHTxDEPTH") with no
    window manager, to be named `bare_name`, and the same display with evilwm on it."""
    @pytest.fixture(scope=scope)
    def bare(tmp_path_factory):
        log_dir = tmp_path_factory.mktemp(f"{bare_name}-xvfb")
        with started(lambda: x11.start_xvfb(log_dir, screen=screen)) as display:
            yield display

    @pytest.fixture(scope=scope)
    def with_window_manager(request, tmp_path_factory):
        display = request.getfixturevalue(bare_name)
        log_dir = tmp_path_factory.mktemp(f"{bare_name}-wm")
        with started(lambda: (display, x11.start_window_manager(display, log_dir))):
            yield display

    return bare, with_window_manager
