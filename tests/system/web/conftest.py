"""The browser build's fixtures: the site under test served on 127.0.0.1, maze-capture's
frames to compare it with, a headless Chromium session (Selenium) and headless Firefox ESR
(puppeteer-core through node: tests/web/firefox/drive.js for the test mode's frames,
live.js for the running game), and the Linux game's start-up line."""
import json
import shutil
import subprocess
import sys
import threading
from pathlib import Path

import pytest

from harness import processes
from harness.builds import (REPO, add_path_options, built_program, folder_fixture,
                            folder_holding, installed_tool)
from harness.outcomes import check_failed
from harness.web_browser import FAKE_GAMEPADS, Page, start_chromium
from harness.web_site import BROWSER_SCENARIOS, Server, read_png_rgba, scenario_url

FIREFOX_SCRIPTS = REPO / "tests" / "web" / "firefox"
# The tile sheet a start must refuse: a bitmap's magic and nothing a bitmap needs after it.
CORRUPT_SHEET = b"BM" + b"\x07" * 60


def pytest_addoption(parser):
    add_path_options(
        parser, "web", "the browser build under test",
        ("--web-site", "DIR", "the built site (default: dist/web/; the release's unpacked web zip)"),
        ("--web-assets", "DIR", "the assets maze-capture draws from (default: assets/)"),
        ("--web-node-modules", "DIR",
         "node_modules holding puppeteer-core (default: build-web/npm/node_modules)"),
        ("--web-zip", "FILE", "the zip for static hosts, which must hold exactly the site's files "
                              "(dist/maze-web.zip; its check is skipped without it)"))


@pytest.fixture(scope="session")
def web_site(pytestconfig):
    """The site under test (--web-site), as built; never written to."""
    return folder_holding(pytestconfig, "--web-site", "dist/web", "index.html",
                          "scripts/build-web.sh builds the site")


web_assets = folder_fixture("--web-assets", "assets")


@pytest.fixture(scope="session")
def node_modules(pytestconfig):
    return folder_holding(pytestconfig, "--web-node-modules", "build-web/npm/node_modules",
                          "puppeteer-core", "the web stage's npm ci", holds=Path.is_dir)


@pytest.fixture(scope="session")
def served_root(web_site, tmp_path_factory):
    """A copy of the site to serve, with corrupt/ beside it: the page and the program with a
    corrupt tile sheet."""
    root = tmp_path_factory.mktemp("served") / "site"
    shutil.copytree(web_site, root)
    corrupt = root / "corrupt"
    corrupt.mkdir()
    for name in ("index.html", "maze.wasm"):
        shutil.copy(web_site / name, corrupt)
    (corrupt / "tiles.bmp").write_bytes(CORRUPT_SHEET)
    return root


@pytest.fixture(scope="session")
def serve(served_root):
    """serve(): the site on a new free port of 127.0.0.1 (a new origin); returns its Server,
    stopped after the run if the check has not stopped it."""
    servers = []

    def start():
        servers.append(Server(served_root))
        return servers[-1]

    yield start
    for server in servers:
        server.stop()


@pytest.fixture(scope="session")
def base(serve):
    """The site's address for the whole run, as http://127.0.0.1:PORT."""
    return serve().base


@pytest.fixture(scope="session")
def capture(build_dir, web_assets, tmp_path_factory):
    """capture(TICKS, KEYS, LEVEL): maze-capture's (width, height, RGBA, --state) after TICKS
    ticks of the key script KEYS on LEVEL; each case is drawn once a run."""
    program = built_program(build_dir, "maze-capture")
    folder = tmp_path_factory.mktemp("capture")
    done = {}

    def run(ticks, keys, level):
        if (ticks, keys, level) not in done:
            out = folder / f"capture-{len(done)}.png"
            command = [str(program), "--ticks", str(ticks), "--state", "--level", str(level),
                       "--out", str(out)] + (["--keys", keys] if keys else [])
            result = subprocess.run(command, cwd=web_assets, capture_output=True, text=True,
                                    timeout=120)
            if result.returncode != 0:
                pytest.fail(f"{' '.join(command)} failed (status {result.returncode}): "
                            f"{result.stderr.strip()}")
            done[ticks, keys, level] = (*read_png_rgba(out), result.stdout)
        return done[ticks, keys, level]

    return run


@pytest.fixture(scope="session")
def right_walk_end(capture):
    """Where the held right arrow takes the player from the start, and its facing: a wall
    stops the walk within 20 ticks, so any longer hold ends there."""
    from harness.web_site import place_of

    return place_of(capture(40, "R*40", 1)[3])


