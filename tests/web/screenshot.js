// Takes the README's picture of the page: stage 1 in headless Chromium with
// the hero firing, cropped to the game, the keys and the replay button.
// Usage: node tests/web/screenshot.js build-web/site docs/screenshots/web.png
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { Browser, serve, sleep } = require('./Browser.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const out = path.resolve(process.argv[3] || 'web.png');

(async () => {
  const { server, port } = await serve(site);
  const b = await Browser.launch();
  try {
    await b.goto(`http://127.0.0.1:${port}/`);
    await b.waitFor("document.getElementById('loading').classList.contains('hidden')", 60000, 'the game to load');
    await b.waitFor('Module.ninefoldFrames > 10', 20000, 'the first frames');
    await b.key('Enter'); await sleep(1500); await b.key('Enter'); await sleep(2500);  // splash, controls
    await b.key('Enter'); await sleep(2500);  // title to menu
    await b.key('Enter'); await sleep(15000);  // arcade: the cards, then stage 1
    // The page's margin around the game and what is under it.
    const clip = await b.evaluate(`(() => {
      const game = document.getElementById('canvas').getBoundingClientRect();
      const files = document.getElementById('files').getBoundingClientRect();
      return { x: game.left - 180, y: game.top - 12, width: game.width + 360, height: Math.ceil(files.bottom + 12 - (game.top - 12)), scale: 1 };
    })()`);
    const base = { key: 'g', code: 'KeyG', windowsVirtualKeyCode: 71, nativeVirtualKeyCode: 71 };
    await b.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...base });
    await sleep(2500);  // firing, with the first wave in
    const { data } = await b.send('Page.captureScreenshot', { format: 'png', clip });
    await b.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
    fs.writeFileSync(out, Buffer.from(data, 'base64'));
    console.log(`${out}: ${clip.width} x ${clip.height}`);
  } finally {
    await b.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exitCode = 1; });
