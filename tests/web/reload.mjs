// Nothing a player did is lost when the page goes away right after it: a level
// end, a hint and a drop, each followed after 0, 20, 50, 100 and 300 ms by a
// reload, or by a navigation to another page and back, in a real profile on
// disk. After each, the records the action changed read as they did right
// after the action's frame. usage: node reload.mjs [REPEATS]   (5 for the
// figures; the test run does 1)
import assert from "node:assert/strict";
import { launch, closeBrowser, serve, builtSite, PHONE } from "./browser.mjs";
import { driverOf, dropOnItsCell, useHint, openAlmostSolved } from "./play.mjs";
import path from "node:path";

const repeats = Number(process.argv[2] || 1);
const DELAYS = [0, 20, 50, 100, 300];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const log = (text) => console.log("reload: " + text);

// PLIX_SITE: another build of the test page (an earlier one, to compare).
const server = await serve(path.resolve(process.env.PLIX_SITE || builtSite("site-test")));
const browser = await launch();  // its default context: the profile on disk
const table = {};
let nextLevel = 1;
try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => log("page error: " + e.message));
  // A phone's touch and size, at one device pixel per CSS pixel: what is kept
  // does not depend on the pixels, and the software renderer draws a frame of
  // the phone's 2.625 in about three times as long.
  await page.setViewport({ ...PHONE, deviceScaleFactor: 1 });
  const address = server.address + "?test&no-sw&ads=load_delay=0,countdown=0.1,cap=0";
  const open = async () => {
    await page.goto(address, { waitUntil: "load" });
    await page.waitForFunction(() => window.plixStarted === true && window.plixFirstFrameMs > 0, { timeout: 30000 });
    return driverOf(page);
  };
  const KEYS = (file) => ["LevelTypes", "5x5_levels", "UserStatistics", file];
  const read = async (drive, file) => {
    const out = {};
    for (const key of KEYS(file)) out[key] = (await drive({ cmd: "pref", key })).text;
    return out;
  };
  // A rewarded advertisement watched to its end on the puzzle screen: one more hint.
  const earnHint = async (drive) => {
    await drive({ cmd: "click", name: "gainButton" });
    await drive({ cmd: "frames", n: 60, dt: 0.02 });
    await drive({ cmd: "click", name: "adRewardedClose" });
    await drive({ cmd: "frames", n: 5, dt: 0.02 });
  };

  // Each action on a puzzle made ready for it; it returns the level file.
  const actions = {
    "level end": async (drive) => {
      const file = "5x5_" + nextLevel++ + ".json";
      const s = await openAlmostSolved(drive, file);
      const last = s.pieces.find((p) => p.currentStartIndex !== p.solvedIndex);
      return { file, act: async () => {
        const after = await dropOnItsCell(drive, last.name);
        await drive({ cmd: "frames", n: 1 });
        assert.ok(after.tableEnded, "the last piece ends the level");
      } };
    },
    hint: async (drive) => {
      const file = "6x6_1.json";
      await drive({ cmd: "open_level", file });
      await drive({ cmd: "frames", n: 30, dt: 0.02 });
      let s = await drive({ cmd: "state" });
      if (s.pieces.filter((p) => p.currentStartIndex !== p.solvedIndex).length < 2) {
        await drive({ cmd: "click", name: "resetButton" });  // a level nearly done by hints starts again
        await drive({ cmd: "frames", n: 30, dt: 0.02 });
      }
      if (s.hintCount < 1) await earnHint(drive);
      return { file, act: () => useHint(drive) };
    },
    drop: async (drive) => {
      const file = "7x7_1.json";
      await drive({ cmd: "open_level", file });
      await drive({ cmd: "frames", n: 30, dt: 0.02 });
      const s = await drive({ cmd: "state" });
      const free = (st) => st.pieces.find((p) => p.currentStartIndex !== p.solvedIndex && p.handleShown);
      let piece = free(s);
      if (!piece) {
        await drive({ cmd: "click", name: "resetButton" });
        await drive({ cmd: "frames", n: 30, dt: 0.02 });
        piece = free(await drive({ cmd: "state" }));
      }
      return { file, act: () => dropOnItsCell(drive, piece.name) };
    },
  };

  let drive = await open();
  for (let r = 0; r < repeats; ++r) {
    for (const [name, prepare] of Object.entries(actions)) {
      for (const delay of DELAYS) {
        for (const how of ["reload", "navigation"]) {
          const { file, act } = await prepare(drive);
          await drive({ cmd: "frames", n: 5, dt: 0.02 });
          const before = await read(drive, file);
          await act();
          const after = await read(drive, file);
          assert.notDeepEqual(after, before, name + " changed nothing");
          if (delay) await sleep(delay);
          if (how === "navigation") await page.goto(server.address + "elsewhere", { waitUntil: "load" });
          drive = await open();
          const found = await read(drive, file);
          const key = name.padEnd(9) + " then " + how.padEnd(10) + " after " + String(delay).padStart(3) + " ms";
          table[key] = table[key] || { kept: 0, lost: 0 };
          if (JSON.stringify(found) === JSON.stringify(after)) table[key].kept += 1;
          else {
            table[key].lost += 1;
            log("LOST: " + key + " " + JSON.stringify({ after, found }).slice(0, 300));
            if (name === "level end") nextLevel -= 1;  // that level is still to be solved
          }
        }
      }
    }
  }
  for (const [k, v] of Object.entries(table)) log(k + ": kept " + v.kept + ", lost " + v.lost);
  const lost = Object.values(table).reduce((n, v) => n + v.lost, 0);
  assert.equal(lost, 0, "every action is kept");
  log("passed (" + Object.keys(table).length * repeats + " page loads after an action, nothing lost)");
} catch (e) {
  console.error("reload: FAILED: " + (e && e.stack || e));
  process.exitCode = 1;
} finally {
  await closeBrowser(browser);
  server.stop();
}
