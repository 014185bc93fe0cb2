"""The bad tile sheets' options: the capture tool under test comes from --build; the peak
memory bound is given only where it measures the program's own (not under sanitizers)."""
import pytest

from harness.builds import program_fixture


def pytest_addoption(parser):
    group = parser.getgroup("sheets", "the bad tile sheet checks")
    group.addoption("--sheets-max-peak-kb", type=int, default=None, metavar="KB",
                    help="the peak resident memory no case may pass (left out under "
                         "sanitizers, whose shadow memory is no measure of the program's own)")


@pytest.fixture(scope="session")
def max_peak_kb(pytestconfig):
    return pytestconfig.getoption("--sheets-max-peak-kb")


capture = program_fixture("maze-capture")
