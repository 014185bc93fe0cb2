// The running game (not its test mode) in headless Firefox ESR, driven as a player would:
// keys, a stand-in controller, touches on the pad, Esc and "Play again", ?level=2, and play
// with the server gone. Prints one JSON object of what it saw, for the checks in
// tests/system/web/ to judge against maze-capture; a step that cannot run in this Firefox
// says why in its entry.
//
// Usage: node live.js NODE_MODULES_DIR FIREFOX BASE_URL OFFLINE_URL GAMEPAD_SCRIPT_FILE
// Before the offline reload it prints "stop the server" on a line of its own to standard
// error and waits for a line on standard input: the caller then stops OFFLINE_URL's server.
'use strict';

const fs = require('fs');
const path = require('path');
const readline = require('readline');

const TimeoutMs = 30000;

const ready = 'window.gameReady === true && Module._MazeTickCount() > 10';

async function waitTicks(page, count) {
  const start = await page.evaluate(() => Module._MazeTickCount());
  await page.waitForFunction(`Module._MazeTickCount() >= ${start + count}`,
                             { timeout: 10000, polling: 10 });
}

const place = (page) => page.evaluate(
  () => UTF8ToString(Module._MazeStateText()).split('\n')[0].split(' ').slice(1, 4).map(Number));

const countAndState = (page) => page.evaluate(
  () => [Module._MazeTickCount(), UTF8ToString(Module._MazeStateText()), performance.now()]);

async function startGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(ready, { timeout: TimeoutMs, polling: 20 });
}

// Each step on its own: one that fails records its error and the others still run.
async function step(results, name, run) {
  try {
    results[name] = await run();
  } catch (error) {
    results[name] = { error: error.message.split('\n')[0] };
  }
}

async function main(args) {
  if (args.length !== 5) {
    console.error('usage: node live.js NODE_MODULES_DIR FIREFOX BASE_URL OFFLINE_URL GAMEPAD_SCRIPT_FILE');
    return 2;
  }
  const [modules, firefox, base, offline, gamepadFile] = args;
  const puppeteer = require(path.join(path.resolve(modules), 'puppeteer-core'));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: firefox, headless: true, timeout: TimeoutMs,
      // Touch events, which Firefox on a desktop leaves off.
      extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1 },
    });
  } catch (error) {
    console.error(`firefox: ${firefox} could not be started: ${error.message.split('\n')[0]}`);
    return 1;
  }
  const results = {};
  try {
    const page = await browser.newPage();
    await step(results, 'play', async () => {
      await startGame(page, `${base}/index.html`);
      const start = await place(page);
      await page.focus('#canvas');
      await page.keyboard.down('ArrowRight');
      await waitTicks(page, 30);
      await page.keyboard.up('ArrowRight');
      await waitTicks(page, 3);
      const walked = await place(page);
      const first = await countAndState(page);
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const last = await countAndState(page);
      await page.keyboard.down('Escape');
      await page.keyboard.up('Escape');
      await page.waitForFunction('window.mazeEnded === true', { timeout: 5000 });
      await page.click('#again');
      await page.waitForFunction(`window.mazeEnded !== true && ${ready}`,
                                 { timeout: TimeoutMs, polling: 20 });
      const again = await countAndState(page);
      return { start, walked, ticksPerSecond: (last[0] - first[0]) * 1000 / (last[2] - first[2]),
               again };
    });
    await step(results, 'level2', async () => {
      await page.goto(`${base}/index.html?level=2`);
      await page.waitForFunction('window.gameReady === true && Module._MazeTickCount() > 2',
                                 { timeout: TimeoutMs, polling: 20 });
      return countAndState(page);
    });
    await step(results, 'controller', async () => {
      const added = await page.evaluateOnNewDocument(fs.readFileSync(gamepadFile, 'utf8'));
      try {
        await startGame(page, `${base}/index.html`);
        await page.evaluate(() => window.plugTestPad());
        await waitTicks(page, 3);
        const start = await place(page);
        await page.evaluate(() => { window.testPads[0].buttons[15].pressed = true; });
        await waitTicks(page, 30);
        await page.evaluate(() => { window.testPads[0].buttons[15].pressed = false; });
        await waitTicks(page, 3);
        const walked = await place(page);
        await page.evaluate(() => { window.testPads[0] = null; });
        return { start, walked };
      } finally {
        await page.removeScriptToEvaluateOnNewDocument(added.identifier);
      }
    });
    await step(results, 'touch', async () => {
      await startGame(page, `${base}/index.html`);
      // Firefox's input.performActions cannot synthesize touches here (headless, no touch
      // widget): the touches are DOM TouchEvents sent to the element the finger started on,
      // as a touch screen's arrive, which is what the pad's handlers read.
      await page.evaluate(() => {
        const started = {};
        window.testTouch = (type, id, x, y) => {
          if (type === 'touchstart') started[id] = document.elementFromPoint(x, y) || document.body;
          const target = started[id];
          const point = new Touch({ identifier: id, target, clientX: x, clientY: y });
          const ending = type === 'touchend' || type === 'touchcancel';
          target.dispatchEvent(new TouchEvent(type, {
            bubbles: true, cancelable: true, changedTouches: [point],
            touches: ending ? [] : [point], targetTouches: ending ? [] : [point] }));
          if (ending) delete started[id];
        };
      });
      const touch = (type, at) => page.evaluate((t, x, y) => window.testTouch(t, 1, x, y),
                                                type, at[0], at[1]);
      const centre = (key) => page.evaluate((name) => {
        const box = document.querySelector(`.pad [data-key="${name}"]`).getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
      }, key);
      // The first touch anywhere shows the pad where the browser reports no touch screen.
      await touch('touchstart', [20, 20]);
      await touch('touchend', [20, 20]);
      // From the start the way down is open for longer than this walk.
      const down = await centre('ArrowDown');
      const end = await centre('Escape');
      const start = await place(page);
      await touch('touchstart', down);
      await waitTicks(page, 5);
      await touch('touchmove', end);
      await waitTicks(page, 2);
      const slid = await place(page);
      await waitTicks(page, 5);
      const stopped = (await place(page)).join() === slid.join();
      await touch('touchend', end);
      await waitTicks(page, 5);
      const endedBySlide = await page.evaluate(() => window.mazeEnded === true);
      await touch('touchstart', end);
      await touch('touchend', end);
      await page.waitForFunction('window.mazeEnded === true', { timeout: 5000 });
      return { start, slid, stopped, endedBySlide, endedByPress: true };
    });
    await step(results, 'offline', async () => {
      await startGame(page, `${offline}/index.html?level=2`);
      await page.waitForFunction('!!navigator.serviceWorker.controller', { timeout: 20000 });
      console.error('stop the server');
      const input = readline.createInterface({ input: process.stdin });
      await new Promise((resolve) => input.once('line', resolve));
      input.close();
      await startGame(page, `${offline}/index.html?level=2`);
      return { reloaded: true };
    });
    process.stdout.write(JSON.stringify(results));
    return 0;
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).then((status) => { process.exitCode = status; },
                                 (error) => { console.error(`firefox: ${error.message.split('\n')[0]}`); process.exitCode = 1; });
