// The page in headless Chromium as a touch phone.
// The published page (build/web/site): its start screen in plain HTML until
// the first frame, the levels only after it, no test switches, its security
// headers and policy (no violation while it plays), the manifest's icons, the
// first visit's transfer with the offline copy.
// The test page (build/web-test): Play, the 5x5 size and level 1 solved by
// touch drags (a second finger ignored), sound from the first piece put down,
// the end panel and the house advertisement, an idle page that asks for no
// frames until a touch, share to the clipboard, the keys (the game's kept
// from the browser, the browser's shortcuts from the game, a held key
// repeating), level 2 half done, reload,
// level 2 resumed and unlocked, a second tab, three languages, offline; a bad
// address option said on the page; on Android (its user agent) the browser's
// back through the screens and out, the back key held down one step; a phone
// held sideways says to turn it upright; the bars beside the game in the
// page's colour; the records of the earlier SQLite store taken over. No
// screenshot may be blank. usage: node e2e.mjs [SHOTS_DIR]
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, closeBrowser, serve, builtSite, PHONE, repo } from "./browser.mjs";
import { driverOf } from "./play.mjs";

const shots = path.resolve(process.argv[2] || path.join(repo, "build/web-e2e"));
fs.mkdirSync(shots, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let step = "start";
const log = (text) => console.log("e2e: " + text);
const ANDROID_UA = "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36";

async function driver(page, command) {
  const reply = await page.evaluate((line) => window.plixDriver(line), JSON.stringify(command));
  const parsed = JSON.parse(reply);
  assert.ok(parsed.ok, step + ": " + reply);
  return parsed;
}
const state = (page) => driver(page, { cmd: "state" });

async function waitFor(page, what, test, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > until) throw new Error(step + ": timed out waiting for " + what + "; state: " + JSON.stringify(s).slice(0, 600));
    await sleep(100);
  }
}

// A page that records the policy violations it meets.
async function newPage(context, viewport = PHONE) {
  const page = await context.newPage();
  page.on("pageerror", (e) => log("page error: " + e.message));
  await page.evaluateOnNewDocument(() => {
    window.plixViolations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.plixViolations.push(e.violatedDirective + " " + e.blockedURI));
  });
  await page.setViewport(viewport);
  return page;
}

async function started(page) {
  await page.waitForFunction(() => window.plixStarted === true && window.plixFirstFrameMs > 0, { timeout: 30000 });
}

async function openGame(page, address, query = "") {
  await page.goto(address + "?test" + query, { waitUntil: "load" });
  await started(page);
  return waitFor(page, "the main menu", (s) => s.scene === "MainMenu");
}

// Screen pixels (the canvas's device pixels) to the page's CSS pixels.
async function cssPoint(page, [x, y]) {
  const ratio = await page.evaluate(() => document.getElementById("canvas").width / innerWidth);
  return [x / ratio, y / ratio];
}

async function tap(page, screenPoint) {
  const [x, y] = await cssPoint(page, screenPoint);
  await page.touchscreen.tap(x, y);
}

// A screenshot that shows something: many colours, and no single colour over
// nine tenths of it (an empty or black canvas fails both).
async function shot(page, name, maxTop = 0.9) {
  const file = path.join(shots, name + ".png");
  const b64 = await page.screenshot({ encoding: "base64" });
  fs.writeFileSync(file, Buffer.from(b64, "base64"));
  const look = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 16) {
      const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const top = [px[4 * (img.width * 2 + 2)], px[4 * (img.width * 2 + 2) + 1], px[4 * (img.width * 2 + 2) + 2]];
    return { colours: counts.size, top: Math.max(...counts.values()) / (px.length / 16), corner: top, w: img.width, h: img.height };
  }, b64);
  assert.ok(look.colours >= 8 && look.top < maxTop, step + ": the screenshot " + file + " looks blank: " + JSON.stringify(look));
  log("screenshot " + file + " (" + look.colours + " colours)");
  return look;
}

