"""Wine for the Windows checks: a private prefix made once with the display its programs
show windows on, and keys sent the way Wine takes them."""
import shutil
import subprocess
import tempfile

from harness.waits import WaitTimeout, wait_until

# The titles of maze.exe's windows: its form, and its message boxes.
FORM = "Form1"
BOX = "maze"
# The client area of maze.exe's window at 100 %.
FRAME = (640, 480)
# The folder the zip a release ships holds.
ZIP_FOLDER = "maze-windows-x86_64"
# Wine starts slowly on a loaded machine: a window gets up to a minute.
WINDOW_TIMEOUT = 60
EXIT_TIMEOUT = 20
# A capture of a few hundred ticks takes half a minute under Wine on a loaded machine.
CAPTURE_TIMEOUT = 600


class Wine:
    """A prefix (WINEPREFIX) and the display its programs run on."""

    def __init__(self, prefix, display):
        self.prefix = prefix
        self.display = display

    def env(self, **extra):
        env = self.display.env()
        env.update(WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                   # No Mono or Gecko: the prefix is made without their install prompts.
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        for name, value in extra.items():
            env[name] = value if name != "WINEDLLOVERRIDES" else f"{env[name]};{value}"
        return env

    def run(self, *command, cwd=None, timeout=CAPTURE_TIMEOUT, **extra_env):
        """Runs a command to its end: its output through files, not pipes, since the services
        Wine starts on the way inherit them and would hold a pipe open for their whole life."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            process = subprocess.run(list(command), cwd=cwd, env=self.env(**extra_env),
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                     timeout=timeout)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(process.args, process.returncode, out.read(),
                                               err.read())

    def make(self, log):
        """Makes the prefix unless it is there: with the display, since a prefix made
        without one shows no windows later. Then one server for every program run."""
        missing = [tool for tool in ("wine", "wineboot", "wineserver") if not shutil.which(tool)]
        if missing:
            raise RuntimeError(f"not installed: {' '.join(missing)} (apt-get install wine wine64)")
        if not (self.prefix / "system.reg").is_file():
            booted = self.run("wineboot", "-i")
            log.write_bytes(booted.stdout + booted.stderr)
            if booted.returncode:
                raise RuntimeError(f"wineboot -i failed with status {booted.returncode}: "
                                   f"{booted.stderr.decode(errors='replace')[-400:]}")
        # Wine's Direct3D worker thread stalls single frames for seconds on a loaded machine;
        # drawing on the calling thread keeps the game's pace even.
        self.reg_add(r"HKCU\Software\Wine\Direct3D", "csmt", 0)
        self.set_dpi(96)
        # The server goes on in the background: no pipe of ours for it to hold open.
        subprocess.run(["wineserver", "-p"], env=self.env(), check=False,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def reg_add(self, key, name, value):
        result = self.run("wine", "reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d",
                          str(value), "/f")
        if result.returncode:
            raise RuntimeError(f"wine reg add {key} {name}: status {result.returncode}")

    def set_dpi(self, dpi):
        """The scale of the prefix's displays: 96 dpi is 100 %."""
        self.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", dpi)

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env(), check=False,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def unix_text(data):
    """A Wine program's output (bytes) as the Linux build writes it: Wine ends its lines with
    CR LF."""
    return data.replace(b"\r", b"")


def key(display, window, *keys, action):
    """keydown or keyup sent to the window (Wine takes keys as events sent to it; with no
    window manager xdotool warns that it cannot read the focus, which is harmless)."""
    display.run("xdotool", action, "--window", str(window), *keys, check=False)


def tap(display, window, *keys):
    """The keys pressed in order, then released in the opposite order (Alt+Enter as a person
    presses it)."""
    key(display, window, *keys, action="keydown")
    key(display, window, *reversed(keys), action="keyup")


def holding(display, window, name, condition, timeout, what):
    """Holds the key until condition() is true (returns it), then releases it."""
    key(display, window, name, action="keydown")
    try:
        return wait_until(condition, timeout, what, interval=0.1)
    finally:
        key(display, window, name, action="keyup")


def dismiss_with_enter(game, box, timeout=EXIT_TIMEOUT):
    """Enter pressed in a message box until the program ends (a box takes keys only once it
    has the focus); returns the exit status."""
    def ended():
        if game.running():
            tap(game.display, box, "Return")
        return not game.running()
    try:
        wait_until(ended, timeout, "Enter dismisses the message box", interval=0.5)
    except WaitTimeout:
        raise WaitTimeout(f"Enter dismisses the message box: still running after {timeout} s; "
                          f"its standard error:\n{game.log()}") from None
    return game.process.wait()


def end_with_escape(game, window):
    """Esc pressed and released in the game's window; returns its exit status."""
    tap(game.display, window, "Escape")
    return game.wait_exit(EXIT_TIMEOUT)


def window_place(display, window):
    """The window's place on the screen and client size: (x, y, width, height)."""
    info = display.run("xwininfo", "-id", str(window)).stdout
    fields = {}
    for line in info.splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def wait_client_size(display, window, size, timeout=30):
    """The form first appears small and is then given its size: waits for `size`."""
    return wait_until(lambda: display.client_size(window) == size, timeout,
                      f"the client area becomes {size[0]} x {size[1]}")


def window_icon(display, window):
    """Wine hands the window's icons to X (_NET_WM_ICON): the first one as (width, height,
    its 0xAARRGGBB pixels)."""
    text = display.run("xprop", "-id", str(window), "-f", "_NET_WM_ICON", "32c", " = $0+\n",
                       "_NET_WM_ICON").stdout
    numbers = [int(value) for value in text.split(" = ", 1)[1].split(",")]
    width, height = numbers[0], numbers[1]
    return width, height, numbers[2:2 + width * height]
