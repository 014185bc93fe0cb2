// What the browser itself costs a page that shows frames as the game does, without the game:
// loads bench/web/floor.html in each MODE and prints one line a mode with the page's own
// process's CPU over SECONDS and the animation frames a second.
//
// Usage: node floor.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL SECONDS MODE...
'use strict';

const { launch, run } = require('./browser');
const { pageProcesses, browserProcesses, cpuMark, cpuShare } = require('./pagecpu');

async function main(args) {
  if (args.length < 6) {
    console.error('usage: node floor.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL SECONDS MODE...');
    return 2;
  }
  const [modules, engine, executable, url, secondsText, ...modes] = args;
  const seconds = Number(secondsText);
  for (const mode of modes) {
    // A browser of its own for each mode, as the game's benchmark has.
    const browser = await launch(modules, engine, executable);
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 1024, height: 768 });
      await page.goto(`${url}?mode=${mode}`);
      await page.waitForFunction('window.benchReady === true', { timeout: 60000, polling: 100 });
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const pids = pageProcesses(browser.process().pid, engine);
      const read = () => page.evaluate(() => [performance.now(), window.benchFrames]);
      const all = browserProcesses(browser.process().pid);
      const start = cpuMark(pids);
      const startAll = cpuMark(all);
      const first = await read();
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      const last = await read();
      const cpu = cpuShare(start, cpuMark(pids));
      const cpuAll = cpuShare(startAll, cpuMark(all));
      const frames = (last[1] - first[1]) * 1000 / (last[0] - first[0]);
      console.log(`${engine.padEnd(9)} ${mode.padEnd(7)}: ${frames.toFixed(1).padStart(5)} ` +
                  `animation frames/s, page process CPU ${cpu.toFixed(1)} %, ` +
                  `whole browser ${cpuAll.toFixed(1)} %`);
    } finally {
      await browser.close();
    }
  }
  return 0;
}

run('floor.js', main);
