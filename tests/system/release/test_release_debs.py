"""The Debian packages of the release as dpkg lays them out: their fields, their programs'
--version, the files that carry the version and licence, lintian, and apt's Depends."""
import gzip
import os
import re
import subprocess


NO_DISPLAY = {k: v for k, v in os.environ.items() if k != "DISPLAY"}


def field(deb, *names):
    return subprocess.run(["dpkg-deb", "-f", str(deb), *names], capture_output=True, text=True,
                          check=True).stdout


def lintian_errors(deb):
    result = subprocess.run(["lintian", "--tag-display-limit", "0", str(deb)],
                            capture_output=True, text=True)
    print(result.stdout + result.stderr)
    return [line for line in result.stdout.splitlines() if line.startswith("E:")]


def test_the_packages_version_is_the_projects(first_release, names):
    assert field(first_release.folder / names.deb, "Version").strip() == names.version


def test_its_maze_version_prints_maze_and_the_version(deb_root, names):
    result = subprocess.run([deb_root / "usr/games/maze", "--version"], capture_output=True,
                            text=True, env=NO_DISPLAY, timeout=60)
    assert result.stdout + result.stderr == f"maze {names.version}\n"


def test_its_copyright_file_is_dep5_and_names_mit_and_the_maze_authors(deb_root):
    lines = (deb_root / "usr/share/doc/maze/copyright").read_text().splitlines()
    for line in ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
                 "License: MIT", "Copyright: 2026 the maze authors"):
        assert line in lines


def test_its_changelogs_heading_is_the_version(deb_root, names):
    with gzip.open(deb_root / "usr/share/doc/maze/changelog.gz", "rt") as changelog:
        heading = changelog.readline().rstrip("\n")
    assert heading == f"maze ({names.version}) unstable; urgency=medium"


def test_its_metainfo_releases_the_version_under_mit_with_cc0_metadata(deb_root, names):
    text = (deb_root / "usr/share/metainfo/org.example.maze.metainfo.xml").read_text()
    assert re.search(rf'<release version="{re.escape(names.version)}" date="[0-9-]*"/>', text)
    assert "<project_license>MIT</project_license>" in text
    assert "<metadata_license>CC0-1.0</metadata_license>" in text


def test_its_manual_page_is_that_of_the_version(deb_root, names):
    with gzip.open(deb_root / "usr/share/man/man6/maze.6.gz", "rt") as page:
        assert f'"maze {names.version}"' in page.readline()


def test_lintian_reports_no_errors_on_the_amd64_package(first_release, names):
    assert lintian_errors(first_release.folder / names.deb) == []


def test_apt_get_would_install_it_with_its_depends(first_release, names):
    # apt resolves its Depends without installing it: the stage leaves the machine as it was.
    result = subprocess.run(["apt-get", "install", "--simulate", "--no-install-recommends",
                             str(first_release.folder / names.deb)], capture_output=True, text=True)
    assert any(line.startswith("Inst maze ") for line in result.stdout.splitlines()), result.stdout


def test_the_arm64_packages_version_and_architecture(first_release, names):
    fields = field(first_release.folder / names.arm64_deb, "Version", "Architecture")
    assert fields.split("\n")[:2] == [f"Version: {names.version}", "Architecture: arm64"]


def test_its_maze_version_under_qemu_prints_maze_and_the_version(arm64_deb_root, names):
    # No binfmt_misc is assumed: the emulator runs the arm64 program with the multiarch root.
    result = subprocess.run(["qemu-aarch64-static", "-L", "/", arm64_deb_root / "usr/games/maze",
                             "--version"], capture_output=True, text=True, env=NO_DISPLAY,
                            timeout=120)
    assert result.stdout + result.stderr == f"maze {names.version}\n"


def test_lintian_reports_no_errors_on_the_arm64_package(first_release, names):
    assert lintian_errors(first_release.folder / names.arm64_deb) == []
