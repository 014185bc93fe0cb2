"""The Windows checks' fixtures: the cross build and its zip under test, the native build
they are compared with, a Wine prefix on a private display with no window manager (the X
window Wine makes is then the client area), and maze.exe started under it.

Given only a zip and the native build (as the release checks its own zip), maze.exe is the
zip's and the checks that need the cross build's maze-capture.exe are skipped."""
import shutil
import subprocess
import zipfile

import pytest

from harness.builds import add_path_options, built_program, file_option
from harness.game import Games
from harness.outcomes import check_failed
from harness.windows_wine import BOX, FORM, ZIP_FOLDER, Wine


def pytest_addoption(parser):
    add_path_options(
        parser, "windows", "the Windows build under test",
        ("--windows-build", "DIR", "the mingw-w64 cross build folder (maze.exe, maze-capture.exe); "
                                   "without it maze.exe is the zip's and the captures are skipped"),
        ("--windows-zip", "FILE", "the zip a release ships (maze-windows-x86_64.zip)"))


@pytest.fixture(scope="session")
def windows_build(pytestconfig):
    """The cross build folder, or None when --windows-build is not given."""
    value = pytestconfig.getoption("--windows-build")
    if value is None:
        return None
    folder = (pytestconfig.invocation_params.dir / value).resolve()
    if not folder.is_dir():
        pytest.fail(f"--windows-build: no folder {folder}")
    return folder


@pytest.fixture(scope="session")
def capture_exe(windows_build):
    if windows_build is None:
        pytest.skip("maze-capture.exe is in the cross build only (--windows-build)")
    return windows_file(windows_build, "maze-capture.exe")


def windows_file(folder, name):
    path = folder / name
    if not path.is_file():
        pytest.fail(f"{path} is not built (the stage builds it before the checks)")
    return path


@pytest.fixture(scope="session")
def windows_zip(pytestconfig):
    if pytestconfig.getoption("--windows-zip") is None:
        pytest.skip("no zip under test (--windows-zip)")
    return file_option(pytestconfig, "--windows-zip")


@pytest.fixture(scope="session")
def unzipped(windows_zip, tmp_path_factory):
    """The zip unpacked, as a person unpacks it: the folder it holds."""
    folder = tmp_path_factory.mktemp("unzipped")
    with zipfile.ZipFile(windows_zip) as archive:
        archive.extractall(folder)
    return folder / ZIP_FOLDER


@pytest.fixture(scope="session")
def maze_exe(request, windows_build):
    """The maze.exe under test: the cross build's, else the zip's."""
    if windows_build is not None:
        return windows_file(windows_build, "maze.exe")
    return request.getfixturevalue("unzipped") / "maze.exe"


@pytest.fixture(scope="session")
def native(build_dir):
    """native(NAME): a program of the native build, which the Windows build is compared with."""
    return lambda name: built_program(build_dir, name)



@pytest.fixture(scope="session")
def wine(windows_build, x_display, tmp_path_factory):
    """The Wine prefix, made once with the private display (a prefix made without one shows
    no windows). In the cross build folder, kept for the next run, or in a scratch folder."""
    logs = tmp_path_factory.mktemp("wine")
    prefix = (windows_build / "wineprefix") if windows_build is not None else logs / "prefix"
    wine = Wine(prefix, x_display)
    try:
        wine.make(logs / "wineboot.log")
    except RuntimeError as error:
        wine.stop()
        pytest.fail(f"Wine starts: {error}")
    yield wine
    # The prefix's server outlives the programs it ran; it goes when the checks do.
    wine.stop()


@pytest.fixture
def start_wine(request, wine, game_folder):
    """start_wine(EXE, *ARGS, folder=None, **env): the program started under Wine in
    game_folder unless told; returns a Game (its pid the Windows program's own, whose status
    is the program's). Whatever the check leaves running is killed, its standard error shown
    when the check failed, and its windows waited out so the next check finds only its own."""
    games = Games(game_folder, wine.display, titles=(FORM, BOX), gone_timeout=10)

    def start(exe, *args, folder=None, **env):
        return games.start(["wine", str(exe), *map(str, args)], folder, wine.env(**env))

    yield start
    games.finish(check_failed(request))


@pytest.fixture
def bare_folder(scratch):
    """An empty folder to start a program in (no tile sheet beside it)."""
    folder = scratch / "bare"
    folder.mkdir()
    return folder


@pytest.fixture
def corrupt_folder(scratch):
    """A folder whose tiles.bmp starts as a bitmap and is none."""
    folder = scratch / "corrupt"
    folder.mkdir()
    (folder / "tiles.bmp").write_bytes(b"BM\x10\x00\x00\x00not a bitmap at all")
    return folder


@pytest.fixture(scope="session")
def linux_capture(native, repo, tmp_path_factory):
    """linux_capture(NAME, *ARGS, art=True): the native maze-capture's frame (a PNG) for ARGS,
    made once per session in a copy of the assets, or with art=False in an empty folder."""
    with_art = tmp_path_factory.mktemp("linux-captures")
    shutil.copytree(repo / "assets", with_art, dirs_exist_ok=True)
    without_art = tmp_path_factory.mktemp("linux-captures-bare")
    made = {}

    def capture(name, *args, art=True):
        if name not in made:
            folder = with_art if art else without_art
            png = folder / f"{name}.png"
            result = subprocess.run([str(native("maze-capture")), *map(str, args), "--out",
                                     str(png)], cwd=folder, capture_output=True, text=True)
            assert result.returncode == 0, \
                f"maze-capture {' '.join(map(str, args))}: {result.stderr.strip()}"
            made[name] = png
        return made[name]
    return capture
