// The running browser game as a player's device sees it: loads the page (not its test mode),
// walks with the arrow keys for SECONDS, and prints one line with the ticks a second,
// the animation frames a second that showed a new picture, and the CPU share of the page's
// own process (Chromium's renderer, Firefox's web content process) over the same time.
//
// Usage: node play.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL SECONDS THROTTLE [WxH]
//
// THROTTLE slows the page N times (1: not at all). Chromium: DevTools' CPU throttling
// (Emulation.setCPUThrottlingRate; 4 is its mid-tier mobile preset, 6 its low-end one).
// Firefox has no such switch (a CPU quota on its content processes, or stopping and
// continuing them, did not slow its ticks alike), so it runs at THROTTLE 1 only. WxH sets
// the viewport (DevTools' device metrics in Chromium, puppeteer's viewport in Firefox);
// default 1024x768.
'use strict';

const { launch, run } = require('./browser');
const { pageProcesses, cpuMark, cpuShare } = require('./pagecpu');

// Counts the animation frames that showed a new picture: a frame in which the canvas was
// drawn (putImageData) since the frame before. Installed before the
// page's own scripts, so it sees every draw of every build.
const CountFrames = `
window.benchDrawn = false;
window.benchShown = 0;
window.benchFrames = 0;
for (const name of ['putImageData']) {
  const original = CanvasRenderingContext2D.prototype[name];
  CanvasRenderingContext2D.prototype[name] = function () {
    window.benchDrawn = true;
    return original.apply(this, arguments);
  };
}
(function count() {
  requestAnimationFrame(function () {
    ++window.benchFrames;
    if (window.benchDrawn) ++window.benchShown;
    window.benchDrawn = false;
    count();
  });
})();
`;

// The walk: each arrow held in turn, so the figure keeps going where the maze lets it.
const Walk = ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp'];
const StepMs = 500;

async function main(args) {
  if (args.length < 6) {
    console.error('usage: node play.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL SECONDS THROTTLE [WxH]');
    return 2;
  }
  const [modules, engine, executable, url, secondsText, rateText, viewportText] = args;
  const seconds = Number(secondsText);
  const rate = Number(rateText);
  const [width, height] = (viewportText || '1024x768').split('x').map(Number);
  if (engine !== 'chromium' && rate !== 1) {
    console.error('play.js: only Chromium can be throttled (DevTools CPU throttling)');
    return 2;
  }
  const browser = await launch(modules, engine, executable);
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(CountFrames);
    let session = null;
    if (engine === 'chromium') {
      session = await page.createCDPSession();
      await session.send('Emulation.setDeviceMetricsOverride',
                         { width, height, deviceScaleFactor: 1, mobile: false });
    } else {
      await page.setViewport({ width, height });
    }
    await page.goto(url);
    await page.waitForFunction('window.gameReady === true && Module._MazeTickCount() > 10',
                               { timeout: 60000, polling: 100 });
    await page.focus('#canvas');
    if (rate > 1) await session.send('Emulation.setCPUThrottlingRate', { rate });
    // A second to settle under the new rate before anything is counted.
    await page.keyboard.down(Walk[0]);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const pids = pageProcesses(browser.process().pid, engine);
    const read = () => page.evaluate(
      () => [performance.now(), Module._MazeTickCount(), window.benchShown, window.benchFrames]);
    const startCpu = cpuMark(pids);
    const first = await read();
    let held = 0;
    const deadline = Date.now() + seconds * 1000;
    while (Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, StepMs));
      await page.keyboard.up(Walk[held]);
      held = (held + 1) % Walk.length;
      await page.keyboard.down(Walk[held]);
    }
    const last = await read();
    const cpu = cpuShare(startCpu, cpuMark(pids));
    await page.keyboard.up(Walk[held]);
    if (session) await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const elapsed = (last[0] - first[0]) / 1000;
    const perSecond = (at) => (last[at] - first[at]) / elapsed;
    console.log(`${engine.padEnd(9)} ${rate}x ${`${width}x${height}`.padStart(9)}: ` +
                `${perSecond(1).toFixed(1).padStart(6)} ticks/s, ` +
                `${perSecond(2).toFixed(1).padStart(5)} frames shown/s of ` +
                `${perSecond(3).toFixed(1)}, page process CPU ${cpu.toFixed(1)} %`);
    return 0;
  } finally {
    await browser.close();
  }
}

run('play.js', main);
