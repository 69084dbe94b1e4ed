// The page around the game:
// - the start: the game's name and a progress bar (in index.html) until the
//   first frame; the game's code, the configuration and the fonts of the
//   player's language load first, the levels after the menu is up (a level
//   opened before its size has arrived is fetched there and then);
// - the options from the address (a bad one is said on the page and left
//   out); the published page takes only ?lang, the test page also ?seed,
//   ?ads, ?platform and ?test (the automation driver as
//   window.plixDriver(line) -> reply);
// - the player's records: read before the game starts, every commit kept at
//   once in a journal in localStorage and in IndexedDB (see
//   platform/web/PageStore.h); records of the earlier SQLite store are taken
//   over once;
// - one game per browser profile (a second tab says the game is open
//   elsewhere and waits);
// - on Android, the browser's back as the phone's back key: one history entry
//   per screen below the one shown;
// - the keys: the game's kept from the browser, the browser's shortcuts from
//   the game;
// - a note on a phone held sideways; the service worker, once the page is
//   loaded.
(function () {
  "use strict";
  // Both are written in by scripts/web-package.
  var TEST_PAGE = /*@TEST_PAGE@*/false;
  var BUILD = /*@BUILD@*/{ wasmBytes: 0, packages: [] };

  var DATA_DIR = "/plix-data";
  var LOCK_NAME = "plix-game-data";
  var RECORDS_DB = "plix-records";
  var JOURNAL_KEY = "plix-journal";
  var params = new URLSearchParams(location.search);
  var started = false;
  var problems = [];

  function $(id) { return document.getElementById(id); }
  var note = $("note");
  function showNote(text) { note.textContent = text; note.hidden = false; }
  function hideNote() { note.hidden = true; }

  // -- the start screen's progress: bytes of what the first frame needs --------
  var expected = BUILD.wasmBytes;
  var received = 0;
  var fill = $("start-fill");
  function progress(bytes) {
    received += bytes;
    var part = expected > 0 ? Math.min(1, received / expected) : 0;
    fill.style.width = (100 * part).toFixed(1) + "%";
    $("start").setAttribute("aria-valuenow", String(Math.round(100 * part)));
  }
  // A response read as it arrives, counted on the bar.
  function counted(response) {
    if (!response.ok) throw new Error(response.url + ": " + response.status);
    if (!response.body || !window.ReadableStream) return response;
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (r) {
          if (r.done) { controller.close(); return; }
          progress(r.value.byteLength);
          controller.enqueue(r.value);
        });
      },
    });
    return new Response(stream, { headers: response.headers });
  }

  // -- data packages: one file per package, its index in front ------------------
  var packages = {};
  BUILD.packages.forEach(function (p) { packages[p.name] = p; });
  var fetched = {};  // name -> promise of the package's bytes
  function fetchPackage(name, count) {
    if (!fetched[name]) {
      fetched[name] = fetch(packages[name].url).then(function (r) {
        return (count ? counted(r) : r).arrayBuffer();
      });
    }
    return fetched[name];
  }
  // [4 bytes: index length][index: JSON [[path, size], ...]][the files]
  function unpack(buffer) {
    var bytes = new Uint8Array(buffer);
    var length = new DataView(buffer).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    var at = 4 + length;
    return index.map(function (entry) {
      var file = { path: entry[0], bytes: bytes.subarray(at, at + entry[1]) };
      at += entry[1];
      return file;
    });
  }
  var installed = {};
  function install(name, buffer) {
    if (installed[name]) return;
    installed[name] = true;
    unpack(buffer).forEach(function (f) {
      var path = packages[name].mount + "/" + f.path;
      Module.FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      try { Module.FS.unlink(path); } catch (e) { /* not there yet */ }
      Module.FS.writeFile(path, f.bytes);
    });
  }
  // A level file looked for before its package arrived: the package is
  // fetched there and then (a synchronous request, the rare case of a player
  // quicker than the network), so the level opens rather than failing.
  function fetchNow(name) {
    var request = new XMLHttpRequest();
    request.open("GET", packages[name].url, false);
    request.overrideMimeType("text/plain; charset=x-user-defined");
    request.send();
    if (request.status !== 200) throw new Error(packages[name].url + ": " + request.status);
    var text = request.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes.buffer;
  }
  function loadWhenLookedFor() {
    var byFolder = {};
    BUILD.packages.forEach(function (p) {
      if (p.prefix) (byFolder[p.mount] = byFolder[p.mount] || []).push(p);
    });
    Object.keys(byFolder).forEach(function (folder) {
      Module.FS.mkdirTree(folder);
      var dir = Module.FS.lookupPath(folder).node;
      var ops = dir.node_ops;
      dir.node_ops = Object.assign({}, ops, {
        lookup: function (parent, name) {
          try {
            return ops.lookup(parent, name);
          } catch (e) {
            var p = byFolder[folder].find(function (q) { return !installed[q.name] && name.indexOf(q.prefix) === 0; });
            if (!p) throw e;
            try { install(p.name, fetchNow(p.name)); } catch (f) { console.warn("plix: " + f); throw e; }
            // The file system's own table has the new files now.
            return Module.FS.lookupNode(parent, name);
          }
        },
      });
    });
  }

  // -- the options --------------------------------------------------------------
  var ALLOWED = TEST_PAGE ? ["lang", "seed", "ads", "platform"] : ["lang"];
  function gameArgs() {
    var args = ["--assets", "/assets", "--data-dir", DATA_DIR];
    ALLOWED.forEach(function (name) {
      var value = params.get(name);
      if (value === null || value === "") return;
      var problem = Module.ccall("plix_option_problem", "string", ["string", "string"], ["--" + name, value]);
      if (problem) { problems.push("?" + name + "=" + value + " is left out: " + problem); return; }
      args.push("--" + name, value);
    });
    if (!(TEST_PAGE && params.get("platform")) && isAndroid()) args.push("--platform", "Android");
    return args;
  }
  function isAndroid() {
    if (navigator.userAgentData && navigator.userAgentData.platform) return navigator.userAgentData.platform === "Android";
    return /Android/i.test(navigator.userAgent);
  }
  function platformOf(args) { var i = args.indexOf("--platform"); return i >= 0 ? args[i + 1] : ""; }
  var language = "";
  function languageFonts() {
    return Module.ccall("plix_language_fonts", "string", ["string"], [language]).split("\n").filter(Boolean);
  }
  // A first guess from the address and the browser, before the game's code
  // is there to say (plix_language decides): the fonts of Arabic or of a CJK
  // language load beside the code instead of after it.
  // The locale the game's C library is given (emscripten's LANG).
  function browserLocale() { return (navigator.languages && navigator.languages[0]) || navigator.language || ""; }
  function guessedFonts() {
    var tag = (params.get("lang") || browserLocale()).toLowerCase();
    var guess = { ar: "NotoSansArabic", arabic: "NotoSansArabic", ja: "NotoSansCJKJP", japanese: "NotoSansCJKJP",
                  ko: "NotoSansCJKKR", korean: "NotoSansCJKKR", chinesesimplified: "NotoSansCJKSC",
                  chinesetraditional: "NotoSansCJKTC" }[tag.split("-")[0]];
    if (/^zh/.test(tag)) guess = /-(tw|hk|mo|hant)/.test(tag) ? "NotoSansCJKTC" : "NotoSansCJKSC";
    return guess && packages["font-" + guess] ? ["font-" + guess] : [];
  }

  // -- the player's records ----------------------------------------------------
  function readJournal() {
    try {
      var j = JSON.parse(localStorage.getItem(JOURNAL_KEY) || "[]");
      return Array.isArray(j) ? j.filter(function (e) { return e && typeof e.seq === "number" && e.set && typeof e.set === "object"; }) : [];
    } catch (e) { return []; }
  }
  // The records' database is opened at once (it is made on a first visit),
  // and read once the game is held.
  var recordsDb = new Promise(function (resolve) {
    if (!window.indexedDB) { resolve(null); return; }
    var request;
    try { request = indexedDB.open(RECORDS_DB, 1); } catch (e) { resolve(null); return; }
    request.onupgradeneeded = function () {
      request.result.createObjectStore("records");
      request.result.createObjectStore("meta");
    };
    request.onerror = function () { console.warn("plix: no IndexedDB", request.error); resolve(null); };
    request.onblocked = function () { resolve(null); };
    request.onsuccess = function () { resolve(request.result); };
  });
  function openRecords(done) {
    var store = { db: null, records: {}, seq: 0, journal: [], lasting: false, dbFailed: false };
    var finished = false;
    function finish() {
      if (finished) return;
      finished = true;
      var journal = readJournal().sort(function (a, b) { return a.seq - b.seq; });
      var stored = store.seq;
      store.journal = journal.filter(function (e) { return e.seq > stored; });
      store.journal.forEach(function (e) { Object.assign(store.records, e.set); store.seq = Math.max(store.seq, e.seq); });
      var storage = false;
      try { localStorage.setItem(JOURNAL_KEY + "-probe", "1"); localStorage.removeItem(JOURNAL_KEY + "-probe"); storage = true; } catch (e) { /* none */ }
      store.lasting = !!store.db || storage;
      store.storage = storage;
      // IndexedDB catches up with what only the journal had.
      if (store.db && store.journal.length) writeDb(store, merged(store.journal));
      done(store);
    }
    recordsDb.then(function (db) {
      if (!db) { finish(); return; }
      try {
        var tx = db.transaction(["records", "meta"], "readonly");
        tx.objectStore("records").openCursor().onsuccess = function (e) {
          var c = e.target.result;
          if (!c) return;
          store.records[c.key] = c.value;
          c.continue();
        };
        tx.objectStore("meta").get("seq").onsuccess = function (e) { store.seq = Number(e.target.result) || 0; };
        tx.oncomplete = function () { store.db = db; finish(); };
        tx.onerror = tx.onabort = function () { console.warn("plix: the records could not be read", tx.error); finish(); };
      } catch (e) { finish(); }
    });
  }
  function merged(entries) {
    var set = {};
    entries.forEach(function (e) { Object.assign(set, e.set); });
    return { seq: entries[entries.length - 1].seq, set: set };
  }
  function saveJournal(store) {
    if (!store.storage) return false;
    try {
      if (store.journal.length) localStorage.setItem(JOURNAL_KEY, JSON.stringify(store.journal));
      else localStorage.removeItem(JOURNAL_KEY);
      return true;
    } catch (e) {
      console.error("plix: the journal could not be written", e);
      return false;
    }
  }
  // One commit in one transaction; it leaves the journal once it is in. After
  // a failure nothing more goes to IndexedDB in this visit (the journal keeps
  // everything since, and the next visit catches up).
  function writeDb(store, entry, then) {
    if (!store.db || store.dbFailed) return false;
    try {
      var tx = store.db.transaction(["records", "meta"], "readwrite");
      var records = tx.objectStore("records");
      Object.keys(entry.set).forEach(function (k) { records.put(entry.set[k], k); });
      tx.objectStore("meta").put(entry.seq, "seq");
      tx.oncomplete = function () {
        store.journal = store.journal.filter(function (e) { return e.seq > entry.seq; });
        saveJournal(store);
        if (then) then();
      };
      tx.onerror = tx.onabort = function () {
        if (!store.dbFailed) console.error("plix: the records could not be written to IndexedDB", tx.error);
        store.dbFailed = true;
      };
      if (tx.commit) tx.commit();
      return true;
    } catch (e) {
      console.error("plix: the records could not be written to IndexedDB", e);
      store.dbFailed = true;
      return false;
    }
  }
  function pageStore(store) {
    return {
      lasting: store.lasting,
      records: function () { return JSON.stringify(store.records); },
      // A commit of the game: the journal before this returns, IndexedDB soon after.
      keep: function (json, then) {
        var set = JSON.parse(json);
        var entry = { seq: ++store.seq, set: set };
        Object.assign(store.records, set);
        store.journal.push(entry);
        if (store.journal.length > 16) store.journal = [merged(store.journal)];
        var kept = saveJournal(store);
        kept = writeDb(store, entry, then) || kept;
        flushDataFolder();
        return kept;
      },
    };
  }
  // The earlier store (SQLite, kept in the data folder's IndexedDB copy):
  // its records are taken over once, into a store that has none yet.
  function takeOverOldStore(store, done) {
    var file = DATA_DIR + "/prefs.sqlite3";
    var hasOld = false;
    try { hasOld = store.seq === 0 && Module.FS.stat(file).size > 0; } catch (e) { /* none */ }
    if (!hasOld) { done(); return; }
    var script = document.createElement("script");
    script.src = "plix-migrate.js";
    script.onerror = function () { console.warn("plix: the earlier records could not be read"); done(); };
    script.onload = function () {
      try {
        var wal = null;
        try { wal = Module.FS.readFile(file + "-wal"); } catch (e) { /* none */ }
        var records = window.PlixMigrate.readPrefs(Module.FS.readFile(file), wal);
        if (Object.keys(records).length) {
          pageStore(store).keep(JSON.stringify(records), function () {
            // In the new store for good: the old files go.
            ["", "-wal", "-shm"].forEach(function (s) { try { Module.FS.unlink(file + s); } catch (e) { /* gone */ } });
            flushDataFolder();
          });
          console.log("plix: took over " + Object.keys(records).length + " records of the earlier store");
        }
      } catch (e) {
        console.warn("plix: the earlier records could not be read", e);
      }
      done();
    };
    document.head.appendChild(script);
  }

  // -- the data folder (the advertising package's memory file) -------------------
  var flushing = false;
  var flushAgain = false;
  function flushDataFolder() {
    if (!started) return;
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    Module.FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.error("plix: the data folder could not be saved", err);
      if (flushAgain) { flushAgain = false; flushDataFolder(); }
    });
  }

  // -- the runtime ------------------------------------------------------------------
  var wasm = fetch("plix.wasm", { credentials: "same-origin" });
  var firstPackages = ["core"].concat(guessedFonts());
  firstPackages.forEach(function (name) { expected += packages[name].bytes; fetchPackage(name, true); });
  var runtimeReady;
  var runtime = new Promise(function (resolve) { runtimeReady = resolve; });

  var Module = {
    canvas: $("canvas"),
    noInitialRun: true,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    locateFile: function (path) { return path; },
    // The code compiles while it downloads, counted on the bar.
    instantiateWasm: function (imports, receive) {
      wasm.then(function (response) {
        var r = counted(response);
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(r, imports);
        return r.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
      }).then(function (result) { receive(result.instance, result.module); }, function (e) {
        failed("the game's code could not be loaded (" + e + ")");
      });
      return {};
    },
    preRun: [function () {
      Module.FS.mkdir(DATA_DIR);
      Module.FS.mount(Module.IDBFS || Module.FS.filesystems.IDBFS, {}, DATA_DIR);
    }],
    onRuntimeInitialized: function () { performance.mark("plix-runtime-ready"); runtimeReady(); },
    onFirstFrame: function (ms) {
      window.plixFirstFrameMs = ms;
      $("start").hidden = true;
      afterFirstFrame();
    },
  };
  window.Module = Module;

  function failed(text) {
    $("start").hidden = true;
    showNote("Plix could not start: " + text);
  }

  function installAll(names) {
    return Promise.all(names.map(function (n) { return fetchPackage(n, true).then(function (b) { install(n, b); }); }));
  }
  var gameReady = runtime.then(function () {
    return installAll(firstPackages);
  }).then(function () {
    language = Module.ccall("plix_language", "string", ["string", "string"], [browserLocale(), params.get("lang") || ""]);
    // The fonts the game says its language needs, if the guess missed them.
    return installAll(languageFonts().map(function (stem) { return "font-" + stem; }).filter(function (n) { return packages[n]; }));
  }).then(function () {
    loadWhenLookedFor();
  });
  gameReady.catch(function (e) { failed(String(e && e.message || e)); });
  // The lock, and with it the records, while the code still downloads.
  holdTheGame(startGame, function () { gameReady.then(sayOpenElsewhere); });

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

  function noteText(which) { return Module.ccall("plix_note", "string", ["string", "string"], [which, language]); }

  function sayOpenElsewhere() {
    $("start").hidden = true;
    showNote(noteText("open elsewhere"));
  }

  // Whether the data folder was ever kept (a first visit has nothing to read).
  function folderKept() {
    if (!window.indexedDB || !indexedDB.databases) return Promise.resolve(true);
    return indexedDB.databases().then(function (list) {
      return list.some(function (d) { return d.name === DATA_DIR; });
    }, function () { return true; });
  }

  function startGame() {
    hideNote();
    $("start").hidden = false;
    // The records and the data folder as the last visit left them, read
    // while the code loads, then the game.
    var recordsRead = new Promise(function (resolve) { openRecords(resolve); });
    var folderRead = Promise.all([folderKept(), gameReady]).then(function (kept) {
      if (!kept[0]) return null;
      return new Promise(function (resolve) {
        Module.FS.syncfs(true, function (err) {
          if (err) console.error("plix: the data folder could not be read", err);
          resolve();
        });
      });
    });
    Promise.all([recordsRead, folderRead]).then(function (read) {
      var store = read[0];
      takeOverOldStore(store, function () {
        started = true;
        Module.plixStore = pageStore(store);
        var args = gameArgs();
        if (TEST_PAGE && params.has("test")) {
          window.plixDriver = function (line) { return Module.ccall("plix_driver", "string", ["string"], [line]); };
        }
        if (platformOf(args) === "Android") followScreens();
        window.plixArgs = args;
        performance.mark("plix-main");
        var status = Module.callMain(args);
        performance.mark("plix-main-returned");
        if (status) { failed("see the browser's console"); return; }
        window.plixStarted = true;
        if (problems.length) showProblems();
        watchOrientation();
      });
    }).catch(function (e) { failed(String(e && e.message || e)); });
  }

  function showProblems() {
    var box = $("problem");
    box.textContent = problems.join("\n");
    box.hidden = false;
    setTimeout(function () { box.hidden = true; }, 8000);
    box.addEventListener("click", function () { box.hidden = true; });
  }

  // After the menu is up: the levels, smallest boards first; then the offline copy.
  function afterFirstFrame() {
    var rest = BUILD.packages.filter(function (p) { return p.prefix && !installed[p.name]; });
    var chain = Promise.resolve();
    rest.forEach(function (p) {
      chain = chain.then(function () {
        if (installed[p.name]) return null;
        return fetchPackage(p.name).then(function (b) { install(p.name, b); });
      });
    });
    chain.catch(function (e) { console.warn("plix: levels could not be loaded now", e); }).then(registerWorker);
  }

  function registerWorker() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:" || params.has("no-sw")) return;
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("plix: no offline copy", e); });
  }

  // -- back through the screens (Android) ----------------------------------------
  // One entry of ours per screen below the one shown (the menu 0, the sizes 1,
  // the levels of a size 2, a puzzle 3), pushed as the player goes deeper (a
  // tap, so the browser counts each entry as the player's own); the browser's
  // back then goes one screen back, and from the menu it leaves the game.
  var depthShown = 0;
  var gameDepth = 0;
  var travelTo = null;  // the entry the page itself is going to, until it is there
  function followScreens() {
    var left = (history.state && history.state.plixDepth) || 0;
    if (left > 0) {
      // A reload inside the game: it starts on the menu, the entries of its
      // screens are of no more use.
      depthShown = left;
      travelTo = 0;
      history.go(-left);
    }
    Module.plixScreen = function (depth) { gameDepth = depth; syncHistory(); };
    addEventListener("popstate", function (e) {
      var d = (e.state && e.state.plixDepth) || 0;
      if (travelTo !== null && d === travelTo) { travelTo = null; depthShown = d; syncHistory(); return; }
      travelTo = null;
      if (d < depthShown) {
        depthShown = d;
        Module._plix_web_back();
      } else if (d > depthShown) {
        travelTo = depthShown;  // forward: back to where the game is
        history.go(depthShown - d);
      }
    });
  }
  function syncHistory() {
    if (travelTo !== null) return;
    while (depthShown < gameDepth) {
      depthShown += 1;
      history.pushState({ plixDepth: depthShown }, "");
    }
    if (depthShown > gameDepth) {
      travelTo = gameDepth;
      history.go(gameDepth - depthShown);
    }
  }
  // The back key on the menu quits the game: the page leaves, or starts
  // again where there is nothing to go back to.
  var leaving = false;
  addEventListener("pagehide", function () { leaving = true; });
  Module.plixQuit = function () {
    history.back();
    setTimeout(function () { if (!leaving) location.reload(); }, 1500);
  };

  // -- a phone held sideways -----------------------------------------------------------
  function watchOrientation() {
    var sideways = matchMedia("(orientation: landscape) and (pointer: coarse) and (max-height: 540px)");
    var turn = $("turn");
    function look() {
      if (sideways.matches && !turn.textContent) turn.textContent = noteText("turn upright");
      turn.hidden = !sideways.matches;
    }
    if (sideways.addEventListener) sideways.addEventListener("change", look); else sideways.addListener(look);
    look();
  }

  // -- going away ------------------------------------------------------------------------
  // The store keeps every commit as it is made; what the current frame set
  // since its start is committed here, and the data folder written back.
  function goingAway() {
    if (!started) return;
    Module._plix_web_commit_now();
    flushDataFolder();
  }
  addEventListener("pagehide", goingAway);
  document.addEventListener("visibilitychange", function () { if (document.hidden) goingAway(); });

  // The game's touches are the game's: no scrolling, zooming or menu on the
  // canvas (the page itself may be zoomed).
  var canvas = $("canvas");
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  ["touchmove", "gesturestart", "dblclick"].forEach(function (type) {
    canvas.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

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
})();
