// The browser build played in headless Chromium as a child plays it on a tablet: real touch events
// at the places the automation driver reports, title -> main menu -> Pair -> difficulty 1, the game
// to the end; the star paid and still there after a reload and in a new tab; sound running after
// the first tap; installable; the page again with the server stopped (service worker); a mouse
// click; the back gesture as the game's back key, one level at a time. Prints the download sizes
// and the time from page load to the first frame.
// The game is played under load: the page's processor slowed by TINYFARM_WEB_THROTTLE (default 4,
// 1 = full speed) and TINYFARM_WEB_BUSY busy threads beside it (default 2), so that frames come at
// uneven times as on a busy phone; every touch waits for the game's answer before the next. A page error fails the test at once, with its stack (wasm
// functions named from the build's symbol map when TINYFARM_WEB_SYMBOLS or build/web names one).
//
//   TINYFARM_WEB_SITE=build/web/site node --test tests/web/play.test.js
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { kSite, kTimeout, openSite, field, firstFrame, savesWritten, PageGame, slowDown } = require('./page.js');

// ---- page errors, with their stacks -----------------------------------------------------------------

/// "index name" lines of emscripten's symbol map, or an empty map.
function symbolMap() {
  const candidates = [process.env.TINYFARM_WEB_SYMBOLS, path.join(__dirname, '../../build/web/bin/tinyfarm.js.symbols')];
  for (const file of candidates) {
    if (!file || !fs.existsSync(file)) continue;
    const names = new Map();
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
      const colon = line.indexOf(':');
      // Names are escaped: "\28" is "(", "\20" a space.
      if (colon > 0) {
        names.set(line.slice(0, colon),
                  line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (all, hex) => String.fromCharCode(parseInt(hex, 16))));
      }
    }
    return names;
  }
  return new Map();
}

/// Everything the pages say went wrong: uncaught errors with their stacks, crashes, and the last
/// console errors for context.
class PageTrouble {
  constructor() {
    this.errors = [];
    this.console = [];
    this.names = null;
  }
  watch(page) {
    page.on('pageerror', (e) => this.errors.push(this.named(e.stack || `${e.name}: ${e.message}`)));
    page.on('crash', () => this.errors.push('the page crashed'));
    page.on('console', (m) => {
      if (m.type() !== 'error') return;
      this.console.push(m.text());
      if (this.console.length > 20) this.console.shift();
    });
  }
  named(stack) {
    if (!this.names) this.names = symbolMap();
    return stack.replace(/wasm-function\[(\d+)\]/g, (all, i) => (this.names.has(i) ? `${all} ${this.names.get(i)}` : all));
  }
  check() {
    if (this.errors.length === 0) return;
    const context = this.console.length ? `\nconsole errors before it:\n${this.console.join('\n')}` : '';
    assert.fail(`error on the page:\n${this.errors.join('\n\n')}${context}`);
  }
}

// ---- the server stopped -------------------------------------------------------------------------

function refused(url) {
  return new Promise((resolve) => {
    http.get(url, (res) => { res.resume(); resolve(false); }).on('error', () => resolve(true));
  });
}

// ---- the game, through the page -------------------------------------------------------------------------

class Game extends PageGame {
  constructor(page, trouble) {
    super(page);
    this.trouble = trouble;
  }
  /// One driver command; a page error so far fails the test here, instead of a wait running out.
  async run(line) {
    this.trouble.check();
    let reply;
    try {
      reply = await super.run(line);
    } catch (e) {
      this.trouble.check();
      throw new Error(this.trouble.named(String(e.stack || e)));
    }
    this.trouble.check();
    return reply;
  }
  async waitedTooLong(what, seconds) {
    // What the page shows and where the game is, for whoever reads the failure.
    const picture = path.join(os.tmpdir(), 'tinyfarm-web-test-failure.png');
    await this.page.screenshot({ path: picture }).catch(() => {});
    assert.fail(`waited ${seconds} s for ${what}; the game says ${await this.run('scene')} ` +
                `(log: ${(await this.run('log')).slice(0, 2000)}); the page is in ${picture}`);
  }
  async ready() {
    await firstFrame(this.page);
    this.trouble.check();
    return this.page.evaluate(() => window.tinyfarm.firstFrameMs());
  }
  /// A real mouse click there, then the game's answer as for a touch.
  async click(name, what, answer) {
    const at = await this.where(name);
    await this.page.mouse.click(at.x, at.y, { delay: 30 });
    return this.until(`${what} (after a click on ${name})`, answer);
  }
  audio() {
    return this.page.evaluate(() => window.tinyfarm.audioState());
  }
}

