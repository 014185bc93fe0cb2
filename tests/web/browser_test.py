#!/usr/bin/python3
"""The browser build in headless Chromium (Selenium through Debian's chromedriver) and in
headless Firefox ESR (puppeteer-core over WebDriver BiDi, tests/web/firefox/drive.js).

Usage: browser_test.py DIST_DIR BUILD_DIR ASSETS_DIR NODE_MODULES_DIR

The page is served on 127.0.0.1 only, from DIST_DIR/../maze-web.zip unpacked, which must hold
exactly the files of DIST_DIR. In both engines the test mode must draw the same frame as
BUILD_DIR/maze-capture on every pixel and report the same state. In Chromium besides: real key
presses, touches on the pad and a stand-in controller must steer the running game, an Esc
release must end it and "Play again" start another; full screen, ?level=2, play without the
network, and a corrupt tile sheet, which must show the same one line as BUILD_DIR/maze does
on Linux (under the X display that DISPLAY names). NODE_MODULES_DIR holds puppeteer-core.
A browser that cannot start is a failure. Prints PASS/FAIL lines and a final
"web: N passed, N failed".
"""

import base64
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import json
import urllib.parse
import zipfile

# (name, ticks, key script, level): the frames compared with maze-capture's.
SCENARIOS = [
    ("opening frame", 1, "", 1),
    ("right held 40 ticks", 40, "R*40", 1),
    ("up 60 then left 60", 120, "U*60,L*60", 1),
    ("600 ticks idle", 600, "", 1),
    ("the README screenshot", 160, "D*15,R*3,L*45,-*97", 1),
    ("diagonals", 50, "DR*30,UL*20", 1),
    ("level 2 opening frame", 1, "", 2),
    ("level 2, down 30 then right 40", 70, "D*30,R*40", 2),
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
    """Pixels of a PNG as RGBA bytes, top row first, decoded by ImageMagick."""
    width, height = png_size(path)
    result = subprocess.run(["stream", "-map", "rgba", "-storage-type", "char", path, "-"],
                            capture_output=True, timeout=60)
    if result.returncode != 0 or len(result.stdout) != width * height * 4:
        raise RuntimeError(f"{path}: ImageMagick's stream could not decode it: "
                           f"{result.stderr.decode(errors='replace').strip()}")
    return width, height, result.stdout


def png_size(path):
    """A PNG's width and height; an error names the file when it is no PNG."""
    result = subprocess.run(["identify", "-format", "%m %w %h\\n", path],
                            capture_output=True, text=True, timeout=60)
    words = result.stdout.split()
    if result.returncode != 0 or len(words) < 3 or words[0] != "PNG":
        raise RuntimeError(f"{path}: not a PNG to ImageMagick's identify: "
                           f"{result.stderr.strip() or result.stdout.strip()}")
    return int(words[1]), int(words[2])


def linux_capture(build, assets, work, name, ticks, keys, level=1):
    """maze-capture's frame and state for one scenario."""
    out = os.path.join(work, f"{abs(hash(name))}.png")
    command = [os.path.join(build, "maze-capture"), "--ticks", str(ticks), "--state",
               "--level", str(level), "--out", out]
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


class GameStopped(Exception):
    """The running game fell short of a tick count: what a check would read next is moot."""


def running_game(label):
    """A group of checks on a running game, ended with one failure if the game stops."""
    def wrap(check):
        @functools.wraps(check)
        def run(*args):
            try:
                check(*args)
            except GameStopped as error:
                report(False, f"{label}: the game keeps ticking", str(error))
        return run
    return wrap


READ_CANVAS = """
const canvas = document.getElementById('canvas');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return [canvas.width, canvas.height, btoa(text)];
"""


def scenario_url(base, ticks, keys, level):
    return f"{base}/index.html?" + urllib.parse.urlencode(
        {"ticks": ticks, "keys": keys, "level": level})


@functools.lru_cache(maxsize=None)
def scenario_capture(build, assets, work, name, ticks, keys, level):
    return linux_capture(build, assets, work, name, ticks, keys, level)


def compare_with_capture(engine, name, capture, got_size, got, state):
    """One page's canvas and #state against maze-capture's frame and --state."""
    (width, height, want), want_state = capture
    if got_size != (width, height):
        report(False, f"{engine}: {name}: canvas equals maze-capture",
               f"canvas {got_size[0]}x{got_size[1]}, capture {width}x{height}")
    else:
        differing = sum(1 for i in range(0, len(want), 4) if got[i:i + 4] != want[i:i + 4])
        print(f"  {engine}: {name}: {differing} of {width * height} pixels differ", flush=True)
        report(differing == 0, f"{engine}: {name}: canvas equals maze-capture on every pixel",
               f"{differing} pixels differ")
    report(state == want_state, f"{engine}: {name}: #state equals maze-capture --state",
           f"page {state!r}, capture {want_state!r}")


def report_tick_time(engine, tick_times):
    ticks, ms = max(tick_times)
    print(f"  {engine}: tick time in the test mode: {ms:.3f} ms a tick over {ticks} ticks",
          flush=True)


def check_scenarios(driver, base, build, assets, work):
    tick_times = []
    for name, ticks, keys, level in SCENARIOS:
        capture = scenario_capture(build, assets, work, name, ticks, keys, level)
        driver.get(scenario_url(base, ticks, keys, level))
        if not wait_for(driver, "return window.mazeDone === true"):
            report(False, f"chromium: {name}: the test mode finished", "window.mazeDone never set")
            continue
        got_width, got_height, encoded = driver.execute_script(READ_CANVAS)
        state = driver.execute_script("return document.getElementById('state').textContent")
        compare_with_capture("chromium", name, capture, (got_width, got_height),
                             base64.b64decode(encoded), state)
        tick_times.append((ticks, driver.execute_script("return window.mazeTickMs")))
    report_tick_time("chromium", tick_times)


def check_firefox(base, build, assets, work, modules):
    """The same scenarios in Firefox ESR, driven by tests/web/firefox/drive.js."""
    firefox = shutil.which("firefox-esr") or "/usr/bin/firefox-esr"
    drive = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox", "drive.js")
    urls = [scenario_url(base, ticks, keys, level) for _, ticks, keys, level in SCENARIOS]
    try:
        result = subprocess.run(["/usr/bin/node", drive, modules, firefox, *urls],
                                capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired) as error:
        report(False, "firefox: the scenarios ran", str(error))
        return
    if result.returncode != 0:
        report(False, "firefox: the scenarios ran",
               result.stderr.strip().splitlines()[-1] if result.stderr.strip() else
               f"drive.js exited with status {result.returncode}")
        return
    pages = json.loads(result.stdout)
    tick_times = []
    for (name, ticks, keys, level), page in zip(SCENARIOS, pages):
        capture = scenario_capture(build, assets, work, name, ticks, keys, level)
        compare_with_capture("firefox", name, capture, (page["width"], page["height"]),
                             base64.b64decode(page["rgba"]), page["state"])
        tick_times.append((ticks, page["tickMs"]))
    report(len(pages) == len(SCENARIOS), "firefox: every scenario was read back")
    report_tick_time("firefox", tick_times)


def check_firefox_live(root, build, assets, work, modules):
    """The running game in Firefox ESR (tests/web/firefox/live.js): keys walk, Esc ends it,
    "Play again" starts a new one, ?level=2 plays the second layout, a stand-in controller
    walks, touches on the pad walk and a slide onto End ends nothing, and a reload plays with
    the server gone. Judged against maze-capture as in Chromium."""
    firefox = shutil.which("firefox-esr") or "/usr/bin/firefox-esr"
    live = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox", "live.js")
    pads = os.path.join(work, "gamepads.js")
    with open(pads, "w", encoding="utf-8") as f:
        f.write(FAKE_GAMEPADS)
    server, offline = serve(root), serve(root)
    bases = [f"http://127.0.0.1:{s.server_address[1]}" for s in (server, offline)]
    try:
        process = subprocess.Popen(["/usr/bin/node", live, modules, firefox, *bases, pads],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        errors = []
        for line in process.stderr:
            if line.strip() == "stop the server":
                offline.shutdown()
                offline.server_close()
                process.stdin.write("go\n")
                process.stdin.flush()
                continue
            errors.append(line.strip())
        out, _ = process.communicate(timeout=300)
    finally:
        server.shutdown()
        server.server_close()
    if process.returncode != 0:
        report(False, "firefox: the running game was driven", errors[-1] if errors else
               f"live.js exited with status {process.returncode}")
        return
    seen = json.loads(out)
    want_walk = list(right_walk_end(build, assets, work))

    def failed(name):
        if "error" in seen.get(name, {}):
            report(False, f"firefox: {name}: the step ran", seen[name]["error"])
            return True
        return False

    if not failed("play"):
        play = seen["play"]
        print(f"  firefox: ticks per second while playing: {play['ticksPerSecond']:.1f}", flush=True)
        report(play["walked"] == want_walk and play["walked"][0] > play["start"][0],
               "firefox: a held right arrow walks as maze-capture R*40",
               f"{play['start']} -> {play['walked']}, keys {want_walk}")
        count, state, since_load = play["again"]
        _, want = linux_capture(build, assets, work, "firefox new game", count, "", 1)
        report(count <= since_load / 10 + 1 and state == want,
               "firefox: an Esc release ends the game and \"Play again\" starts a new one, "
               "as maze-capture after as many ticks", f"ticks {count}, page {state!r}")
    if not failed("level2"):
        count, state, _ = seen["level2"]
        _, want = linux_capture(build, assets, work, "firefox level 2", count, "", 2)
        report(state == want, f"firefox: ?level=2 after {count} ticks equals maze-capture --level 2",
               f"page {state!r}, capture {want!r}")
    if not failed("controller"):
        pad = seen["controller"]
        report(pad["walked"] == want_walk,
               "firefox: a controller's D-pad right walks as the held right arrow does",
               f"{pad['start']} -> {pad['walked']}, keys {want_walk}")
    if not failed("touch"):
        touched = seen["touch"]
        report(touched["slid"][1] > touched["start"][1] and touched["stopped"] and
               not touched["endedBySlide"],
               "firefox: a finger on the down arrow walks, slid onto End lets go and lifted "
               "there ends nothing; a press and lift on End ends the game", repr(touched))
    if not failed("offline"):
        report(seen["offline"].get("reloaded") is True,
               "firefox: after a first visit, a reload plays with the server gone")


def player_position(driver):
    text = driver.execute_script("return UTF8ToString(Module._MazeStateText())")
    first = text.splitlines()[0].split()
    return int(first[1]), int(first[2])


def hold(driver, key, seconds):
    from selenium.webdriver.common.action_chains import ActionChains

    ActionChains(driver).key_down(key).perform()
    time.sleep(seconds)
    ActionChains(driver).key_up(key).perform()


@running_game("play")
def check_play(driver, base, build, assets, work):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    driver.get(f"{base}/index.html")
    if not wait_for(driver, "return window.gameReady === true && "
                            "Module._MazeTickCount() > 10"):
        report(False, "the game starts ticking")
        return
    report(True, "the game starts ticking")
    report(driver.execute_script("return document.activeElement.id") == "canvas",
           "the canvas has the keyboard focus on load")

    start = player_position(driver)
    wait_ticks(driver, 30)
    report(player_position(driver) == start, "with no key held the player stands still")
    hold(driver, Keys.ARROW_RIGHT, 0.4)
    moved = player_position(driver)
    report(moved[0] > start[0] and moved[1] == start[1], "a held right arrow walks right",
           f"{start} -> {moved}")
    hold(driver, Keys.ARROW_DOWN, 0.3)
    down = player_position(driver)
    report(down[1] > moved[1] and down[0] == moved[0], "a held down arrow walks down",
           f"{moved} -> {down}")
    wait_ticks(driver, 20)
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
    check_play_again(driver, count, build, assets, work)


def check_play_again(driver, old_count, build, assets, work):
    from selenium.webdriver.common.by import By

    again = driver.find_element(By.ID, "again")
    if not again.is_displayed():
        report(False, "the ended game offers \"Play again\"")
        return
    report(True, "the ended game offers \"Play again\"")
    again.click()
    started = wait_for(driver, "return window.mazeEnded !== true && "
                               "window.gameReady === true && "
                               "Module._MazeTickCount() > 10")
    if not started:
        report(False, "\"Play again\" starts a new game that ticks")
        return
    # Read between two ticks, so they belong together. The page's clock starts at its load,
    # and the timer runs at most one tick in 10 ms: a count carried on from the old game
    # cannot fit. A fresh game, with nothing held, is where maze-capture's is after as many.
    count, state, since_load = driver.execute_script(
        "return [Module._MazeTickCount(), UTF8ToString(Module._MazeStateText()), "
        "performance.now()]")
    _, want = linux_capture(build, assets, work, "a new game", count, "", 1)
    report(count <= since_load / 10 + 1,
           "\"Play again\" starts a new game that counts its ticks from its own start",
           f"ticks {count} {since_load:.0f} ms after the load, {old_count} in the old game")
    report(state == want,
           "\"Play again\" starts a new game: its state equals maze-capture's after as many ticks",
           f"page {state!r}, capture {want!r}")
    press_and_release_escape(driver)
    report(bool(wait_for(driver, "return window.mazeEnded === true", 5)),
           "the new game ends on an Esc release too")


def press_and_release_escape(driver):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()


def check_levels(driver, base, build, assets, work):
    """?level=2 plays the second layout; an unknown level shows the usage line."""
    driver.get(f"{base}/index.html?level=2")
    if not wait_for(driver, "return window.gameReady === true && "
                            "Module._MazeTickCount() > 2"):
        report(False, "?level=2: the game starts")
    else:
        # Both read between two ticks, so they belong together.
        ticks, state = driver.execute_script(
            "return [Module._MazeTickCount(), UTF8ToString(Module._MazeStateText())]")
        _, want = linux_capture(build, assets, work, "level 2 game", ticks, "", 2)
        _, level1 = linux_capture(build, assets, work, "level 1 game", ticks, "", 1)
        report(state == want and want != level1,
               f"?level=2: the game's state after {ticks} ticks equals maze-capture --level 2",
               f"page {state!r}, capture {want!r}")
    driver.get(f"{base}/index.html?level=7")
    if not wait_for(driver, "return window.mazeEnded === true"):
        report(False, "?level=7 ends the start", "window.mazeEnded never set")
        return
    text = driver.execute_script("return document.getElementById('help').textContent")
    report(text == "maze: --level wants 1 or 2, not '7'\nusage: index.html?level=1|2",
           "?level=7 shows the error and the usage line", repr(text))
    report(driver.execute_script("return Module._MazeTickCount()") == -1 and
           not driver.execute_script("return document.getElementById('ended').hidden === false"),
           "?level=7 starts no game and offers none")


def start_game(driver, url, name):
    driver.get(url)
    ok = wait_for(driver, "return window.gameReady === true && "
                          "Module._MazeTickCount() > 10")
    if not ok:
        report(False, f"{name}: the game starts ticking")
    return bool(ok)


def wait_ticks(driver, count):
    # A "stands still" check after this would pass on a frozen game: stopping is a failure.
    start = driver.execute_script("return Module._MazeTickCount()")
    if not wait_for(driver, f"return Module._MazeTickCount() >= {start + count}", 10):
        now, ended = driver.execute_script(
            "return [Module._MazeTickCount(), window.mazeEnded === true]")
        raise GameStopped(f"{count} ticks from tick {start} not run in 10 s (at tick {now}"
                          f"{', the game has ended' if ended else ''})")


def button_centre(driver, key):
    return driver.execute_script(
        "const r = document.querySelector('.pad [data-key=\"' + arguments[0] + '\"]')"
        ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];", key)


def stands_still(driver, ticks=10):
    """Whether the player keeps its place over the next ticks."""
    before = player_position(driver)
    wait_ticks(driver, ticks)
    return player_position(driver) == before


def touch(driver, kind, points):
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind,
        "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})


def right_walk_end(build, assets, work):
    """Where the held right arrow takes the player from the start, and its facing: the walk is
    stopped by a wall within 20 ticks, so any longer hold ends there."""
    _, state = scenario_capture(build, assets, work, "right held 40 ticks", 40, "R*40", 1)
    return tuple(int(v) for v in state.splitlines()[0].split()[1:4])


def player_place(driver):
    """The player's X, Y and facing."""
    text = driver.execute_script("return UTF8ToString(Module._MazeStateText())")
    return tuple(int(v) for v in text.splitlines()[0].split()[1:4])


@running_game("touch")
def check_touch(driver, base, build, assets, work):
    """The on-screen pad, with touches sent as a touch screen sends them."""
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})
    try:
        if not start_game(driver, f"{base}/index.html", "touch"):
            return
        report(driver.execute_script("return !document.getElementById('arrows').hidden && "
                                     "!document.getElementById('endpad').hidden && "
                                     "navigator.maxTouchPoints > 0"),
               "a touch screen shows the pad")
        help_text = driver.execute_script("return document.getElementById('helptext').textContent")
        report("F11" not in help_text and "Esc" not in help_text and "Hold an arrow" in help_text,
               "on a touch screen with no mouse the help speaks of the pad, not of keys",
               repr(help_text))
        right, down = button_centre(driver, "ArrowRight"), button_centre(driver, "ArrowDown")
        start = player_position(driver)
        touch(driver, "touchStart", [(1, right)])
        wait_ticks(driver, 30)
        touch(driver, "touchEnd", [])
        wait_ticks(driver, 3)
        moved = player_position(driver)
        want = right_walk_end(build, assets, work)
        report(player_place(driver) == want and moved[0] > start[0],
               "a finger on the right arrow walks as the held right arrow does (maze-capture R*40)",
               f"{start} -> {player_place(driver)}, keys {want}")
        wait_ticks(driver, 5)
        report(player_position(driver) == moved, "lifting the finger stops the player")
        # A press belongs to the button it started on. From the start the way down is open.
        if not start_game(driver, f"{base}/index.html", "touch, slides"):
            return
        end = button_centre(driver, "Escape")
        touch(driver, "touchStart", [(1, down)])
        wait_ticks(driver, 5)
        walking = player_position(driver)
        touch(driver, "touchMove", [(1, right)])
        wait_ticks(driver, 2)
        report(stands_still(driver),
               "a finger slid off the down arrow onto the right arrow lets go and presses nothing",
               f"walking at {walking}")
        touch(driver, "touchMove", [(1, down)])
        wait_ticks(driver, 2)
        report(not stands_still(driver), "slid back onto the down arrow it walks again")
        touch(driver, "touchMove", [(1, (down[0], down[1] + 200))])
        wait_ticks(driver, 2)
        report(stands_still(driver), "a finger slid off an arrow onto nothing lets go")
        touch(driver, "touchEnd", [])
        # The end button sits next to the arrows: a finger that slides onto it from an arrow
        # and lifts there is no end.
        touch(driver, "touchStart", [(1, down)])
        wait_ticks(driver, 3)
        touch(driver, "touchMove", [(1, end)])
        wait_ticks(driver, 2)
        touch(driver, "touchEnd", [])
        wait_ticks(driver, 5)
        report(not driver.execute_script("return window.mazeEnded === true"),
               "a finger slid from an arrow onto End and lifted there does not end the game")
        touch(driver, "touchStart", [(1, end)])
        touch(driver, "touchMove", [(1, down)])
        touch(driver, "touchEnd", [])
        wait_ticks(driver, 5)
        report(not driver.execute_script("return window.mazeEnded === true") and
               stands_still(driver, 3),
               "a press that starts on End and lifts on an arrow neither ends nor walks")
        report(driver.execute_script("return window.scrollX === 0 && window.scrollY === 0"),
               "the pad does not scroll the page")
        touch(driver, "touchStart", [(1, end)])
        wait_ticks(driver, 3)
        report(not driver.execute_script("return window.mazeEnded === true"),
               "a finger on the end button does not end the game yet")
        touch(driver, "touchEnd", [])
        report(bool(wait_for(driver, "return window.mazeEnded === true", 5)),
               "lifting the finger off the end button ends the game")
        # From the start, where the way down and right is open.
        if not start_game(driver, f"{base}/index.html", "touch, second game"):
            return
        before = player_position(driver)
        touch(driver, "touchStart", [(1, right), (2, down)])
        wait_ticks(driver, 15)
        touch(driver, "touchEnd", [])
        wait_ticks(driver, 3)
        after = player_position(driver)
        report(after[0] > before[0] and after[1] > before[1],
               "two fingers on the right and down arrows walk diagonally", f"{before} -> {after}")
    finally:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


