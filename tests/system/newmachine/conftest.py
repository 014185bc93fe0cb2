"""The README's two commands on new machines: scripts/fresh-debian.sh makes a minimal Debian 12
root with nothing of ours installed and runs the command there, in a clean clone of this
checkout. A green run where everything is installed already would prove nothing about a
newcomer's machine. Only CI runs these (.ci/run, with -s so that the roots' long output is
shown as it comes); each root installs and builds everything itself."""
import subprocess
import sys
import threading
import time

import pytest

from harness import processes
from harness.game import Game

MARK_ROOT_STARTED = b"fresh-debian: running in the root"


class NewMachine(Game):
    """COMMAND run by scripts/fresh-debian.sh, its output shown live and kept in a log; a game
    when the command is ./play.sh (given `display`), though its window belongs to a process
    inside the root, not to the script."""

    def __init__(self, repo, command, folder, display=None):
        self.command = [str(repo / "scripts" / "fresh-debian.sh")]
        if display is not None:
            self.command.append(f"--display={display.name}")
        self.command.append(command)
        self.folder = folder
        self.display = display
        self.err = folder / "new-machine.log"
        self.out = self.err
        self.started = time.monotonic()
        self.root_started = None
        self.process = subprocess.Popen(self.command, cwd=repo, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self._copier = threading.Thread(target=self._copy_output, daemon=True)
        self._copier.start()

    def _copy_output(self):
        shown = sys.__stdout__.buffer
        with open(self.err, "wb") as log:
            for line in self.process.stdout:
                if self.root_started is None and line.startswith(MARK_ROOT_STARTED):
                    self.root_started = time.monotonic()
                log.write(line)
                log.flush()
                shown.write(line)
                shown.flush()

    @property
    def window_pid(self):
        return None

    def seconds_in_root(self):
        """Seconds since the command started in the root (since the script started if the
        root never said so)."""
        return time.monotonic() - (self.root_started or self.started)

    def wait_exit(self, timeout):
        status = super().wait_exit(timeout)
        self._copier.join(10)
        return status

    def kill(self):
        # TERM first, with time to spare: the script then unmounts and removes its root.
        processes.stop(self.process, grace=60)


@pytest.fixture
def new_machine(request, repo, scratch):
    """new_machine(COMMAND, display=None): COMMAND started on a new machine; returns its
    NewMachine. Whatever is still running afterwards is ended, and the log's end shown when
    the check failed."""
    machines = []

    def start(command, display=None):
        machine = NewMachine(repo, command, scratch, display)
        machines.append(machine)
        return machine

    yield start
    for machine in machines:
        machine.kill()
