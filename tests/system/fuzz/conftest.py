"""The fuzz checks' option and the harnesses, built once by scripts/fuzz.sh."""
import subprocess

import pytest

from harness.builds import REPO

FUZZ = REPO / "scripts" / "fuzz.sh"


def pytest_addoption(parser):
    group = parser.getgroup("fuzz", "the fuzzing checks")
    group.addoption("--fuzz-seconds", type=int, default=30, metavar="S",
                    help="seconds of fuzzing per harness (default 30)")


def harness_names():
    return subprocess.run([str(FUZZ), "harnesses"], capture_output=True, text=True,
                          check=True).stdout.split()


def pytest_generate_tests(metafunc):
    if "fuzz_harness" in metafunc.fixturenames:
        metafunc.parametrize("fuzz_harness", harness_names())


@pytest.fixture(scope="session")
def fuzz_built(tmp_path_factory):
    """The harnesses built with clang and the sanitizers (scripts/fuzz.sh build)."""
    log = tmp_path_factory.mktemp("fuzz-build") / "build.log"
    with open(log, "wb") as out:
        status = subprocess.run([str(FUZZ), "build"], stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, check=False).returncode
    if status:
        pytest.fail(f"scripts/fuzz.sh build: status {status}:\n"
                    + "\n".join(log.read_text(errors="replace").splitlines()[-30:]))
    return FUZZ
