"""A private X server and window manager for the checks, and looking at windows on it."""
import os
import re
import shutil
import subprocess
from pathlib import Path

from harness import processes
from harness.waits import WaitTimeout, wait_until

# 1280 x 1024: a 640 x 480 window near the middle lies wholly on the screen, and twice the
# frame fits for full screen while three times does not.
SCREEN = "1280x1024x24"
FIRST_DISPLAY = 90


class Display:
    """An X display by name; every X tool a check runs goes through run() with it."""

    def __init__(self, name):
        self.name = name

    def env(self, base=None, **extra):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.name
        env.update(extra)
        return env

    def run(self, *command, check=True):
        return subprocess.run(command, env=self.env(), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, check=check)

    def is_up(self):
        return self.run("xdpyinfo", check=False).returncode == 0

    def windows(self, title, pid=None, visible=True):
        """Ids of the windows titled exactly `title` (of process `pid`, by _NET_WM_PID)."""
        command = ["xdotool", "search", "--all"]
        if visible:
            command.append("--onlyvisible")
        if pid is not None:
            command += ["--pid", str(pid)]
        command += ["--name", f"^{re.escape(title)}$"]
        return self.run(*command, check=False).stdout.split()

    def client_size(self, window):
        """The client area of `window` as (width, height)."""
        info = self.run("xwininfo", "-id", str(window)).stdout
        width = re.search(r"^\s*Width:\s*(\d+)", info, re.M)
        height = re.search(r"^\s*Height:\s*(\d+)", info, re.M)
        return int(width[1]), int(height[1])

    def focus(self, window):
        # --sync waits for the focus, which a window manager may refuse to confirm.
        if self.run("xdotool", "windowfocus", "--sync", str(window), check=False).returncode:
            self.run("xdotool", "windowfocus", str(window))

    def key(self, *keys, action="key"):
        """xdotool's key, keydown or keyup (action) with the keys named as xdotool names them."""
        self.run("xdotool", action, *keys)

    def screenshot_rgb(self, window):
        """The window's client area as raw 8-bit RGB rows, top row first."""
        result = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                                env=self.env(), stdin=subprocess.DEVNULL,
                                capture_output=True, check=True)
        return result.stdout

    def has_window_manager(self):
        return "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                       check=False).stdout


def display_taken(number):
    """A number is taken by a lock file, a socket file, or an abstract socket: the last is
    shared by every root and container on the same network, where the files are not."""
    if Path(f"/tmp/.X{number}-lock").exists() or Path(f"/tmp/.X11-unix/X{number}").exists():
        return True
    try:
        sockets = Path("/proc/net/unix").read_text()
    except OSError:
        return False
    return f"@/tmp/.X11-unix/X{number}\n" in sockets


def start_xvfb(log_dir, extra_args=(), tries=10, screen=SCREEN):
    """A private Xvfb on the first free display number from 90 on; returns (Display, process).
    `screen` is its size, "WIDTHxHEIGHTxDEPTH"; arguments go to Xvfb (such as "-extension",
    "MIT-SHM" to leave one out). Another server may take the number between the look and the
    start: then the next one is tried."""
    missing = [tool for tool in ("Xvfb", "xdpyinfo", "xdotool") if not shutil.which(tool)]
    if missing:
        raise RuntimeError(f"xvfb: not installed: {' '.join(missing)} "
                           "(apt-get install xvfb x11-utils xdotool)")
    number = FIRST_DISPLAY
    for _ in range(tries):
        while display_taken(number):
            number += 1
        display = Display(f":{number}")
        # -noreset: a server that resets when its last client leaves drops what a check put
        # on the root window, and refuses the next client for the moment the reset takes.
        server = processes.start(["Xvfb", display.name, "-screen", "0", screen,
                                  "-nolisten", "tcp", "-noreset", *extra_args], log_dir, "xvfb")
        try:
            wait_until(lambda: display.is_up() or not processes.is_running(server), 10,
                       f"Xvfb on {display.name} answers")
        except WaitTimeout:
            pass
        if processes.is_running(server) and display.is_up():
            return display, server
        processes.stop(server)
        number += 1
    raise RuntimeError("xvfb: no private X server would start (last: "
                       f"{processes.log_tail(log_dir / 'xvfb.err', 1)})")


def start_window_manager(display, log_dir):
    """evilwm on `display` (full screen and focus are a window manager's to grant, as on
    every desktop); returns once it manages the screen."""
    if not shutil.which("evilwm"):
        raise RuntimeError("wm: evilwm is not installed (apt-get install evilwm)")
    wm = processes.start(["evilwm", "-fn", "fixed"], log_dir, "evilwm", env=display.env())
    try:
        wait_until(lambda: display.has_window_manager() or not processes.is_running(wm), 10,
                   "evilwm manages the screen")
    except WaitTimeout:
        pass
    if not (processes.is_running(wm) and display.has_window_manager()):
        processes.stop(wm)
        raise RuntimeError(f"wm: evilwm did not start: {processes.log_tail(log_dir / 'evilwm.err', 2)}")
    return wm
