"""maze-capture of the arm64 build under qemu against the x86-64 build's: on the scenarios
the other platforms compare and on seeded random walks, every frame and --state must be
equal to the bit."""
import subprocess
from dataclasses import dataclass

import pytest

from harness.builds import built_program, machine_of
from harness.frames import PIXELS, differing_pixels, read_png_rgb, with_pixel
from harness.scenarios import SCENARIOS, random_walks

CAPTURES = "arm64 captures against x86-64 (label, ticks, level, keys: pixels apart, --state)"
# The longest walk takes about half a minute under qemu on a loaded machine.
CAPTURE_TIMEOUT = 600


@dataclass
class Capture:
    png: object
    state: str


@pytest.fixture
def capture(repo, scratch):
    """capture(COMMAND, SCENARIO, NAME): the scenario's last frame and --state from a
    maze-capture command, run in assets/ (the tile sheet); several run side by side."""
    def run(runs):
        started = []
        for name, command, scenario in runs:
            png = scratch / f"{name}.png"
            process = subprocess.Popen(
                [*command, *scenario.capture_args(), "--out", str(png)], cwd=repo / "assets",
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                text=True)
            started.append((name, png, process))
        captures = {}
        for name, png, process in started:
            out, err = process.communicate(timeout=CAPTURE_TIMEOUT)
            assert process.returncode == 0, \
                f"maze-capture ({name}) ended with status {process.returncode}: {err.strip()}"
            captures[name] = Capture(png, out)
        return captures
    return run


@pytest.mark.parametrize("name", ["maze", "maze-capture"])
def test_cross_built_program_is_an_aarch64_program(arm64_build, name):
    # A host program run by mistake would compare x86-64 with itself.
    assert machine_of(built_program(arm64_build, name)) == "AArch64"


@pytest.mark.parametrize("scenario", SCENARIOS + random_walks(), ids=lambda s: s.id)
def test_frame_and_state_equal_to_the_x86_64_build(scenario, capture, arm64_program,
                                                   build_dir, note):
    runs = capture([("arm64", arm64_program("maze-capture"), scenario),
                    ("x86-64", [str(built_program(build_dir, "maze-capture"))], scenario)])
    arm, x86 = runs["arm64"], runs["x86-64"]
    pixels = differing_pixels(read_png_rgb(arm.png), read_png_rgb(x86.png))
    state = "equal" if arm.state == x86.state else "different"
    keys = scenario.keys or "-"
    keys = keys if len(keys) <= 40 else keys[:37] + "..."
    note(CAPTURES, f"{scenario.label:<32} {scenario.ticks:>5} {scenario.level:>2}  {keys:<40}  "
                   f"{pixels} of {PIXELS} pixels differ, --state {state}")
    assert pixels == 0
    assert arm.state == x86.state
    assert arm.png.read_bytes() == x86.png.read_bytes()


def test_the_comparison_sees_a_frame_with_one_pixel_changed(capture, build_dir):
    opening = SCENARIOS[0]
    frame = read_png_rgb(capture([("x86-64", [str(built_program(build_dir, "maze-capture"))],
                                   opening)])["x86-64"].png)
    changed = with_pixel(frame, 320, 240, (1, 2, 3))
    assert changed != frame
    pixels = differing_pixels(changed, frame)
    assert pixels == 1
