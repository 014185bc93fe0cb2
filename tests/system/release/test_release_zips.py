"""The Windows and web zips: what each holds, the licence and tile sheet they carry, the
stripped program, and the page's version."""
import filecmp
import subprocess
import zipfile

import pytest

from harness.release_runs import WEB_FOLDER, WINDOWS_FOLDER

WEB_FILES = ["LICENSE", "README.txt", "icons/maze-192.png", "icons/maze-48.png",
             "icons/maze-512.png", "index.html", "manifest.webmanifest", "maze.wasm",
             "sw.js", "tiles.bmp"]


def listing(archive):
    with zipfile.ZipFile(archive) as zipped:
        return zipped.namelist()


def test_the_windows_zip_holds_its_folder_with_licence_readme_program_and_tiles(first_release,
                                                                                 names):
    assert listing(first_release.folder / names.windows_zip) == [
        f"{WINDOWS_FOLDER}/{name}" for name in ("LICENSE", "README.txt", "maze.exe", "tiles.bmp")]


def test_the_web_zip_holds_the_page_program_tiles_manifest_icons_worker_and_licence(first_release,
                                                                                     names):
    assert listing(first_release.folder / names.web_zip) == [f"{WEB_FOLDER}/{name}"
                                                             for name in WEB_FILES]


CARRIED = [("windows", "LICENSE", "LICENSE"), ("windows", "tiles.bmp", "assets/tiles.bmp"),
           ("web", "LICENSE", "LICENSE"), ("web", "tiles.bmp", "assets/tiles.bmp")]


@pytest.mark.parametrize("zip_kind, name, original", CARRIED,
                         ids=[f"{kind}-{name}" for kind, name, _ in CARRIED])
def test_the_zip_carries_the_repositorys_file(request, repo, zip_kind, name, original):
    folder = request.getfixturevalue("windows_folder" if zip_kind == "windows" else "web_site")
    assert filecmp.cmp(folder / name, repo / original, shallow=False)


def test_the_windows_maze_exe_carries_no_symbols(windows_folder):
    headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", windows_folder / "maze.exe"],
                             capture_output=True, text=True, check=True).stdout
    assert "symbols stripped" in headers


def test_the_pages_footer_says_maze_and_the_version(web_site, names):
    assert (f'<footer id="version">maze {names.version}</footer>'
            in (web_site / "index.html").read_text())
