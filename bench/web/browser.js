// What the browser benchmarks' scripts share: the headless browser each one drives
// (puppeteer-core from the node_modules folder it is given), and the way each one ends.
'use strict';

const path = require('path');

// Headless Chromium (without its sandbox and GPU, as in a container) or Firefox ESR.
function launch(modules, engine, executable) {
  const puppeteer = require(path.join(path.resolve(modules), 'puppeteer-core'));
  const options = engine === 'firefox'
    ? { browser: 'firefox', executablePath: executable, headless: true }
    : { browser: 'chrome', executablePath: executable, headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'] };
  return puppeteer.launch(options);
}

// Runs main(ARGS), which resolves to the exit status; a failure is reported by its first
// line, as NAME: MESSAGE, with status 1.
function run(name, main) {
  main(process.argv.slice(2)).then((status) => { process.exitCode = status; },
                                   (error) => {
                                     console.error(`${name}: ${error.message.split('\n')[0]}`);
                                     process.exitCode = 1;
                                   });
}

module.exports = { launch, run };