function sizes(site) {
  const lines = [];
  let raw = 0, gz = 0;
  for (const file of ['tinyfarm.wasm', 'tinyfarm.js', 'tinyfarm.data', 'tinyfarm-page.js', 'index.html']) {
    const body = fs.readFileSync(path.join(site, file));
    const zipped = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gz += zipped;
    lines.push(`${file.padEnd(18)} ${(body.length / 1024).toFixed(0).padStart(7)} KiB  gzipped ${(zipped / 1024).toFixed(0).padStart(6)} KiB`);
  }
  lines.push(`${'total'.padEnd(18)} ${(raw / 1024).toFixed(0).padStart(7)} KiB  gzipped ${(gz / 1024).toFixed(0).padStart(6)} KiB`);
  return lines.join('\n');
}

test('the browser build: Pair by touch, the star kept, sound after the first tap, offline', { timeout: 10 * 60000 },
     async (t) => {
  assert.ok(fs.existsSync(path.join(kSite, 'index.html')), `no page in ${kSite} (tools/build-web builds it)`);
  console.log(`download size of ${kSite}:\n${sizes(kSite)}`);

  // A landscape tablet with a retina screen; every file served marked no-cache.
  const { server, context } = await openSite(t, kSite, {
    revalidate: true, viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2,
  });
  const trouble = new PageTrouble();
  const watch = (page) => trouble.watch(page);

  let page = await context.newPage();
  watch(page);
  await page.goto(server.url);
  let game = new Game(page, trouble);
  const firstFrame = await game.ready();
  console.log(`page load to first frame (first visit): ${firstFrame.toFixed(0)} ms`);
  // The service worker keeps the copies the page loaded: each of the game's files comes once.
  await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, null, { timeout: kTimeout });
  for (const file of ['/', '/tinyfarm-page.js', '/tinyfarm.js', '/tinyfarm.wasm', '/tinyfarm.data']) {
    assert.equal(server.served.filter((s) => s.path === file).length, 1, `${file} is fetched once on a first visit`);
  }

  // The drawing surface is the whole page at the device's pixel ratio.
  const surface = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, ratio: devicePixelRatio };
  });
  assert.deepEqual(surface, { w: 2048, h: 1536, cssW: 1024, cssH: 768, ratio: 2 });
  // Turned to portrait and back: the surface follows, and so do the places the driver reports (the
  // background is centred on the camera, so on the page).
  const drawable = () => page.evaluate(() => String([canvas.width, canvas.height]));
  const centre = async () => field(await game.ok('find Background'), 'page');
  assert.equal(await centre(), '512,384');
  await page.setViewportSize({ width: 768, height: 1024 });
  await game.until('the portrait surface', async () => (await drawable()) === '1536,2048', 10);
  await game.until('the background at the middle of the portrait page', async () => (await centre()) === '384,512', 10);
  // Held upright, the turn picture covers the game, which waits in the background (and saves,
  // as it does there), and goes on once turned back.
  assert.match(await game.run('find TurnDevice'), /^ok name=TurnDevice /);
  await page.setViewportSize({ width: 1024, height: 768 });
  await game.until('the landscape surface', async () => (await drawable()) === '2048,1536', 10);
  await game.until('the background at the middle of the landscape page', async () => (await centre()) === '512,384', 10);
  assert.equal(await game.run('find TurnDevice'), 'error not found');

  await game.scene('Title');
  // Phones' browsers hold sound back until the first tap; headless Chromium lets it start by itself
  // whatever --autoplay-policy says, so the test holds it back as they do.
  await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
  assert.equal(await game.audio(), 'suspended');
  await game.touch('StartButton', 'the main menu', () => game.inScene('MainScene'));
  await game.until('sound to run', async () => (await game.audio()) === 'running', 10);
  const clock = () => page.evaluate(() => window.Module.SDL2.audioContext.currentTime);
  const before = await clock();
  await game.until('the audio clock to move', async () => (await clock()) > before, 10);

  // The game itself under load: a slowed processor and busy neighbours.
  const load = await slowDown(page, { throttle: 4, busy: 2 });
  t.after(load.stop);
  console.log(`playing with the processor slowed ${load.rate} times and ${load.threads} busy threads beside it`);

  await game.touch('PairGameBtn', 'the difficulties', () => game.inScene('MemorySceneD'));
  await game.touch('Diff1Btn', 'the board', () => game.inScene('MemoryScene'));
  assert.equal(await game.run('save Stars'), 'ok 0', 'a fresh browser has no stars (saved when it was turned)');

  // Tiles by pair: a sprite's first letter names its pair.
  const pairs = new Map();
  for (const tile of (await game.ok('list Tile')).split(' ').slice(1)) {
    const key = field(await game.ok(`find ${tile}`), 'sprite')[0];
    pairs.set(key, [...(pairs.get(key) || []), tile]);
  }
  assert.equal(pairs.size, 2, 'difficulty 1 deals two pairs');
  // In the browser the driver's frames take the page's own time, which a busy machine stretches:
  // the test waits for what the child would see, never for a number of frames.
  // A tile takes taps until it is chosen; the whole board waits while a pair is compared.
  const takesTaps = async (tile) => (await game.ok(`get ${tile} Button interactable`)) === 'ok true';
  for (const [key, tiles] of pairs) {
    assert.equal(tiles.length, 2, `pair ${key}`);
    await game.until('the board to take taps', async () => (await takesTaps(tiles[0])) && (await takesTaps(tiles[1])), 60);
    for (const tile of tiles) await game.touch(tile, `${tile} to be chosen`, async () => !(await takesTaps(tile)), 10);
  }
  await game.scene('MainScene', 90);
  assert.equal(await game.run('save Stars'), 'ok 1', 'difficulty 1 pays one star');
  await savesWritten(page);
  await load.stop();

  // Still there after a reload, and in a new tab after this one is closed.
  await page.reload();
  await game.ready();
  assert.equal(await game.run('save Stars'), 'ok 1', 'the star survives a reload');
  await page.close();
  page = await context.newPage();
  watch(page);
  await page.goto(server.url);
  game = new Game(page, trouble);
  await game.ready();
  assert.equal(await game.run('save Stars'), 'ok 1', 'the star survives a closed tab');

  // Offline: once the service worker keeps every file, the page loads with the server gone.
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.ready;
    return !!registration.active && !!navigator.serviceWorker.controller;
  }, null, { timeout: kTimeout });
  // What the browser needs to offer "Install" / "Add to Home screen": manifest, icons, the worker.
  const cdp = await context.newCDPSession(page);
  assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, [], 'the manifest reads cleanly');
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, [], 'installable');
  await cdp.detach();
  await server.stop();
  assert.ok(await refused(server.url), 'the server is stopped');
  await page.reload();
  const offlineFrame = await game.ready();
  console.log(`page load to first frame (offline, from the service worker): ${offlineFrame.toFixed(0)} ms`);
  await game.scene('Title');
  assert.equal(await game.run('save Stars'), 'ok 1', 'the star offline too');

  // A mouse works as on a desktop. The back gesture is the game's back key: one level back, from
  // the main menu to the title; at the title it ends the game as an app closes. Each gesture uses
  // up the page's history entry, which the next tap puts back.
  await game.click('StartButton', 'the main menu', () => game.inScene('MainScene'));
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await game.scene('Title');
  // A tap on the meadow, where there is nothing to press, puts the history entry back.
  await game.finger([{ x: 8, y: 760 }, { x: 9, y: 759 }]);
  await game.until('the history entry back', () => page.evaluate(() => history.state?.tinyfarm === 'tinyfarm-game'));
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await page.waitForFunction(() => !document.getElementById('ended').hidden && document.getElementById('status').hidden,
                             null, { timeout: kTimeout });
  assert.equal(await page.evaluate(() => document.getElementById('ended').innerText.trim()), '', 'nothing to read');
  assert.equal(await game.run('scene'), 'error the game has ended');

  trouble.check();
});
