"""The arm64 checks' fixtures: the cross build's programs, run through the emulator, and the
x86-64 build they are compared with."""
import shutil
import subprocess
from pathlib import Path

import pytest

from harness.builds import built_program, file_option, folder_option

# No binfmt_misc is assumed: every arm64 program is started through the emulator, with the
# arm64 loader and libraries of the multiarch root.
QEMU = ["qemu-aarch64-static", "-L", "/"]


@pytest.fixture(scope="session")
def qemu():
    if not shutil.which(QEMU[0]):
        pytest.fail(f"{QEMU[0]} is not installed (apt-get install qemu-user-static)")
    return QEMU


@pytest.fixture(scope="session")
def arm64_build(pytestconfig):
    """The arm64 cross build folder (--arm64-build)."""
    return folder_option(pytestconfig, "--arm64-build", "build-arm64")


@pytest.fixture(scope="session")
def arm64_program(arm64_build, qemu):
    """arm64_program(NAME): the command that runs the cross build's NAME under the emulator."""
    return lambda name: [*qemu, str(built_program(arm64_build, name))]


@pytest.fixture(scope="session")
def arm64_deb(pytestconfig):
    return file_option(pytestconfig, "--arm64-deb")


@pytest.fixture(scope="session")
def arm64_deb_again(pytestconfig):
    return file_option(pytestconfig, "--arm64-deb-again")


@pytest.fixture(scope="session")
def unpacked_deb(arm64_deb, tmp_path_factory):
    """The package's files, unpacked (not installed) into a folder."""
    folder = tmp_path_factory.mktemp("deb")
    subprocess.run(["dpkg-deb", "-x", str(arm64_deb), str(folder)], check=True)
    return Path(folder)
