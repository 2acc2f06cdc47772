// Where stage 1's frames go in headless Chromium: plays into stage 1 as the
// bench does, holds G, and samples the main thread's JavaScript and
// WebAssembly (self time per function) and its trace (time per kind of
// task), at the CPU throttling asked. Function names need a build linked
// with --profiling-funcs.
// Usage: node tests/web/profile.js build-web/site [throttle] [seconds]
'use strict';
const path = require('node:path');
const { Browser, serve, sleep } = require('./Browser.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const throttle = Number(process.argv[3] || 4);
const seconds = Number(process.argv[4] || 4);

function top(table, total, count) {
  return [...table.entries()].sort((a, b) => b[1] - a[1]).slice(0, count)
    .map(([name, ms]) => `${ms.toFixed(0).padStart(7)} ms ${(100 * ms / total).toFixed(1).padStart(5)} %  ${name}`).join('\n');
}

// Self time per function from a Profiler.stop profile.
function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  let total = 0;
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i] || 0) / 1000;
    const frame = byId.get(id).callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${path.basename(frame.url || '')}`.trim();
    self.set(name, (self.get(name) || 0) + ms);
    total += ms;
  });
  return { self, total };
}

// Wall time of the main thread's top-level trace events by name, and of
// every complete event nested in them by name.
function traceTimes(events) {
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const mine = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.dur);
  const named = new Map();
  for (const e of mine) named.set(e.name, (named.get(e.name) || 0) + e.dur / 1000);
  const span = mine.length ? (Math.max(...mine.map((e) => e.ts + e.dur)) - Math.min(...mine.map((e) => e.ts))) / 1000 : 1;
  return { named, span };
}

(async () => {
  const { server, port } = await serve(site);
  const b = await Browser.launch();
  try {
    if (throttle > 1) await b.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await b.goto(`http://127.0.0.1:${port}/`);
    await b.waitFor('window.Module && Module.ninefoldFrames > 0', 120000, 'the first frame');
    await b.key('Enter'); await sleep(1500); await b.key('Enter'); await sleep(2500);
    await b.key('Enter'); await sleep(2500);
    await b.key('Enter'); await sleep(15000);

    const events = [];
    b.on('Tracing.dataCollected', (p) => events.push(...p.value));
    const done = new Promise((resolve) => b.on('Tracing.tracingComplete', resolve));
    await b.send('Profiler.enable');
    await b.send('Profiler.setSamplingInterval', { interval: 200 });
    await b.send('Tracing.start', { transferMode: 'ReportEvents',
      categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8.execute,blink,cc,gpu,toplevel' });
    const frames0 = await b.evaluate('Module.ninefoldFrames');
    await b.send('Profiler.start');
    const t0 = Date.now();
    await b.key('g', seconds * 1000);
    const { profile } = await b.send('Profiler.stop');
    const frames = (await b.evaluate('Module.ninefoldFrames')) - frames0, wall = (Date.now() - t0) / 1000;
    await b.send('Tracing.end');
    await done;

    const { self, total } = selfTimes(profile);
    const { named, span } = traceTimes(events);
    console.log(`CPU ${throttle}x, ${wall.toFixed(1)} s held G: ${(frames / wall).toFixed(1)} fps`);
    console.log(`\nSelf time per function (${total.toFixed(0)} ms sampled, idle and program included):\n${top(self, total, 40)}`);
    console.log(`\nMain thread trace events by name, over ${span.toFixed(0)} ms (nested events counted in each):\n${top(named, span, 40)}`);
  } finally {
    await b.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exitCode = 1; });
