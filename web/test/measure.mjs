// Measures the browser build on headless Chromium's software GPU: the download sizes
// (gzipped, as a server would send them), the time from load to the main loop, and the
// frame intervals of a steady run with a finger held down. Prints one JSON object.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { press, serve, site, sweep, visit } from './page.mjs';

const seconds = Number(process.env.HOMEGUARD_MEASURE_SECONDS || 20);
const sizes = {};
for (const f of ['homeguard.wasm', 'homeguard.data', 'homeguard.js', 'homeguard.html']) {
  const body = fs.readFileSync(path.join(site, f));
  sizes[f] = { bytes: body.length, gzipped: zlib.gzipSync(body, { level: 9 }).length };
}

const { server, origin } = await serve();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-measure-'));
const v = await visit(profile, origin);
try {
  const mainLoop = await v.page.evaluate(() => performance.getEntriesByName('homeguard-main-loop')[0].startTime);
  await press(v, 'measure-play');
  await press(v, 'measure-start');
  await v.page.evaluate(() => {
    window.intervals = [];
    let last = performance.now();
    const tick = (now) => {
      window.intervals.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const end = Date.now() + seconds * 1000;
  await sweep(v, 'the measured run', async () => Date.now() > end);
  const intervals = (await v.page.evaluate(() => window.intervals.slice(1))).sort((a, b) => a - b);
  const at = (q) => Math.round(intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))] * 10) / 10;
  console.log(JSON.stringify({
    sizes, mainLoopMs: Math.round(mainLoop),
    frames: { count: intervals.length, p50: at(0.5), p95: at(0.95), p99: at(0.99), max: at(1), over16_7: intervals.filter((x) => x > 16.7 + 1).length },
  }, null, 1));
} finally {
  await v.context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
