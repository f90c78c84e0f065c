// The page keeps the screen awake only during a run: headless Chromium's own wake lock is
// replaced by one that records what the page asks, and the page is driven from the title
// into a run and onto the pause screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { phone, press, serve, touch, until, visit } from './page.mjs';

// Runs in the page first: a wake lock that logs each request and release.
function recordWakeLock() {
  window.wakeLog = [];
  const lock = () => {
    const listeners = [];
    return {
      released: false,
      addEventListener: (type, f) => listeners.push(f),
      release() {
        this.released = true;
        window.wakeLog.push('release');
        listeners.forEach((f) => f());
        return Promise.resolve();
      },
    };
  };
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: { request: (type) => { window.wakeLog.push(`request ${type}`); return Promise.resolve(lock()); } },
  });
}

const log = (v) => v.page.evaluate(() => window.wakeLog.join(', '));

test('the screen is kept awake during a run, and let sleep on the title and the pause screen', async () => {
  const { server, origin } = await serve();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-wake-'));
  const v = await visit(profile, origin, { script: recordWakeLock }, '?scale=2');
  try {
    await new Promise((r) => setTimeout(r, 2000));
    assert.equal(await log(v), '', 'the title asks for nothing');
    await press(v, 'wake-play');
    await press(v, 'wake-start');
    await until('the run to ask for the wake lock', async () => (await log(v)) === 'request screen');
    // The pause button, top right: 62 reference pixels in from the corner.
    const k = phone.width / 720;
    const pause = { x: phone.width - 62 * k, y: 62 * k };
    await touch(v.cdp, 'touchStart', pause);
    await touch(v.cdp, 'touchEnd');
    await until('the pause screen to let the screen sleep', async () => (await log(v)) === 'request screen, release');
    assert.deepEqual(v.errors, []);
  } finally {
    await v.context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
