"""The arm64 Debian package: its name, fields and Depends, the AArch64 program it holds,
lintian, and the same bytes when it is made twice."""
import os
import subprocess

import pytest

from harness.builds import machine_of


def field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", str(deb), name], capture_output=True, text=True,
                          check=True).stdout.strip()


def depends(deb):
    """The package names of the Depends line, without versions or alternatives' bars."""
    names = []
    for entry in field(deb, "Depends").split(","):
        for alternative in entry.split("|"):
            names.append(alternative.split("(")[0].strip())
    return [name for name in names if name]



def test_the_package_is_named_for_its_version_and_arm64(arm64_deb, version):
    assert arm64_deb.name == f"maze_{version}_arm64.deb"


def test_dpkg_deb_reads_the_package(arm64_deb):
    info = subprocess.run(["dpkg-deb", "-I", str(arm64_deb)], capture_output=True, text=True)
    print(info.stdout)
    assert info.returncode == 0, info.stderr


def test_its_architecture_is_arm64(arm64_deb):
    assert field(arm64_deb, "Architecture") == "arm64"


@pytest.mark.parametrize("library", ["libsdl2", "libjpeg"], ids=["SDL2", "libjpeg"])
def test_its_depends_names(arm64_deb, library):
    assert any(name.startswith(library) for name in depends(arm64_deb)), depends(arm64_deb)


def test_every_package_in_depends_is_an_installed_arm64_package(arm64_deb):
    # dpkg-shlibdeps read the arm64 libraries: every package it named is installed for arm64.
    missing = []
    for name in depends(arm64_deb):
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", f"{name}:arm64"],
                                capture_output=True, text=True).stdout
        if status != "install ok installed":
            missing.append(name)
    assert not missing, f"not installed for arm64: {missing}"


def test_its_usr_games_maze_is_an_aarch64_program(unpacked_deb):
    assert machine_of(unpacked_deb / "usr/games/maze") == "AArch64"


def test_which_prints_its_version_under_qemu(unpacked_deb, qemu, version):
    # No display: --version must need none.
    result = subprocess.run([*qemu, str(unpacked_deb / "usr/games/maze"), "--version"],
                            capture_output=True, text=True, timeout=60,
                            env={k: v for k, v in os.environ.items() if k != "DISPLAY"})
    assert (result.returncode, result.stdout + result.stderr) == (0, f"maze {version}\n")


def test_lintian_reports_no_errors_or_warnings(arm64_deb):
    result = subprocess.run(["lintian", "--tag-display-limit", "0", str(arm64_deb)],
                            capture_output=True, text=True)
    print(result.stdout + result.stderr)
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    assert not tags


def test_a_second_build_of_the_package_has_the_same_bytes(arm64_deb, arm64_deb_again):
    assert arm64_deb.read_bytes() == arm64_deb_again.read_bytes()
