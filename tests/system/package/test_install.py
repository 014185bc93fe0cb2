"""The install: the icons under packaging/ are what make-tiles draws today, and cmake
--install into a prefix lays out exactly the game's files, valid as the desktop reads them."""
import subprocess

import pytest

from harness.builds import built_program
from harness.game_scenes import image_format
from harness.package_files import INSTALLED_FILES, files_under


@pytest.mark.parametrize("size", [48, 256])
def test_the_packaged_icon_is_make_tiles_icon_of_that_size(size, package_build, repo, tmp_path):
    drawn = tmp_path / f"icon-{size}.png"
    subprocess.run([str(built_program(package_build, "make-tiles")), "--icon", str(size),
                    str(drawn)], check=True)
    assert drawn.read_bytes() == (repo / f"packaging/icons/maze-{size}.png").read_bytes()


def test_cmake_install_into_a_scratch_prefix_succeeds(prefix_install):
    installed, _ = prefix_install
    assert installed.status == 0, installed.tail(3)


def test_the_installed_files_are_exactly_the_games(prefix, note):
    installed = files_under(prefix)
    for path in installed:
        note("the installed files", path)
    assert installed == INSTALLED_FILES


def test_the_icons_are_48_by_48_and_256_by_256_png(prefix):
    icons = prefix / "share/icons/hicolor"
    assert [image_format(icons / f"{size}x{size}/apps/maze.png") for size in (48, 256)] == \
        ["PNG 48x48", "PNG 256x256"]


@pytest.mark.parametrize("validator, path", [
    (["desktop-file-validate"], "share/applications/org.example.maze.desktop"),
    (["appstreamcli", "validate", "--no-net"], "share/metainfo/org.example.maze.metainfo.xml"),
], ids=["desktop-file-validate-accepts-the-desktop-entry",
        "appstreamcli-validate-accepts-the-metainfo"])
def test_the_desktop_files_validate(validator, path, prefix):
    result = subprocess.run([*validator, str(prefix / path)], capture_output=True, text=True,
                            check=False)
    assert result.returncode == 0, result.stdout + result.stderr
