"""Programs a check starts: each in a session of its own, so that ending it ends everything
it started, and nothing outlives the check."""
import os
import signal
import subprocess
import time


def is_running(process):
    return process.poll() is None


def stop(process, grace=2.0):
    """TERM to the process's group, KILL after `grace` seconds if it still runs; collects it.
    Quiet when it has already ended. Returns its exit status."""
    if is_running(process):
        _signal_group(process, signal.SIGTERM)
        try:
            return process.wait(grace)
        except subprocess.TimeoutExpired:
            pass
    kill(process)
    return process.returncode


def kill(process):
    """KILL to the process's group at once (its exit is not under test), and collects it."""
    if is_running(process):
        _signal_group(process, signal.SIGKILL)
    process.wait()
    # What the leader started may outlive it: the group goes too.
    _signal_group(process, signal.SIGKILL)


def _signal_group(process, sig):
    try:
        os.killpg(process.pid, sig)
    except ProcessLookupError:
        pass


def start(command, log_dir, name, **popen_args):
    """Starts command with its output in log_dir/NAME.out and NAME.err."""
    with open(log_dir / f"{name}.out", "wb") as out, open(log_dir / f"{name}.err", "wb") as err:
        return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                start_new_session=True, **popen_args)


def log_tail(path, lines=20):
    """The last lines of a log, for a failure message; an empty log says so."""
    try:
        text = path.read_text(errors="replace").rstrip("\n")
    except FileNotFoundError:
        return f"(no {path.name})"
    return "\n".join(text.splitlines()[-lines:]) if text else f"({path.name} is empty)"


def elapsed_ms(start):
    return round((time.monotonic() - start) * 1000)