PAD_PLACES = """
const box = (id) => document.getElementById(id).getBoundingClientRect();
const [canvas, arrows, end] = [box('canvas'), box('arrows'), box('endpad')];
return {canvas: [canvas.left, canvas.top, canvas.right, canvas.bottom],
        arrows: [arrows.left, arrows.top, arrows.right, arrows.bottom],
        end: [end.left, end.top, end.right, end.bottom],
        width: innerWidth, height: innerHeight};
"""


def check_pad_layout(driver, base):
    """A phone held sideways has the arrows left of the frame, under the left thumb, and End
    right of it; upright, both under the frame, the arrows at the left, End at the right."""
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})
    try:
        for width, height, name, where in (
                (844, 390, "sideways", "the arrows left of the frame, End right of it"),
                (390, 844, "upright", "the arrows under the frame at the left, End at the right")):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
            driver.get(f"{base}/index.html")
            if not wait_for(driver, "return window.gameReady === true"):
                report(False, f"a phone held {name}: the game loads")
                continue
            places = driver.execute_script(PAD_PLACES)
            canvas, arrows, end = places["canvas"], places["arrows"], places["end"]
            inside = all(0 <= box[0] and box[2] <= width and 0 <= box[1] and box[3] <= height
                         for box in (canvas, arrows, end))
            if name == "sideways":
                ok = arrows[2] <= canvas[0] and end[0] >= canvas[2]
            else:
                ok = arrows[1] >= canvas[3] and end[1] >= canvas[3] and end[0] > arrows[2]
            report(ok and inside and canvas[2] > canvas[0],
                   f"a phone held {name} ({width}x{height}): {where}", repr(places))
            press_and_release_escape(driver)
    finally:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


