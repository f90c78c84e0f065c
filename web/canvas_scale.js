// How many canvas pixels the page draws per CSS pixel, following how well the browser
// keeps up. Drawing the canvas is most of a frame's cost on a weak or software GPU (the
// game's own step takes a few milliseconds), and that cost goes with the canvas's pixels.
// While frames come late the scale steps down; after a long run of frames on time it
// tries the step above again, and a try that fails waits twice as long before the next,
// so a device that cannot hold a scale settles below it instead of flickering between two.
// Fed the interval before each frame; used by page.js and by the tests under node.
function CanvasScale(steps) {
  // 2 is sharper than the 720-pixel layout on a 393-pixel phone; 1.25 (491 pixels across)
  // still reads well on a phone and fills under half the pixels of 2.
  this.steps = steps || [2, 1.75, 1.5, 1.25];
  this.index = 0;
  this.count = 0;        // frames seen
  this.upAt = -Infinity; // the frame of the last step up
  this.waits = this.steps.map(function () { return CanvasScale.firstWait; });
  this.loading = 0;      // frames of a newly loaded scene still to settle, at most
  this.loadOnTime = 0;
  this.restart();
}

CanvasScale.late = 25;          // ms: past a 60 Hz frame's 16.7 with room for jitter, short of two frames
CanvasScale.stall = 500;        // ms: longer is the page held or hidden, not a late frame
CanvasScale.judged = 60;        // frames judged together, a second at 60 Hz
CanvasScale.tooLate = 3;        // late frames among them that step the scale down
CanvasScale.settle = 10;        // frames after a change not judged: new textures are drawn in them
CanvasScale.settledRun = 20;    // frames on time in a row that tell a newly loaded scene has settled
CanvasScale.longestSettle = 600; // frames after a load judged anyway: a device that never settles
CanvasScale.firstWait = 600;    // frames on time in a row before a step up is tried
CanvasScale.longestWait = 9600;
CanvasScale.failedWithin = 120; // a step down this soon after a step up fails that try

CanvasScale.prototype.scale = function () {
  return this.steps[this.index];
};

// Forgets the frames judged so far: after the page was hidden, or a change of scale.
CanvasScale.prototype.restart = function () {
  this.recent = [];
  this.onTime = 0;
  this.settling = CanvasScale.settle;
};

// A scene was loaded: its first frames make its textures, texts and sounds, and tell
// nothing of how the device plays. Judging waits until its frames come on time for a
// while, or, on a device where they never do, for a long while.
CanvasScale.prototype.sceneLoaded = function () {
  this.restart();
  this.loading = CanvasScale.longestSettle;
  this.loadOnTime = 0;
};

// One frame came `ms` after the one before; true when the scale changed.
CanvasScale.prototype.frame = function (ms) {
  this.count += 1;
  if (this.loading > 0) {
    this.loading -= 1;
    this.loadOnTime = ms > CanvasScale.late ? 0 : this.loadOnTime + 1;
    if (this.loadOnTime >= CanvasScale.settledRun) this.loading = 0;
    return false;
  }
  if (ms > CanvasScale.stall) {
    this.recent = [];
    this.onTime = 0;
    return false;
  }
  if (this.settling > 0) {
    this.settling -= 1;
    return false;
  }
  var late = ms > CanvasScale.late;
  this.recent.push(late);
  if (this.recent.length > CanvasScale.judged) this.recent.shift();
  this.onTime = late ? 0 : this.onTime + 1;
  var lateCount = this.recent.filter(Boolean).length;
  if (lateCount >= CanvasScale.tooLate && this.index + 1 < this.steps.length) {
    if (this.count - this.upAt <= CanvasScale.failedWithin)
      this.waits[this.index + 1] = Math.min(CanvasScale.longestWait, this.waits[this.index + 1] * 2);
    this.index += 1;
    this.restart();
    return true;
  }
  if (this.index > 0 && this.onTime >= this.waits[this.index]) {
    this.upAt = this.count;
    this.index -= 1;
    this.restart();
    return true;
  }
  return false;
};

if (typeof module === 'object' && module.exports) module.exports = CanvasScale;
