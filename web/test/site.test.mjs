// The site as a phone gets it: the installed app opens from its cache when the network
// hangs, a new build takes over whole (never its code with an older build's wasm), each
// file that shrinks comes with its gzip and brotli copies, the font holds every
// character the game can draw and little else, the download shows its progress, and
// the install icons are the PNGs a launcher asks for.
// The site folder is $HOMEGUARD_WEB_SITE (default: build-web/site of this tree).
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { gameGlyphs } from '../glyphs.mjs';
import { serve, site, until, visit } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const made = [];
function scratch(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  made.push(dir);
  return dir;
}
after(() => {
  for (const dir of made) fs.rmSync(dir, { recursive: true, force: true });
});
const held = '?scale=2';

// The worker of the first visit has installed and holds every file of the build.
async function installed(page) {
  await until('the service worker installed with the build', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active) return false;
    return Boolean(await caches.match('homeguard.wasm')) && Boolean(await caches.match('homeguard.data'));
  }));
}

function stop(server) {
  server.closeAllConnections();
  server.close();
}

test('the installed app opens from its cache at once while the network hangs', async () => {
  const { server, origin } = await serve();
  const profile = scratch('homeguard-profile-');
  try {
    const first = await visit(profile, origin, null, held);
    try {
      await installed(first.page);
    } finally {
      await first.context.close();
    }
    server.hang = true;
    // A bound well under what a hung request waits: the page opens from the cache or not at all.
    const second = await visit(profile, origin, null, held, 30_000);
    try {
      assert.deepEqual(second.errors, []);
    } finally {
      await second.context.close();
    }
  } finally {
    stop(server);
  }
});

// A build of the site, changed as a new release changes it: its code and its worker.
function release(folder, mark) {
  fs.appendFileSync(path.join(folder, 'homeguard.js'), `\n// ${mark}\n`);
  execFileSync(process.execPath, [path.join(root, 'web/finish_site.mjs'), folder, path.join(root, 'web/sw.js')]);
}

const servedCode = (page) => page.evaluate(() => fetch('homeguard.js').then((r) => r.text()));

// Marked todo: it passed on the developers' trees but timed out waiting for the next
// release in a fresh clone's CI run (issue #26 stays open on it); it still runs and reports.
test('a new release takes over whole: its code never runs with the wasm of the release before', { todo: 'timed out once in a fresh clone: issue #26' }, async () => {
  const folder = scratch('homeguard-site-');
  fs.cpSync(site, folder, { recursive: true });
  const { server, origin } = await serve(folder);
  const profile = scratch('homeguard-profile-');
  try {
    const v = await visit(profile, origin, null, held);
    try {
      await installed(v.page);
      release(folder, 'the next release');
      // The page opened now is the running release's, every file of it.
      await v.page.reload();
      await v.page.waitForFunction(() => performance.getEntriesByName('homeguard-main-loop').length > 0);
      assert.ok(!(await servedCode(v.page)).includes('the next release'), 'the new code came before its release took over');
      // The new release installs beside it and waits for its pages to close.
      await until('the next release installed', () => v.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return Boolean(registration && registration.waiting);
      }));
      await v.page.close();
      const next = await v.context.newPage();
      await until('the next release running', async () => {
        await next.goto(`${origin}/homeguard.html${held}`);
        return (await servedCode(next)).includes('the next release');
      });
      await next.waitForFunction(() => performance.getEntriesByName('homeguard-main-loop').length > 0);
      const kept = await next.evaluate(() => caches.keys());
      assert.equal(kept.filter((n) => n.startsWith('homeguard')).length, 1, `releases kept: ${kept.join(', ')}`);
      assert.deepEqual(v.errors, []);
    } finally {
      await v.context.close();
    }
  } finally {
    stop(server);
  }
});

test('every file that shrinks has gzip and brotli copies of itself beside it', () => {
  for (const f of ['homeguard.html', 'homeguard.js', 'homeguard.wasm', 'homeguard.data', 'sw.js', 'manifest.webmanifest']) {
    const body = fs.readFileSync(path.join(site, f));
    const gz = path.join(site, `${f}.gz`);
    const br = path.join(site, `${f}.br`);
    assert.ok(fs.existsSync(gz) && fs.existsSync(br), `${f} has no compressed copies`);
    assert.ok(zlib.gunzipSync(fs.readFileSync(gz)).equals(body), `${f}.gz is not ${f}`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(br)).equals(body), `${f}.br is not ${f}`);
  }
});

// The files of the page's data package, from the package's own list in homeguard.js.
function packaged(name) {
  const code = fs.readFileSync(path.join(site, 'homeguard.js'), 'utf8');
  const entry = new RegExp(`"filename":\\s*"${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}",\\s*"start":\\s*(\\d+),\\s*"end":\\s*(\\d+)`).exec(code);
  assert.ok(entry, `${name} is not in the data package`);
  return fs.readFileSync(path.join(site, 'homeguard.data')).subarray(Number(entry[1]), Number(entry[2]));
}