def check_hidden_page_pauses(driver, base):
    """A page hidden behind another tab runs no updates, and shown again it catches nothing
    up: the game goes on from where it stood."""
    if not start_game(driver, f"{base}/index.html", "hidden page"):
        return
    game = driver.current_window_handle
    before = driver.execute_script("return Module._MazeTickCount()")
    driver.switch_to.new_window("tab")
    time.sleep(1.5)
    driver.close()
    driver.switch_to.window(game)
    hidden = driver.execute_script("return document.visibilityState")
    wait_for(driver, "return document.visibilityState === 'visible'", 5)
    # The first frames back: at most the few updates of the moment since it was shown.
    after = driver.execute_script("return Module._MazeTickCount()")
    report(after - before <= 15,
           "a page hidden for 1.5 s runs no updates meanwhile and catches none up",
           f"ticks {before} -> {after} (visibility on return {hidden})")
    wait_ticks(driver, 10)
    press_and_release_escape(driver)


def check_keyboard_help(driver, base):
    driver.get(f"{base}/index.html")
    text = driver.execute_script("return document.getElementById('helptext').textContent")
    report("F11" in text and "Esc" in text, "with no touch screen the help speaks of the keys",
           repr(text))


# A stand-in for the browser's controllers, in place before the page's scripts run: the test
# plugs, presses and pulls them through window.testPads.
FAKE_GAMEPADS = """
window.testPads = [];
Object.defineProperty(Navigator.prototype, 'getGamepads', {
  configurable: true, value: function () { return window.testPads; } });
window.plugTestPad = function () {
  const buttons = [];
  for (let i = 0; i < 17; ++i) buttons.push({ pressed: false, touched: false, value: 0 });
  window.testPads[0] = { id: 'test pad', index: 0, connected: true, mapping: 'standard',
                         timestamp: 0, axes: [0, 0, 0, 0], buttons: buttons };
};
"""


