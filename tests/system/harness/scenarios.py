"""The capture scenarios that every platform's frames are compared on, and seeded random
walks. A scenario is what maze-capture replays: ticks, a key script, a level."""
import random
import re
from dataclasses import dataclass, replace


@dataclass(frozen=True)
class Scenario:
    label: str
    ticks: int
    keys: str  # maze-capture's script: KEYS*COUNT items, "" for no key
    level: int

    @property
    def id(self):
        """The label as a test id: letters, digits and hyphens."""
        return re.sub(r"[^a-z0-9]+", "-", self.label.lower()).strip("-")

    def capture_args(self):
        args = ["--ticks", str(self.ticks), "--state", "--level", str(self.level)]
        return args + (["--keys", self.keys] if self.keys else [])


# The browser's scenarios (the first eight: tests/system/web/), and a long walk through both layouts.
SCENARIOS = [
    Scenario("opening frame", 1, "", 1),
    Scenario("right held 40 ticks", 40, "R*40", 1),
    Scenario("up 60 then left 60", 120, "U*60,L*60", 1),
    Scenario("600 ticks idle", 600, "", 1),
    Scenario("the README screenshot", 160, "D*15,R*3,L*45,-*97", 1),
    Scenario("diagonals", 50, "DR*30,UL*20", 1),
    Scenario("level 2 opening frame", 1, "", 2),
    Scenario("level 2, down 30 then right 40", 70, "D*30,R*40", 2),
    Scenario("a 2000-tick walk", 2000, "R*200,D*300,L*400,U*300,DL*200,-*600", 1),
    Scenario("level 2, a 2000-tick walk", 2000, "L*300,U*300,R*400,DR*200,D*200,-*600", 2),
]

# The Windows build's comparisons: the first five under the names its checks have always had,
# and level 2 after 30 ticks of left.
WINDOWS_SCENARIOS = [
    *(replace(scenario, label=label) for label, scenario in
      zip(["opening", "right-40", "up-60-left-60", "idle-600", "walk-past-wall"], SCENARIOS)),
    Scenario("level-2", 60, "L*30", 2),
]

KEY_SETS = ["-", "U", "D", "L", "R", "UL", "UR", "DL", "DR"]


def random_walks(count=8, seed=27, min_ticks=1000):
    """Seeded random walks, the same scripts on every run: a key set (none, one arrow or two)
    held for 1 to 40 ticks at a time until at least min_ticks; the levels in turn."""
    generator = random.Random(seed)
    walks = []
    for walk in range(1, count + 1):
        items, total = [], 0
        while total < min_ticks:
            held = generator.randint(1, 40)
            items.append(f"{generator.choice(KEY_SETS)}*{held}")
            total += held
        walks.append(Scenario(f"random walk {walk}", total, ",".join(items), (walk - 1) % 2 + 1))
    return walks