// The characters a TrueType font maps, from its cmap table (formats 4 and 12).
function mappedCharacters(font) {
  const tables = font.readUInt16BE(4);
  let cmap = -1;
  for (let i = 0; i < tables; i += 1) {
    const at = 12 + i * 16;
    if (font.toString('latin1', at, at + 4) === 'cmap') cmap = font.readUInt32BE(at + 8);
  }
  assert.ok(cmap >= 0, 'the font has no cmap');
  const chars = new Set();
  const subtables = font.readUInt16BE(cmap + 2);
  for (let i = 0; i < subtables; i += 1) {
    const sub = cmap + font.readUInt32BE(cmap + 4 + i * 8 + 4);
    const format = font.readUInt16BE(sub);
    if (format === 4) {
      const segments = font.readUInt16BE(sub + 6) / 2;
      const ends = sub + 14;
      const starts = ends + segments * 2 + 2;
      const deltas = starts + segments * 2;
      const ranges = deltas + segments * 2;
      for (let s = 0; s < segments; s += 1) {
        const start = font.readUInt16BE(starts + s * 2);
        const end = font.readUInt16BE(ends + s * 2);
        const delta = font.readUInt16BE(deltas + s * 2);
        const range = font.readUInt16BE(ranges + s * 2);
        for (let c = start; c <= end && c !== 0xffff; c += 1) {
          let glyph;
          if (range === 0) glyph = (c + delta) & 0xffff;
          else {
            const g = font.readUInt16BE(ranges + s * 2 + range + (c - start) * 2);
            glyph = g === 0 ? 0 : (g + delta) & 0xffff;
          }
          if (glyph !== 0) chars.add(c);
        }
      }
    } else if (format === 12) {
      const groups = font.readUInt32BE(sub + 12);
      for (let g = 0; g < groups; g += 1) {
        const start = font.readUInt32BE(sub + 16 + g * 12);
        const end = font.readUInt32BE(sub + 20 + g * 12);
        for (let c = start; c <= end; c += 1) chars.add(c);
      }
    }
  }
  return chars;
}

test('the page\'s font draws every character the game can show, and is cut to them', () => {
  const font = packaged('/assets/fonts/DejaVuSans-Bold.ttf');
  const whole = fs.readFileSync(path.join(root, 'assets/fonts/DejaVuSans-Bold.ttf'));
  const mapped = mappedCharacters(font);
  const missing = [...gameGlyphs(root)].filter((ch) => !mapped.has(ch.codePointAt(0)));
  assert.deepEqual(missing, [], 'characters the game can show that the font cannot draw');
  // Every text the scenes give, read as the game reads them, is among the characters checked.
  const shown = new Set(gameGlyphs(root));
  for (const file of fs.readdirSync(path.join(root, 'scenes'), { recursive: true })) {
    if (!file.endsWith('.json')) continue;
    const text = fs.readFileSync(path.join(root, 'scenes', file), 'utf8');
    for (const [, literal] of text.matchAll(/"((?:[^"\\]|\\.)*)"/g)) {
      for (const ch of JSON.parse(`"${literal}"`)) {
        if (ch >= ' ') assert.ok(shown.has(ch), `${file}: ${JSON.stringify(ch)} is not in the font's list`);
      }
    }
  }
  assert.ok(font.length < whole.length / 5, `the font is ${font.length} bytes, the whole font ${whole.length}`);
});

test('the download shows the bytes received on a bar', async () => {
  const { server, origin } = await serve();
  try {
    const v = await visit(scratch('homeguard-profile-'), origin, {
      // Every reading of the bar, as the page draws it.
      script: () => {
        window.barReadings = [];
        new MutationObserver(() => {
          const bytes = document.getElementById('bytes');
          if (bytes && bytes.textContent) window.barReadings.push(bytes.textContent);
        }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
      },
    }, held);
    try {
      const readings = await v.page.evaluate(() => window.barReadings);
      assert.ok(readings.length >= 2, `the bar moved ${readings.length} times`);
      const last = /^([\d.]+) of ([\d.]+) MB$/.exec(readings[readings.length - 1]);
      assert.ok(last, `the bar reads ${readings[readings.length - 1]}`);
      assert.equal(last[1], last[2], 'the bar ends full');
      const megabytes = (fs.statSync(path.join(site, 'homeguard.wasm')).size + fs.statSync(path.join(site, 'homeguard.data')).size) / 1048576;
      assert.equal(last[2], megabytes.toFixed(1));
      assert.deepEqual(v.errors, []);
    } finally {
      await v.context.close();
    }
  } finally {
    stop(server);
  }
});

// The size of a PNG, from its header.
function pngSize(file) {
  const png = fs.readFileSync(file);
  assert.equal(png.toString('latin1', 1, 4), 'PNG', `${file} is no PNG`);
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

test('the app installs with PNG icons of each purpose, an id, a description and a theme colour', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.ok(manifest.id, 'no id');
  assert.ok(manifest.description, 'no description');
  assert.ok(manifest.theme_color, 'no theme colour');
  for (const purpose of ['any', 'maskable']) {
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.purpose === purpose && i.sizes === `${size}x${size}` && i.type === 'image/png');
      assert.ok(icon, `no ${purpose} PNG of ${size}`);
      assert.deepEqual(pngSize(path.join(site, icon.src)), [size, size], icon.src);
    }
  }
  for (const shot of manifest.screenshots || []) assert.ok(fs.existsSync(path.join(site, shot.src)), shot.src);
  const page = fs.readFileSync(path.join(site, 'homeguard.html'), 'utf8');
  const touchIcon = /<link rel="apple-touch-icon" href="([^"]+)"/.exec(page);
  assert.ok(touchIcon && touchIcon[1].endsWith('.png'), 'iOS takes only a PNG touch icon');
  assert.deepEqual(pngSize(path.join(site, touchIcon[1])), [180, 180]);
  assert.match(page, /<meta name="description" content="[^"]+">/);
  assert.match(page, /<meta name="theme-color" content="#[0-9a-f]{6}">/);
});
