"""The real game steered with random arrow keys for a while (--soak-seconds): its resident
memory after the first second may grow by less than 1 MB, since nothing in a running game
should allocate for good."""
import random
import shutil
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

import pytest

from harness.builds import built_program
from harness.game import Game
from harness.waits import watch

KEYS = ["Up", "Down", "Left", "Right"]
NOTES = "the soak: resident memory (reported; the growth is judged)"
SEED = 36


def rss_kb(pid):
    """The process's resident memory in KB, or None once it has ended."""
    try:
        for line in Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


@dataclass
class Soak:
    seconds: float
    first: int | None = None
    last: int | None = None
    samples: list = field(default_factory=list)  # every 10 s
    game: Game | None = None


def steer(game, seconds, generator):
    """Random keys as a person steers: one or two held for 50 to 300 ms at a time; the
    resident memory sampled while they are held. Returns (samples every 10 s, peak)."""
    display = game.display
    start = time.monotonic()
    next_sample = start + 10
    every_10_s, peak = [], 0
    while time.monotonic() - start < seconds and game.running():
        held = [generator.choice(KEYS)]
        if generator.randrange(3) == 0:
            held.append(generator.choice(KEYS))
        display.key(*held, action="keydown")
        try:
            # The hold is the person's, not a wait: the game is watched meanwhile.
            readings = watch(generator.randint(5, 29) / 100, lambda: rss_kb(game.pid))
        finally:
            display.key(*held, action="keyup")
        peak = max([peak] + [kb for kb in readings if kb])
        if time.monotonic() >= next_sample:
            every_10_s.append(readings[-1])
            next_sample += 10
    return every_10_s, peak


@pytest.fixture(scope="module")
def soak(pytestconfig, build_dir, desktop, tmp_path_factory, repo, note):
    """One soak for the module's checks: the game started, its window found, steered; the
    game is killed afterwards, and its standard error shown when it ended on its own."""
    folder = tmp_path_factory.mktemp("soak")
    shutil.copytree(repo / "assets", folder, dirs_exist_ok=True)
    result = Soak(pytestconfig.getoption("--soak-seconds"))
    game = result.game = Game([str(built_program(build_dir, "maze"))], folder, desktop)
    try:
        window = game.find_window(5)
        desktop.focus(window)
        # RSS after the first second: what the game holds once it runs.
        result.first = watch(1.0, lambda: rss_kb(game.pid))[-1]
        result.samples, peak = steer(game, result.seconds, random.Random(SEED))
        result.last = rss_kb(game.pid)
        note(NOTES, f"after 1 s {result.first} KB, every 10 s: {result.samples}, "
                    f"at the end {result.last} KB, peak {peak} KB")
        yield result
    finally:
        if not game.running():
            print(f"the game ended with status {game.process.returncode}; its standard "
                  f"error:\n{game.log(40)}", file=sys.stderr)
        game.kill()


def test_the_game_runs_through_the_random_arrow_keys(soak):
    assert soak.last is not None and soak.game.running(), \
        f"it ended before {soak.seconds:g} s: {soak.game.log()}"


def test_resident_memory_grows_by_less_than_1_mb(soak):
    assert soak.last is not None, "the game ended: no last reading"
    growth = soak.last - soak.first
    assert growth < 1024, f"grew by {growth} KB ({soak.first} KB after 1 s, {soak.last} KB)"
