"""What the release folder holds, and whether the windows and web stages tested its bytes
(said, not checked: their folders may hold an older tree's build, as when this stage runs
alone)."""
import filecmp
import subprocess

import pytest


def test_the_folder_holds_its_files_and_sha256sums_and_nothing_else(first_release, names):
    assert sorted(p.name for p in first_release.folder.iterdir()) == sorted(names.files)


def test_sha256sum_c_passes_over_sha256sums(first_release):
    result = subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=first_release.folder,
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr


@pytest.mark.parametrize("stage, built", [("windows", "dist/maze-windows-x86_64.zip"),
                                          ("web", "dist/maze-web.zip")], ids=["windows", "web"])
def test_whether_the_stage_tested_the_release_bytes_is_noted(first_release, names, repo, note,
                                                              stage, built):
    shipped = first_release.folder / (names.windows_zip if stage == "windows" else names.web_zip)
    tested = repo / built
    if tested.is_file() and filecmp.cmp(shipped, tested, shallow=False):
        note("the release", f"{built} is the same bytes as the release's: the {stage} stage "
                            "tested what ships")
    else:
        note("the release", f"{built} is not the release's bytes (an older tree's build, or "
                            f"none): the {stage} stage tested another build")
    assert shipped.is_file()
