// Plays recorded runs in the browser build, in headless Chromium:
// - the whole arcade run (RUNS/arcade.nfr) headless and as fast as the page
//   goes, every Nth frame written by the game and taken from the page into
//   FRAMES, for ninefold_sameframes to compare with the desktop's;
// - stage 1 (RUNS/stage1.nfr) watched at its normal pace through its boss,
//   checked from outside: the frames keep coming, the scenery scrolls while
//   it should, and the run ends as recorded.
// Usage: node tests/web/same_frames.js SITE RUNS FRAMES [N [K]]
// (every Nth frame written, only the K frames up to each drawn)
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Browser, pixelsOf, serve, sleep } = require('./Browser.js');

const [site, runs, framesFolder] = process.argv.slice(2, 5).map((p) => path.resolve(p));
const every = process.argv[5] || '300';
const drawn = process.argv[6] ? `&drawn=${process.argv[6]}` : '';
// The playfield, between the side panels.
const playfield = { x: 138, y: 0, w: 364, h: 480 };

// Starts the page on `name`, a replay from RUNS, with the page's own
// way of watching a replay chosen from disk.
async function watch(b, url, name, query) {
  const bytes = fs.readFileSync(path.join(runs, name)).toString('base64');
  await b.goto(url);
  await b.waitFor('document.readyState === "complete"', 30000, 'the page');
  await b.evaluate(`sessionStorage.setItem('ninefold-watch', ${JSON.stringify(bytes)})`);
  await b.goto(`${url}?watch=${name}${query}`);
  await b.waitFor("document.getElementById('loading').classList.contains('hidden')", 60000, 'the game to load');
}

const checks = [];
async function check(name, body) {
  try {
    await body();
    checks.push([name, true]);
    console.log(`ok - ${name}`);
  } catch (error) {
    checks.push([name, false]);
    console.log(`not ok - ${name}: ${error.message}`);
  }
}

function lineOf(b, pattern) {
  const found = b.console.find((m) => pattern.test(m.text));
  return found && found.text;
}

async function main() {
  fs.rmSync(framesFolder, { recursive: true, force: true });
  fs.mkdirSync(framesFolder, { recursive: true });
  const { server, port } = await serve(site);
  const b = await Browser.launch();
  const url = `http://127.0.0.1:${port}/`;
  try {
    await check('the whole arcade run plays headless in the browser and its frames are taken', async () => {
      const started = Date.now();
      await watch(b, url, 'arcade.nfr', `&frames=${every}${drawn}`);
      let taken = 0, last = Date.now(), status;
      for (;;) {
        // The game writes each frame whole between two of the page's turns.
        const batch = await b.evaluate(`(() => {
          const folder = '/game/Frames', files = [];
          let names = [];
          try { names = FS.readdir(folder); } catch (e) {}
          for (const name of names) {
            if (!/^stage\\d+-frame\\d+\\.png$/.test(name)) continue;
            const bytes = FS.readFile(folder + '/' + name);
            FS.unlink(folder + '/' + name);
            let text = '';
            for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
            files.push([name, btoa(text)]);
          }
          return { files, status: Module.ninefoldExitStatus };
        })()`);
        for (const [name, data] of batch.files) fs.writeFileSync(path.join(framesFolder, name), Buffer.from(data, 'base64'));
        if (batch.files.length) {
          taken += batch.files.length;
          last = Date.now();
        }
        if (batch.status !== undefined && !batch.files.length) {
          status = batch.status;
          break;
        }
        if (Date.now() - last > 120000) throw new Error(`no frame for two minutes after ${taken} frames: the page froze`);
        await sleep(250);
      }
      const said = lineOf(b, /^\/game\/Watch\/arcade\.nfr/) || lineOf(b, /^Cannot play replay/) || 'nothing';
      console.log(`# ${said}`);
      console.log(`# ${taken} frames taken in ${((Date.now() - started) / 1000).toFixed(0)} s`);
      assert.equal(status, 0, `the game ended with ${status}: ${said}`);
      assert.match(said, /: ok, score \d+, frames \d+; \d+ frames written/);
    });

    await check('stage 1 watched at its pace, through its boss, keeps moving to its recorded end', async () => {
      await watch(b, url, 'stage1.nfr', '');
      // A second at a time: the frames shown, and the share of the
      // playfield's pixels that changed since the second before.
      const sample = () => b.evaluate(`(() => {
        const d = ${pixelsOf(playfield.x, playfield.y, playfield.w, playfield.h)};
        const grey = new Uint8Array(d.length / 4);
        for (let i = 0; i < grey.length; ++i) grey[i] = (d[4 * i] + d[4 * i + 1] + d[4 * i + 2]) / 3;
        let changed = 0;
        const before = window.ninefoldLastLook;
        if (before) for (let i = 0; i < grey.length; ++i) if (Math.abs(grey[i] - before[i]) > 8) ++changed;
        window.ninefoldLastLook = grey;
        return { frames: Module.ninefoldFrames || 0, changed: before ? changed / grey.length : -1 };
      })()`);
      const seconds = [];
      await b.waitFor('Module.ninefoldFrames > 10', 60000, 'the stage to start');
      let before = await sample();
      let ended;
      for (let second = 0; second < 400 && !ended; ++second) {
        await sleep(1000);
        ended = lineOf(b, /^Replay \/game\/Watch\/stage1\.nfr /);
        const now = await sample().catch(() => null);  // the page goes back to the game once the run ends
        if (!now || ended) break;
        seconds.push({ frames: now.frames - before.frames, changed: now.changed });
        before = now;
      }
      const rates = seconds.map((s) => s.frames);
      const changes = seconds.map((s) => s.changed);
      const share = (x) => `${(100 * x).toFixed(0)} %`;
      console.log(`# ${ended || 'no end'}`);
      console.log(`# frames and playfield changed (%) each second: ${seconds.map((s) => `${s.frames}/${Math.round(100 * s.changed)}`).join(' ')}`);
      console.log(`# ${seconds.length} s watched; frames a second: ${Math.min(...rates)} to ${Math.max(...rates)}; ` +
                  `playfield changed a second: ${share(Math.min(...changes))} to ${share(Math.max(...changes))}, ` +
                  `median ${share(changes.slice().sort((a, b) => a - b)[changes.length >> 1])}`);
      assert.match(ended || '', /ended as recorded: stage 1, /, 'the run did not end as recorded');
      // The last second is cut short by the end of the run.
      const frozen = seconds.slice(0, -1).findIndex((s) => s.frames < 20);
      assert.equal(frozen, -1, `only ${rates[frozen]} frames in second ${frozen + 1}`);
      // The scenery scrolls for the stage's first 33 s, then stands for the
      // boss: 28 to 67 % of the playfield changes in each of those seconds
      // (a picture left standing, streaked over, changes 0 to 1 %).
      const scrolling = seconds.slice(0, 30);
      const still = scrolling.findIndex((s) => s.changed < 0.2);
      assert.ok(scrolling.length === 30, 'the stage did not play for 30 s');
      assert.equal(still, -1, `only ${share(changes[still])} of the playfield changed in second ${still + 1}`);
    });

    await check('no errors on the console', async () => {
      const errors = b.console.filter((m) => m.type === 'error' || m.type === 'exception' || m.type === 'assert');
      assert.deepEqual(errors, []);
    });
  } finally {
    await b.close();
    server.close();
    const failed = checks.filter(([, ok]) => !ok).length;
    console.log(`${checks.length - failed} passed, ${failed} failed`);
    if (failed) process.exitCode = 1;
  }
}

main().catch((error) => { console.log(`not ok - ${error.message}`); process.exitCode = 1; });
