// Figures for the browser build in headless Chromium: the first frame after
// the page starts, stage 1's frame rate at 1x and at 4x CPU throttling with
// the share of each frame spent asleep and the frames' lengths, the main
// thread's stalls over 100 ms after the first frame, the bytes the page
// transferred, and when each music track was made in the page.
// Usage: node tests/web/bench.js build-web/site
'use strict';
const path = require('node:path');
const { Browser, serve, sleep } = require('./Browser.js');

const site = path.resolve(process.argv[2] || 'build-web/site');

// Frames counted, their lengths and main-thread busy time over `ms` of stage play.
async function measure(b, ms) {
  const busy = async () => (await b.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await b.evaluate('Module.ninefoldFlipTimes = new Float64Array(2048)');
  const frames0 = await b.evaluate('Module.ninefoldFrames'), busy0 = await busy(), t0 = Date.now();
  await b.key('g', ms);  // firing all along
  const frames1 = await b.evaluate('Module.ninefoldFrames'), busy1 = await busy(), seconds = (Date.now() - t0) / 1000;
  const times = await b.evaluate(`Array.from({ length: ${frames1 - frames0} },
    (_, i) => Module.ninefoldFlipTimes[(${frames0 + 1} + i) % Module.ninefoldFlipTimes.length])`);
  const lengths = times.slice(1).map((t, i) => t - times[i]).sort((x, y) => x - y);
  const at = (share) => lengths[Math.min(lengths.length - 1, Math.floor(share * lengths.length))];
  return { fps: (frames1 - frames0) / seconds, asleep: 1 - (busy1 - busy0) / seconds,
           median: at(0.5), p99: at(0.99), longest: lengths[lengths.length - 1] };
}

async function run(throttle) {
  const { server, port, sent } = await serve(site);
  const b = await Browser.launch();
  try {
    await b.send('Performance.enable');
    await b.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      window.ninefoldStalls = [];
      new PerformanceObserver((list) => { for (const e of list.getEntries()) window.ninefoldStalls.push([e.startTime, e.duration]); })
        .observe({ type: 'longtask', buffered: true });` });
    if (throttle > 1) await b.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    const start = Date.now();
    await b.goto(`http://127.0.0.1:${port}/`);
    await b.waitFor('window.Module && Module.ninefoldFrames > 0', 120000, 'the first frame');
    const firstFrame = await b.evaluate('performance.now()');
    const loadMs = Date.now() - start;
    await b.key('Enter'); await sleep(1500); await b.key('Enter'); await sleep(2500);  // splash, controls
    await b.key('Enter'); await sleep(2500);  // title to menu
    await b.key('Enter'); await sleep(15000);  // arcade: the cards, then stage 1
    const play = await measure(b, 6000);
    const stalls = (await b.evaluate('window.ninefoldStalls')).filter(([at, ms]) => at > firstFrame && ms > 100);
    // The music the page makes while the game plays: when each track was
    // ready after the page started, and how long its making took.
    const music = await b.evaluate(`(async () => {
      for (let i = 0; i < 600 && NinefoldMusic.figures.made.length < 16; ++i) await new Promise((done) => setTimeout(done, 100));
      return NinefoldMusic.figures.made;
    })()`);
    return { firstFrame, loadMs, ...play, stalls, bytes: sent.bytes, music };
  } finally {
    await b.close();
    server.close();
  }
}

(async () => {
  for (const throttle of [1, 4]) {
    const r = await run(throttle);
    console.log(`CPU ${throttle}x: first frame ${(r.firstFrame / 1000).toFixed(2)} s after the page started; ` +
      `stage 1 ${r.fps.toFixed(1)} fps (76.9 asked), ${(100 * r.asleep).toFixed(0)} % of the time asleep, ` +
      `frames ${r.median.toFixed(1)} ms median, ${r.p99.toFixed(1)} ms 99th percentile, ${r.longest.toFixed(1)} ms longest; ` +
      `stalls over 100 ms after the first frame: ${r.stalls.length ? r.stalls.map(([, ms]) => ms.toFixed(0) + ' ms').join(', ') : 'none'}; ` +
      `transferred ${(r.bytes / 1e6).toFixed(1)} MB`);
    const work = r.music.reduce((sum, m) => sum + m.ms, 0);
    console.log(`  music made in the page: ${r.music.map((m) => `${m.path.replace(/^.*\/|\.ogg$/g, '')} ` +
      `${(m.at / 1000).toFixed(1)} s (${(m.ms / 1000).toFixed(1)})`).join(', ')}; ${(work / 1000).toFixed(1)} s of work in all`);
  }
})().catch((e) => { console.error(e); process.exitCode = 1; });
