// The page's side of the game: progress kept on IndexedDB, the first touch's unlocks,
// the safe-area insets and the service worker.

// Progress lives in SDL's data folder, which is IndexedDB-backed. It is loaded before
// main runs. If IndexedDB never answers, the game plays on a store in memory for this
// visit only, and nothing is ever written over what IndexedDB may still hold. That
// store lives outside the IndexedDB folder: an answer that comes after all would fill
// that folder with the stored files, and must not land on the store in use.
Module.progressKept = false;
Module.arguments = Module.arguments || [];
Module.preRun = (Module.preRun || []).concat(function () {
  var dir = '/libsdl';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('progress');
  var answered = false;
  function answer(kept) {
    if (answered) return;
    answered = true;
    Module.progressKept = kept;
    if (!kept) {
      FS.mkdir('/visit');
      Module.arguments.push('--store', '/visit/progress.db');
    }
    removeRunDependency('progress');
  }
  var timer = setTimeout(function () { answer(false); }, 5000);
  try {
    FS.syncfs(true, function (err) {
      clearTimeout(timer);
      if (!err) copiedFiles = progressFiles();
      answer(!err);
    });
  } catch (e) {
    clearTimeout(timer);
    answer(false);
  }
});

// What a copy to IndexedDB would write: every file of the IndexedDB folder with its
// size and time of change, the same times IndexedDB's file system tells changed files by.
// `copiedFiles` is what IndexedDB holds, as of the last load or copy.
var copiedFiles = null;
function progressFiles() {
  var files = [];
  (function walk(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) walk(path);
      else files.push(path + ' ' + stat.size + ' ' + stat.mtime.getTime());
    });
  })('/libsdl');
  return files.join('\n');
}

// Copies the progress files to IndexedDB with the game's frames held, so the database
// and its log are copied from one moment. A save asked for during a copy follows it.
// Nothing changed since the last copy: no copy, and no frame held for it.
(function () {
  var saving = false;
  var again = false;
  Module.saveFiles = function () {
    if (!Module.progressKept) return;
    if (saving) {
      again = true;
      return;
    }
    var files = progressFiles();
    if (files === copiedFiles) return;
    saving = true;
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    FS.syncfs(false, function (err) {
      copiedFiles = err ? null : files;
      saving = false;
      if (Module.resumeMainLoop) Module.resumeMainLoop();
      if (again) {
        again = false;
        Module.saveFiles();
      }
    });
  };
})();

Module.postRun = (Module.postRun || []).concat(function () {
  performance.mark('homeguard-main-loop');
  if (Module.setStatus) Module.setStatus('');
  setInterval(Module.saveFiles, 4000);
  window.addEventListener('pagehide', Module.saveFiles);
});

// The game draws at most two canvas pixels per CSS pixel. A phone's 393-pixel-wide
// page is then 786 pixels across, more than the 720 the game is laid out for, and a
// frame fills under half the pixels of a 3x screen: a software GPU draws it twice as
// fast (measured in headless Chromium), a weak phone GPU saves the same. While frames
// come late it draws fewer (canvas_scale.js); `?scale=N` in the page's address holds
// the scale at N instead. SDL sizes the canvas from this ratio when the window is
// resized, and the insets below use it too.
(function () {
  var real = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio');
  if (!real || !real.get || !real.configurable) return;
  var held = parseFloat(new URLSearchParams(location.search).get('scale'));
  var scale = held > 0 ? null : new CanvasScale();
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: function () { return Math.min(scale ? scale.scale() : held, real.get.call(window)); },
  });
  if (!scale) return;
  // Judged before each of the game's frames, so a frame held for a copy counts too.
  var last = null;
  Module.preMainLoop = function () {
    var now = performance.now();
    if (last !== null && scale.frame(now - last)) window.dispatchEvent(new Event('resize'));
    last = now;
  };
  document.addEventListener('visibilitychange', function () { scale.restart(); });
})();

// The page's safe-area insets in canvas pixels: top, then bottom. The game asks for them
// for every UI rect of every frame; reading the page's style that often was a tenth of the
// page's own time, and they change only with the page's size (a turn, full screen, a new
// canvas scale), so they are read again after a resize only.
(function () {
  var insets = null;
  window.addEventListener('resize', function () { insets = null; });
  Module.safeInsets = function () {
    if (!insets) {
      var style = getComputedStyle(document.getElementById('insets'));
      var ratio = window.devicePixelRatio || 1;
      insets = [parseFloat(style.paddingTop) * ratio || 0, parseFloat(style.paddingBottom) * ratio || 0];
    }
    return insets;
  };
})();

[window.WebGLRenderingContext, window.WebGL2RenderingContext].forEach(function (context) {
  if (context) installFramebufferChecks(context.prototype);
});

// Every browser on iOS is WebKit, which reports motion as gravity's pull; the others
// report the push that holds the device up. iPads say they are Macs, but with touch.
Module.motionPulls = function () {
  return /iPhone|iPad|iPod/.test(navigator.platform || '') ||
    (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
};

// How far the page is turned from the device's natural orientation, counter-clockwise.
Module.screenAngle = function () {
  if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
  return typeof window.orientation === 'number' ? window.orientation : 0;
};

// The first touch may ask what only a touch may: the motion sensor (iOS prompts for it),
// full screen and the portrait lock. SDL unlocks the sound on the same touch.
window.addEventListener('touchend', function first() {
  window.removeEventListener('touchend', first);
  if (typeof DeviceMotionEvent !== 'undefined' && DeviceMotionEvent.requestPermission) {
    DeviceMotionEvent.requestPermission().catch(function () {});
  }
  var root = document.documentElement;
  if (!document.fullscreenElement && root.requestFullscreen) {
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(function () { return screen.orientation && screen.orientation.lock ? screen.orientation.lock('portrait') : null; })
      .catch(function () {});
  }
});

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', function () { navigator.serviceWorker.register('sw.js').catch(function () {}); });
}
