// Drives the browser build in headless Chromium on a phone-sized touch viewport: the
// page loads and draws, a tap on PLAY and START starts a run, a held finger fires and
// kills, and a second visit in the same browser profile shows the kills kept. No copy
// of the progress to IndexedDB holds the game's frames. Hiding the page pauses the run
// and copies its progress at once; a browser whose IndexedDB never answers still
// plays, says that progress is not kept, and writes nothing. Frames that come late
// lower the canvas's scale, and the game plays on at it.
// The site folder is $HOMEGUARD_WEB_SITE (default: build-web/site of this tree).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  copiesStarted, differs, frames, look, phone, press, serve, setHidden, storedFiles, storedProgress, sweep, touch, until, visit,
} from './page.mjs';

let server;
let origin;
const profiles = [];
function freshProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-profile-'));
  profiles.push(dir);
  return dir;
}
const killKey = 'SaveCountKillsWholGame';
// The pictures compared below are drawn at one canvas scale, held: the scale's own
// changes with the frames are the last test's.
const held = '?scale=2';

before(async () => {
  ({ server, origin } = await serve());
});

after(() => {
  server.close();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});

test('a run starts by touch, a held finger kills, and the kills are kept for the next visit', async (t) => {
  const profile = freshProfile();
  const first = await visit(profile, origin, null, held);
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
    // The bar spans thresholds hundreds of kills away: a few kills make its first pixels.
    // A kill or two can be a sliver the next visit's lower scale blends away, so the
    // finger fires on until the fill is a few columns wide (a kill's column is ~11 pixels).
    await t.test('a held finger sweeping the field fires and kills', async () => {
      await sweep(first, 'kills on the bar', async () => (await look(first.page, 'fired')).red >= 44);
    });
    await t.test('leaving the page copies every kill to IndexedDB', async () => {
      await setHidden(first.page, true);
      await until('the checkpointed store copied to IndexedDB', async () => {
        const kept = progressFiles(await storedFiles(first.page));
        return kept.log === '' && kept.db.includes(killKey);
      });
    });
    assert.deepEqual(first.errors, []);
  } finally {
    await first.context.close();
  }

  const second = await visit(profile, origin, null, '?scale=1.25');
  try {
    await t.test('the next visit, drawn at the lowest scale, shows the kills on the bar', async () => {
      await press(second, 'play-again');
      await press(second, 'start-again');
      // The first frame that differs can be START's own pressed look, with the start
      // screen still dimming the bar: the kept kills are looked for until the run shows.
      await until('the kept kills on the bar: progress was not kept if they never show',
        async () => (await look(second.page, 'kept-kills')).red > 0);
    });
    assert.deepEqual(second.errors, []);
  } finally {
    await second.context.close();
  }
});

// The kill count is banked in the store's log first; the files as IndexedDB holds them.
function progressFiles(files) {
  const db = Object.keys(files).find((p) => p.endsWith('/progress.db'));
  return { db: db ? files[db] : '', log: files[`${db}-wal`] || '' };
}

// A phone's IndexedDB can take a good part of a second to write: the game must not
// stand still for it. IndexedDB is kept busy here by a transaction of the test's own,
// which the page's save must wait behind, while the frames are counted.
test('a save of the progress to IndexedDB holds none of the game\'s frames', async () => {
  const v = await visit(freshProfile(), origin, null, held);
  try {
    await frames(v.page, 30);
    const save = await v.page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('/libsdl');
      open.onsuccess = () => {
        const busy = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const until = performance.now() + 500;
        const keepBusy = () => {
          if (performance.now() < until) busy.get('/libsdl').onsuccess = keepBusy;
        };
        keepBusy();
        let played = 0;
        const pre = Module.preMainLoop;
        Module.preMainLoop = function () {
          played += 1;
          return pre ? pre.apply(this, arguments) : undefined;
        };
        const transaction = IDBDatabase.prototype.transaction;
        let saved = null;
        IDBDatabase.prototype.transaction = function (...args) {
          const t = transaction.apply(this, args);
          saved = t;
          return t;
        };
        // Something changed since the last save, as a run's kills change the store.
        const now = Date.now() + 1000;
        FS.utime('/live/progress.db', now, now);
        Module.saveFiles();
        IDBDatabase.prototype.transaction = transaction;
        if (!saved) {
          resolve({ asked: false, played });
          return;
        }
        saved.oncomplete = () => resolve({ asked: true, played, waited: performance.now() >= until });
      };
    }));
    assert.ok(save.asked, 'the changed store is saved');
    assert.ok(save.waited, 'the save was written before IndexedDB was free');
    assert.ok(save.played >= 10, `the game played on while IndexedDB wrote (${save.played} frames)`);
    assert.deepEqual(v.errors, []);
  } finally {
    await v.context.close();
  }
});

