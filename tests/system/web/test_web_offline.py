"""Play without the network: a first visit leaves a copy behind (the offline worker's cache),
and with the server gone a reload still plays. Each origin is a new port: a worker of its own."""
import pytest


def test_the_first_visit_is_served_by_the_offline_worker(chromium, serve):
    server = serve()
    chromium.start_game(f"{server.base}/index.html?level=2")
    chromium.wait("!!navigator.serviceWorker.controller",
                  "the offline worker controls the first visit", 20)


@pytest.fixture(scope="module")
def gone(chromium_driver, serve):
    """An origin visited once, its server then stopped; its address."""
    from harness.web_browser import Page

    page, server = Page(chromium_driver), serve()
    page.start_game(f"{server.base}/index.html?level=2")
    page.wait("!!navigator.serviceWorker.controller",
              "the offline worker controls the first visit", 20)
    server.stop()
    return server.base


def test_with_the_server_gone_a_reload_still_plays(chromium, gone):
    chromium.start_game(f"{gone}/index.html?level=2")


def test_one_cache_named_after_this_build(chromium, gone, web_site):
    source = (web_site / "sw.js").read_text(encoding="utf-8")
    version = source.split("const CacheName = '", 1)[1].split("'", 1)[0]
    chromium.start_game(f"{gone}/index.html?level=2")
    names = chromium.driver.execute_async_script(
        "const done = arguments[0]; caches.keys().then(done, () => done(null));")
    assert names == [version]


def test_with_the_server_gone_the_test_mode_still_runs_its_query_answered_too(chromium, gone):
    chromium.open(f"{gone}/index.html?ticks=40&keys=R*40")
    chromium.wait("window.mazeDone === true", "the test mode finishes offline")
