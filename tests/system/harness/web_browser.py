"""Headless Chromium through Selenium (Debian's chromedriver), and the running game in it as
a check sees it: started, its ticks waited for, its player's place, keys, touches and Esc.
Every wait polls with a deadline (harness.waits) and fails the check naming what it awaited."""
import shutil
from contextlib import contextmanager

from harness.waits import wait_until

PAGE_TIMEOUT = 60
READY = "window.gameReady === true && Module._MazeTickCount() > 10"

READ_CANVAS = """
const canvas = document.getElementById('canvas');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 0x8000)
  text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return [canvas.width, canvas.height, btoa(text)];
"""


def start_chromium():
    """A headless Chromium session; raises whatever Selenium raises when it cannot start."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1024,768",
                 "--disable-dev-shm-usage"):
        options.add_argument(flag)
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


class Page:
    """The Chromium session's one tab, with the game's page in it."""

    def __init__(self, driver):
        self.driver = driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def cdp(self, command, params):
        return self.driver.execute_cdp_cmd(command, params)

    def wait(self, condition, what, timeout=PAGE_TIMEOUT):
        """Polls the script expression `condition` until it is true; returns its value."""
        return wait_until(lambda: self.js(f"return {condition}"), timeout, what)

    def open(self, url):
        self.driver.get(url)

    def start_game(self, url):
        """The page loaded and its game ticking."""
        self.open(url)
        self.wait(READY, f"the game at {url} starts ticking")

    def ended(self):
        return self.js("return window.mazeEnded === true") is True

    def ticks(self):
        return self.js("return Module._MazeTickCount()")

    def wait_ticks(self, count):
        # A "stands still" check after this would pass on a frozen game: stopping fails it.
        start = self.ticks()
        try:
            wait_until(lambda: self.ticks() >= start + count, 10, "")
        except AssertionError:
            now, ended = self.js("return [Module._MazeTickCount(), window.mazeEnded === true]")
            raise AssertionError(
                f"the game keeps ticking: {count} ticks from tick {start} not run in 10 s "
                f"(at tick {now}{', the game has ended' if ended else ''})") from None

    def state(self):
        return self.js("return UTF8ToString(Module._MazeStateText())")

    def ticks_and_state(self):
        """The tick count and the state text, read together between two ticks."""
        return self.js("return [Module._MazeTickCount(), UTF8ToString(Module._MazeStateText())]")

    def position(self):
        first = self.state().splitlines()[0].split()
        return int(first[1]), int(first[2])

    def stands_still(self, ticks=10):
        """Whether the player keeps its place over the next ticks."""
        before = self.position()
        self.wait_ticks(ticks)
        return self.position() == before

    def text(self, element_id):
        return self.js(f"return document.getElementById('{element_id}').textContent")

    def canvas(self):
        """(width, height, RGBA bytes) of the canvas."""
        import base64

        width, height, encoded = self.js(READ_CANVAS)
        return width, height, base64.b64decode(encoded)

    def key_down(self, key):
        from selenium.webdriver.common.action_chains import ActionChains

        ActionChains(self.driver).key_down(key).perform()

    def key_up(self, key):
        from selenium.webdriver.common.action_chains import ActionChains

        ActionChains(self.driver).key_up(key).perform()

    def hold(self, key, ticks):
        """The key held down for as many ticks of the game, then released."""
        self.key_down(key)
        self.wait_ticks(ticks)
        self.key_up(key)

    def escape(self):
        """An Esc press and release."""
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys

        ActionChains(self.driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()

    def alt_enter(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys

        ActionChains(self.driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()

    def send_key(self, kind, code, key, virtual_key):
        """A key event as the keyboard sends it: its place (code) and what it types (key)."""
        self.cdp("Input.dispatchKeyEvent", {
            "type": kind, "code": code, "key": key,
            "windowsVirtualKeyCode": virtual_key, "nativeVirtualKeyCode": virtual_key})

    def touch(self, kind, points):
        """touchStart, touchMove or touchEnd with fingers [(ID, (X, Y))], as a screen sends."""
        self.cdp("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})
        self.fingers = [] if kind == "touchEnd" else points

    @contextmanager
    def finger_on(self, place, ticks):
        """One finger put down on `place` and held for `ticks` ticks before the block, and
        lifted after it."""
        self.touch("touchStart", [(1, place)])
        self.wait_ticks(ticks)
        yield self
        self.lift_fingers()

    def lift_fingers(self):
        """Every finger still down lifted (a lift with none down is an error to Chromium)."""
        if getattr(self, "fingers", None):
            self.touch("touchEnd", [])

    def button_centre(self, key):
        return self.js(
            "const r = document.querySelector('.pad [data-key=\"' + arguments[0] + '\"]')"
            ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];", key)


# A stand-in for the browser's controllers, in place before the page's scripts run: the check
# plugs, presses and pulls them through window.testPads. Chromium and Firefox load the same.
FAKE_GAMEPADS = """
window.testPads = [];
// plugTestPad(true) shows it without the event, as a browser might.
window.plugTestPad = function (silently) {
  const buttons = [];
  for (let i = 0; i < 17; ++i) buttons.push({ pressed: false, touched: false, value: 0 });
  window.testPads[0] = { id: 'test pad', index: 0, connected: true, mapping: 'standard',
                         timestamp: 0, axes: [0, 0, 0, 0], buttons: buttons };
  if (silently) return;
  // As a browser announces a controller it shows the page.
  const event = new Event('gamepadconnected');
  Object.defineProperty(event, 'gamepad', { value: window.testPads[0] });
  window.dispatchEvent(event);
};
// How often the page has asked for the controllers.
window.gamepadLooks = 0;
Object.defineProperty(Navigator.prototype, 'getGamepads', {
  configurable: true, value: function () { ++window.gamepadLooks; return window.testPads; } });
"""
