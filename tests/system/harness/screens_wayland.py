"""Private headless Wayland compositors with no X server: sway (wlroots: a seat and a
keyboard, screenshots by grim, keys by wtype) and weston's headless backend, which offers no
seat. Each runs in a runtime folder of its own; the game and the tools reach it through env()."""
import json
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from harness import processes
from harness.waits import WaitTimeout, wait_until

APP_ID = "maze"
# sway refuses to run as root: as root it runs as nobody, whose socket root's clients reach.
AS_NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def _require(*tools):
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        raise RuntimeError(f"wayland: not installed: {' '.join(missing)} "
                           "(apt-get install sway wtype grim weston)")


def _wait_socket(runtime, compositor, name):
    """The name of the compositor's Wayland socket once it appears, or None if it ends first
    or none appears within 10 s."""
    def socket():
        found = [path.name for path in runtime.glob("wayland-*") if path.is_socket()]
        return found[0] if found else None
    try:
        wait_until(lambda: socket() or not processes.is_running(compositor), 10,
                   f"{name}'s Wayland socket appears")
    except WaitTimeout:
        pass
    return socket() if processes.is_running(compositor) else None


class Compositor:
    """What the game and the tools need of a running compositor: its environment (no X)."""

    def __init__(self, runtime, process, socket):
        self.runtime = runtime
        self.process = process
        self.socket = socket

    def env(self, extra=None):
        """This environment with the compositor's, and `extra` (such as SDL_VIDEODRIVER)."""
        env = dict(os.environ)
        env.pop("DISPLAY", None)  # no X server may serve the game here
        env.update(XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DISPLAY=self.socket)
        env.update(extra or {})
        return env

    def stop(self):
        processes.stop(self.process)


def _start(command, runtime, log_dir, name, env):
    compositor = processes.start(command, log_dir, name, cwd=runtime, env=env)
    socket = _wait_socket(runtime, compositor, name)
    if socket is None:
        processes.stop(compositor)
        raise RuntimeError(f"wayland: {name} would not start (last: "
                           f"{processes.log_tail(log_dir / f'{name}.err', 1)})")
    return compositor, socket


class Sway(Compositor):
    """sway on one headless output. The game's window floats (keeping its size) and has no
    border, so its client area is its rectangle in the tree."""

    OUTPUT = "HEADLESS-1"

    def __init__(self, runtime, log_dir, size):
        _require("sway", "swaymsg", "wtype", "grim")
        as_root = os.geteuid() == 0
        if as_root:
            shutil.chown(runtime, "nobody", "nogroup")
        (runtime / "sway.conf").write_text(
            f"output {self.OUTPUT} resolution {size}\nxwayland disable\n"
            "default_border none\ndefault_floating_border none\n"
            f'for_window [app_id="{APP_ID}"] floating enable\n')
        env = {"PATH": os.environ["PATH"], "HOME": str(runtime), "XDG_RUNTIME_DIR": str(runtime),
               "WLR_BACKENDS": "headless", "WLR_HEADLESS_OUTPUTS": "1",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        command = [*(AS_NOBODY if as_root else []), "sway", "-c", "sway.conf"]
        super().__init__(runtime, *_start(command, runtime, log_dir, "sway", env))
        self.log_dir = log_dir
        self.keyboard = None
        wait_until(lambda: self._ipc_socket() and self.msg("-t", "get_version", check=False)
                   .returncode == 0, 10, "sway answers on its IPC socket")

    def _ipc_socket(self):
        sockets = sorted(self.runtime.glob("sway-ipc.*.sock"))
        return str(sockets[0]) if sockets else None

    def env(self, extra=None):
        env = super().env(extra)
        env["SWAYSOCK"] = self._ipc_socket() or ""
        return env

    def run(self, *command, check=True):
        return subprocess.run(command, env=self.env(), stdin=subprocess.DEVNULL,
                              capture_output=True, check=check)

    def msg(self, *args, check=True):
        return self.run("swaymsg", *args, check=check)

    def fresh_keyboard(self):
        """A new held virtual keyboard, the seat's active one, for the next client. Each wtype
        that types leaves the seat with no active keyboard when it ends, and SDL 2.26 crashes
        on the keymap-less keyboard a client is then given: start games after this."""
        if self.keyboard is not None:
            processes.stop(self.keyboard)
        self.keyboard = processes.start(["wtype", "-s", "86400000"], self.log_dir, "keyboard",
                                        env=self.env())
        wait_until(lambda: '"type": "keyboard"' in self.msg("-t", "get_seats", check=False)
                   .stdout.decode(), 5, "sway's seat has the new keyboard")

    def window(self):
        """The game's window in sway's tree (its rect and fullscreen_mode), or None."""
        def walk(node):
            if node.get("app_id") == APP_ID:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        tree = self.msg("-t", "get_tree", check=False).stdout
        return walk(json.loads(tree)) if tree else None

    def geometry(self):
        """The game's window as (x, y, width, height), or None."""
        window = self.window()
        if window is None:
            return None
        rect = window["rect"]
        return rect["x"], rect["y"], rect["width"], rect["height"]

    def wait_size(self, game, width, height, timeout):
        def sized():
            if not game.running():
                raise AssertionError(f"the game ended with status {game.process.returncode}; "
                                     f"its standard error:\n{game.log()}")
            geometry = self.geometry()
            return geometry is not None and geometry[2:] == (width, height)
        wait_until(sized, timeout, f"the game's window is {width} x {height} "
                                   f"(is {self.geometry()})")

    def type(self, *args):
        """wtype with ARGS (-k KEY, -P KEY, -s MS, -p KEY)."""
        self.run("wtype", *args)

    def shot(self, path, geometry=None, scale=None):
        """grim's picture of the screen, or of `geometry` (x, y, w, h), into path (PNG)."""
        command = ["grim"]
        if scale is not None:
            command += ["-s", str(scale)]
        if geometry is not None:
            x, y, width, height = geometry
            command += ["-g", f"{x},{y} {width}x{height}"]
        self.run(*command, str(path))
        return path

    def stop(self):
        if self.keyboard is not None:
            processes.stop(self.keyboard)
        super().stop()


class Weston(Compositor):
    """weston's headless backend (pixman), which offers no seat."""

    def __init__(self, runtime, log_dir, width, height):
        _require("weston")
        command = ["weston", "--backend=headless-backend.so", "--socket=wayland-maze",
                   f"--width={width}", f"--height={height}", "--use-pixman"]
        env = dict(os.environ, XDG_RUNTIME_DIR=str(runtime))
        env.pop("DISPLAY", None)
        super().__init__(runtime, *_start(command, runtime, log_dir, "weston", env))


def runtime_folder():
    """A fresh runtime folder (0700) for one compositor, under /tmp: the checks' own folders
    are closed to the user sway runs as. Removed by remove_runtime()."""
    return Path(tempfile.mkdtemp(prefix="maze-wayland."))


def remove_runtime(folder):
    shutil.rmtree(folder, ignore_errors=True)
