"""Running the release's scripts for the release checks: a command with its output in a log,
its status and its time, and the facts of the tree (version, kind, epoch) they are made from."""
import subprocess
import time
from dataclasses import dataclass
from pathlib import Path


@dataclass
class Run:
    status: int
    seconds: int
    log: Path

    @property
    def ok(self):
        return self.status == 0

    def tail(self, lines=5):
        text = self.log.read_text(errors="replace").rstrip("\n").splitlines()
        return "\n".join(text[-lines:]) if text else f"({self.log.name} is empty)"

    def head(self, lines=1):
        return "\n".join(self.log.read_text(errors="replace").splitlines()[:lines])


def run_logged(command, log, cwd=None, env=None, timeout=3600):
    """Runs command with standard output and error in the file log; returns its Run."""
    start = time.monotonic()
    with open(log, "wb") as out:
        try:
            status = subprocess.run([str(word) for word in command], cwd=cwd, env=env,
                                    stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write(f"\n(killed after {timeout} s)\n".encode())
            status = -1
    return Run(status, round(time.monotonic() - start), Path(log))


def output(command, cwd=None, env=None):
    """A command's standard output, stripped; a failure is an error of the fixture."""
    return subprocess.run([str(word) for word in command], cwd=cwd, env=env, check=True,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True).stdout.strip()


def source_info(tree, what):
    """scripts/source-info.sh's kind (git, tarball, archive), commit or epoch of a tree."""
    return output([tree / "scripts/source-info.sh", what], cwd=tree)


# The folders the Windows and web zips hold their files in.
WINDOWS_FOLDER = "maze-windows-x86_64"
WEB_FOLDER = "maze-web"
