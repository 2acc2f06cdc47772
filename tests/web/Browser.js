// A small DevTools-protocol driver for Debian's Chromium, over the pipe the
// browser opens with --remote-debugging-pipe: no WebSocket, nothing from npm.
// Serves the site itself on 127.0.0.1, on a port the system picks.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// Serves `folder` statically; resolves to the server, its port and the bytes
// it has sent so far.
function serve(folder) {
  const sent = { bytes: 0 };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    sent.bytes += body.length;
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Content-Length': body.length, 'Cache-Control': 'no-store' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, port: server.address().port, sent })));
}

class Browser {
  static async launch(options = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ninefold-chromium-'));
    const args = ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required', '--mute-audio', '--window-size=1400,1100',
      '--remote-debugging-pipe', `--user-data-dir=${profile}`, ...(options.args || []), 'about:blank'];
    const child = spawn(options.chromium || '/usr/bin/chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    child.stderr.on('data', () => {});
    const browser = new Browser(child, profile);
    await browser.attach();
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let pending = '';
    child.stdio[4].on('data', (chunk) => {
      pending += chunk.toString('utf8');
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        const message = JSON.parse(pending.slice(0, end));
        pending = pending.slice(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(message.error.message));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  on(method, handler) { this.listeners.push((m) => { if (m.method === method) handler(m.params); }); }

  async attach() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' }, null);
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true }, null);
    this.session = sessionId;
    this.console = [];
    this.on('Runtime.consoleAPICalled', (p) => this.console.push({ type: p.type, text: p.args.map((a) => a.value ?? a.description).join(' ') }));
    this.on('Runtime.exceptionThrown', (p) => this.console.push({ type: 'exception', text: p.exceptionDetails.exception?.description || p.exceptionDetails.text }));
    this.on('Log.entryAdded', (p) => this.console.push({ type: p.entry.level, text: p.entry.text }));
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Page.enable');
    await this.send('Network.enable');
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.exception?.description || result.exceptionDetails.text}`);
    return result.result.value;
  }

  // Waits until `expression` is true in the page, up to `ms`.
  async waitFor(expression, ms, what) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (await this.evaluate(`!!(${expression})`).catch(() => false)) return;
      await sleep(100);
    }
    throw new Error(`timed out after ${ms} ms waiting for ${what || expression}`);
  }

  async key(name, holdMs = 60) {
    const codes = { Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, F1: 112, F12: 123, ' ': 32 };
    const keyCode = codes[name] ?? name.toUpperCase().charCodeAt(0);
    const code = name.length === 1 ? `Key${name.toUpperCase()}` : name;
    const base = { key: name, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...base });
    await sleep(holdMs);
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  async close() {
    try { await Promise.race([this.send('Browser.close', {}, null), sleep(2000)]); } catch (e) { /* gone already */ }
    const gone = new Promise((resolve) => this.child.once('exit', resolve));
    // The browser and every process it started.
    try { process.kill(-this.child.pid, 'SIGKILL'); } catch (e) { /* gone already */ }
    await gone;
    await sleep(200);
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// The game's pixels in a rectangle, read from a copy: a canvas read back
// again and again makes the browser warn on the console, which the game's
// own canvas must not be blamed for.
function pixelsOf(x, y, w, h) {
  return `(() => {
    const copy = window.ninefoldCopy || (window.ninefoldCopy = document.createElement('canvas'));
    copy.width = ${w};
    copy.height = ${h};
    const g = copy.getContext('2d', { willReadFrequently: true });
    g.drawImage(document.getElementById('canvas'), ${x}, ${y}, ${w}, ${h}, 0, 0, ${w}, ${h});
    return g.getImageData(0, 0, ${w}, ${h}).data;
  })()`;
}

module.exports = { Browser, pixelsOf, serve, sleep };
