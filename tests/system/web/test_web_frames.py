"""The test mode's frames and state in Chromium and Firefox against maze-capture's, on every
pixel: the same sources draw the same frame in the browser as on Linux."""
import base64

import pytest

from harness.web_browser import Page
from harness.web_site import BROWSER_SCENARIOS, differing_rgba_pixels, scenario_url

SCENARIOS = [pytest.param(index, scenario, id=scenario.id)
             for index, scenario in enumerate(BROWSER_SCENARIOS)]


@pytest.fixture(scope="session")
def chromium_scenario(chromium_driver, base):
    """chromium_scenario(SCENARIO): (width, height, RGBA, #state, tick ms) of its test mode in
    Chromium; each page is loaded once a run."""
    page, seen = Page(chromium_driver), {}

    def load(scenario):
        if scenario not in seen:
            page.open(scenario_url(base, scenario))
            page.wait("window.mazeDone === true", f"{scenario.label}: the test mode finishes")
            seen[scenario] = (*page.canvas(), page.text("state"), page.js("return window.mazeTickMs"))
        return seen[scenario]

    return load


def firefox_page(firefox_scenarios, index):
    page = firefox_scenarios[index]
    return page["width"], page["height"], base64.b64decode(page["rgba"]), page["state"], page["tickMs"]


def assert_canvas_equals_capture(seen, scenario, capture, note, engine):
    width, height, want, _ = capture(scenario.ticks, scenario.keys, scenario.level)
    got_width, got_height, got = seen[:3]
    assert (got_width, got_height) == (width, height), "canvas and capture sizes differ"
    differing = differing_rgba_pixels(got, want)
    note(f"{engine}: pixels differing from maze-capture",
         f"{scenario.label}: {differing} of {width * height}")
    assert differing == 0, f"{differing} pixels differ"


def assert_state_equals_capture(seen, scenario, capture, note, engine):
    want = capture(scenario.ticks, scenario.keys, scenario.level)[3]
    # A figure to report, not to judge: the time depends on the machine's load.
    note(f"{engine}: tick time in the test mode",
         f"{scenario.label}: {seen[4]:.3f} ms a tick over {scenario.ticks} ticks")
    assert seen[3] == want


@pytest.mark.parametrize("index, scenario", SCENARIOS)
def test_chromium_canvas_equals_maze_capture_on_every_pixel(index, scenario, chromium_scenario,
                                                            capture, note):
    assert_canvas_equals_capture(chromium_scenario(scenario), scenario, capture, note, "chromium")


@pytest.mark.parametrize("index, scenario", SCENARIOS)
def test_chromium_state_equals_maze_capture_state(index, scenario, chromium_scenario, capture,
                                                  note):
    assert_state_equals_capture(chromium_scenario(scenario), scenario, capture, note, "chromium")


def test_firefox_reads_back_every_scenario(firefox_scenarios):
    assert len(firefox_scenarios) == len(BROWSER_SCENARIOS)


@pytest.mark.parametrize("index, scenario", SCENARIOS)
def test_firefox_canvas_equals_maze_capture_on_every_pixel(index, scenario, firefox_scenarios,
                                                           capture, note):
    assert_canvas_equals_capture(firefox_page(firefox_scenarios, index), scenario, capture, note,
                                 "firefox")


@pytest.mark.parametrize("index, scenario", SCENARIOS)
def test_firefox_state_equals_maze_capture_state(index, scenario, firefox_scenarios, capture,
                                                 note):
    assert_state_equals_capture(firefox_page(firefox_scenarios, index), scenario, capture, note,
                                "firefox")
