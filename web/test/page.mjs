// Shared by the browser test and the measurement: a local server for the site folder,
// a phone-sized headless Chromium on a browser profile, and a finger on the page.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const site = process.env.HOMEGUARD_WEB_SITE || path.resolve(here, '../../build-web/site');
export const shots = process.env.HOMEGUARD_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-shots-'));
export const patience = 120_000;  // generous: a shared 2-core machine draws on a software GPU

// The viewport of a common phone, in CSS pixels, at its pixel ratio.
export const phone = { width: 393, height: 852, scale: 3 };
// Where the buttons sit on that phone: PLAY and START share the spot.
const buttonSpot = { x: 196, y: 528 };

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves a folder (the site folder unless told) on a free port of the loopback address;
// resolves to { server, origin }. With `server.hang` set, it takes requests and never
// answers them, as a captive portal or a signal too weak to carry anything.
export async function serve(folder = site) {
  if (!fs.existsSync(path.join(folder, 'homeguard.html'))) throw new Error(`no web build in ${folder} (run ./web.sh)`);
  const server = http.createServer((req, res) => {
    if (server.hang) return;
    const file = path.join(folder, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!file.startsWith(folder)) {
      res.writeHead(403).end();
      return;
    }
    // As the README says to serve the site: the compressed copy the browser accepts.
    const accepts = String(req.headers['accept-encoding'] || '');
    const copy = [['br', '.br'], ['gzip', '.gz']].find(([name, ext]) => accepts.includes(name) && fs.existsSync(file + ext));
    fs.readFile(copy ? file + copy[1] : file, (err, body) => {
      const headers = { 'content-type': types[path.extname(file)] || 'application/octet-stream' };
      if (copy) headers['content-encoding'] = copy[0];
      if (err) res.writeHead(404).end();
      else res.writeHead(200, headers).end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not on PATH (apt-get install chromium)');
}

// One visit: a browser on `profile`, the page loaded up to its main loop. `init` (a
// function and its argument) runs in the page before any of the page's own scripts;
// `query` goes after the page's address (`?scale=2` holds the canvas's scale).
// `prepare(context, page)` runs before the page is asked for (a throttled link, say).
export async function visit(profile, origin, init, query = '', wait = patience, prepare = null) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args,
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale,
    hasTouch: true, isMobile: true,
  });
  if (init) await context.addInitScript(init.script, init.arg);
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  const said = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => said.push(m.text()));
  if (prepare) await prepare(context, page);
  await page.goto(`${origin}/homeguard.html${query}`);
  await page.waitForFunction(() => performance.getEntriesByName('homeguard-main-loop').length > 0, null,
    { timeout: wait });
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, errors, said };
}

// The screen as the player sees it: how many colours it has, a coarse grid of
// brightness to tell one screen from another, and how much of the kill bar's fill
// colour shows in the top fifth; `field` tells any change of a pixel in the field
// where the enemies walk, away from the counters and buttons that animate on their own
// and below the gifts' lane (a gift drifts on even while the game is paused).
export async function look(page, name) {
  const png = await page.screenshot({ path: path.join(shots, `${name}.png`) });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    const grid = new Array(64).fill(0);
    let red = 0;
    let field = 0;
    for (let y = Math.floor(c.height * 0.25); y < c.height * 0.75; y += 1) {
      for (let x = 0; x < c.width * 0.8; x += 1) {
        const i = (y * c.width + x) * 4;
        field = (Math.imul(field, 31) + ((d[i] << 16) | (d[i + 1] << 8) | d[i + 2])) | 0;
      }
    }
    for (let y = 0; y < c.height; y += 2) {
      for (let x = 0; x < c.width; x += 2) {
        const i = (y * c.width + x) * 4;
        colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        grid[Math.floor((y * 8) / c.height) * 8 + Math.floor((x * 8) / c.width)] += d[i] + d[i + 1] + d[i + 2];
        if (y < c.height / 5 && Math.abs(d[i] - 232) < 16 && Math.abs(d[i + 1] - 86) < 16 && Math.abs(d[i + 2] - 58) < 16) red += 1;
      }
    }
    return { colours: colours.size, field, grid: grid.map((v) => Math.round(v / ((c.width * c.height) / 256))), red };
  }, png.toString('base64'));
}

export function differs(a, b) {
  return a.grid.some((v, i) => Math.abs(v - b.grid[i]) > 24);
}

export async function until(what, check) {
  const deadline = Date.now() + patience;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) throw new Error(`gave up waiting: ${what}`);
  }
}

export async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: point ? [point] : [] });
}

// Taps the button spot, then waits for the screen to change (the press lands on a later frame).
export async function press(v, name) {
  const before = await look(v.page, `${name}-before`);
  await touch(v.cdp, 'touchStart', buttonSpot);
  await touch(v.cdp, 'touchEnd');
  return until(`the screen to change after ${name}`, async () => {
    const now = await look(v.page, `${name}-after`);
    return differs(before, now) ? now : null;
  });
}

// The progress files as the page has copied them to IndexedDB: { path: contents as
// one byte a character }.
export function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const files = {};
    const open = indexedDB.open('/libsdl');
    open.onerror = () => resolve(files);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        resolve(files);
        return;
      }
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          resolve(files);
          return;
        }
        if (c.value.contents) files[c.key] = new TextDecoder('latin1').decode(c.value.contents);
        c.continue();
      };
      cursor.onerror = () => resolve(files);
    };
  }));
}

// The progress files as the page has copied them to IndexedDB, as one string.
export async function storedProgress(page) {
  return Object.values(await storedFiles(page)).join('');
}

// Asks the page for a copy of its progress to IndexedDB, as it does every few seconds;
// resolves to the IndexedDB transactions that the copy opened at once (none: no copy).
export function copiesStarted(page) {
  return page.evaluate(() => {
    const open = IDBDatabase.prototype.transaction;
    let opened = 0;
    IDBDatabase.prototype.transaction = function (...args) {
      opened += 1;
      return open.apply(this, args);
    };
    try {
      Module.saveFiles();
    } finally {
      IDBDatabase.prototype.transaction = open;
    }
    return opened;
  });
}

// The browser hides the page (another app, the lock screen) or shows it again. A
// headless browser never hides its pages itself, so the page is told as a browser tells it.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Waits for `count` frames of the browser, however long they take.
export function frames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const tick = () => (--n > 0 ? requestAnimationFrame(tick) : resolve());
    requestAnimationFrame(tick);
  }), count);
}

// Holds a finger on the lower field and sweeps it from side to side until `done` says so.
export async function sweep(v, what, done) {
  const y = phone.height * 0.7;
  await touch(v.cdp, 'touchStart', { x: phone.width / 2, y });
  let step = 0;
  await until(what, async () => {
    step += 1;
    await touch(v.cdp, 'touchMove', { x: phone.width * (0.5 + 0.4 * Math.sin(step / 6)), y });
    return done();
  });
  await touch(v.cdp, 'touchEnd');
}
