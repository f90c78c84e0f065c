// The last step of the web build, once the game and every other file of the site are in
// its folder: writes the service worker with the build's digest and file list, then a
// gzip and a brotli copy beside each file a server sends compressed (a server that
// knows them sends the copy the browser accepts; see the README).
// node finish_site.mjs SITE_FOLDER SERVICE_WORKER_TEMPLATE
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [site, template] = process.argv.slice(2);
if (!site || !template) {
  console.error('usage: node finish_site.mjs SITE_FOLDER SERVICE_WORKER_TEMPLATE');
  process.exit(2);
}

// The page shows its download's progress against the sizes of its code and data.
const page = path.join(site, 'homeguard.html');
const sizes = Object.fromEntries(['homeguard.wasm', 'homeguard.data']
  .map((f) => [f, fs.statSync(path.join(site, f)).size]));
fs.writeFileSync(page, fs.readFileSync(page, 'utf8')
  .replace(/\/\*sizes\*\/.*?\/\*sizes\*\//, `/*sizes*/${JSON.stringify(sizes)}/*sizes*/`));

// Screenshots of the game that web.sh took with the native build, when it could: the
// manifest lists them, for the install prompt that shows what it installs (only that
// prompt fetches them: the service worker does not keep them).
const shots = fs.readdirSync(site).filter((f) => /^screenshot-.*\.png$/.test(f)).sort();
const manifestFile = path.join(site, 'manifest.webmanifest');
const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
if (shots.length > 0) {
  manifest.screenshots = shots.map((f) => {
    const png = fs.readFileSync(path.join(site, f));
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    return { src: f, sizes: `${w}x${h}`, type: 'image/png', form_factor: w < h ? 'narrow' : 'wide' };
  });
} else {
  delete manifest.screenshots;
}
fs.writeFileSync(manifestFile, `${JSON.stringify(manifest, null, 2)}\n`);

// What the page loads, and what it needs to install and to play offline.
const files = ['homeguard.html', 'homeguard.js', 'homeguard.wasm', 'homeguard.data', 'manifest.webmanifest',
  'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png', 'icon-maskable-512.png', 'apple-touch-icon.png'];
const digest = crypto.createHash('sha256');
for (const f of files) {
  const file = path.join(site, f);
  if (!fs.existsSync(file)) {
    console.error(`finish_site: ${file} is missing`);
    process.exit(1);
  }
  digest.update(f).update('\0').update(fs.readFileSync(file));
}
const version = digest.digest('hex').slice(0, 16);
const worker = fs.readFileSync(template, 'utf8')
  .replace('@HOMEGUARD_WEB_VERSION@', version)
  .replace('@HOMEGUARD_WEB_FILES@', JSON.stringify(files));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// Pictures are compressed already; everything else shrinks by a half or more.
const compressed = ['homeguard.html', 'homeguard.js', 'homeguard.wasm', 'homeguard.data', 'manifest.webmanifest',
  'icon.svg', 'sw.js'];
for (const f of compressed) {
  const body = fs.readFileSync(path.join(site, f));
  fs.writeFileSync(path.join(site, `${f}.gz`), zlib.gzipSync(body, { level: 9 }));
  fs.writeFileSync(path.join(site, `${f}.br`), zlib.brotliCompressSync(body, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
    },
  }));
}
console.log(`web site ${version}: ${files.length} files, compressed copies of ${compressed.length}`);
