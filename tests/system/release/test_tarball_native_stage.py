"""The unpacked source tarball passes the native stage on its own (last: the longest)."""
import re

from harness.release_runs import run_logged


def test_the_unpacked_source_tarball_passes_test_sh_native(tarball_tree, release_work, note):
    run = run_logged(["./test.sh", "native"], release_work / "native.log", cwd=tarball_tree)
    note("the release", f"the unpacked source tarball's ./test.sh native: {run.seconds} s")
    # The failed checks and tests, else the end of the log.
    failed = [line for line in run.log.read_text(errors="replace").splitlines()
              if line.startswith("FAIL: ") or re.search(r"\((Failed|Timeout|SEGFAULT)\)", line)]
    assert run.ok, "\n".join(failed[:8]) or run.tail()