// Runs in the page before its own scripts. The saves every few seconds are held off, so
// only leaving the page can save what the run made; as the page is left, a digest of
// every live progress file is put aside where the next page of the profile finds it; and
// the next page takes the same digest of the files IndexedDB holds before it reads them
// (the game may write them again once it runs: a checkpoint at its start).
function onlyLeavingSaves() {
  const digest = (bytes) => {
    let hash = 2166136261;
    for (const b of bytes) hash = Math.imul(hash ^ b, 16777619);
    return hash >>> 0;
  };
  const every = window.setInterval;
  window.setInterval = function (f, ...rest) {
    return window.Module && f === window.Module.saveFiles ? 0 : every.call(this, f, ...rest);
  };
  // Taken again at each step of leaving: hiding pauses the game, which checkpoints its log
  // into the database and saves that too, so the last one taken is what the page left.
  const leftWith = () => {
    if (!window.Module || !window.Module.progressKept) return;
    const left = {};
    for (const name of FS.readdir('/live')) {
      if (name !== '.' && name !== '..') left[name] = digest(FS.readFile(`/live/${name}`));
    }
    localStorage.setItem('homeguard-left-with', JSON.stringify(left));
  };
  for (const step of ['pagehide', 'visibilitychange', 'unload']) window.addEventListener(step, leftWith);
  if (navigator.storage && navigator.storage.persist) {
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      localStorage.setItem('homeguard-persist-asked', 'yes');
      return persist();
    };
  }
  if (location.protocol !== 'http:') return;
  window.keptAtStart = new Promise((resolve) => {
    const open = indexedDB.open('/libsdl');
    open.onsuccess = () => {
      const db = open.result;
      const kept = {};
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(kept);
        return;
      }
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          db.close();
          resolve(kept);
          return;
        }
        if (c.value.contents) kept[c.key.split('/').pop()] = digest(c.value.contents);
        c.continue();
      };
    };
    open.onerror = () => resolve({});
  });
}

// What the next page found in IndexedDB, and what the page before it was left with.
function keptDigest(page) {
  return page.evaluate(async () => ({
    kept: await window.keptAtStart, left: JSON.parse(localStorage.getItem('homeguard-left-with') || 'null'),
  }));
}

// Each way of leaving, and the page of the same profile that comes next.
const leavings = [
  {
    name: 'a reload',
    leave: async (v) => {
      await v.page.reload();
      return v.page;
    },
  },
  {
    name: 'following a link away',
    leave: async (v) => {
      await v.page.goto('about:blank');
      await v.page.goto(`${origin}/homeguard.html${held}`);
      return v.page;
    },
  },
  {
    name: 'closing the tab',
    leave: async (v) => {
      await v.page.close();
      const next = await v.context.newPage();
      await next.goto(`${origin}/homeguard.html${held}`);
      return next;
    },
  },
];

for (const { name, leave } of leavings) {
  test(`leaving the page by ${name} keeps every kill of the run`, async () => {
    const v = await visit(freshProfile(), origin, { script: onlyLeavingSaves }, held);
    try {
      await press(v, `leave-play-${name}`);
      await press(v, `leave-start-${name}`);
      await sweep(v, 'a kill in the live store', () => v.page.evaluate((key) => FS.readdir('/live')
        .filter((f) => f.startsWith('progress'))
        .some((f) => new TextDecoder('latin1').decode(FS.readFile(`/live/${f}`)).includes(key)), killKey));
      assert.deepEqual(v.errors, []);
      const next = await leave(v);
      await next.waitForFunction(() => performance.getEntriesByName('homeguard-main-loop').length > 0, null,
        { timeout: 120_000 });
      const { kept, left } = await keptDigest(next);
      assert.ok(left && Object.keys(left).length > 0, 'the page was left with progress files');
      assert.deepEqual(kept, left, 'IndexedDB holds the progress as the page left it');
      assert.equal(await next.evaluate(() => localStorage.getItem('homeguard-persist-asked')), 'yes',
        'the browser was asked to keep the storage');
    } finally {
      await v.context.close();
    }
  });
}

