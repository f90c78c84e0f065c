// Measures the browser build on headless Chromium's software GPU: the download sizes
// (gzipped, as a server would send them), the time from load to the main loop, and the
// frame intervals of a steady run with a finger held down, with the time each frame
// spends in the page's own code (the game's step; the rest is the browser drawing), and
// the processor time the browser's processes spend a frame.
// The run is a busy one: the page starts on progress made by the native build's
// `homeguard sim` ($HOMEGUARD_NATIVE, default build/homeguard) with every stage's
// kill threshold passed ($HOMEGUARD_MEASURE_KILLS, default 1000; 0 starts fresh), so
// every kind of enemy comes. The canvas's scale follows the frames as it does for a
// player, and `widths` tells when its width changed (seconds, pixels);
// $HOMEGUARD_MEASURE_SCALE holds it instead. Prints one JSON object; the run's last
// screen is measure-end.png in the shots folder.
// `node measure.mjs floor` measures the floor instead, the same way: a bare page of the
// same canvas that draws one full-screen texture a frame (floor/homeguard.html), what no
// frame of the game can beat on this browser and machine; at the sharpest scale, or at
// $HOMEGUARD_MEASURE_SCALE.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { look, press, serve, site, sweep, visit } from './page.mjs';

const seconds = Number(process.env.HOMEGUARD_MEASURE_SECONDS || 20);
const floor = process.argv[2] === 'floor';
const here = path.dirname(fileURLToPath(import.meta.url));
const sizes = {};
for (const f of floor ? [] : ['homeguard.wasm', 'homeguard.data', 'homeguard.js', 'homeguard.html']) {
  const body = fs.readFileSync(path.join(site, f));
  sizes[f] = {
    bytes: body.length, gzipped: zlib.gzipSync(body, { level: 9 }).length,
    brotli: fs.existsSync(path.join(site, `${f}.br`)) ? fs.statSync(path.join(site, `${f}.br`)).size : null,
  };
}

const { server, origin } = await serve(floor ? path.join(here, 'floor') : site);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-measure-'));
const kills = Number(process.env.HOMEGUARD_MEASURE_KILLS ?? 1000);
const native = process.env.HOMEGUARD_NATIVE || path.resolve(here, '../../build/homeguard');

// A progress file with `count` kills, as the native game writes it.
function progressWithKills(count) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-busy-'));
  try {
    const file = path.join(dir, 'progress.db');
    execFileSync(native, ['sim', '--store', file], { input: `store set-float SaveCountKillsWholGame ${count}\n` });
    return [...fs.readFileSync(file)];
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Runs in the page before its own scripts. Times every frame callback the page asks
// for (the game's step) and when each came, so a frame the game skips (its loop held
// while the progress is copied) shows as a long game frame; the measurement's own frame
// counter asks the browser directly.
// With `bytes`, puts them where the page's IndexedDB folder keeps the progress file, in
// the layout the page's file system stores: the page's own load opens the database
// after this and reads it after this write.
function preparePage(bytes) {
  window.scriptMs = [];
  window.gameFrames = [];
  const request = window.requestAnimationFrame.bind(window);
  window.untimedAnimationFrame = request;
  window.requestAnimationFrame = (callback) => request((now) => {
    const start = performance.now();
    window.gameFrames.push(now);
    callback(now);
    window.scriptMs.push(performance.now() - start);
    if (window.firstFrameMs === undefined && performance.getEntriesByName('homeguard-main-loop').length > 0) {
      window.firstFrameMs = performance.now();
    }
  });
  if (!bytes) return;
  const open = indexedDB.open('/libsdl', 21);
  open.onupgradeneeded = () => {
    open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
  };
  open.onsuccess = () => {
    const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
    const now = new Date();
    files.put({ timestamp: now, mode: 0o40755 }, '/libsdl/Homeguard');
    files.put({ timestamp: now, mode: 0o40755 }, '/libsdl/Homeguard/Homeguard');
    files.put({ timestamp: now, mode: 0o100644, contents: new Uint8Array(bytes) }, '/libsdl/Homeguard/Homeguard/progress.db');
  };
}

// The processor time (ms) that the browser's processes on `profile` have used so far, by
// kind: the GPU process draws the canvas (on the software GPU, in its threads), the
// renderer runs the page. Unlike frame intervals this hardly depends on what else the
// machine runs. Read from /proc; empty where there is none.
function processorMs(dir) {
  const used = {};
  if (!fs.existsSync('/proc/self/stat')) return used;
  const tick = 1000 / Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
  for (const pid of fs.readdirSync('/proc').filter((d) => /^[0-9]+$/.test(d))) {
    try {
      // Chromium's child processes rewrite their command line as one line with spaces.
      const args = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
      if (!args.includes(`--user-data-dir=${dir}`)) continue;
      const kind = (args.find((a) => a.startsWith('--type=')) || '--type=browser').slice(7);
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      used[kind] = (used[kind] || 0) + (Number(fields[11]) + Number(fields[12])) * tick;
    } catch {
      // the process ended meanwhile
    }
  }
  return used;
}

// HOMEGUARD_MEASURE_LINK=slow loads the page over a phone's weak link, as Chromium's
// devtools emulate it: 1.6 Mbps down, 750 kbps up, 150 ms each way, the processor four
// times slower while it loads (HOMEGUARD_MEASURE_CPU sets the factor).
const slow = process.env.HOMEGUARD_MEASURE_LINK === 'slow';
const cpu = Number(process.env.HOMEGUARD_MEASURE_CPU || 4);
let throttled = null;
async function throttle(context, page) {
  if (!slow) return;
  throttled = await context.newCDPSession(page);
  await throttled.send('Network.enable');
  await throttled.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
  });
  await throttled.send('Emulation.setCPUThrottlingRate', { rate: cpu });
}