@pytest.fixture(scope="session")
def linux_startup_line(build_dir, x_display, tmp_path_factory):
    """The exit status and the last line the Linux game writes when its tile sheet is corrupt
    (it needs a display: the private one)."""
    program = built_program(build_dir, "maze")
    folder = tmp_path_factory.mktemp("corrupt-sheet")
    (folder / "tiles.bmp").write_bytes(CORRUPT_SHEET)
    result = subprocess.run([str(program)], cwd=folder, env=x_display.env(), capture_output=True,
                            text=True, timeout=60, stdin=subprocess.DEVNULL)
    lines = result.stderr.strip().splitlines()
    return result.returncode, lines[-1] if lines else ""


@pytest.fixture(scope="session")
def chromium_driver():
    try:
        driver = start_chromium()
    except Exception as error:  # any failure to start is the same failure here
        pytest.fail(f"headless Chromium could not start: {error}")
    yield driver
    driver.quit()


@pytest.fixture
def chromium(request, chromium_driver):
    """The Chromium session's tab, for one check; when the check failed, where the page was
    and what it showed are reported."""
    page = Page(chromium_driver)
    yield page
    if check_failed(request):
        try:
            shown = page.js("return (document.getElementById('help') || {}).textContent")
            print(f"chromium was at {chromium_driver.current_url}; #help: {shown!r}",
                  file=sys.stderr)
        except Exception as error:  # the report must not hide the check's own failure
            print(f"chromium could not be read after the failure: {error}", file=sys.stderr)


@pytest.fixture
def touch_screen(chromium):
    """The tab as a touch screen's, for one check."""
    chromium.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    yield chromium
    chromium.cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})


@pytest.fixture
def with_controller(chromium):
    """The tab with the stand-in controllers loaded before each page's scripts."""
    added = chromium.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_GAMEPADS})
    yield chromium
    chromium.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


@pytest.fixture(scope="session")
def firefox():
    return installed_tool("firefox-esr", "firefox-esr")


def node_failure(name, status, stderr):
    lines = [line for line in stderr.strip().splitlines() if line.strip()]
    return f"{name} exited with status {status}: " + (lines[-1] if lines else "(no message)")


@pytest.fixture(scope="session")
def firefox_scenarios(base, firefox, node_modules):
    """Every browser scenario's test mode in Firefox (drive.js): a list, in BROWSER_SCENARIOS'
    order, of {width, height, rgba (base64), state, tickMs}."""
    urls = [scenario_url(base, scenario) for scenario in BROWSER_SCENARIOS]
    command = ["/usr/bin/node", str(FIREFOX_SCRIPTS / "drive.js"), str(node_modules), firefox,
               *urls]
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=600,
                                stdin=subprocess.DEVNULL, start_new_session=True)
    except subprocess.TimeoutExpired:
        pytest.fail("firefox: drive.js did not finish the scenarios in 600 s")
    if result.returncode != 0:
        pytest.fail(node_failure("drive.js", result.returncode, result.stderr))
    return json.loads(result.stdout)


@pytest.fixture(scope="session")
def firefox_live(serve, firefox, node_modules, tmp_path_factory):
    """The running game in Firefox (live.js), as a dict of what each of its steps saw (or the
    step's error): play, level2, controller, touch, offline. The offline step's server is
    stopped when live.js asks for it."""
    pads = tmp_path_factory.mktemp("firefox-live") / "gamepads.js"
    pads.write_text(FAKE_GAMEPADS, encoding="utf-8")
    online, offline = serve(), serve()
    process = subprocess.Popen(["/usr/bin/node", str(FIREFOX_SCRIPTS / "live.js"),
                                str(node_modules), firefox, online.base, offline.base, str(pads)],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, start_new_session=True)
    # A live.js that hangs is ended, and its check fails on the status.
    watchdog = threading.Timer(600, processes.kill, [process])
    watchdog.start()
    try:
        errors = []
        for line in process.stderr:
            if line.strip() == "stop the server":
                offline.stop()
                process.stdin.write("go\n")
                process.stdin.flush()
            else:
                errors.append(line)
        out, _ = process.communicate(timeout=60)
    finally:
        watchdog.cancel()
        processes.kill(process)
    if process.returncode != 0:
        pytest.fail(node_failure("live.js", process.returncode, "".join(errors)))
    return json.loads(out)


@pytest.fixture
def firefox_step(firefox_live):
    """firefox_step(NAME): what live.js's step NAME saw; its error fails the check."""
    def step(name):
        seen = firefox_live.get(name)
        if seen is None:
            pytest.fail(f"firefox: live.js ran no step {name!r}")
        if isinstance(seen, dict) and "error" in seen:
            pytest.fail(f"firefox: the step {name!r} failed: {seen['error']}")
        return seen

    return step