@running_game("controller")
def check_controller(driver, base, build, assets, work):
    added = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": FAKE_GAMEPADS})
    try:
        if not start_game(driver, f"{base}/index.html", "controller"):
            return
        driver.execute_script("window.plugTestPad()")  # plugged in while the game runs
        wait_ticks(driver, 3)
        start = player_position(driver)
        driver.execute_script("window.testPads[0].buttons[15].pressed = true")
        wait_ticks(driver, 30)
        driver.execute_script("window.testPads[0].buttons[15].pressed = false")
        wait_ticks(driver, 3)
        moved = player_position(driver)
        want = right_walk_end(build, assets, work)
        report(player_place(driver) == want and moved[0] > start[0],
               "a controller's D-pad right walks as the held right arrow does",
               f"{start} -> {player_place(driver)}, keys {want}")
        driver.execute_script("window.testPads[0].axes[1] = 0.2")
        wait_ticks(driver, 10)
        report(player_position(driver) == moved, "a stick inside a quarter of its travel rests")
        driver.execute_script("window.testPads[0].axes[1] = 0.9")
        wait_ticks(driver, 15)
        down = player_position(driver)
        report(down[1] > moved[1] and down[0] == moved[0],
               "the left stick pushed down walks down", f"{moved} -> {down}")
        driver.execute_script("window.testPads[0] = null")  # pulled with the stick still down
        wait_ticks(driver, 3)
        pulled = player_position(driver)
        wait_ticks(driver, 10)
        report(player_position(driver) == pulled, "pulling the controller stops the player")
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                               {"identifier": added["identifier"]})


