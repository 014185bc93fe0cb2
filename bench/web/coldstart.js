// A first visit in a new browser profile: loads URL and prints one JSON line with the time
// from the navigation's start to the game's first frame put on the canvas (the page's own
// performance.now()), and the body bytes the server sent for each path, in the first
// frame's time and in the SETTLE seconds after it (an offline worker filling its cache, an
// icon). The server is bench/web/pace_server.py, whose /__bytes tells what it sent.
//
// Usage: node coldstart.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL SETTLE
'use strict';

const http = require('http');

const { launch, run } = require('./browser');

// The first put that shows the game: an all-black one (the page readying its canvas, a
// device clearing its frame) shows nothing the page did not show before, and the game's
// first picture is never all black. Timed when the put returns, as it may take a while.
const MarkFirstFrame = `
window.benchFirstFrame = null;
const original = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (image) {
  const result = original.apply(this, arguments);
  if (window.benchFirstFrame === null) {
    const data = image.data;
    const pixels = new Uint32Array(data.buffer, data.byteOffset, data.length >> 2);
    if (pixels.some((pixel) => (pixel & 0xFFFFFF) !== 0))
      window.benchFirstFrame = performance.now();
  }
  return result;
};
`;

function sentBytes(url) {
  return new Promise((resolve, reject) => {
    http.get(new URL('/__bytes', url), (response) => {
      let text = '';
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve(JSON.parse(text)));
    }).on('error', reject);
  });
}

async function main(args) {
  if (args.length !== 5) {
    console.error('usage: node coldstart.js NODE_MODULES_DIR chromium|firefox EXECUTABLE URL SETTLE');
    return 2;
  }
  const [modules, engine, executable, url, settle] = args;
  const browser = await launch(modules, engine, executable);
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(MarkFirstFrame);
    await sentBytes(url);  // counts from here
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction('window.benchFirstFrame !== null', { timeout: 120000, polling: 20 });
    const firstFrameMs = await page.evaluate(() => window.benchFirstFrame);
    const toFirstFrame = await sentBytes(url);
    await new Promise((resolve) => setTimeout(resolve, Number(settle) * 1000));
    const after = await sentBytes(url);
    process.stdout.write(JSON.stringify({ engine, firstFrameMs, toFirstFrame, after }) + '\n');
    return 0;
  } finally {
    await browser.close();
  }
}

run('coldstart.js', main);