// Carries a piece by touch from its handle to its solved cell: press on the
// handle, a small move so that it lifts, then the drop point computed from
// where the lifted piece hangs under the finger.
// With `secondFinger`, another finger taps the reset button in the middle of
// the drag: only the first finger is the pointer, so the tap does nothing.
async function dragToSolved(page, name, secondFinger = false) {
  let s = await state(page);
  let piece = s.pieces.find((p) => p.name === name);
  const cell = s.cells[piece.solvedIndex];
  const [hx, hy] = await cssPoint(page, piece.handle);
  await page.touchscreen.touchStart(hx, hy);
  await sleep(50);
  await page.touchscreen.touchMove(hx + 4, hy - 4);
  await sleep(150);
  // The start unit hangs at pointer + (-w/2 * columns, h * (|rows| + 1)) in the world.
  const [w, h] = s.unitSize;
  const wx = cell.x + 0.5 * w * piece.horizontalUnitCount;
  const wy = cell.y - h * (Math.abs(piece.verticalUnitCount) + 1);
  const target = await driver(page, { cmd: "world_to_screen", x: wx, y: wy });
  const [tx, ty] = await cssPoint(page, [target.x, target.y]);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(hx + 4 + (tx - hx - 4) * i / steps, hy - 4 + (ty - hy + 4) * i / steps);
    await sleep(30);
  }
  await sleep(100);
  if (secondFinger) {
    const [rx, ry] = await cssPoint(page, s.buttons.resetButton);
    const other = await page.touchscreen.touchStart(rx, ry);
    await sleep(60);
    await other.end();
    await sleep(100);
    const during = await state(page);
    assert.ok(during.historyLength >= 1, "a second finger on reset does not reset: " + during.historyLength);
  }
  await page.touchscreen.touchEnd();
  s = await waitFor(page, name + " on cell " + piece.solvedIndex,
                    (st) => st.pieces.find((p) => p.name === name).currentStartIndex === piece.solvedIndex, 5000);
  await sleep(300);  // the drop's animation and the level's check
  return s;
}

async function chooseLevel(page, levelColumn) {
  step = "tap Play";
  let s = await state(page);
  await tap(page, s.buttons.PlayButton);
  s = await waitFor(page, "the level selection", (st) => st.scene === "GLevelSelect" && st.buttons.LevelTypeRow);
  step = "tap the 5x5 size";
  await tap(page, s.buttons.LevelTypeRow);  // the first row: 5x5
  s = await waitFor(page, "the levels of 5x5", (st) => st.labels.TitleText === "5x5" && st.buttons.Button);
  step = "tap level " + levelColumn;
  // Three levels a row, centred: level 1 is the first button, level 2 the middle one.
  const first = s.buttons.Button;
  const width = await page.evaluate(() => document.getElementById("canvas").width);
  await tap(page, levelColumn === 1 ? first : [width / 2, first[1]]);
  s = await waitFor(page, "the puzzle", (st) => st.scene === "SampleScene" && st.pieces && st.pieces.length > 0);
  await sleep(500);
  return s;
}

const workerActive = (page) => page.waitForFunction(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return !!(r && r.active && r.active.state === "activated");
}, { timeout: 30000 });

// The earlier store: an SQLite file in WAL mode with records still in its log,
// made by Python's sqlite3 the way the earlier page's SQLite left it.
function earlierStore() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "plix-earlier-"));
  const script = `
import sqlite3, sys, shutil
d = sys.argv[1]
db = sqlite3.connect(d + "/prefs.sqlite3", isolation_level=None)
db.execute("PRAGMA journal_mode=WAL"); db.execute("PRAGMA wal_autocheckpoint=0")
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, text_value TEXT, int_value INTEGER) WITHOUT ROWID")
levels = '{"levels":[' + ",".join('{"fileName":"5x5_%d.json","unlocked":%s,"level":%d}' % (k, "true" if k <= 3 else "false", k) for k in range(1, 151)) + ']}'
rows = [("GameDataCreated", None, 1), ("UserStatistics", '{"hintCount":7}', None), ("5x5_levels", levels, None),
        ("5x5_3.json", '{"userMoves":[]}', 2 ** 40)]
for k, t, i in rows: db.execute("INSERT INTO prefs VALUES (?, ?, ?)", (k, t, i))
db.execute("UPDATE prefs SET text_value = ? WHERE key = 'UserStatistics'", ('{"hintCount":8}',))
for f in ("prefs.sqlite3", "prefs.sqlite3-wal"): shutil.copy(d + "/" + f, d + "/copy-" + f)
`;
  execFileSync("python3", ["-c", script, dir]);
  const out = { db: fs.readFileSync(path.join(dir, "copy-prefs.sqlite3")), wal: fs.readFileSync(path.join(dir, "copy-prefs.sqlite3-wal")) };
  fs.rmSync(dir, { recursive: true, force: true });
  assert.ok(out.wal.length > 1000, "the records are in the log");
  return out;
}

