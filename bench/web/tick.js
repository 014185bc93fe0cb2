// The browser build's tick in a real browser: loads the test mode's scripted walk RUNS times
// in headless Chromium or Firefox (puppeteer-core) and prints the mean tick of each run, in
// milliseconds, one a line. bench/web-tick.sh runs it; see there.
//
// Usage: node tick.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL RUNS
'use strict';

const { launch, run } = require('./browser');

async function main(args) {
  if (args.length !== 5) {
    console.error('usage: node tick.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL RUNS');
    return 2;
  }
  const [modules, engine, executable, url, runs] = args;
  let browser;
  try {
    browser = await launch(modules, engine, executable);
  } catch (error) {
    console.error(`${engine}: ${executable} could not be started: ${error.message.split('\n')[0]}`);
    return 1;
  }
  try {
    const page = await browser.newPage();
    for (let run = 0; run < Number(runs); ++run) {
      await page.goto(url);
      await page.waitForFunction('window.mazeDone === true', { timeout: 300000, polling: 100 });
      console.log(await page.evaluate(() => window.mazeTickMs));
    }
    return 0;
  } finally {
    await browser.close();
  }
}

run('tick.js', main);
