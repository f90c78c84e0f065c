// The canvas's scale follows the frames: late frames step it down, a long run on time
// steps it up, and a device that cannot hold a scale settles below it rather than
// flickering. Fed made-up frame intervals, so every run is the same.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const CanvasScale = createRequire(import.meta.url)('../canvas_scale.js');
const onTime = 16.7;
const missed = 33.3;

// Feeds `count` frames; `interval(i, scale)` gives each one's interval. Resolves to the
// scale of each frame after it was judged.
function play(scale, count, interval) {
  const seen = [];
  for (let i = 0; i < count; i += 1) {
    scale.frame(interval(i, scale.scale()));
    seen.push(scale.scale());
  }
  return seen;
}

const changes = (seen) => seen.filter((s, i) => i > 0 && s !== seen[i - 1]).length;

const judging = [
  { name: 'frames on time keep the sharpest scale', interval: () => onTime, scale: 2 },
  { name: 'two late frames a second are let go', interval: (i) => (i % 30 === 0 ? missed : onTime), scale: 2 },
  { name: 'three late frames in a second step it down', interval: (i) => (i >= 100 && i < 103 ? missed : onTime), scale: 1.75 },
  { name: 'a page held or hidden for a while is no late frame', interval: (i) => (i % 15 === 0 ? 900 : onTime), scale: 2 },
  { name: 'frames late all along go down step by step to the last', interval: () => missed, scale: 1.25 },
];

for (const { name, interval, scale } of judging) {
  test(`the canvas scale: ${name}`, () => {
    const seen = play(new CanvasScale(), 500, interval);
    assert.equal(seen[seen.length - 1], scale);
  });
}

test('the canvas scale: the frames drawn while a change settles are not judged', () => {
  const scale = new CanvasScale();
  play(scale, 100, (i) => (i >= 97 ? missed : onTime));
  assert.equal(scale.scale(), 1.75, 'stepped down at the third late frame');
  play(scale, CanvasScale.settle, () => missed);
  assert.equal(scale.scale(), 1.75, 'the new scale was judged by its first frames');
  play(scale, CanvasScale.tooLate, () => missed);
  assert.equal(scale.scale(), 1.5, 'the frames after them are judged');
});

// Devices, each as the scales it holds: above its best scale every fifth frame is late.
// Ten minutes of play each.
const minutes = 60 * 60;
const devices = [
  { name: 'holds every scale', best: 2 },
  { name: 'holds 1.5 and below', best: 1.5 },
  { name: 'holds none', best: 0 },
];

for (const { name, best } of devices) {
  test(`the canvas scale on a device that ${name}: settles on its best and does not flicker`, () => {
    const seen = play(new CanvasScale(), 10 * minutes, (i, s) => (s > best && i % 5 === 0 ? missed : onTime));
    const settled = best >= 1.25 ? best : 1.25;
    const lastFive = seen.slice(-5 * minutes);
    assert.ok(lastFive.filter((s) => s === settled).length >= 0.97 * lastFive.length,
      `at ${settled} only ${lastFive.filter((s) => s === settled).length} of ${lastFive.length} frames`);
    // Each try of the scale above is two changes; they come at most every 160 s.
    assert.ok(changes(lastFive) <= 4, `${changes(lastFive)} changes in five minutes`);
    assert.ok(lastFive.every((s) => s >= settled), 'it went below the scale it holds');
  });
}

test('the canvas scale: after a busy stretch it comes back to the sharpest scale and stays', () => {
  const scale = new CanvasScale();
  const seen = play(scale, 2 * minutes, (i) => (i >= 60 && i < 300 && i % 3 === 0 ? missed : onTime));
  assert.ok(seen.slice(60, 300).some((s) => s < 2), 'the busy stretch did not lower it');
  assert.equal(seen[seen.length - 1], 2);
  assert.equal(changes(seen.slice(-minutes)), 0);
});

// A scene's load: its first frames come late while it makes its textures and sounds.
test('the canvas scale: the frames of a scene being loaded are not judged, those after it settled are', () => {
  const scale = new CanvasScale();
  scale.sceneLoaded();
  play(scale, 200, (i) => (i % 2 === 0 ? missed : onTime));
  assert.equal(scale.scale(), 2, 'judged by the frames of the load');
  play(scale, CanvasScale.settledRun + CanvasScale.settle, () => onTime);
  play(scale, CanvasScale.tooLate, () => missed);
  assert.equal(scale.scale(), 1.75, 'the frames of play after the load are judged');
});

test('the canvas scale: a load that never settles is judged after the longest wait', () => {
  const scale = new CanvasScale();
  scale.sceneLoaded();
  const seen = play(scale, CanvasScale.longestSettle + 200, () => missed);
  assert.equal(seen[CanvasScale.longestSettle - 1], 2, 'judged before the longest wait');
  assert.ok(seen[seen.length - 1] < 2, 'never judged');
});
