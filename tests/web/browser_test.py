#!/usr/bin/python3
"""The browser build in headless Chromium, driven by Selenium through Debian's chromedriver.

Usage: browser_test.py DIST_DIR BUILD_DIR ASSETS_DIR

The page is served from a copy of DIST_DIR on 127.0.0.1 only. Its test mode must draw the
same frame as BUILD_DIR/maze-capture on every pixel and report the same state; real key
presses must steer the running game, an Esc release must end it, and a corrupt tile sheet
must show the same one line as BUILD_DIR/maze does on Linux (under the X display that
DISPLAY names). Prints PASS/FAIL lines and a final "web: N passed, N failed".
"""

import base64
import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

# (name, ticks, key script): the frames compared with maze-capture's.
SCENARIOS = [
    ("opening frame", 1, ""),
    ("right held 40 ticks", 40, "R*40"),
    ("up 60 then left 60", 120, "U*60,L*60"),
    ("600 ticks idle", 600, ""),
    ("the README screenshot", 160, "D*15,R*3,L*45,-*97"),
    ("diagonals", 50, "DR*30,UL*20"),
]

WIDTH, HEIGHT = 640, 480
PAGE_TIMEOUT = 60

passed = 0
failed = 0


def report(ok, name, why=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"PASS: {name}", flush=True)
    else:
        failed += 1
        print(f"FAIL: {name}" + (f" -- {why}" if why else ""), flush=True)


def read_png_rgba(path):
    """Pixels of an 8-bit RGB or RGBA PNG as RGBA bytes, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 3:
        out = bytearray(width * height * 4)
        out[0::4], out[1::4], out[2::4] = pixels[0::3], pixels[1::3], pixels[2::3]
        out[3::4] = b"\xff" * (width * height)
        pixels = bytes(out)
    return width, height, pixels


def linux_capture(build, assets, work, name, ticks, keys):
    """maze-capture's frame and state for one scenario."""
    out = os.path.join(work, f"{abs(hash(name))}.png")
    command = [os.path.join(build, "maze-capture"), "--ticks", str(ticks), "--state", "--out", out]
    if keys:
        command += ["--keys", keys]
    result = subprocess.run(command, cwd=assets, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError(f"maze-capture failed: {result.stderr.strip()}")
    return read_png_rgba(out), result.stdout


def linux_startup_line(build, sheet_dir):
    """The one line the Linux game writes when it cannot start in sheet_dir."""
    result = subprocess.run([os.path.join(build, "maze")], cwd=sheet_dir, capture_output=True,
                            text=True, timeout=60)
    lines = result.stderr.strip().splitlines()
    return result.returncode, lines[-1] if lines else ""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(root):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1024,768",
                 "--disable-dev-shm-usage"):
        options.add_argument(flag)
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def wait_for(driver, script, timeout=PAGE_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.05)
    return None


READ_CANVAS = """
const canvas = document.getElementById('canvas');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return [canvas.width, canvas.height, btoa(text)];
"""


def check_scenarios(driver, base, build, assets, work):
    tick_times = []
    for name, ticks, keys in SCENARIOS:
        (width, height, want), want_state = linux_capture(build, assets, work, name, ticks, keys)
        query = urllib.parse.urlencode({"ticks": ticks, "keys": keys})
        driver.get(f"{base}/index.html?{query}")
        if not wait_for(driver, "return window.mazeDone === true"):
            report(False, f"{name}: the test mode finished", "window.mazeDone never set")
            continue
        got_width, got_height, encoded = driver.execute_script(READ_CANVAS)
        got = base64.b64decode(encoded)
        state = driver.execute_script("return document.getElementById('state').textContent")
        if (got_width, got_height) != (width, height):
            report(False, f"{name}: canvas equals maze-capture",
                   f"canvas {got_width}x{got_height}, capture {width}x{height}")
        else:
            differing = sum(1 for i in range(0, len(want), 4) if got[i:i + 4] != want[i:i + 4])
            print(f"  {name}: {differing} of {width * height} pixels differ", flush=True)
            report(differing == 0, f"{name}: canvas equals maze-capture on every pixel",
                   f"{differing} pixels differ")
        report(state == want_state, f"{name}: #state equals maze-capture --state",
               f"page {state!r}, capture {want_state!r}")
        tick_times.append((ticks, driver.execute_script("return window.mazeTickMs")))
    longest = max(tick_times)
    print(f"  tick time in the test mode: {longest[1]:.3f} ms a tick over {longest[0]} ticks",
          flush=True)


