// The page in headless Chromium as a touch phone: open it, tap Play, the 5x5
// size and level 1, solve it by touch drags, see the end panel, go on to level
// 2 and place one piece, reload; then find level 1 solved, level 2 unlocked and
// level 2 resumed as it was left. Also: a second tab says the game is open
// elsewhere (and starts when the first one goes), the interface follows
// ?lang=, the page works offline after the first visit, and no screenshot is
// blank. usage: node e2e.mjs [SHOTS_DIR]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { launch, closeBrowser, serve, PHONE, repo } from "./browser.mjs";

const shots = path.resolve(process.argv[2] || path.join(repo, "build/web-e2e"));
fs.mkdirSync(shots, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let step = "start";
const log = (text) => console.log("e2e: " + text);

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

async function openGame(page, query = "") {
  await page.setViewport(PHONE);
  await page.goto(server.address + "?test" + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.plixStarted === true && window.plixFirstFrameMs > 0, { timeout: 30000 });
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
    return { colours: counts.size, top: Math.max(...counts.values()) / (px.length / 16), w: img.width, h: img.height };
  }, b64);
  assert.ok(look.colours >= 8 && look.top < maxTop, step + ": the screenshot " + file + " looks blank: " + JSON.stringify(look));
  log("screenshot " + file + " (" + look.colours + " colours)");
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

// Every commit is in IndexedDB: the flushes have caught up with the commits.
async function flushed(page) {
  await page.waitForFunction(() => {
    const stats = JSON.parse(window.plixDriver('{"cmd":"web_stats"}'));
    return stats.storeSyncs > 0 && window.Module.plixFlushes >= 1 && stats.flushes > 0 &&
           !window.Module.plixFlushPending();
  }, { timeout: 10000, polling: 100 });
}

async function chooseLevel(page, levelColumn) {
  step = "tap Play";
  let s = await state(page);
  await tap(page, s.buttons.PlayButton);
  s = await waitFor(page, "the level selection", (st) => st.scene === "GLevelSelect" && st.buttons.LevelTypeRow);
  step = "tap the 5x5 size";
  await tap(page, s.buttons.LevelTypeRow);  // the first row: 5x5
  s = await waitFor(page, "the levels of 5x5", (st) => st.labels.TitleText === "5x5" && st.buttons.Button);
  await shot(page, "levels-5x5-" + levelColumn);
  step = "tap level " + levelColumn;
  // Three levels a row, centred: level 1 is the first button, level 2 the middle one.
  const first = s.buttons.Button;
  const width = await page.evaluate(() => document.getElementById("canvas").width);
  await tap(page, levelColumn === 1 ? first : [width / 2, first[1]]);
  s = await waitFor(page, "the puzzle", (st) => st.scene === "SampleScene" && st.pieces && st.pieces.length > 0);
  await sleep(500);
  return s;
}

