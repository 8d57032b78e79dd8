// What the browser tests share: the site on a static server, headless Chromium with touch, and the
// game played through the page's automation driver (window.tinyfarmAutomate).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { Worker } = require('node:worker_threads');
const { chromium } = require('playwright-core');

const kSite = path.resolve(process.env.TINYFARM_WEB_SITE || path.join(__dirname, '../../build/web/site'));
const kTimeout = 120000;

// ---- a static server on 127.0.0.1 ---------------------------------------------------------------

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

/// Serves the files below `root`. With `revalidate` every reply says "Cache-Control: no-cache", so
/// the browser asks again each time instead of keeping its own copy. `served` lists every reply,
/// {path, bytes}, in order.
function serve(root, { revalidate = false } = {}) {
  const served = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root + path.sep) && file !== root) {
      res.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      served.push({ path: url.pathname, bytes: body.length });
      const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' };
      if (revalidate) headers['Cache-Control'] = 'no-cache';
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        served,
        stop: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
      });
    });
  });
}

// ---- the browser ------------------------------------------------------------------------------------

function findChromium() {
  if (process.env.TINYFARM_CHROMIUM) return process.env.TINYFARM_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium) and TINYFARM_CHROMIUM not set');
}

/// Headless Chromium on a fresh profile in `userDataDir`, as a touch device with the given viewport
/// and pixel ratio.
function launch(userDataDir, { viewport, deviceScaleFactor }) {
  const args = [
    '--enable-unsafe-swiftshader',  // WebGL without a GPU
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), headless: true, args,
    viewport, deviceScaleFactor, hasTouch: true, isMobile: true,
  });
}

/// The site served and a browser on a fresh profile, both gone again when test `t` ends.
async function openSite(t, site, { revalidate, viewport, deviceScaleFactor }) {
  const server = await serve(site, { revalidate });
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tinyfarm-chromium-'));
  const context = await launch(userDir, { viewport, deviceScaleFactor });
  t.after(async () => {
    await context.close();
    await server.stop();
    fs.rmSync(userDir, { recursive: true, force: true });
  });
  return { server, context };
}

// ---- the game, through the page -------------------------------------------------------------------------

/// The value of ` key=value` in a driver reply, or ''.
function field(reply, key) {
  const m = new RegExp(` ${key}=(\\S+)`).exec(reply);
  return m ? m[1] : '';
}

/// Until the page has drawn its first frame.
function firstFrame(page) {
  return page.waitForFunction(() => window.tinyfarm && window.tinyfarm.firstFrameMs() !== null, null,
                              { timeout: kTimeout });
}

/// Until the page has written every save.
function savesWritten(page) {
  return page.waitForFunction(() => !window.tinyfarm.savesPending(), null, { timeout: kTimeout });
}

/// The game in a page, played through the driver with real touches at the places it reports.
class PageGame {
  constructor(page) {
    this.page = page;
    this.cdp = null;
  }
  /// One driver command, its reply.
  run(line) {
    return this.page.evaluate((l) => window.tinyfarmAutomate(l), line);
  }
  async ok(line) {
    const reply = await this.run(line);
    assert.match(reply, /^ok/, `${line} -> ${reply}`);
    return reply;
  }
  /// Until check() gives something, a few frames between tries; after `seconds`, waitedTooLong().
  async until(what, check, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await check();
      if (value) return value;
      if (Date.now() > end) await this.waitedTooLong(what, seconds);
      await this.ok('frames 3');
    }
  }
  /// Fails the test for a wait that ran out.
  async waitedTooLong(what, seconds) {
    assert.fail(`waited ${seconds} s for ${what}`);
  }
  /// Whether the game is in that scene now.
  async inScene(name) {
    return (await this.run('scene')) === `ok ${name}`;
  }
  scene(name, seconds) {
    return this.until(`scene ${name}`, () => this.inScene(name), seconds);
  }
  /// The object's centre on the page (CSS pixels), once it shows.
  async where(name, seconds = 30) {
    const reply = await this.until(`${name} to show`, async () => {
      const r = await this.run(`find ${name}`);
      return r.startsWith('ok') ? r : null;
    }, seconds);
    const [x, y] = field(reply, 'page').split(',').map(Number);
    assert.ok(Number.isFinite(x) && Number.isFinite(y), `find ${name} gives page=: ${reply}`);
    return { x, y };
  }
  /// One finger on the touch screen (page points): put down at the first point, moved through the
  /// others, lifted at the last, as real touch events; a frame of the page's passes between steps,
  /// as between the events of a real finger.
  async finger(points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    const at = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
    for (const p of points.slice(1)) {
      await this.ok('frames 1');
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
    }
    await this.ok('frames 1');
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  /// A child's tap on the object, where the driver says it is on the page: the finger put down, moved
  /// a pixel or two, lifted. Then waits (up to `seconds`) for the game's answer, answer() giving
  /// something: the next touch never comes before the game took this one.
  async touch(name, what, answer, seconds = 30) {
    const { x, y } = await this.where(name);
    await this.finger([{ x, y }, { x: x + 1, y: y + 1 }, { x: x + 2, y }, { x: x + 1, y }]);
    return this.until(`${what} (after a touch on ${name})`, answer, seconds);
  }
}

// ---- a busy machine ------------------------------------------------------------------------------

/// Threads that keep a core busy until stopped.
function busyThreads(n) {
  const workers = [];
  for (let i = 0; i < n; ++i) workers.push(new Worker('for (;;) {}', { eval: true }));
  return () => Promise.all(workers.map((w) => w.terminate()));
}

/// The page's processor slowed TINYFARM_WEB_THROTTLE times (default `throttle`; 1 for full speed) and
/// TINYFARM_WEB_BUSY busy threads beside it (default `busy`), so that frames come at uneven times as
/// on a busy phone. Gives what it chose and a function that ends both.
async function slowDown(page, { throttle, busy }) {
  const rate = Number(process.env.TINYFARM_WEB_THROTTLE || throttle);
  const threads = Number(process.env.TINYFARM_WEB_BUSY ?? busy);
  const cpu = await page.context().newCDPSession(page);
  await cpu.send('Emulation.setCPUThrottlingRate', { rate });
  const stopBusy = busyThreads(threads);
  let stopped = false;
  const stop = async () => {
    if (stopped) return;
    stopped = true;
    await stopBusy();
    await cpu.send('Emulation.setCPUThrottlingRate', { rate: 1 }).catch(() => {});
    await cpu.detach().catch(() => {});
  };
  return { rate, threads, stop };
}

module.exports = {
  kSite, kTimeout, serve, findChromium, launch, openSite, field, firstFrame, savesWritten, PageGame, slowDown,
};
