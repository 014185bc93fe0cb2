// A first visit in a new browser profile: loads URL and prints one JSON line with the time
// from the navigation's start to the game's first frame put on the canvas (the page's own
// performance.now()), and the body bytes the server sent for each path, in the first
// frame's time and in the SETTLE seconds after it (an offline worker filling its cache, an
// icon). The server is bench/web/pace_server.py, whose /__bytes tells what it sent.
// The new profile first opens a page of another origin, as a player's browser has been used
// before: a profile's first requests wait while it readies its network cache (about 20 ms
// in Firefox), a cost of the benchmark's new profile and not of the game's page. Nothing of
// the game's origin is stored by it. Besides, from the page's resource timing: when the page
// and maze.wasm were asked for (the wasm: when the page wanted it, when its request went out)
// and when the wasm's last byte came, which tell the line's idle time from the page's own.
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

// A one-line page on a port of the system's choosing, opened and closed again: another
// origin than the game's.
async function openElsewhere(page) {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end('<!DOCTYPE html><title>elsewhere</title>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
  } finally {
    server.closeAllConnections();
    server.close();
  }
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
    await openElsewhere(page);
    await page.evaluateOnNewDocument(MarkFirstFrame);
    await sentBytes(url);  // counts from here
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction('window.benchFirstFrame !== null', { timeout: 120000, polling: 20 });
    const firstFrameMs = await page.evaluate(() => window.benchFirstFrame);
    const steps = await page.evaluate(() => {
      const page = performance.getEntriesByType('navigation')[0];
      const wasm = performance.getEntriesByType('resource')
        .find((entry) => new URL(entry.name).pathname.endsWith('/maze.wasm'));
      return { pageAsked: page.requestStart, wasmWanted: wasm ? wasm.fetchStart : null,
               wasmAsked: wasm ? wasm.requestStart : null, wasmDone: wasm ? wasm.responseEnd : null };
    });
    const toFirstFrame = await sentBytes(url);
    await new Promise((resolve) => setTimeout(resolve, Number(settle) * 1000));
    const after = await sentBytes(url);
    process.stdout.write(JSON.stringify({ engine, firstFrameMs, steps, toFirstFrame, after }) + '\n');
    return 0;
  } finally {
    await browser.close();
  }
}

run('coldstart.js', main);