const server = await serve();
const browser = await launch();
try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => log("page error: " + e.message));
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(server.address, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);

  step = "open the page";
  await openGame(page);
  await shot(page, "1-menu");
  step = "the first visit's transfer";
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && r.active.state === "activated");
  }, { timeout: 30000 });
  log("first visit, the offline copy included: " + server.served.bytes + " bytes in " + server.served.files.length +
      " responses (" + server.served.files.join(" ") + ")");
  assert.ok(server.served.bytes <= 3 * 1000 * 1000, "the first visit transfers at most 3 MB");
  step = "nothing drawn while nothing changes";
  await sleep(1500);
  const idle0 = await driver(page, { cmd: "web_stats" });
  await sleep(1000);
  const idle1 = await driver(page, { cmd: "web_stats" });
  assert.ok(idle1.turns - idle0.turns >= 20, "the browser keeps calling the frame step: " + JSON.stringify([idle0, idle1]));
  assert.equal(idle1.framesDrawn, idle0.framesDrawn, "an idle menu draws no frame");
  log("idle second: " + (idle1.turns - idle0.turns) + " frame steps, " + (idle1.framesDrawn - idle0.framesDrawn) + " frames drawn");
  const audioState = () => page.evaluate(() => {
    const sdl = window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
  });
  const soundBefore = await audioState();

  step = "share";
  let menu = await state(page);
  await tap(page, menu.buttons.ShareButton);
  menu = await waitFor(page, "the note of the copy", (st) => Object.values(st.labels).includes("Copied to the clipboard"), 5000);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(copied, /Plix/, "the share text is on the clipboard");
  log("shared to the clipboard: " + JSON.stringify(copied));
  // The sound device opens with the first sound (a piece put down), after
  // the player has touched the page, so the browser lets it play.
  assert.notEqual(await audioState(), "running", "no sound plays before the player touches the page");

  let s = await chooseLevel(page, 1);
  assert.equal(s.fileName, "5x5_1.json");
  await shot(page, "2-puzzle");
  step = "solve level 1 by touch";
  for (const [i, p] of s.pieces.entries()) {
    if (p.currentStartIndex !== p.solvedIndex) s = await dragToSolved(page, p.name, i === 1);
    if (i === 0) {
      step = "sound at the first piece put down";
      const soundAfter = await audioState();
      log("sound: " + soundBefore + " before the first touch, " + soundAfter + " at the first piece put down");
      assert.equal(soundAfter, "running");
      step = "solve level 1 by touch";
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
  // The file name changes at the tap; the puzzle itself after the 0.2 s wait.
  s = await waitFor(page, "level 2", (st) => st.scene === "SampleScene" && st.labels.titleText &&
                    st.labels.titleText.endsWith(" 2") && st.pieces && !st.endPanelShown);
  await sleep(800);  // the new puzzle settles
  s = await state(page);
  const half = s.pieces[0];
  s = await dragToSolved(page, half.name);
  assert.ok(!s.endPanelShown, "level 2 is only half done");
  await flushed(page);
  const savedHalf = (await driver(page, { cmd: "pref", key: "5x5_2.json" })).text;
  log("level 2 saved as " + savedHalf);
  await shot(page, "4-level-2-half");

  step = "reload";
  await openGame(page);
  step = "level 1 solved, level 2 unlocked";
  const levels = JSON.parse((await driver(page, { cmd: "pref", key: "5x5_levels" })).text);
  log("stored 5x5 levels: " + JSON.stringify(levels).slice(0, 200));
  s = await chooseLevel(page, 2);
  assert.equal(s.fileName, "5x5_2.json", "level 2 opens: it is unlocked");
  step = "level 2 resumed";
  log("level 2 stored after the reload: " + (await driver(page, { cmd: "pref", key: "5x5_2.json" })).text);
  log("pieces: " + JSON.stringify(s.pieces.map((p) => [p.name, p.currentStartIndex, p.solvedIndex])));
  const resumed = s.pieces.find((p) => p.name === half.name);
  assert.equal(resumed.currentStartIndex, half.solvedIndex, "the placed piece is where it was left");
  await shot(page, "5-level-2-resumed");
  const progress = JSON.parse((await driver(page, { cmd: "pref", key: "5x5_1.json" })).text || "{}");
  log("level 1 progress: " + JSON.stringify(progress).slice(0, 200));

  step = "a second tab";
  const second = await browser.newPage();
  await second.setViewport(PHONE);
  await second.goto(server.address + "?test", { waitUntil: "load" });
  const expected = await page.evaluate(() => window.Module.ccall("plix_open_elsewhere_note", "string", ["string", "string"], ["en-US", ""]));
  await second.waitForFunction(() => !document.getElementById("note").hidden, { timeout: 15000 });
  const said = await second.evaluate(() => document.getElementById("note").textContent);
  assert.equal(said, expected);
  assert.ok(said.length > 5);
  assert.equal(await second.evaluate(() => window.plixStarted === true), false, "the second tab does not start the game");
  await shot(second, "6-second-tab", 0.999);  // one line of text on the page's colour
  await page.close();
  await second.waitForFunction(() => window.plixStarted === true && window.plixFirstFrameMs > 0, { timeout: 30000 });
  const after = JSON.parse(await second.evaluate(() => window.plixDriver('{"cmd":"state"}')));
  assert.equal(after.scene, "MainMenu", "the second tab starts when the first one is gone");
  log("the second tab started once the first had gone");

  step = "the language from the address";
  for (const [lang, word] of [["de", "Spielen"], ["Arabic", null], ["Japanese", null]]) {
    await second.goto(server.address + "?test&lang=" + lang, { waitUntil: "load" });
    await second.waitForFunction(() => window.plixStarted === true && window.plixFirstFrameMs > 0, { timeout: 30000 });
    const st = JSON.parse(await second.evaluate(() => window.plixDriver('{"cmd":"state"}')));
    assert.notEqual(st.labels.PlayText, "Play", lang);
    if (word) assert.equal(st.labels.PlayText, word);
    await shot(second, "7-menu-" + lang);
  }

  step = "offline";
  await second.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && r.active.state === "activated");
  }, { timeout: 30000 });
  await second.setOfflineMode(true);
  await second.goto(server.address + "?test", { waitUntil: "load" });
  await second.waitForFunction(() => window.plixStarted === true && window.plixFirstFrameMs > 0, { timeout: 30000 });
  await shot(second, "8-offline");
  await second.setOfflineMode(false);
  log("passed");
} catch (e) {
  console.error("e2e: FAILED at \"" + step + "\": " + (e && e.stack || e));
  process.exitCode = 1;
} finally {
  await closeBrowser(browser);
  server.stop();
}
