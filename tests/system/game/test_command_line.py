"""The game's command line: usage errors, --help and -h, --version, a failed write of either,
and ./play.sh handing its arguments on."""
import os
import re
import shutil
import subprocess

import pytest

USAGE = "usage: maze [--level 1|2] [--version] [--help]"
BAD_ARGUMENTS = ["--level 3", "--level", "--fast", "2"]
HELP_ARGUMENTS = ["--help", "-h", "--level 2 -h"]
VERSION_ARGUMENTS = ["--version", "--level 2 --version"]


def without_display():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def run(command, cwd, env=None, stdout=subprocess.PIPE, timeout=10):
    return subprocess.run([str(word) for word in command], cwd=cwd, env=env,
                          stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE,
                          text=True, timeout=timeout, check=False)



@pytest.fixture
def bad_arguments_run(maze, desktop, bare_folder):
    """bad_arguments_run(ARGS): the game started with ARGS on the display, in an empty
    folder; its result once ended."""
    return lambda args: run([maze, *args.split()], bare_folder("bare"), env=desktop.env(),
                            timeout=5)


@pytest.mark.parametrize("args", BAD_ARGUMENTS)
def test_bad_arguments_exit_with_status_2(args, bad_arguments_run):
    result = bad_arguments_run(args)
    assert result.returncode == 2, result.stderr


@pytest.mark.parametrize("args", BAD_ARGUMENTS)
def test_bad_arguments_print_the_usage_line(args, bad_arguments_run):
    result = bad_arguments_run(args)
    assert re.search(f"^{re.escape(USAGE)}$", result.stderr, re.M), result.stderr


@pytest.mark.parametrize("args", HELP_ARGUMENTS)
def test_help_prints_the_help_and_exits_0_with_no_display(args, maze, scratch):
    result = run([maze, *args.split()], scratch, env=without_display())
    assert result.returncode == 0, result.stderr
    assert result.stderr == ""
    assert result.stdout.splitlines()[0] == USAGE
    assert "-h, --help" in result.stdout


@pytest.mark.parametrize("args", VERSION_ARGUMENTS)
def test_version_prints_one_line_with_no_display_and_exits_0(args, maze, scratch, version):
    result = run([maze, *args.split()], scratch, env=without_display())
    assert (result.returncode, result.stdout, result.stderr) == (0, f"maze {version}\n", "")


@pytest.mark.parametrize("option", ["--help", "--version"])
def test_a_failed_write_exits_1_and_says_why(option, maze, scratch):
    with open("/dev/full", "w") as full:
        result = run([maze, option], scratch, stdout=full)
    assert result.returncode == 1, result.stderr
    assert "could not be written" in result.stderr


@pytest.fixture
def play_tree(scratch, repo, maze):
    """play.sh in a tree of its own, run against this build's program, with the install and
    build steps stood in for (they are the other stages' to test)."""
    tree = scratch / "play"
    for folder in ("scripts", "assets", "build-play"):
        (tree / folder).mkdir(parents=True)
    shutil.copy2(repo / "play.sh", tree)
    (tree / "scripts/install-deps.sh").write_text(
        "MAZE_PLAY_PACKAGES=()\nmaze_install_packages() { :; }\nmaze_build_play() { :; }\n")
    (tree / "build-play/maze").symlink_to(maze)
    return tree


def play(tree, *args):
    return run([tree / "play.sh", *args], tree, env=without_display())


def test_play_sh_version_prints_the_games_version_line(play_tree, version):
    result = play(play_tree, "--version")
    assert (result.stdout + result.stderr).strip() == f"maze {version}"


def test_play_sh_level_7_is_the_games_usage_error_status_2(play_tree):
    result = play(play_tree, "--level", "7")
    assert result.returncode == 2, result.stderr
    assert "'7'" in result.stderr


def test_play_sh_h_prints_the_games_help(play_tree, maze, scratch):
    first = play(play_tree, "-h").stdout.splitlines()[:1]
    assert first == run([maze, "-h"], scratch, env=without_display()).stdout.splitlines()[:1]