# --- W A S D by their places, as an AZERTY keyboard sends them ---
@running_game("keys by place")
def check_keys_by_place(driver, base, build, assets, work):
    """Key events as an AZERTY keyboard sends them: the key in W's place (code KeyW) types z,
    the one in A's place (code KeyA) types q. They walk by their places: KeyW as the up arrow
    does, KeyA left, and KeyA held with the left arrow is still one left, 2 pixels a tick."""
    def send(kind, code, key, virtual_key):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "code": code, "key": key,
            "windowsVirtualKeyCode": virtual_key, "nativeVirtualKeyCode": virtual_key})

    def tick_and_place():
        # Read together, between two ticks.
        ticks, text = driver.execute_script(
            "return [Module._MazeTickCount(), UTF8ToString(Module._MazeStateText())]")
        return ticks, tuple(int(v) for v in text.splitlines()[0].split()[1:4])

    if not start_game(driver, f"{base}/index.html", "keys by place"):
        return
    # The wall stops the walk up 44 ticks from the start: any longer hold ends there.
    _, state = scenario_capture(build, assets, work, "up held 60 ticks", 60, "U*60", 1)
    want = tuple(int(v) for v in state.splitlines()[0].split()[1:4])
    start = player_place(driver)
    send("keyDown", "KeyW", "z", 0x5A)
    wait_ticks(driver, 60)
    send("keyUp", "KeyW", "z", 0x5A)
    wait_ticks(driver, 3)
    got = player_place(driver)
    report(got == want and start != want,
           "code KeyW with key \"z\" (AZERTY's Z) walks up as the held up arrow does",
           f"{start} -> {got}, up arrow {want}")

    if not start_game(driver, f"{base}/index.html", "keys by place"):
        return
    # The key in A's place alone, then the left arrow with it: 2 pixels a tick left either way.
    # The wall is 72 ticks to the left of the start: both stretches stay clear of it.
    send("keyDown", "KeyA", "q", 0x51)
    stretches = []
    for added in (None, ("ArrowLeft", "ArrowLeft", 0x25)):
        if added:
            send("keyDown", *added)
        wait_ticks(driver, 3)
        first_tick, first = tick_and_place()
        wait_ticks(driver, 10)
        last_tick, last = tick_and_place()
        stretches.append((first_tick, first, last_tick, last))
    send("keyUp", "ArrowLeft", "ArrowLeft", 0x25)
    send("keyUp", "KeyA", "q", 0x51)
    for (first_tick, first, last_tick, last), keys in zip(stretches, ("code KeyA (key \"q\")",
                                                                      "and the left arrow with it")):
        report(last_tick > first_tick and first[0] - last[0] == 2 * (last_tick - first_tick) and
               last[1] == first[1], f"{keys} walks one left, 2 pixels a tick",
               f"{first} at tick {first_tick} -> {last} at tick {last_tick}")
    press_and_release_escape(driver)


