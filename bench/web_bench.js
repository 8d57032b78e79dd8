// The browser build's download: each file's size raw and gzipped (level 9, as a web server would
// send it), then a first visit in headless Chromium on a fresh profile: every byte the server sent
// until the service worker is active and keeps the whole site, file by file, and the time from page
// load to the first frame. Prints figures only; asserts nothing.
//   node bench/web_bench.js [SITE]     (SITE defaults to build/web/site; tools/build-web makes one)
// Needs tests/web's node_modules (tests/web/run, or `npm ci` in tests/web) and Debian's chromium.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve, launch, firstFrame, kTimeout } = require('../tests/web/page.js');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../build/web/site'));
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
    await page.goto(server.url);
    await firstFrame(page);
    const ms = await page.evaluate(() => window.tinyfarm.firstFrameMs());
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
