// Drives the browser build in headless Chromium on a phone-sized touch viewport: the
// page loads and draws, a tap on PLAY and START starts a run, a held finger fires and
// kills, and a second visit in the same browser profile shows the kills kept.
// The site folder is $HOMEGUARD_WEB_SITE (default: build-web/site of this tree).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { look, press, serve, storedProgress, sweep, visit } from './page.mjs';

let server;
let origin;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-profile-'));

before(async () => {
  ({ server, origin } = await serve());
});

after(() => {
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

test('a run starts by touch, a held finger kills, and the kills are kept for the next visit', async (t) => {
  const first = await visit(profile, origin);
  try {
    await t.test('the title screen is drawn', async () => {
      const title = await look(first.page, 'title');
      assert.ok(title.colours > 20, `a blank screen: ${title.colours} colours`);
    });
    await t.test('PLAY and START start a run with no kills yet', async () => {
      await press(first, 'play');
      const run = await press(first, 'start');
      assert.equal(run.red, 0, 'a fresh profile has no kills on its bar');
    });
    await t.test('a held finger sweeping the field fires and kills', async () => {
      await sweep(first, 'a kill stored in IndexedDB',
        async () => (await storedProgress(first.page)).includes('SaveCountKillsWholGame'));
      const fired = await look(first.page, 'fired');
      assert.ok(fired.red > 0, 'the kill bar shows the kill');
    });
    assert.deepEqual(first.errors, []);
  } finally {
    await first.context.close();
  }

  const second = await visit(profile, origin);
  try {
    await t.test('the next visit shows the kills on the bar', async () => {
      await press(second, 'play-again');
      const run = await press(second, 'start-again');
      assert.ok(run.red > 0, 'the kill bar is empty: progress was not kept');
    });
    assert.deepEqual(second.errors, []);
  } finally {
    await second.context.close();
  }
});