const heldScale = process.env.HOMEGUARD_MEASURE_SCALE;
const v = await visit(profile, origin, { script: preparePage, arg: kills > 0 && !floor ? progressWithKills(kills) : null },
  heldScale ? `?scale=${heldScale}` : '', 300_000, throttle);
try {
  const mainLoop = await v.page.evaluate(() => performance.getEntriesByName('homeguard-main-loop')[0].startTime);
  // The title's first frame: the end of the first frame callback after the game's loop
  // began (the page asks for frames of its own before, while it loads).
  const firstFrame = await v.page.evaluate(() => new Promise((resolve) => {
    const wait = () => (window.firstFrameMs !== undefined ? resolve(window.firstFrameMs) : setTimeout(wait, 20));
    wait();
  }));
  // Play is measured on the machine's own speed, the link as it is.
  if (throttled) await throttled.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  if (!floor) {
    await press(v, 'measure-play');
    await press(v, 'measure-start');
  }
  await v.page.evaluate(() => {
    window.intervals = [];
    window.scriptMs = [];
    window.gameFrames = [];
    window.widths = [];
    const canvas = document.getElementById('canvas');
    const start = performance.now();
    let last = start;
    const tick = (now) => {
      window.intervals.push(now - last);
      last = now;
      if (window.widths.length === 0 || window.widths[window.widths.length - 1][1] !== canvas.width) {
        window.widths.push([Math.round((now - start) / 100) / 10, canvas.width]);
      }
      window.untimedAnimationFrame(tick);
    };
    window.untimedAnimationFrame(tick);
  });
  const end = Date.now() + seconds * 1000;
  const usedBefore = processorMs(profile);
  await sweep(v, 'the measured run', async () => Date.now() > end);
  const usedAfter = processorMs(profile);
  // Read before the screenshot, which holds the page's frames while it is taken.
  const inOrder = await v.page.evaluate(() => window.intervals.slice(1));
  const intervals = [...inOrder].sort((a, b) => a - b);
  // When the missed frames came, in seconds into the run: a cluster at a change of
  // scale or at the start tells a different story from frames missed at random.
  let clock = 0;
  const late = [];
  for (const x of inOrder) {
    clock += x;
    if (x > 16.7 + 1) late.push([Math.round(clock / 100) / 10, Math.round(x * 10) / 10]);
  }
  const script = (await v.page.evaluate(() => window.scriptMs)).sort((a, b) => a - b);
  const game = (await v.page.evaluate(() => window.gameFrames.slice(1).map((t, i) => t - window.gameFrames[i])))
    .sort((a, b) => a - b);
  const canvas = await v.page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
  const widths = await v.page.evaluate(() => window.widths);
  await look(v.page, floor ? 'measure-floor-end' : 'measure-end');
  const at = (q, list = intervals) => Math.round(list[Math.min(list.length - 1, Math.floor(q * list.length))] * 10) / 10;
  // Intervals come in whole frames of the browser's clock: over 17.7 ms is a frame missed.
  const spread = (list) => ({
    count: list.length, p50: at(0.5, list), p95: at(0.95, list), p99: at(0.99, list), max: at(1, list),
    over16_7: list.filter((x) => x > 16.7 + 1).length,
  });
  console.log(JSON.stringify({
    page: floor ? 'floor' : 'game', link: slow ? `1.6 Mbps, 150 ms, cpu x${cpu} while loading` : 'local', canvas, widths, sizes,
    mainLoopMs: Math.round(mainLoop), firstFrameMs: Math.round(firstFrame),
    frames: spread(intervals), late, gameFrames: spread(game),
    processorMsPerFrame: Object.fromEntries(Object.keys(usedAfter)
      .map((k) => [k, Math.round(((usedAfter[k] - (usedBefore[k] || 0)) / intervals.length) * 100) / 100])),
    scriptMs: { p50: at(0.5, script), p95: at(0.95, script), max: at(1, script) },
  }, null, 1));
} finally {
  await v.context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
