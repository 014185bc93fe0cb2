"""maze.exe's icon and version resource, read back from the program, against make-tiles'
icon and the project's version."""
import subprocess

import pytest

from harness.windows_resources import icon_group, icon_pictures, icon_sizes, version_resource


@pytest.fixture(scope="module")
def exe_icon(maze_exe, tmp_path_factory):
    return icon_group(maze_exe, tmp_path_factory.mktemp("icon") / "maze.ico")


def test_the_committed_icon_is_what_make_tiles_draws(native, repo, scratch):
    drawn = scratch / "drawn.ico"
    subprocess.run([str(native("make-tiles")), "--ico", str(drawn)], check=True)
    assert drawn.read_bytes() == (repo / "packaging/icons/maze.ico").read_bytes()


def test_maze_exe_carries_a_32_bit_icon_of_16_32_48_and_256_px(exe_icon):
    assert icon_sizes(exe_icon) == [(16, 16, 32), (32, 32, 32), (48, 48, 32), (256, 256, 32)]


def test_its_pictures_are_make_tiles_icon(exe_icon, repo, scratch):
    carried = icon_pictures(exe_icon, scratch / "exe")
    committed = icon_pictures(repo / "packaging/icons/maze.ico", scratch / "committed")
    assert carried and carried == committed


@pytest.fixture(scope="module")
def resource(maze_exe):
    return version_resource(maze_exe)


STRINGS = {
    "ProductName": lambda version: "Maze",
    "FileDescription": lambda version: "Maze, a top-down maze game",
    "FileVersion": lambda version: version,
    "ProductVersion": lambda version: version,
    "OriginalFilename": lambda version: "maze.exe",
}


@pytest.mark.parametrize("name", STRINGS)
def test_its_version_resource_string(resource, version, name):
    assert resource.strings.get(name) == STRINGS[name](version), resource.strings


def test_its_fixed_file_and_product_version_are_the_projects(resource, version):
    numbers = tuple(int(part) for part in version.split("."))
    expected = numbers + (0,) * (4 - len(numbers))
    assert (resource.file_version, resource.product_version) == (expected, expected)