const site = builtSite("site");
const published = await serve(site);
const server = await serve(builtSite("site-test"));
const browser = await launch();
try {
  // -- the published page ----------------------------------------------------------
  step = "the published page: before the first frame";
  let context = await browser.createBrowserContext();
  let page = await newPage(context);
  await page.goto(published.address + "?test&ads=countdown=0&seed=3", { waitUntil: "domcontentloaded" });
  const early = await page.evaluate(() => ({
    start: !document.getElementById("start").hidden && getComputedStyle(document.getElementById("start")).display !== "none",
    name: document.getElementById("start-name").textContent, frame: window.plixFirstFrameMs || 0,
  }));
  assert.equal(early.name, "Plix");
  if (!early.frame) assert.ok(early.start, "the start screen shows until the first frame");
  await started(page);
  // What the page asked for before its first frame.
  const atFirstFrame = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((r) => r.startTime < window.plixFirstFrameMs).map((r) => new URL(r.name).pathname));
  assert.ok(!atFirstFrame.some((f) => /levels-/.test(f)), "no levels before the first frame: " + atFirstFrame.join(" "));
  assert.equal(await page.evaluate(() => document.getElementById("start").hidden), true, "the start screen goes with the first frame");
  step = "the published page: no test switches";
  const pub = await page.evaluate(() => ({ driver: typeof window.plixDriver, exported: typeof window.Module._plix_driver,
                                             args: window.plixArgs.join(" ") }));
  assert.equal(pub.driver + " " + pub.exported, "undefined undefined", "no automation driver in the published page");
  assert.doesNotMatch(pub.args, /--ads|--seed/, "the published page takes no test options: " + pub.args);
  await shot(page, "0-published-menu");
  step = "the published page: the first visit with its offline copy";
  await workerActive(page);
  log("first visit, the offline copy included: " + published.served.bytes + " bytes in " + published.served.files.length +
      " responses; before the first frame: " + atFirstFrame.join(" "));
  assert.ok(published.served.bytes <= 2 * 1000 * 1000, "the first visit transfers at most 2 MB");
  step = "the published page: headers, policy, viewport, manifest";
  const response = await fetch(published.address);
  assert.match(response.headers.get("content-security-policy"), /script-src 'self' 'wasm-unsafe-eval'/);
  assert.equal(response.headers.get("x-content-type-options"), "nosniff");
  assert.deepEqual(await page.evaluate(() => window.plixViolations), [], "no policy violation");
  const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]').content);
  assert.doesNotMatch(viewport, /user-scalable=no|maximum-scale/, "the page may be zoomed");
  const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  assert.ok(manifest.id, "the manifest has an id");
  const maskable = manifest.icons.filter((i) => i.purpose === "maskable");
  assert.ok(maskable.some((i) => i.sizes === "512x512"), "a maskable icon of 512 px");
  for (const icon of maskable) {
    const png = fs.readFileSync(path.join(site, icon.src));
    assert.equal(png[25], 2, icon.src + " is full-bleed: RGB, no transparent corners");
  }
  await context.close();

  // -- the test page: a bad option, then the game played by touch --------------------
  step = "a bad option is said on the page";
  context = browser.defaultBrowserContext();
  await context.overridePermissions(server.address, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  page = await newPage(context);
  // The 15x15 levels held back: a level of that size opened at once is
  // fetched when it is looked for.
  await page.setRequestInterception(true);
  const heldBack = [];
  const askedAtOnce = [];
  const holdBack = (r) => {
    if (/levels-15\.pack/.test(r.url()) && r.resourceType() === "fetch") { heldBack.push(r); return; }
    if (/levels-15\.pack/.test(r.url())) askedAtOnce.push(r.resourceType());
    r.continue();
  };
  page.on("request", holdBack);
  await page.goto(server.address + "?test&no-sw&seed=abc&ads=foo", { waitUntil: "load" });
  await started(page);
  const said = await page.evaluate(() => ({ shown: !document.getElementById("problem").hidden,
                                             text: document.getElementById("problem").textContent }));
  assert.ok(said.shown && /seed=abc/.test(said.text) && /ads=foo/.test(said.text), JSON.stringify(said));
  log("bad options: " + JSON.stringify(said.text));
  step = "a level before its size's data";
  assert.equal((await driver(page, { cmd: "open_level", file: "15x15_1.json" })).scene, "SampleScene");
  assert.deepEqual(askedAtOnce, ["xhr"], "the 15x15 levels were fetched when the level was looked for");
  page.off("request", holdBack);
  await Promise.all(heldBack.map((r) => r.continue()));
  await page.setRequestInterception(false);

  step = "open the page";
  await openGame(page, server.address);
  await shot(page, "1-menu");
  step = "nothing runs while nothing changes";
  await sleep(1500);
  const idle0 = await driver(page, { cmd: "web_stats" });
  await sleep(1000);
  const idle1 = await driver(page, { cmd: "web_stats" });
  assert.ok(idle1.idle, "the loop is paused: " + JSON.stringify(idle1));
  // The driver's own calls wake it for a turn each.
  assert.ok(idle1.turns - idle0.turns <= 2, "an idle page asks for no frames: " + JSON.stringify([idle0, idle1]));
  assert.equal(idle1.framesDrawn, idle0.framesDrawn, "an idle menu draws no frame");
  log("idle second: " + (idle1.turns - idle0.turns) + " turns, " + (idle1.framesDrawn - idle0.framesDrawn) + " frames drawn");
  const audioState = () => page.evaluate(() => window.Module.plixAudio ? window.Module.plixAudio.ctx.state : "none");
  const soundBefore = await audioState();

  step = "share";
  let menu = await state(page);
  await tap(page, menu.buttons.ShareButton);  // a touch wakes the loop
  menu = await waitFor(page, "the note of the copy", (st) => Object.values(st.labels).includes("Copied to the clipboard"), 5000);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(copied, /Plix/, "the share text is on the clipboard");
  assert.notEqual(await audioState(), "running", "no sound plays before the player touches the page");

  step = "keys";
  // The page keeps the game's keys from the browser, and the browser's own shortcuts from the game.
  const kept = await page.evaluate(() => [["Tab", "Tab"], ["Backspace", "Backspace"], ["ArrowDown", "ArrowDown"],
                                          [" ", "Space"], ["F5", "F5"], ["r", "KeyR", true]].map(([key, code, ctrl]) => {
    const down = new KeyboardEvent("keydown", { key, code, ctrlKey: !!ctrl, bubbles: true, cancelable: true });
    const taken = !document.dispatchEvent(down);
    document.dispatchEvent(new KeyboardEvent("keyup", { key, code, ctrlKey: !!ctrl, bubbles: true, cancelable: true }));
    return taken;
  }));
  assert.deepEqual(kept, [true, true, true, true, false, false], "the game's keys stay in the page, F5 and Ctrl+R stay the browser's");
  // Those keys reach the game too, at its next turns (Tab to the first
  // button, Down to Play, Space presses it): once they have led to the level
  // selection, back to the main menu by its back button.
  let afterKeys = null;
  try {
    afterKeys = await waitFor(page, "the keys' press of Play",
                              (st) => st.scene === "GLevelSelect" && st.buttons && st.buttons.BackButton, 3000);
  } catch (e) {
    afterKeys = null;  // the keys led nowhere: still on the menu
  }
  if (afterKeys) {
    await tap(page, afterKeys.buttons.BackButton);
    await waitFor(page, "the main menu again", (st) => st.scene === "MainMenu", 5000);
  }
  // Real keys: a press on the page's ground puts the focus away, Tab brings
  // it to the menu's first button, and the document's focus stays put.
  await tap(page, [5, 5]);
  await waitFor(page, "no focus", (st) => st.focus === null, 5000);
  await page.keyboard.press("Tab");
  menu = await waitFor(page, "the focus on the first button", (st) => st.focus === "HintCard/HintButton", 5000);
  assert.ok(await page.evaluate(() => document.activeElement === document.body ||
                                      document.activeElement === document.getElementById("canvas")),
            "Tab did not leave the game");
  // A key held down repeats: two steps down from the hint card (Play, then Daily).
  await page.keyboard.down("ArrowDown");
  await page.keyboard.down("ArrowDown");
  await page.keyboard.up("ArrowDown");
  menu = await waitFor(page, "the focus two buttons down", (st) => st.focus === "DailyButton", 5000);
  const address = page.url();
  await page.keyboard.press("Backspace");
  await sleep(200);
  assert.equal(page.url(), address, "Backspace stays on the page");
  await shot(page, "1b-menu-keys");
  log("keys: the focus went to " + menu.focus + " by Tab and a held arrow; Tab, Backspace and Space stayed in the page");

  let s = await chooseLevel(page, 1);
  assert.equal(s.fileName, "5x5_1.json");
  await shot(page, "2-puzzle");
  step = "solve level 1 by touch";
  for (const [i, p] of s.pieces.entries()) {
    if (p.currentStartIndex !== p.solvedIndex) s = await dragToSolved(page, p.name, i === 1);
    if (i === 0) {
      const soundAfter = await audioState();
      log("sound: " + soundBefore + " before the first touch, " + soundAfter + " at the first piece put down");
      assert.equal(soundAfter, "running");
    }
  }
  s = await waitFor(page, "the end panel", (st) => st.endPanelShown && st.screenEnded);
  await sleep(1000);  // the wave over the solved board, then the panel's entrance
  await shot(page, "3-end-panel");

  step = "next level, one piece of level 2";
  // The house advertisement between levels: seen, then closed.
  const ads = await driver(page, { cmd: "ads" });
  if (ads.showing) {
    await shot(page, "3b-house-ad");
    await driver(page, { cmd: "click", name: ads.showing === "rewarded" ? "adRewardedClose" : "adInterstitialClose" });
    await sleep(300);
  }
  s = await state(page);
  await tap(page, s.buttons.nextLevelButton);
  s = await waitFor(page, "level 2", (st) => st.scene === "SampleScene" && st.labels.titleText &&
                    st.labels.titleText.endsWith(" 2") && st.pieces && !st.endPanelShown);
  await sleep(800);
  s = await state(page);
  const half = s.pieces[0];
  s = await dragToSolved(page, half.name);
  assert.ok(!s.endPanelShown, "level 2 is only half done");
  const puzzleShot = await shot(page, "4-level-2-half");
  step = "the bars beside the game take the page's colour";
  const pageColour = (await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).match(/[0-9]+/g).map(Number);
  assert.ok(puzzleShot.corner.every((c, i) => Math.abs(c - pageColour[i]) <= 1),
            "the bar " + puzzleShot.corner + " is the page's " + pageColour);

  step = "reload";
  await openGame(page, server.address);
  s = await chooseLevel(page, 2);
  assert.equal(s.fileName, "5x5_2.json", "level 2 opens: it is unlocked");
  const resumed = s.pieces.find((p) => p.name === half.name);
  assert.equal(resumed.currentStartIndex, half.solvedIndex, "the placed piece is where it was left");
  await shot(page, "5-level-2-resumed");

  step = "a second tab";
  const second = await newPage(context);
  await second.goto(server.address + "?test", { waitUntil: "load" });
  const expected = await page.evaluate(() => window.Module.ccall("plix_note", "string", ["string", "string"], ["open elsewhere", "English"]));
  await second.waitForFunction(() => !document.getElementById("note").hidden, { timeout: 15000 });
  assert.equal(await second.evaluate(() => document.getElementById("note").textContent), expected);
  assert.equal(await second.evaluate(() => window.plixStarted === true), false, "the second tab does not start the game");
  await shot(second, "6-second-tab", 0.999);  // one line of text on the page's colour
  await page.close();
  await started(second);
  assert.equal(JSON.parse(await second.evaluate(() => window.plixDriver('{"cmd":"state"}'))).scene, "MainMenu",
               "the second tab starts when the first one is gone");

  step = "the language from the address";
  for (const [lang, word] of [["de", "Spielen"], ["Arabic", null], ["Japanese", null]]) {
    await second.goto(server.address + "?test&lang=" + lang, { waitUntil: "load" });
    await started(second);
    const st = JSON.parse(await second.evaluate(() => window.plixDriver('{"cmd":"state"}')));
    assert.notEqual(st.labels.PlayText, "Play", lang);
    if (word) assert.equal(st.labels.PlayText, word);
    await shot(second, "7-menu-" + lang);
  }

  step = "a phone held sideways";
  await second.setViewport({ width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true });
  await second.waitForFunction(() => !document.getElementById("turn").hidden, { timeout: 5000 });
  const turn = await second.evaluate(() => document.getElementById("turn").textContent);
  assert.equal(turn, await second.evaluate(() => window.Module.ccall("plix_note", "string", ["string", "string"], ["turn upright", "Japanese"])));
  await shot(second, "7b-sideways-Japanese", 0.999);
  await second.setViewport(PHONE);
  await second.waitForFunction(() => document.getElementById("turn").hidden, { timeout: 5000 });

  step = "offline";
  await workerActive(second);
  await second.setOfflineMode(true);
  await second.goto(server.address + "?test", { waitUntil: "load" });
  await started(second);
  await shot(second, "8-offline");
  await second.setOfflineMode(false);
  await second.close();

  // -- Android: the browser's back through the screens ----------------------------------
  step = "Android: back through the screens";
  context = await browser.createBrowserContext();
  page = await newPage(context);
  await page.setUserAgent(ANDROID_UA);
  await page.goto(server.address + "before", { waitUntil: "load" });  // the page the player came from
  await openGame(page, server.address, "&no-sw");
  assert.equal((await driver(page, { cmd: "web_stats" })).platform, "Android", "a phone's browser plays as Android");
  s = await chooseLevel(page, 1);
  const back = async (what, test) => {
    await page.goBack({ waitUntil: "load" }).catch(() => {});
    return waitFor(page, what, test, 5000);
  };
  await back("the levels of 5x5", (st) => st.scene === "GLevelSelect" && st.labels.TitleText === "5x5");
  await back("the sizes", (st) => st.scene === "GLevelSelect" && st.labels.TitleText !== "5x5");
  await back("the menu", (st) => st.scene === "MainMenu");
  await page.goBack({ waitUntil: "load" });
  assert.match(page.url(), /\/before$/, "back from the menu leaves the game");
  step = "Android: the back key held down is one step";
  await openGame(page, server.address, "&no-sw");
  s = await chooseLevel(page, 1);
  await page.keyboard.down("Escape");
  await sleep(300);
  await page.keyboard.up("Escape");
  await sleep(600);
  s = await state(page);
  assert.ok(s.scene === "GLevelSelect" && s.labels.TitleText === "5x5", "one step back, to the levels of 5x5: " + s.scene);
  await context.close();

  // -- the earlier store's records --------------------------------------------------------
  step = "the records of the earlier store are taken over";
  const old = earlierStore();
  context = await browser.createBrowserContext();
  page = await newPage(context);
  await page.goto(server.address + "before", { waitUntil: "load" });
  await page.evaluate(async (db, wal) => {
    // The data folder as the earlier page's file system kept it in IndexedDB.
    const request = indexedDB.open("/plix-data", 21);
    request.onupgradeneeded = () => request.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
    const idb = await new Promise((ok, fail) => { request.onsuccess = () => ok(request.result); request.onerror = fail; });
    const tx = idb.transaction("FILE_DATA", "readwrite");
    const now = new Date();
    tx.objectStore("FILE_DATA").put({ timestamp: now, mode: 16895 }, "/plix-data");
    tx.objectStore("FILE_DATA").put({ timestamp: now, mode: 33206, contents: new Uint8Array(db) }, "/plix-data/prefs.sqlite3");
    tx.objectStore("FILE_DATA").put({ timestamp: now, mode: 33206, contents: new Uint8Array(wal) }, "/plix-data/prefs.sqlite3-wal");
    await new Promise((ok) => { tx.oncomplete = ok; });
    idb.close();
  }, [...old.db], [...old.wal]);
  await openGame(page, server.address, "&no-sw");
  const drive = driverOf(page);
  assert.equal((await drive({ cmd: "pref", key: "UserStatistics" })).text, '{"hintCount":8}');
  assert.equal((await drive({ cmd: "pref", key: "5x5_3.json" })).int, 2 ** 40);
  assert.equal((await drive({ cmd: "state" })).hintCount, 8);
  s = await drive({ cmd: "open_level", file: "5x5_3.json" });
  log("the earlier store's records read in: hint count 8, level 3 of 5x5 open");
  await openGame(page, server.address, "&no-sw");  // and once is enough: they are in the new store
  assert.equal((await driverOf(page)({ cmd: "pref", key: "UserStatistics" })).text, '{"hintCount":8}');
  await context.close();
  log("passed");
} catch (e) {
  console.error("e2e: FAILED at \"" + step + "\": " + (e && e.stack || e));
  process.exitCode = 1;
} finally {
  await closeBrowser(browser);
  server.stop();
  published.stop();
}
