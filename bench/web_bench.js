// The browser build's download: each file's size raw and gzipped (level 9, as a web server would
// send it), then a first visit in headless Chromium on a fresh profile: every byte the server sent
// until the service worker is active and keeps the whole site, file by file, the time from page
// load to the first frame, and when each of the game's files had arrived and each step of the start
// (the page's "tinyfarm:" performance marks) was reached. Prints figures only; asserts nothing.
//   node bench/web_bench.js [--slow] [SITE]   (SITE defaults to build/web/site; tools/build-web makes one)
// --slow visits under the browser tests' own load (tests/web/page.js slowDown: the page's processor
// slowed four times, two busy threads beside it; TINYFARM_WEB_THROTTLE and TINYFARM_WEB_BUSY set them).
// Needs tests/web's node_modules (tests/web/run, or `npm ci` in tests/web) and Debian's chromium.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve, launch, firstFrame, kTimeout, slowDown } = require('../tests/web/page.js');

const args = process.argv.slice(2);
const slow = args.includes('--slow');
const site = path.resolve(args.find((a) => a !== '--slow') || path.join(__dirname, '../build/web/site'));
const kib = (bytes) => (bytes / 1024).toFixed(0).padStart(7) + ' KiB';

function sizes() {
  console.log(`download of ${site} (raw, gzipped -9):`);
  let raw = 0, gz = 0;
  for (const file of ['tinyfarm.wasm', 'tinyfarm.data', 'tinyfarm.js', 'tinyfarm-page.js', 'index.html', 'sw.js']) {
    const body = fs.readFileSync(path.join(site, file));
    const zipped = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gz += zipped;
    console.log(`  ${file.padEnd(18)}${kib(body.length)} ${kib(zipped)}`);
  }
  console.log(`  ${'total'.padEnd(18)}${kib(raw)} ${kib(gz)}`);
}

async function firstVisit() {
  const server = await serve(site, { revalidate: true });
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tinyfarm-bench-'));
  const context = await launch(userDir, { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    const load = slow ? await slowDown(page, { throttle: 4, busy: 2 }) : null;
    if (load) console.log(`under load: the page's processor slowed ${load.rate} times, ${load.threads} busy threads beside it`);
    await page.goto(server.url);
    await firstFrame(page);
    if (load) await load.stop();
    const ms = await page.evaluate(() => window.tinyfarm.firstFrameMs());
    // Where the time went: the page's files arriving and the steps the page marks.
    const steps = await page.evaluate(() => {
      const at = {};
      for (const r of performance.getEntriesByType('resource')) {
        const file = r.name.replace(/^.*\//, '');
        if (/^tinyfarm\.(wasm|data|js)$/.test(file)) at[`${file} here`] = r.responseEnd;
      }
      for (const m of performance.getEntriesByType('mark')) {
        if (m.name.startsWith('tinyfarm:')) at[m.name.slice(9)] = m.startTime;
      }
      return Object.entries(at).sort((a, b) => a[1] - b[1]);
    });
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, null, { timeout: kTimeout });
    const byPath = new Map();
    for (const { path: p, bytes } of server.served) {
      const seen = byPath.get(p) || { times: 0, bytes: 0 };
      byPath.set(p, { times: seen.times + 1, bytes: seen.bytes + bytes });
    }
    const siteBytes = [...byPath.keys()].reduce((sum, p) => {
      const file = path.join(site, p === '/' ? 'index.html' : decodeURIComponent(p));
      return sum + fs.statSync(file).size;
    }, 0);
    const total = server.served.reduce((sum, s) => sum + s.bytes, 0);
    console.log('first visit, until the service worker keeps the site (bytes sent, uncompressed):');
    for (const [p, { times, bytes }] of [...byPath].sort((a, b) => b[1].bytes - a[1].bytes).slice(0, 6)) {
      console.log(`  ${p.padEnd(30)}${kib(bytes)}  ${times}x`);
    }
    console.log(`  ${'all'.padEnd(30)}${kib(total)}  in ${server.served.length} replies, ` +
                `${byPath.size} files of ${kib(siteBytes).trim()}`);
    console.log(`  page load to first frame: ${ms.toFixed(0)} ms`);
    console.log(`  ms since the page began to load: ${steps.map(([step, t]) => `${step} ${t.toFixed(0)}`).join(', ')}`);
  } finally {
    await context.close();
    await server.stop();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
}

sizes();
firstVisit().catch((e) => {
  console.error(e);
  process.exit(1);
});
