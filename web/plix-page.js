// The page around the game: the options from the address, the data folder
// (IndexedDB, loaded before the game starts and flushed after every commit),
// one game per browser profile (a second tab says the game is open elsewhere
// and waits), the keys, the service worker, and the test mode (?test) with the
// automation driver as window.plixDriver(line) -> reply.
(function () {
  "use strict";
  var params = new URLSearchParams(location.search);
  var testMode = params.has("test");
  var DATA_DIR = "/plix-data";
  var LOCK_NAME = "plix-game-data";

  var args = ["--assets", "/assets", "--data-dir", DATA_DIR];
  [["lang", "--lang"], ["seed", "--seed"], ["ads", "--ads"], ["platform", "--platform"]].forEach(function (p) {
    var v = params.get(p[0]);
    if (v) args.push(p[1], v);
  });

  var note = document.getElementById("note");
  function showNote(text) { note.textContent = text; note.hidden = false; }
  function hideNote() { note.hidden = true; }

  var flushing = false;
  var flushAgain = false;
  var started = false;

  var Module = {
    canvas: document.getElementById("canvas"),
    noInitialRun: true,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    locateFile: function (path) { return path; },
    preRun: [function () {
      Module.FS.mkdir(DATA_DIR);
      Module.FS.mount(Module.IDBFS || Module.FS.filesystems.IDBFS, {}, DATA_DIR);
    }],
    onRuntimeInitialized: function () {
      performance.mark("plix-runtime-ready");
      holdTheGame(startGame, sayOpenElsewhere);
    },
    plixFlushPending: function () { return flushing || flushAgain; },
    // Called by the game after every store commit (it coalesces): one syncfs at a time.
    plixFlush: function () {
      if (!started) return;
      if (flushing) { flushAgain = true; return; }
      flushing = true;
      Module.FS.syncfs(false, function (err) {
        flushing = false;
        if (err) console.error("plix: the data folder could not be saved", err);
        Module.plixFlushes = (Module.plixFlushes || 0) + 1;
        if (flushAgain) { flushAgain = false; Module.plixFlush(); }
      });
    },
  };
  window.Module = Module;

  // -- one game per data folder ---------------------------------------------------
  // The Web Locks API holds the lock for the tab's lifetime; a second tab waits
  // for it. Without the API, a lease in localStorage renewed every second.
  function holdTheGame(onHeld, onBusy) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
        if (lock) { onHeld(); return new Promise(function () {}); }
        onBusy();
        navigator.locks.request(LOCK_NAME, function () { onHeld(); return new Promise(function () {}); });
        return undefined;
      });
      return;
    }
    var me = Math.random().toString(36).slice(2);
    var key = LOCK_NAME + "-lease";
    var told = false;
    function read() { try { return JSON.parse(localStorage.getItem(key) || "null"); } catch (e) { return null; } }
    function tryTake() {
      var lease = read();
      if (lease && lease.owner !== me && Date.now() - lease.at < 3000) {
        if (!told) { told = true; onBusy(); }
        setTimeout(tryTake, 1000);
        return;
      }
      localStorage.setItem(key, JSON.stringify({ owner: me, at: Date.now() }));
      setInterval(function () { localStorage.setItem(key, JSON.stringify({ owner: me, at: Date.now() })); }, 1000);
      addEventListener("pagehide", function () { var l = read(); if (l && l.owner === me) localStorage.removeItem(key); });
      onHeld();
    }
    tryTake();
  }

  function sayOpenElsewhere() {
    var text = Module.ccall("plix_open_elsewhere_note", "string", ["string", "string"],
                            [navigator.language || "", params.get("lang") || ""]);
    showNote(text);
    document.title = "Plix";
  }

  function startGame() {
    hideNote();
    // The data folder as the last flush left it, then the game.
    Module.FS.syncfs(true, function (err) {
      if (err) console.error("plix: the data folder could not be read", err);
      started = true;
      if (testMode) {
        Module._plix_allow_driver();
        window.plixDriver = function (line) { return Module.ccall("plix_driver", "string", ["string"], [line]); };
      }
      performance.mark("plix-main");
      Module.callMain(args);
      performance.mark("plix-main-returned");
      window.plixStarted = true;
    });
  }

  // Whatever is pending goes to IndexedDB when the page goes away or hides.
  function flushSoon() { if (started) Module.plixFlush(); }
  addEventListener("pagehide", flushSoon);
  document.addEventListener("visibilitychange", function () { if (document.hidden) flushSoon(); });

  // The keys the game plays by reach it from the window (SDL listens there).
  // The page keeps them: Tab does not leave the game, Backspace never goes
  // back a page, Space and the arrows never scroll. The browser keeps its own
  // shortcuts (reload, zoom, find, its tools: any key with Ctrl, Alt or the
  // command key, and the function keys), which SDL would otherwise swallow:
  // they never reach the game.
  var GAME_KEYS = { ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, Enter: 1, " ": 1, Escape: 1,
                    Backspace: 1, Tab: 1, h: 1, H: 1 };
  addEventListener("keydown", function (e) {
    if (e.ctrlKey || e.altKey || e.metaKey || /^F\d+$/.test(e.key)) {
      e.stopImmediatePropagation();
      return;
    }
    if (GAME_KEYS[e.key]) e.preventDefault();
  }, true);

  // A drag must never scroll, zoom or refresh the page.
  ["touchmove", "gesturestart", "dblclick"].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  Module.onFirstFrame = function (ms) { window.plixFirstFrameMs = ms; };

  if ("serviceWorker" in navigator && location.protocol !== "file:" && !params.has("no-sw")) {
    addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("plix: no offline copy", e); });
    });
  }
})();