def player_position(driver):
    text = driver.execute_script("return UTF8ToString(Module._MazeStateText())")
    first = text.splitlines()[0].split()
    return int(first[1]), int(first[2])


def hold(driver, key, seconds):
    from selenium.webdriver.common.action_chains import ActionChains

    ActionChains(driver).key_down(key).perform()
    time.sleep(seconds)
    ActionChains(driver).key_up(key).perform()


def check_play(driver, base):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    driver.get(f"{base}/index.html")
    if not wait_for(driver, "return typeof Module._MazeTickCount === 'function' && "
                            "Module._MazeTickCount() > 10"):
        report(False, "the game starts ticking")
        return
    report(True, "the game starts ticking")
    report(driver.execute_script("return document.activeElement.id") == "canvas",
           "the canvas has the keyboard focus on load")

    start = player_position(driver)
    time.sleep(0.3)
    report(player_position(driver) == start, "with no key held the player stands still")
    hold(driver, Keys.ARROW_RIGHT, 0.4)
    moved = player_position(driver)
    report(moved[0] > start[0] and moved[1] == start[1], "a held right arrow walks right",
           f"{start} -> {moved}")
    hold(driver, Keys.ARROW_DOWN, 0.3)
    down = player_position(driver)
    report(down[1] > moved[1] and down[0] == moved[0], "a held down arrow walks down",
           f"{moved} -> {down}")
    time.sleep(0.2)
    report(player_position(driver) == down, "releasing the arrow stops the player")

    first = driver.execute_script("return [performance.now(), Module._MazeTickCount()]")
    time.sleep(3)
    last = driver.execute_script("return [performance.now(), Module._MazeTickCount()]")
    rate = (last[1] - first[1]) * 1000.0 / (last[0] - first[0])
    # A figure to report, not to judge: the rate depends on the machine's load.
    print(f"  ticks per second while playing: {rate:.1f}", flush=True)
    report(last[1] > first[1], "the game keeps ticking on its timer")

    ActionChains(driver).key_down(Keys.ESCAPE).perform()
    time.sleep(0.2)
    report(not driver.execute_script("return window.mazeEnded === true"),
           "pressing Esc does not end the game")
    ActionChains(driver).key_up(Keys.ESCAPE).perform()
    ended = wait_for(driver, "return window.mazeEnded === true", 5)
    report(bool(ended), "releasing Esc ends the game")
    count = driver.execute_script("return Module._MazeTickCount()")
    time.sleep(0.3)
    report(driver.execute_script("return Module._MazeTickCount()") == count,
           "no tick runs after the end")


def check_corrupt_sheet(driver, base, build, work):
    sheet_dir = os.path.join(work, "corrupt-sheet")
    os.makedirs(sheet_dir, exist_ok=True)
    with open(os.path.join(sheet_dir, "tiles.bmp"), "wb") as f:
        f.write(b"BM" + b"\x07" * 60)
    status, want = linux_startup_line(build, sheet_dir)
    if status != 1 or not want.startswith("maze: "):
        report(False, "the Linux game reports the corrupt tile sheet", f"status {status}: {want}")
        return
    driver.get(f"{base}/corrupt/index.html")
    if not wait_for(driver, "return window.mazeEnded === true"):
        report(False, "a corrupt tile sheet ends the start", "window.mazeEnded never set")
        return
    line = driver.execute_script("return document.getElementById('help').textContent")
    report(line == want, "a corrupt tile sheet shows the same one line as on Linux",
           f"page {line!r}, Linux {want!r}")
    report(driver.execute_script("return Module._MazeTickCount()") == -1,
           "with a corrupt tile sheet the game does not start")


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    dist, build, assets = (os.path.abspath(arg) for arg in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="maze-web-")
    try:
        root = os.path.join(work, "site")
        shutil.copytree(dist, root)
        corrupt = os.path.join(root, "corrupt")
        os.makedirs(corrupt)
        for name in ("index.html", "maze.js", "maze.wasm"):
            shutil.copy(os.path.join(dist, name), corrupt)
        with open(os.path.join(corrupt, "tiles.bmp"), "wb") as f:
            f.write(b"BM" + b"\x07" * 60)
        server = serve(root)
        base = f"http://127.0.0.1:{server.server_address[1]}"
        try:
            driver = start_browser()
        except Exception as error:  # any failure to start is the same failure here
            print(f"web: headless Chromium could not start: {error}", file=sys.stderr)
            print("web: 0 passed, 1 failed")
            return 1
        try:
            check_scenarios(driver, base, build, assets, work)
            check_play(driver, base)
            check_corrupt_sheet(driver, base, build, work)
        finally:
            driver.quit()
            server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"web: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
