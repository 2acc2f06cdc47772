// Plays the browser build in headless Chromium as a player would: the page
// shows the game at the largest whole scale and lists every key, the title
// draws, Return reaches the menu, an options change is kept and the options
// the browser cannot honour change nothing, a stage starts
// and the hero moves on the arrow keys, and the scores, settings and replays
// are still there after a reload; the music made in the browser plays and
// is the generator's; leaving from the menu shows the closing words, with
// the storage working and without; a board named in the settings is not
// offered on the score screen; nothing is said on the console at all in
// normal play. Usage: node tests/web/play.js build-web/site [screenshot.png]
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Browser, pixelsOf, serve, sleep } = require('./Browser.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const screenshot = process.argv[3];
// The game-over lament rendered natively, as scripts/web.sh test makes it.
const musicReference = process.env.NINEFOLD_MUSIC_REFERENCE || path.join(site, '..', 'reference', 'Adios.wav');

// What the canvas shows in a rectangle: the share of pixels that are not
// near black, the mean brightness, the x centre of the near-white pixels
// (the hero's hull) and a coarse fingerprint to compare frames by.
function look(b, x, y, w, h) {
  return b.evaluate(`(() => {
    const d = ${pixelsOf(x, y, w, h)};
    let lit = 0, sum = 0, whiteX = 0, whites = 0;
    const cells = new Array(64).fill(0);
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], g = d[i + 1], bl = d[i + 2], p = i / 4, px = p % ${w}, py = Math.floor(p / ${w});
      const v = (r + g + bl) / 3;
      sum += v;
      if (v > 24) ++lit;
      if (Math.min(r, g, bl) > 170) { whiteX += px; ++whites; }
      cells[Math.floor(py * 8 / ${h}) * 8 + Math.floor(px * 8 / ${w})] += v;
    }
    const n = d.length / 4;
    return { lit: lit / n, mean: sum / n, whiteX: whites ? ${x} + whiteX / whites : -1, whites,
             cells: cells.map((c) => Math.round(c * 64 / n)) };
  })()`);
}

function changed(a, b) {
  let moved = 0;
  for (let i = 0; i < 64; ++i) if (Math.abs(a.cells[i] - b.cells[i]) > 12) ++moved;
  return moved / 64;
}

const checks = [];
async function check(name, body) {
  try {
    await body();
    checks.push([name, true]);
    console.log(`ok - ${name}`);
  } catch (error) {
    // The checks after it go on: a page that lives on is worth reading.
    checks.push([name, false]);
    console.log(`not ok - ${name}: ${error.message}`);
    process.exitCode = 1;
  }
}

async function main() {
  const { server, port } = await serve(site);
  const b = await Browser.launch();
  const url = `http://127.0.0.1:${port}/`;
  const started = () => b.waitFor("document.getElementById('loading').classList.contains('hidden')", 60000, 'the game to load');
  try {
    await b.goto(url);
    await started();
    let splash;
    await check('the first picture draws', async () => {
      await b.waitFor(`(() => { const d = ${pixelsOf(0, 0, 640, 480)};
        let lit = 0; for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 72) ++lit; return lit > 30000; })()`, 20000, 'a picture on the canvas');
      splash = await look(b, 0, 0, 640, 480);
    });
    await check('the game is shown at the largest whole scale the window holds, 2x here', async () => {
      const box = await b.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect(); " +
                                   "return { w: r.width, h: r.height, bottom: r.bottom, inner: innerHeight }; })()");
      assert.deepEqual([box.w, box.h], [1280, 960], `the game is ${box.w} x ${box.h}`);
      assert.ok(box.bottom <= box.inner, 'the game runs off the foot of the window');
    });
    await check('the key list names every key the game takes', async () => {
      const keys = await b.evaluate("Array.from(document.querySelectorAll('#keys kbd'), (k) => k.textContent)");
      for (const key of ['Arrow keys', 'G', 'F', 'D', 'Enter', 'Escape', 'J', 'P', 'F1', 'Tab', 'R', 'F11', 'F12',
                         '1', '9', 'Space', '←', '→', 'T']) {
        assert.ok(keys.includes(key), `no ${key} in ${keys.join(' ')}`);
      }
    });
    await check("every picture decodes in the browser to the pixels of SDL's own decoder", async () => {
      // The game takes its pictures from the browser's decoder; the same file
      // through stb_image, put on a canvas as the browser's SDL does, is the reference.
      const differ = await b.evaluate(`(async () => {
        const files = [], differ = [];
        (function walk(folder) {
          for (const name of FS.readdir(folder)) {
            if (name === '.' || name === '..') continue;
            const full = folder + '/' + name;
            if (FS.isDir(FS.stat(full).mode)) walk(full);
            else if (/\\.(png|bmp)$/.test(name)) files.push(full);
          }
        })('/game/Images');
        const canvas = document.createElement('canvas'), ctx = canvas.getContext('2d', { willReadFrequently: true });
        const out = _malloc(12);
        for (const file of files) {
          const bytes = FS.readFile(file), from = _malloc(bytes.length);
          HEAPU8.set(bytes, from);
          const pixels = _stbi_load_from_memory(from, bytes.length, out, out + 4, out + 8, 4);
          _free(from);
          const w = HEAP32[out >> 2], h = HEAP32[(out >> 2) + 1];
          canvas.width = w; canvas.height = h;
          const image = ctx.createImageData(w, h);
          image.data.set(HEAPU8.subarray(pixels, pixels + w * h * 4));
          _stbi_image_free(pixels);
          ctx.putImageData(image, 0, 0);
          const reference = ctx.getImageData(0, 0, w, h).data;
          const bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
          let same = bitmap.width === w && bitmap.height === h;
          ctx.globalCompositeOperation = 'copy';
          ctx.drawImage(bitmap, 0, 0);
          bitmap.close();
          const decoded = ctx.getImageData(0, 0, w, h).data;
          for (let i = 0; same && i < decoded.length; ++i) same = decoded[i] === reference[i];
          if (!same) differ.push(file);
        }
        _free(out);
        return { files: files.length, differ };
      })()`);
      assert.ok(differ.files > 400, `only ${differ.files} pictures`);
      assert.deepEqual(differ.differ, []);
    });
    let title;
    await check('the title draws', async () => {
      await b.key('Enter');  // past the splash
      await sleep(1500);
      await b.key('Enter');  // past the controls
      await sleep(2500);
      title = await look(b, 0, 0, 640, 480);
      assert.ok(title.lit > 0.5, `only ${(100 * title.lit).toFixed(0)} % of the title is lit`);
      assert.ok(changed(splash, title) > 0.3, 'the title looks like the splash');
    });
    await check('F12 offers the frame as a PNG download', async () => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ninefold-downloads-'));
      await b.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder }, null);
      await b.key('F12');
      let png = [];
      for (let i = 0; i < 50 && !png.length; ++i) {
        await sleep(100);
        png = fs.readdirSync(folder).filter((n) => /^Ninefold_.*\.png$/.test(n));
      }
      assert.equal(png.length, 1, `downloads: ${fs.readdirSync(folder).join(', ') || 'none'}`);
      assert.equal(fs.readFileSync(path.join(folder, png[0])).subarray(1, 4).toString(), 'PNG');
      fs.rmSync(folder, { recursive: true, force: true });
    });
    await check('Return reaches the menu', async () => {
      await b.key('Enter');
      await sleep(2500);
      const menu = await look(b, 0, 0, 640, 480);
      assert.ok(menu.lit > 0.3, 'the menu is dark');
      assert.ok(changed(title, menu) > 0.3, 'the menu looks like the title');
    });
    await check("the menu's music, made in the browser, plays", async () => {
      await b.waitFor("SDL.music.audio && SDL.music.audio.src.startsWith('blob:') && !SDL.music.audio.paused", 30000,
                      "the menu's music to play");
      const at = await b.evaluate('SDL.music.audio.currentTime');
      await sleep(1000);
      const later = await b.evaluate('SDL.music.audio.currentTime');
      assert.ok(later > at + 0.5, `the music stands at ${at.toFixed(2)} s`);
      assert.ok(await b.evaluate('SDL.music.audio.loop'), 'the menu music does not loop');
    });
    await check('an options change is kept in the settings', async () => {
      await b.key('F1');
      await sleep(800);
      await b.key('ArrowLeft');  // music volume, the first row, down by one
      await sleep(300);
      await b.key('Escape');
      await sleep(800);
      const settings = await b.evaluate("FS.readFile('/game/Config/settings.ini', { encoding: 'utf8' })");
      assert.match(settings, /^music volume = 9$/m);
    });
    await check('the display row, which the page decides for, changes nothing', async () => {
      const display = async () => (await b.evaluate("FS.readFile('/game/Config/settings.ini', { encoding: 'utf8' })"))
        .split('\n').filter((line) => /^(display|window size) = /.test(line));
      const before = await display();
      await b.key('F1');
      await sleep(800);
      await b.key('ArrowDown');
      await b.key('ArrowDown');  // display
      await b.key('ArrowRight');
      await sleep(300);
      await b.key('Escape');
      await sleep(800);
      assert.deepEqual(await display(), before);
    });
    await check('a stage starts and the hero moves on the arrow keys', async () => {
      await b.key('Enter');  // arcade
      await sleep(15000);
      const band = [138, 380, 364, 100];
      const before = await look(b, ...band);
      assert.ok(before.whites > 20, 'no hero at the foot of the playfield');
      await b.key('ArrowLeft', 900);
      const left = await look(b, ...band);
      await b.key('ArrowRight', 1800);
      const right = await look(b, ...band);
      assert.ok(left.whiteX < before.whiteX - 30, `left: x ${before.whiteX.toFixed(0)} -> ${left.whiteX.toFixed(0)}`);
      assert.ok(right.whiteX > left.whiteX + 60, `right: x ${left.whiteX.toFixed(0)} -> ${right.whiteX.toFixed(0)}`);
      if (screenshot) await b.screenshot(screenshot);
    });
    let saved;
    await check('leaving the stage saves the scores and a replay', async () => {
      await b.key('g', 3000);
      await b.key('Escape');
      await sleep(6000);
      saved = await b.evaluate("Array.from(FS.readFile('/game/Save/Save.zrd'))");
      assert.ok(saved.length > 0, 'no score file');
      const replays = await b.evaluate("FS.readdir('/game/Replays').filter((n) => n.endsWith('.nfr'))");
      assert.ok(replays.length > 0, 'no replay');
      assert.match(await b.evaluate("document.getElementById('replays').textContent"), /\.nfr/);
    });
    await check('scores, settings and replays survive a reload', async () => {
      await sleep(500);  // the last write to IndexedDB
      await b.goto(url);
      await started();
      assert.deepEqual(await b.evaluate("Array.from(FS.readFile('/game/Save/Save.zrd'))"), saved);
      assert.match(await b.evaluate("FS.readFile('/game/Config/settings.ini', { encoding: 'utf8' })"), /^music volume = 9$/m);
      assert.ok((await b.evaluate("FS.readdir('/game/Replays')")).some((n) => n.endsWith('.nfr')));
    });
    await check('the music made before the reload is kept, not made again', async () => {
      await b.waitFor("NinefoldMusic.figures.made.some((m) => /Menu/.test(m.path))", 20000, "the menu's music");
      const menu = await b.evaluate("NinefoldMusic.figures.made.find((m) => /Menu/.test(m.path))");
      assert.ok(menu.kept, `the menu's music was made again, in ${menu.ms} ms`);
    });
    await check('a chosen file that is no replay is refused, and the game goes on', async () => {
      const junk = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ninefold-web-')), 'junk.nfr');
      fs.writeFileSync(junk, 'not a replay at all\n');
      const { result } = await b.send('Runtime.evaluate', { expression: "document.getElementById('chosen')" });
      await b.send('DOM.enable');
      await b.send('DOM.setFileInputFiles', { files: [junk], objectId: result.objectId });
      await b.waitFor("/^Cannot play replay junk\\.nfr: /.test(document.getElementById('notice').textContent)", 60000,
                      'the refusal under the game');
      await started();
      assert.equal(await b.evaluate('location.search'), '');
      assert.deepEqual(await b.evaluate("Array.from(FS.readFile('/game/Save/Save.zrd'))"), saved);
      fs.rmSync(path.dirname(junk), { recursive: true, force: true });
    });
    await check("the browser makes the generator's music, to within one step of 16 bits", async () => {
      // The same track rendered natively (tests/web/render_track.cpp); the
      // two differ only where the browser's maths library rounds otherwise.
      const reference = fs.readFileSync(musicReference);
      const made = Buffer.from(await b.evaluate(`(async () => {
        const audio = NinefoldMusic.audioFor('/game/Sound/Adios.ogg');
        for (let i = 0; !audio.src.startsWith('blob:'); ++i) {
          if (i === 600) throw new Error('the track was not made in a minute');
          await new Promise((done) => setTimeout(done, 100));
        }
        const bytes = new Uint8Array(await (await fetch(audio.src)).arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        return btoa(text);
      })()`), 'base64');
      assert.equal(made.length, reference.length);
      assert.deepEqual(made.subarray(0, 44), reference.subarray(0, 44), 'the WAV headers differ');
      let differ = 0, most = 0;
      for (let i = 44; i < made.length; i += 2) {
        const d = Math.abs(made.readInt16LE(i) - reference.readInt16LE(i));
        if (d) ++differ;
        most = Math.max(most, d);
      }
      console.log(`# ${differ} of ${(made.length - 44) / 2} samples differ, by at most ${most}`);
      assert.ok(most <= 1, `a sample differs by ${most}`);
      assert.ok(differ < (made.length - 44) / 2 / 1000, `${differ} samples differ`);
    });
    await check('a board named in the settings is not offered on the score screen', async () => {
      // The band where the board's news and "S then 1-9: submit" would be
      // written, in near-white letters over the moving scenery.
      const scores = async () => {
        await b.key('Enter'); await sleep(1500); await b.key('Enter'); await sleep(2500);
        await b.key('Enter'); await sleep(2500);
        await b.key('ArrowDown'); await sleep(400); await b.key('ArrowDown'); await sleep(400);
        await b.key('Enter');
        await sleep(2500);
        if (screenshot) await b.screenshot(screenshot.replace(/\.png$/, '-scores.png'));
        return (await look(b, 299, 390, 338, 62)).whites;
      };
      const without = await scores();
      await b.evaluate(`(async () => {
        const file = '/game/Config/settings.ini';
        FS.writeFile(file, FS.readFile(file, { encoding: 'utf8' }) + 'board = http://127.0.0.1:9/\\n');
        await new Promise((done) => FS.syncfs(false, done));
      })()`);
      await b.goto(url);
      await started();
      assert.match(await b.evaluate("FS.readFile('/game/Config/settings.ini', { encoding: 'utf8' })"), /^board = /m);
      const withBoard = await scores();
      assert.ok(withBoard <= without + 20,
                `the score screen has ${withBoard} near-white pixels with a board named, ${without} without`);
    });
    await check('leaving from the menu shows the end screen, its saves kept', async () => {
      await b.key('Escape');  // the scores
      await sleep(1500);
      await b.key('Escape');  // the menu
      await b.waitFor("!document.getElementById('ended').classList.contains('hidden')", 10000, 'the end screen');
    });
    await check("nothing on the console in normal play but the first start's missing score file", async () => {
      const said = b.console.filter((m) => !/^Error opening file \.\/Save\/Save\.zrd: No such file or directory$/.test(m.text) &&
                                           !/^Cannot play replay \/game\/Watch\/junk\.nfr: /.test(m.text) &&
                                           /^(error|exception|assert|warning|warn)$/.test(m.type));
      assert.deepEqual(said, []);
    });
    await check('without storage the game plays and says so once', async () => {
      await b.send('Page.addScriptToEvaluateOnNewDocument', { source:
        "Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('blocked', 'SecurityError'); } });" });
      await b.goto(url);
      await started();
      await b.waitFor('Module.ninefoldFrames > 10', 20000, 'frames without storage');
      assert.match(await b.evaluate("document.getElementById('notice').textContent"), /will not be kept in this browser/);
    });
    await check('leaving from the menu shows the end screen', async () => {
      await b.key('Enter'); await sleep(1500); await b.key('Enter'); await sleep(2500);
      await b.key('Enter'); await sleep(2500);
      await b.key('Escape');
      await b.waitFor("!document.getElementById('ended').classList.contains('hidden')", 10000, 'the end screen');
    });
  } finally {
    await b.close();
    server.close();
    const failed = checks.filter(([, ok]) => !ok).length;
    console.log(`${checks.length - failed} passed, ${failed} failed`);
  }
}

main().catch(() => { process.exitCode = 1; });
