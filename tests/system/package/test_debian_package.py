"""The Debian package cpack makes: the installed files under /usr with the program in
/usr/games, its Depends from dpkg-shlibdeps, and lintian's verdict."""
import subprocess

import pytest

from harness.package_files import INSTALLED_FILES, in_the_package


def dpkg_deb(*args):
    return subprocess.run(["dpkg-deb", *map(str, args)], capture_output=True, text=True,
                          check=True).stdout


@pytest.fixture(scope="session")
def depends(deb, note):
    line = dpkg_deb("-f", deb, "Depends").strip()
    note("the package's Depends", line)
    return line


def test_cpack_makes_a_debian_package(cpack_deb):
    made, _ = cpack_deb
    assert made.status == 0, made.tail()


def test_cpack_writes_the_package_file(cpack_deb):
    made, path = cpack_deb
    assert path is not None, made.tail()


def test_the_package_holds_the_installed_files_under_usr_the_program_in_usr_games(deb):
    # dpkg-deb -c: mode, owner, size, date, time, path; folders are left out.
    listing = [line.split()[5] for line in dpkg_deb("-c", deb).splitlines()
               if line and not line.startswith("d")]
    contents = sorted(path.removeprefix("./usr/") for path in listing)
    assert contents == sorted(map(in_the_package, INSTALLED_FILES))


@pytest.mark.parametrize("library", ["libsdl2", "libjpeg"])
def test_its_depends_names_the_library(library, depends):
    assert library in depends


def test_lintian_reports_no_errors(deb, note):
    result = subprocess.run(["lintian", "--tag-display-limit", "0", str(deb)],
                            capture_output=True, text=True, check=False)
    tags = (result.stdout + result.stderr).splitlines()
    for tag in tags:
        note("lintian", tag)
    assert not [tag for tag in tags if tag.startswith("E:")], "\n".join(tags)