def fit_frame(width, height):
    """The frame's place in a room, by the rule platform/FrameFit states."""
    scale = min(width // WIDTH, height // HEIGHT)
    if scale >= 1:
        w, h = WIDTH * scale, HEIGHT * scale
    elif width * HEIGHT <= height * WIDTH:
        w, h = width, max(HEIGHT * width // WIDTH, 1)
    else:
        w, h = max(WIDTH * height // HEIGHT, 1), height
    return [(width - w) // 2, (height - h) // 2, w, h]


CANVAS_PLACE = """
const room = document.getElementById('room'), style = document.getElementById('canvas').style;
return [room.clientWidth, room.clientHeight,
        [style.left, style.top, style.width, style.height].map(v => parseInt(v, 10))];
"""


@running_game("full screen")
def check_fullscreen(driver, base):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    if not start_game(driver, f"{base}/index.html", "full screen"):
        return
    width, height, place = driver.execute_script(CANVAS_PLACE)
    report(place == fit_frame(width, height), "the frame takes the whole-number scale that fits",
           f"room {width}x{height}, canvas at {place}")
    driver.find_element(By.ID, "fullscreen").click()
    inside = wait_for(driver, "return document.fullscreenElement && "
                              "document.fullscreenElement.id === 'stage'", 5)
    report(bool(inside), "the full-screen button takes the page to full screen")
    # The frame's place must be read in the room that fills the screen, not the one before.
    filled = wait_for(driver, "return document.getElementById('room').clientWidth >= "
                              "screen.width - 16", 3)
    width, height, place = driver.execute_script(CANVAS_PLACE)
    report(bool(filled) and place == fit_frame(width, height),
           "in full screen the frame takes the whole-number scale that fits, centred",
           f"room {width}x{height}, canvas at {place}")
    ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()
    wait_ticks(driver, 5)
    report(not driver.execute_script("return window.mazeEnded === true"),
           "an Esc in full screen does not end the game")
    driver.execute_script("document.exitFullscreen()")
    # Still in full screen, the Alt+Enter check below would pass at once.
    report(bool(wait_for(driver, "return !document.fullscreenElement", 5)),
           "the page's exitFullscreen() leaves full screen")
    ActionChains(driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
    report(bool(wait_for(driver, "return !!document.fullscreenElement", 5)),
           "Alt+Enter takes the page to full screen")
    ActionChains(driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
    report(bool(wait_for(driver, "return !document.fullscreenElement", 5)),
           "Alt+Enter again leaves full screen")
    press_and_release_escape(driver)
    report(bool(wait_for(driver, "return window.mazeEnded === true", 5)),
           "out of full screen an Esc release ends the game")


def unpack_zip(dist, work):
    """dist/maze-web.zip unpacked into work; it must hold exactly the files of dist/web."""
    archive = os.path.join(os.path.dirname(dist), "maze-web.zip")
    want = {}
    for folder, _, files in os.walk(dist):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                want["maze-web/" + os.path.relpath(path, dist)] = f.read()
    with zipfile.ZipFile(archive) as zipped:
        got = {info.filename: zipped.read(info) for info in zipped.infolist()
               if not info.is_dir()}
        zipped.extractall(work)
    report(got == want, "dist/maze-web.zip holds exactly the files of dist/web",
           f"only in the zip: {sorted(set(got) - set(want))}, only in dist/web: "
           f"{sorted(set(want) - set(got))}, differing: "
           f"{sorted(n for n in set(got) & set(want) if got[n] != want[n])}")
    return os.path.join(work, "maze-web")


def check_manifest(root):
    with open(os.path.join(root, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    report(manifest.get("name") == "Maze" and manifest.get("background_color") == "#000000" and
           manifest.get("display") in ("fullscreen", "standalone"),
           "the manifest names the game, a black background and a display mode", repr(manifest))
    sizes = {}
    for icon in manifest.get("icons", []):
        try:
            width, height = png_size(os.path.join(root, icon["src"]))
            sizes[icon["sizes"]] = f"{width}x{height}"
        except RuntimeError as error:
            sizes[icon["sizes"]] = str(error)
    report(sizes == {"192x192": "192x192", "512x512": "512x512"},
           "the manifest's icons are PNGs of 192 and 512 pixels", repr(sizes))


def check_offline(driver, root):
    """A first visit leaves a copy behind: with the server gone, a reload still plays."""
    server = serve(root)  # a new port is a new origin: a worker of its own
    base = f"http://127.0.0.1:{server.server_address[1]}"
    try:
        if not start_game(driver, f"{base}/index.html?level=2", "offline, first visit"):
            return
        controlled = wait_for(driver, "return !!navigator.serviceWorker.controller", 20)
        report(bool(controlled), "the first visit is served by the offline worker")
    finally:
        server.shutdown()
        server.server_close()
    with open(os.path.join(root, "sw.js"), encoding="utf-8") as f:
        version = f.read().split("const CacheName = '", 1)[1].split("'", 1)[0]
    report(start_game(driver, f"{base}/index.html?level=2", "offline, reload"),
           "with the server gone a reload still plays")
    names = driver.execute_async_script(
        "const done = arguments[0]; caches.keys().then(done, () => done(null));")
    report(names == [version], "one cache, named after this build", f"caches {names}")
    driver.get(f"{base}/index.html?ticks=40&keys=R*40")
    report(bool(wait_for(driver, "return window.mazeDone === true")),
           "with the server gone the test mode still runs (its query is answered too)")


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
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    dist, build, assets, modules = (os.path.abspath(arg) for arg in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="maze-web-")
    try:
        root = unpack_zip(dist, os.path.join(work, "site"))
        check_manifest(root)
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
            check_firefox(base, build, assets, work, modules)
            check_firefox_live(root, build, assets, work, modules)
            check_play(driver, base, build, assets, work)
            check_levels(driver, base, build, assets, work)
            check_hidden_page_pauses(driver, base)
            check_keyboard_help(driver, base)
            check_touch(driver, base, build, assets, work)
            check_pad_layout(driver, base)
            check_controller(driver, base, build, assets, work)
            check_keys_by_place(driver, base, build, assets, work)
            check_fullscreen(driver, base)
            check_corrupt_sheet(driver, base, build, work)
            check_offline(driver, root)
        finally:
            driver.quit()
            server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"web: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
