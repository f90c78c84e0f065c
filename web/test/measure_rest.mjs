// What a screen at rest costs in headless Chromium: the title screen left alone against
// the floor page (floor/homeguard.html: the same canvas drawing one full-screen texture a
// frame), one after the other in one run, each for the same seconds after a few to settle.
// Counts the processor time of the browser's processes on each profile (the GPU process
// draws the canvas, the renderer runs the page) per second of wall time, and the frames
// the page drew on its canvas. Prints one JSON object.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, site, visit } from './page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const seconds = Number(process.env.HOMEGUARD_MEASURE_SECONDS || 10);
const settle = 4;

// Processor milliseconds the browser's processes on `dir` have used so far, all kinds together.
function processorMs(dir) {
  const tick = 1000 / Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
  let used = 0;
  for (const pid of fs.readdirSync('/proc').filter((d) => /^[0-9]+$/.test(d))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/).includes(`--user-data-dir=${dir}`)) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      used += (Number(fields[11]) + Number(fields[12])) * tick;
    } catch {
      // the process ended meanwhile
    }
  }
  return used;
}

// Counts the canvas's draws: every WebGL draw call and clear the page makes.
function countDraws() {
  window.canvasDraws = 0;
  for (const ctx of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!ctx) continue;
    for (const name of ['drawArrays', 'drawElements', 'clear']) {
      const real = ctx.prototype[name];
      ctx.prototype[name] = function (...args) {
        window.canvasDraws += 1;
        return real.apply(this, args);
      };
    }
  }
}

async function measure(folder) {
  const { server, origin } = await serve(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-rest-'));
  const v = await visit(profile, origin, { script: countDraws });
  try {
    await new Promise((r) => setTimeout(r, settle * 1000));
    const draws0 = await v.page.evaluate(() => window.canvasDraws);
    const used0 = processorMs(profile);
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const wall = (Date.now() - t0) / 1000;
    const used = processorMs(profile) - used0;
    const draws = (await v.page.evaluate(() => window.canvasDraws)) - draws0;
    return { corePct: Math.round((used / wall / 10) * 10) / 10, drawCallsPerSecond: Math.round(draws / wall) };
  } finally {
    await v.context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const floor = await measure(path.join(here, 'floor'));
const title = await measure(site);
console.log(JSON.stringify({ seconds, floor, title, ratio: Math.round((title.corePct / floor.corePct) * 1000) / 1000 }));
