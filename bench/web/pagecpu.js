// The CPU a page's own process takes, read from /proc: Chromium's renderer, Firefox's web
// content processes, found among the browser's descendants by their command lines.
'use strict';

const fs = require('fs');

// USER_HZ, as /proc counts on Linux.
const Hz = 100;

// A process's user and system time so far, or null once it has gone.
function cpuTicks(pid) {
  let stat;
  try {
    stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  } catch (error) {
    return null;
  }
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

function parents() {
  const found = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      found.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (error) {
      // Gone meanwhile.
    }
  }
  return found;
}

// The processes under the browser, the browser itself left out.
function descendants(browserPid) {
  const parentOf = parents();
  const found = [];
  for (const [pid] of parentOf) {
    let up = pid;
    while (up > 1 && up !== browserPid) up = parentOf.get(up) || 0;
    if (up === browserPid && pid !== browserPid) found.push(pid);
  }
  return found;
}

// The page's own processes: descendants of the browser whose command line marks them as
// renderers (Chromium) or web content processes (Firefox).
function pageProcesses(browserPid, engine) {
  return descendants(browserPid).filter((pid) => {
    let command = '';
    try {
      command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').join(' ');
    } catch (error) {
      return false;
    }
    return engine === 'chromium'
      ? command.includes('--type=renderer') && !command.includes('--top-chrome-webui') &&
        !command.includes('--extension-process')
      : command.includes('-contentproc') && / tab( |$)/.test(command);
  });
}

// The browser and every process under it: what the page costs the machine, its GPU and
// network processes included.
function browserProcesses(browserPid) {
  return [browserPid, ...descendants(browserPid)];
}

// A mark of PIDS' CPU time and the wall clock; cpuShare(START, END) is their CPU between two
// marks, in per cent of one core. A process that has gone by the second mark counts for
// nothing: its time since the first is lost with it, which the whole browser's short-lived
// helpers may do; the page's own processes live through a run.
function cpuMark(pids) {
  const ticks = new Map();
  for (const pid of pids) {
    const used = cpuTicks(pid);
    if (used !== null) ticks.set(pid, used);
  }
  return { ticks, wall: process.hrtime.bigint() };
}

function cpuShare(start, end) {
  const seconds = Number(end.wall - start.wall) / 1e9;
  let used = 0;
  for (const [pid, ticks] of end.ticks)
    if (start.ticks.has(pid)) used += ticks - start.ticks.get(pid);
  return 100 * used / Hz / seconds;
}

module.exports = { pageProcesses, browserProcesses, cpuMark, cpuShare };
