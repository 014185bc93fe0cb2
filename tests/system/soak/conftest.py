"""The soak's option: how long the game is steered."""


def pytest_addoption(parser):
    group = parser.getgroup("soak", "the soak check")
    group.addoption("--soak-seconds", type=float, default=60, metavar="S",
                    help="seconds of random arrow keys (default 60)")