test('hiding the page pauses the run and copies its progress at once', async () => {
  const v = await visit(freshProfile(), origin, null, held);
  try {
    await press(v, 'hide-play');
    await press(v, 'hide-start');
    await sweep(v, 'a kill copied to IndexedDB', async () => (await storedProgress(v.page)).includes(killKey));
    assert.ok(progressFiles(await storedFiles(v.page)).log.length > 0, 'the kill waits in the log, as copied so far');
    const running = await look(v.page, 'hide-running');
    await frames(v.page, 60);
    assert.notEqual((await look(v.page, 'hide-running-later')).field, running.field, 'the run goes on');

    await setHidden(v.page, true);
    // Only the pause writes the log into the database: the copies made every few seconds keep the log as it is.
    await until('the checkpointed store copied to IndexedDB', async () => {
      const kept = progressFiles(await storedFiles(v.page));
      return kept.log === '' && kept.db.includes(killKey);
    });
    // The paused game writes nothing: once the copies made on hiding are through, the
    // next one asked for finds nothing changed, and neither holds the game nor opens IndexedDB.
    await frames(v.page, 30);
    assert.equal(await copiesStarted(v.page), 0, 'a copy of unchanged files');

    await setHidden(v.page, false);
    await frames(v.page, 30);
    const back = await look(v.page, 'hide-back');
    await frames(v.page, 60);
    const later = await look(v.page, 'hide-later');
    assert.ok(differs(running, back), 'the pause screen is up');
    assert.equal(later.field, back.field, 'the run stands still under the pause screen');
    assert.deepEqual(v.errors, []);
  } finally {
    await v.context.close();
  }
});

// Holds the page's first IndexedDB open (the load of its progress): never answered
// when `delay` is null, else passed on to the real IndexedDB after `delay` ms.
function holdFirstOpen(delay) {
  const open = IDBFactory.prototype.open;
  let held = false;
  IDBFactory.prototype.open = function (...args) {
    if (held) return open.apply(this, args);
    held = true;
    const request = {};
    if (delay !== null) {
      setTimeout(() => {
        const real = open.apply(this, args);
        real.onupgradeneeded = (e) => request.onupgradeneeded && request.onupgradeneeded(e);
        real.onsuccess = (e) => {
          request.result = real.result;
          if (request.onsuccess) request.onsuccess(e);
        };
        real.onerror = (e) => request.onerror && request.onerror.call(real, e);
        window.heldOpenAnswered = true;
      }, delay);
    }
    return request;
  };
}

const silences = [
  { name: 'never answers', delay: null },
  { name: 'answers after the game has started', delay: 8000 },
];

for (const { name, delay } of silences) {
  test(`an IndexedDB that ${name}: the game plays, says progress is not kept, and writes nothing`, async () => {
    const v = await visit(freshProfile(), origin, { script: holdFirstOpen, arg: delay }, held);
    try {
      await press(v, `silent-play-${delay}`);
      await press(v, `silent-start-${delay}`);
      if (delay !== null) await until('the held answer', () => v.page.evaluate(() => window.heldOpenAnswered === true));
      await sweep(v, 'a kill on the bar', async () => (await look(v.page, `silent-kill-${delay}`)).red > 0);
      assert.ok(v.said.some((m) => m.includes('keeps no progress')), `the player was not told: ${v.said.join(' | ')}`);
      assert.deepEqual(await storedFiles(v.page), {}, 'nothing is written to IndexedDB');
      assert.deepEqual(v.errors, []);
    } finally {
      await v.context.close();
    }
  });
}

