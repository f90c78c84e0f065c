// The page's side of the game: progress kept on IndexedDB, the first touch's unlocks,
// the safe-area insets and the service worker.

// Progress is kept in SDL's data folder, which is IndexedDB-backed, and where every
// earlier visit left it. The game itself plays on a copy in memory (`/live`), which is
// filled from the kept folder before main runs. Saving copies the live files into the
// kept folder between two frames, so the database and its log are taken from one
// moment, and then lets IndexedDB write them on its own time, with no frame held.
// If IndexedDB never answers, the game plays on a store in memory for this visit
// only, and nothing is ever written over what IndexedDB may still hold: an answer
// that comes after all fills the kept folder, never the store in use.
var keptDir = '/libsdl/Homeguard/Homeguard';
var liveDir = '/live';
Module.progressKept = false;
Module.arguments = Module.arguments || [];
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  FS.mkdir(liveDir);
  Module.arguments.push('--store', liveDir + '/progress.db');
  addRunDependency('progress');
  var answered = false;
  function answer(kept) {
    if (answered) return;
    answered = true;
    Module.progressKept = kept;
    if (kept) {
      mirror(keptDir, liveDir);
      copiedFiles = progressFiles();
    }
    removeRunDependency('progress');
  }
  var timer = setTimeout(function () { answer(false); }, 5000);
  try {
    FS.syncfs(true, function (err) {
      clearTimeout(timer);
      answer(!err);
    });
  } catch (e) {
    clearTimeout(timer);
    answer(false);
  }
});

function fileNames(dir) {
  try {
    return FS.readdir(dir).filter(function (name) {
      return name !== '.' && name !== '..' && FS.isFile(FS.stat(dir + '/' + name).mode);
    });
  } catch (e) {
    return [];
  }
}

// Makes `to` hold exactly the files of `from` (the store's folder has no subfolders).
function mirror(from, to) {
  to.split('/').reduce(function (path, part) {
    path = path + '/' + part;
    if (part && !FS.analyzePath(path).exists) FS.mkdir(path);
    return path;
  });
  var names = fileNames(from);
  fileNames(to).forEach(function (name) {
    if (names.indexOf(name) < 0) FS.unlink(to + '/' + name);
  });
  names.forEach(function (name) {
    FS.writeFile(to + '/' + name, FS.readFile(from + '/' + name));
  });
}

// The live files with their sizes and times of change. `copiedFiles` is what the kept
// folder holds, as of the last load or copy.
var copiedFiles = null;
function progressFiles() {
  return fileNames(liveDir).map(function (name) {
    var stat = FS.stat(liveDir + '/' + name);
    return name + ' ' + stat.size + ' ' + stat.mtime.getTime();
  }).join('\n');
}

// A save asked for while IndexedDB is still writing follows it. Nothing changed since
// the last copy: no copy.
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
    mirror(liveDir, keptDir);
    saving = true;
    FS.syncfs(false, function (err) {
      copiedFiles = err ? null : files;
      saving = false;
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
  // Judged before each of the game's frames.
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
