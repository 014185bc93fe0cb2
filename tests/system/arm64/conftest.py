"""The arm64 checks' fixtures: the cross build's programs, run through the emulator, and the
x86-64 build they are compared with."""
import subprocess
from pathlib import Path

import pytest

from harness.builds import built_program, file_fixture, folder_fixture, installed_tool

# No binfmt_misc is assumed: every arm64 program is started through the emulator, with the
# arm64 loader and libraries of the multiarch root.
QEMU = ["qemu-aarch64-static", "-L", "/"]


@pytest.fixture(scope="session")
def qemu():
    installed_tool(QEMU[0], "qemu-user-static")
    return QEMU


# The arm64 cross build folder, and its Debian package made twice (for its bytes).
arm64_build = folder_fixture("--arm64-build", "build-arm64")
arm64_deb = file_fixture("--arm64-deb")
arm64_deb_again = file_fixture("--arm64-deb-again")


@pytest.fixture(scope="session")
def arm64_program(arm64_build, qemu):
    """arm64_program(NAME): the command that runs the cross build's NAME under the emulator."""
    return lambda name: [*qemu, str(built_program(arm64_build, name))]


@pytest.fixture(scope="session")
def unpacked_deb(arm64_deb, tmp_path_factory):
    """The package's files, unpacked (not installed) into a folder."""
    folder = tmp_path_factory.mktemp("deb")
    subprocess.run(["dpkg-deb", "-x", str(arm64_deb), str(folder)], check=True)
    return Path(folder)
