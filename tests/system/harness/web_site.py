"""The browser build's site served on 127.0.0.1, and the frames its canvas is compared with:
maze-capture's, as RGBA read back from its PNG."""
import functools
import http.server
import subprocess
import threading
import urllib.parse

from harness.scenarios import SCENARIOS

# The scenarios the browser's test mode draws (the longer walks are the native builds' own).
BROWSER_SCENARIOS = SCENARIOS[:8]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Server:
    """A folder served on 127.0.0.1 at a free port (a port of its own is an origin of its own,
    with an offline worker of its own); stop() takes it off the network."""

    def __init__(self, root):
        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(root)))
        self.base = f"http://127.0.0.1:{self._server.server_address[1]}"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        if self._thread is not None:
            self._server.shutdown()
            self._server.server_close()
            self._thread.join()
            self._thread = None


def png_size(path):
    """A PNG's width and height; an error names the file when it is no PNG."""
    result = subprocess.run(["identify", "-format", "%m %w %h\\n", str(path)],
                            capture_output=True, text=True, timeout=60)
    words = result.stdout.split()
    if result.returncode != 0 or len(words) < 3 or words[0] != "PNG":
        raise RuntimeError(f"{path}: not a PNG to ImageMagick's identify: "
                           f"{result.stderr.strip() or result.stdout.strip()}")
    return int(words[1]), int(words[2])


def read_png_rgba(path):
    """(width, height, RGBA bytes top row first) of a PNG, decoded by ImageMagick."""
    width, height = png_size(path)
    result = subprocess.run(["stream", "-map", "rgba", "-storage-type", "char", str(path), "-"],
                            capture_output=True, timeout=60)
    if result.returncode != 0 or len(result.stdout) != width * height * 4:
        raise RuntimeError(f"{path}: ImageMagick's stream could not decode it: "
                           f"{result.stderr.decode(errors='replace').strip()}")
    return width, height, result.stdout


def differing_rgba_pixels(first, second):
    """Pixels of two RGBA frames of one size that differ in any byte, alpha included."""
    if len(first) != len(second):
        raise ValueError(f"frames of {len(first)} and {len(second)} bytes cannot be compared")
    if first == second:
        return 0
    return sum(first[i:i + 4] != second[i:i + 4] for i in range(0, len(first), 4))


def place_of(state):
    """The player's X, Y and facing from a --state text's first line."""
    return tuple(int(v) for v in state.splitlines()[0].split()[1:4])


def scenario_url(base, scenario):
    """The test mode's page for a scenario: its frame drawn after as many ticks, then still."""
    return f"{base}/index.html?" + urllib.parse.urlencode(
        {"ticks": scenario.ticks, "keys": scenario.keys, "level": scenario.level})
