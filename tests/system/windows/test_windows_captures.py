"""maze-capture.exe under Wine against the native maze-capture on the same scenarios: the
same --state, and frames equal but for shadow-edge ties (frame-diff)."""
import shutil
import subprocess
import time
from dataclasses import dataclass

import pytest

from harness.frames import read_png_rgb
from harness.windows_frames import frame_diff, rgb_file, rolled_right
from harness.scenarios import WINDOWS_SCENARIOS
from harness.windows_wine import CAPTURE_TIMEOUT, unix_text

CAPTURES = "maze-capture.exe against maze-capture (frame-diff's line)"


@dataclass
class Pair:
    folder: object
    windows: object  # the PNGs
    linux: object
    windows_state: bytes
    linux_state: bytes
    windows_seconds: float


@pytest.fixture(scope="module")
def captures(wine, capture_exe, native, repo, tmp_path_factory):
    """captures(SCENARIO): both builds' frame and --state, made once per module."""
    folder = tmp_path_factory.mktemp("captures")
    shutil.copytree(repo / "assets", folder, dirs_exist_ok=True)
    made = {}

    def capture(scenario):
        if scenario.label in made:
            return made[scenario.label]
        windows = folder / f"{scenario.label}-windows.png"
        linux = folder / f"{scenario.label}-linux.png"
        started = time.monotonic()
        ran = wine.run("wine", str(capture_exe), *scenario.capture_args(), "--out",
                       windows.name, cwd=folder, timeout=CAPTURE_TIMEOUT)
        assert ran.returncode == 0, f"maze-capture.exe: {output_text_of(ran.stderr)}"
        seconds = time.monotonic() - started
        native_ran = subprocess.run([str(native("maze-capture")), *scenario.capture_args(),
                                     "--out", linux.name], cwd=folder, capture_output=True)
        assert native_ran.returncode == 0, f"maze-capture: {output_text_of(native_ran.stderr)}"
        made[scenario.label] = Pair(folder, windows, linux, unix_text(ran.stdout),
                                    native_ran.stdout, seconds)
        return made[scenario.label]
    return capture


def output_text_of(data):
    return unix_text(data).decode(errors="replace").strip()


def test_wine_runs_maze_capture_exe_to_its_usage_error(wine, capture_exe, scratch):
    ran = wine.run("wine", str(capture_exe), "--bogus", cwd=scratch)
    assert ran.returncode == 2 and b"unknown argument" in ran.stderr, \
        f"status {ran.returncode}: {output_text_of(ran.stderr)}"


@pytest.mark.parametrize("scenario", WINDOWS_SCENARIOS, ids=lambda s: s.id)
def test_state_identical(captures, scenario):
    pair = captures(scenario)
    assert pair.windows_state == pair.linux_state


@pytest.mark.parametrize("scenario", WINDOWS_SCENARIOS, ids=lambda s: s.id)
def test_frames_equal_but_for_shadow_edge_ties(captures, native, note, scenario):
    pair = captures(scenario)
    args = ["--ticks", scenario.ticks, "--level", scenario.level]
    args += ["--keys", scenario.keys] if scenario.keys else []
    passed, output = frame_diff(native("frame-diff"), pair.folder, *args, scenario.label,
                                rgb_file(pair.windows), rgb_file(pair.linux))
    line = output.splitlines()[0] if output else "(no output)"
    note(CAPTURES, f"{line} (maze-capture.exe {pair.windows_seconds:.1f} s)")
    assert passed, output


def test_a_frame_shifted_by_one_pixel_fails_the_comparison(captures, native):
    pair = captures(WINDOWS_SCENARIOS[0])
    shifted = rolled_right(read_png_rgb(pair.windows), 1)
    (pair.folder / "shifted.rgb").write_bytes(shifted)
    passed, output = frame_diff(native("frame-diff"), pair.folder, "--ticks", 1, "shifted",
                                "shifted.rgb", rgb_file(pair.linux))
    assert not passed, output
