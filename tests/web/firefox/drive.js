// Loads pages of the browser build's test mode in headless Firefox ESR (puppeteer-core over
// WebDriver BiDi) and prints, as one JSON array, each page's canvas (RGBA, base64), its
// #state and its mean tick time. The caller compares them with the Linux build's.
//
// Usage: node drive.js NODE_MODULES_DIR FIREFOX URL...
// Exits 1 with one line on standard error when Firefox cannot be started or a page fails.
'use strict';

const path = require('path');

const PageTimeoutMs = 60000;

const ReadCanvas = () => {
  const canvas = document.getElementById('canvas');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < data.length; i += 0x8000)
    text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
  return {
    width: canvas.width,
    height: canvas.height,
    rgba: btoa(text),
    state: document.getElementById('state').textContent,
    tickMs: window.mazeTickMs,
  };
};

async function main(args) {
  if (args.length < 3) {
    console.error('usage: node drive.js NODE_MODULES_DIR FIREFOX URL...');
    return 2;
  }
  const [modules, firefox, ...urls] = args;
  const puppeteer = require(path.join(path.resolve(modules), 'puppeteer-core'));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: firefox, headless: true, timeout: PageTimeoutMs,
    });
  } catch (error) {
    console.error(`firefox: ${firefox} could not be started: ${error.message.split('\n')[0]}`);
    return 1;
  }
  try {
    const page = await browser.newPage();
    const results = [];
    for (const url of urls) {
      await page.goto(url);
      await page.waitForFunction('window.mazeDone === true', { timeout: PageTimeoutMs });
      results.push(await page.evaluate(ReadCanvas));
    }
    process.stdout.write(JSON.stringify(results));
    return 0;
  } catch (error) {
    console.error(`firefox: ${error.message.split('\n')[0]}`);
    return 1;
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