// Every frame held 30 ms, as a device far too slow for the sharpest scale would: the
// canvas steps down to its lowest scale, and the game is drawn and played by touch there.
test('late frames lower the canvas scale, and the game plays on at the lower scale', async () => {
  const v = await visit(freshProfile(), origin);
  try {
    await v.page.evaluate(() => {
      const hold = () => {
        const end = performance.now() + 30;
        while (performance.now() < end);
        requestAnimationFrame(hold);
      };
      requestAnimationFrame(hold);
    });
    const width = () => v.page.evaluate(() => document.getElementById('canvas').width);
    await until('the canvas at its lowest scale', async () => (await width()) === Math.floor(phone.width * 1.25));
    const title = await look(v.page, 'slow-title');
    assert.ok(title.colours > 20, `a blank screen: ${title.colours} colours`);
    await press(v, 'slow-play');
    await press(v, 'slow-start');
    await sweep(v, 'kills on the bar', async () => (await look(v.page, 'slow-fired')).red > 0);
    assert.equal(await width(), Math.floor(phone.width * 1.25), 'the scale rose while every frame came late');
    assert.deepEqual(v.errors, []);
  } finally {
    await v.context.close();
  }
});

// A scene's first frames make its textures, texts and sounds; the canvas scale is not
// to judge the device by them. The page hears of each scene the game loads.
test('the canvas scale hears of every scene load, and waits for it to settle', async () => {
  const v = await visit(freshProfile(), origin);
  try {
    await v.page.evaluate(() => {
      window.scenesLoaded = 0;
      const heard = Module.sceneLoaded;
      Module.sceneLoaded = function () {
        window.scenesLoaded += 1;
        return heard ? heard.apply(this, arguments) : undefined;
      };
    });
    await press(v, 'load-play');
    await until('the game scene loaded', () => v.page.evaluate(() => window.scenesLoaded > 0));
    assert.deepEqual(v.errors, []);
  } finally {
    await v.context.close();
  }
});

// After the first touch the page is in full screen; every later drag must still be the
// game's: a touch the page may not cancel can be taken by the browser midway.
test('in full screen every touch stays the page\'s to cancel', async () => {
  const v = await visit(freshProfile(), origin, {
    script: () => {
      window.touchStarts = [];
      window.addEventListener('touchstart', (e) => window.touchStarts.push(e.cancelable), { capture: true, passive: true });
    },
  }, held);
  try {
    await press(v, 'full-play');
    await until('full screen', () => v.page.evaluate(() => Boolean(document.fullscreenElement)));
    await press(v, 'full-start');
    for (let drag = 0; drag < 10; drag += 1) {
      const x = 60 + drag * 25;
      await touch(v.cdp, 'touchStart', { x, y: 600 });
      for (let step = 1; step <= 4; step += 1) await touch(v.cdp, 'touchMove', { x: x + step * 8, y: 600 - step * 5 });
      await touch(v.cdp, 'touchEnd');
    }
    await frames(v.page, 5);
    const starts = await v.page.evaluate(() => window.touchStarts);
    assert.ok(starts.length >= 12, `${starts.length} touches reached the page`);
    assert.deepEqual(starts.filter((c) => !c), [], 'touches the page could not cancel');
    assert.deepEqual(v.said.filter((m) => m.includes('Ignored attempt to cancel')), []);
    assert.deepEqual(v.errors, []);
  } finally {
    await v.context.close();
  }
});

// Sideways, the portrait field would be a narrow column of tiny text: the player is asked
// to turn the phone back, and the run waits paused meanwhile.
test('a phone turned sideways is asked to turn back, and the run waits paused', async () => {
  const v = await visit(freshProfile(), origin, null, held);
  try {
    await press(v, 'turn-play');
    await press(v, 'turn-start');
    const running = await look(v.page, 'turn-running');
    const notice = () => v.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    assert.equal(await notice(), false, 'the notice shows upright');
    await v.page.setViewportSize({ width: phone.height, height: phone.width });
    await until('the notice to turn the phone', notice);
    await look(v.page, 'turn-sideways');
    await frames(v.page, 30);
    await v.page.setViewportSize({ width: phone.width, height: phone.height });
    await until('the notice gone upright', async () => !(await notice()));
    await frames(v.page, 30);
    const back = await look(v.page, 'turn-back');
    await frames(v.page, 60);
    const later = await look(v.page, 'turn-later');
    assert.ok(differs(running, back), 'the pause screen is up');
    assert.equal(later.field, back.field, 'the run stands still under the pause screen');
    assert.deepEqual(v.errors, []);
  } finally {
    await v.context.close();
  }
});
