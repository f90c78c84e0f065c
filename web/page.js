// The page's side of the game: progress kept on IndexedDB, the first touch's unlocks,
// the safe-area insets, the screen kept awake during a run, and the service worker.

// Progress is kept in IndexedDB, where every earlier visit left it, in the layout of
// emscripten's IndexedDB file system (one record a file, keyed by its path in SDL's data
// folder). The game itself plays on a copy in memory (`/live`), which is filled from the
// kept folder before main runs. A save writes the live files that changed since the last
// save straight into the database the load opened, in one transaction started between two
// frames: the database and its log are taken from one moment, no frame is held, and a
// save asked for as the page is left (a reload, a link, a closed tab) is handed to
// IndexedDB before the page goes, with nothing to read first.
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
      // The loaded copies are not needed again: saves write to IndexedDB itself.
      fileNames(keptDir).forEach(function (name) {
        FS.writeFile(liveDir + '/' + name, FS.readFile(keptDir + '/' + name));
        FS.unlink(keptDir + '/' + name);
        savedFiles[name] = fileStamp(name);
      });
      // Asked once the progress is there to keep: a browser short of space may
      // otherwise clear it with the site's other data.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    }
    removeRunDependency('progress');
  }
  var timer = setTimeout(function () { answer(false); }, 5000);
  try {
    FS.syncfs(true, function (err) {
      clearTimeout(timer);
      answer(!err && !!IDBFS.dbs['/libsdl']);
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

// A live file's size and time of change; `savedFiles` holds them as of the last save
// (or the load), by name.
var savedFiles = {};
function fileStamp(name) {
  var stat = FS.stat(liveDir + '/' + name);
  return stat.size + ' ' + stat.mtime.getTime();
}

// Nothing changed since the last save: no transaction. A save that fails is made whole
// by the next, which writes every file again.
Module.saveFiles = function () {
  if (!Module.progressKept) return;
  var names = fileNames(liveDir);
  var changed = names.filter(function (name) { return savedFiles[name] !== fileStamp(name); });
  var gone = Object.keys(savedFiles).filter(function (name) { return names.indexOf(name) < 0; });
  if (changed.length === 0 && gone.length === 0) return;
  var files;
  try {
    files = IDBFS.dbs['/libsdl'].transaction([IDBFS.DB_STORE_NAME], 'readwrite');
  } catch (e) {
    savedFiles = {};
    return;
  }
  var store = files.objectStore(IDBFS.DB_STORE_NAME);
  var now = new Date();
  // The folders, so that a first save leaves what the load expects.
  ['/libsdl/Homeguard', keptDir].forEach(function (dir) { store.put({ timestamp: now, mode: 16877 }, dir); });
  changed.forEach(function (name) {
    var stat = FS.stat(liveDir + '/' + name);
    store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(liveDir + '/' + name) }, keptDir + '/' + name);
    savedFiles[name] = stat.size + ' ' + stat.mtime.getTime();
  });
  gone.forEach(function (name) {
    store.delete(keptDir + '/' + name);
    delete savedFiles[name];
  });
  files.onabort = files.onerror = function () { savedFiles = {}; };
  if (files.commit) files.commit();
};

Module.postRun = (Module.postRun || []).concat(function () {
  performance.mark('homeguard-main-loop');
  if (Module.setStatus) Module.setStatus('');
  setInterval(Module.saveFiles, 4000);
  // Every way of leaving: mobile browsers may kill a hidden page without a pagehide, and
  // a desktop one may unload with only a beforeunload.
  window.addEventListener('pagehide', Module.saveFiles);
  window.addEventListener('beforeunload', Module.saveFiles);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.saveFiles();
  });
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
  Module.sceneLoaded = function () { scale.sceneLoaded(); };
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

// Touches stay cancellable in full screen. Chromium hands a touch to the page's listeners
// as one it may not cancel when it starts where it knows of no listener that may cancel:
// after the page went full screen that was every new drag on the canvas, and some of
// their moves went to the browser. A listener on the document itself, said not to be
// passive, covers the whole page.
['touchstart', 'touchmove'].forEach(function (type) {
  document.addEventListener(type, function (e) {
    if (e.cancelable) e.preventDefault();
  }, { passive: false });
});

// A phone held sideways is asked to turn (shell.html shows the notice): the game waits
// paused meanwhile, as when the player leaves it, and plays on once upright again.
(function () {
  if (!window.matchMedia) return;
  var sideways = window.matchMedia('(orientation: landscape) and (max-height: 540px)');
  function follow() {
    window.dispatchEvent(new Event(sideways.matches ? 'blur' : 'focus'));
  }
  if (sideways.addEventListener) sideways.addEventListener('change', follow);
  Module.postRun = (Module.postRun || []).concat(function () { if (sideways.matches) follow(); });
})();

// The screen is kept awake only while the game's picture moves (a run), through the Screen
// Wake Lock where the browser has it; on a still screen (the title, the pause, game over)
// it may sleep. The game says which (Module.keepAwake). The browser drops the lock when
// the page is hidden: it is asked for again when the page shows, if still wanted.
(function () {
  var wanted = false;
  var lock = null;
  var asking = false;
  function ask() {
    if (!wanted || lock || asking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (l) {
      asking = false;
      lock = l;
      l.addEventListener('release', function () { if (lock === l) lock = null; });
      if (!wanted) Module.keepAwake(false);
    }, function () { asking = false; });
  }
  Module.keepAwake = function (on) {
    wanted = !!on;
    if (wanted) return ask();
    if (!lock) return;
    var l = lock;
    lock = null;
    l.release().catch(function () {});
  };
  document.addEventListener('visibilitychange', ask);
})();

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', function () { navigator.serviceWorker.register('sw.js').catch(function () {}); });
}
