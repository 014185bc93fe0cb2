"""The package stage's fixtures: its build (--package-build), the game installed from it into
a prefix (--package-prefix, where the installed game's checks then find it), and the Debian
package cpack makes of it."""
import shutil
import subprocess
from dataclasses import dataclass

import pytest

from harness.builds import add_path_options, folder_fixture

# Without these the stage cannot do its work: their absence fails every check loudly.
TOOLS = ["desktop-file-validate", "appstreamcli", "lintian", "dpkg-deb", "dpkg-shlibdeps",
         "cpack", "identify"]


def pytest_addoption(parser):
    add_path_options(
        parser, "package", "the package stage's build and install",
        ("--package-build", "DIR",
         "the build folder to install and package (default: build-package/)"),
        ("--package-prefix", "DIR", "the new folder to install into (default: a scratch folder)"))


@pytest.fixture(scope="session", autouse=True)
def package_tools():
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        pytest.fail(f"not installed: {' '.join(missing)} (scripts/install-deps.sh's "
                    "package stage installs them)")


package_build = folder_fixture("--package-build", "build-package")


@dataclass(frozen=True)
class Step:
    """A command the fixture ran: its status and the end of its output."""
    status: int
    output: str

    def tail(self, lines=5):
        return "\n".join(self.output.splitlines()[-lines:])


def step(command, cwd=None):
    result = subprocess.run([str(word) for word in command], cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            check=False)
    return Step(result.returncode, result.stdout)


@pytest.fixture(scope="session")
def prefix_install(pytestconfig, package_build, tmp_path_factory):
    """cmake --install of the build into a new prefix: (the step, the prefix)."""
    given = pytestconfig.getoption("--package-prefix")
    prefix = (pytestconfig.invocation_params.dir / given).resolve() if given \
        else tmp_path_factory.mktemp("prefix")
    return step(["cmake", "--install", package_build, "--prefix", prefix]), prefix


@pytest.fixture(scope="session")
def prefix(prefix_install):
    """The installed prefix; a failed install fails the check that needs it."""
    installed, folder = prefix_install
    if installed.status != 0:
        pytest.fail(f"cmake --install failed: {installed.tail(3)}")
    return folder


@pytest.fixture(scope="session")
def cpack_deb(package_build):
    """cpack -G DEB in the build: (the step, the package file or None)."""
    made = step(["cpack", "-G", "DEB"], cwd=package_build)
    debs = sorted(package_build.glob("maze_*.deb"))
    return made, debs[0] if debs else None


@pytest.fixture(scope="session")
def deb(cpack_deb):
    made, path = cpack_deb
    if path is None:
        pytest.fail(f"no package file: {made.tail()}")
    return path

