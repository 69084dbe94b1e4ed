// What survives a killed page: a player action (a drop on the board or back to the tray) and then,
// after a chosen delay, the tab's renderer crashed or the whole browser killed
// (SIGKILL). On the next start the level's stored progress must be the state
// before or after the action, never anything else; the figures say from which
// delay on it is "after". usage: node bench/web-killed.mjs SITE [REPEATS]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromiumPath, serve, PHONE, puppeteer } from "../tests/web/browser.mjs";

const [site, repeatsArg] = process.argv.slice(2);
const repeats = Number(repeatsArg || 3);
const delays = [0, 2, 5, 10, 20, 50, 100, 250];
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "plix-killed-"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Whatever is left of a killed browser (its renderer, GPU and utility
// processes), by process id: they all name this run's profile folder.
function killLeftovers() {
  for (const line of execFileSync("ps", ["-eo", "pid=,args="]).toString().split("\n")) {
    const m = line.trim().match(/^(\d+)\s+(.*)$/);
    if (m && m[2].includes(profile) && Number(m[1]) !== process.pid) {
      try { process.kill(Number(m[1]), "SIGKILL"); } catch (e) { /* gone already */ }
    }
  }
}

async function open(address, retries = 2) {
  try {
    return await openOnce(address);
  } catch (e) {
    if (retries === 0) throw e;
    killLeftovers();
    await sleep(500);
    return open(address, retries - 1);
  }
}

async function openOnce(address) {
  const args = ["--hide-crash-restore-bubble", "--noerrdialogs", "--no-restore-session-state","--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  if (process.geteuid && process.geteuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
                                           timeout: 30000, protocolTimeout: 30000 });
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(address + "?test&no-sw&ads=fill=0", { waitUntil: "load" });
  await page.waitForFunction(() => window.plixStarted && window.plixFirstFrameMs > 0, { timeout: 60000 });
  const driver = async (c) => JSON.parse(await page.evaluate((l) => window.plixDriver(l), JSON.stringify(c)));
  return { browser, page, driver };
}

// One action through the driver: piece A onto its solved cell when it is at
// home, else back to the tray.
async function act(driver) {
  const s = await driver({ cmd: "state" });
  const a = s.pieces.find((p) => p.name === "A");
  if (a.currentStartIndex >= 0) {
    // Back to the tray: taken by its start unit, let go over the tray.
    const from = await driver({ cmd: "world_to_screen", x: a.position[0], y: a.position[1], z: a.position[2] });
    // A lifted piece hangs a cell above the finger: the finger goes a cell
    // below the start unit's home, so that the piece comes down in the tray.
    const home = await driver({ cmd: "world_to_screen", x: a.firstPosition[0], y: a.firstPosition[1] - s.unitSize[1],
                                z: a.firstPosition[2] });
    for (const c of [{ cmd: "pointer", x: from.x, y: from.y }, { cmd: "down" }, { cmd: "frames", n: 1 },
                     { cmd: "pointer", x: from.x + 5, y: from.y + 5 }, { cmd: "frames", n: 1 },
                     { cmd: "pointer", x: home.x, y: home.y }, { cmd: "frames", n: 1 }, { cmd: "up" }, { cmd: "frames", n: 1 }]) {
      await driver(c);
    }
    return "return";
  }
  const cell = s.cells[a.solvedIndex];
  const [w, h] = s.unitSize;
  const to = await driver({ cmd: "world_to_screen", x: cell.x + 0.5 * w * a.horizontalUnitCount,
                            y: cell.y - h * (Math.abs(a.verticalUnitCount) + 1) });
  for (const c of [{ cmd: "pointer", x: a.handle[0], y: a.handle[1] }, { cmd: "down" }, { cmd: "frames", n: 1 },
                   { cmd: "pointer", x: a.handle[0] + 5, y: a.handle[1] - 5 }, { cmd: "frames", n: 1 },
                   { cmd: "pointer", x: to.x, y: to.y }, { cmd: "frames", n: 1 }, { cmd: "up" }, { cmd: "frames", n: 1 }]) {
    await driver(c);
  }
  return "drop";
}

const server = await serve(site);
const table = {};
try {
  for (let r = 0; r < repeats; ++r) {
    for (const how of ["renderer", "browser"]) {
      for (const delay of delays) {
        const { browser, page, driver } = await open(server.address);
        await driver({ cmd: "open_level", file: "5x5_1.json" });  // opening stores a record of its own
        await driver({ cmd: "frames", n: 30, dt: 0.02 });
        await sleep(300);  // the opening's own records are in IndexedDB by now
        const before = (await driver({ cmd: "pref", key: "5x5_1.json" })).text;
        const action = await act(driver);
        const after = (await driver({ cmd: "pref", key: "5x5_1.json" })).text;
        if (after === before) throw new Error("the " + action + " changed nothing");
        if (delay) await sleep(delay);
        if (how === "renderer") {
          const cdp = await page.createCDPSession();
          await cdp.send("Page.crash").catch(() => {});
          await sleep(100);
          await browser.close().catch(() => {});
        } else {
          const exited = new Promise((done) => browser.process().once("exit", done));
          browser.process().kill("SIGKILL");
          await exited;
          killLeftovers();  // the whole app is gone, as when a phone's system kills it
          await sleep(200);
        }
        const again = await open(server.address);
        const found = (await again.driver({ cmd: "pref", key: "5x5_1.json" })).text;
        await again.browser.close();
        const outcome = found === after ? "after" : found === before ? "before" : "neither";
        const key = how + " " + String(delay).padStart(3) + " ms";
        table[key] = table[key] || { after: 0, before: 0, neither: 0 };
        table[key][outcome] += 1;
        if (outcome === "neither") console.log("TORN:", key, { before, after, found });
      }
    }
  }
} catch (e) {
  console.error("web-killed: " + (e && e.stack || e));
  process.exitCode = 1;
} finally {
  server.stop();
  killLeftovers();
  await sleep(500);
  try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch (e) { /* a child of a killed browser */ }
}
console.log("killed %s after a drop on the board or back to the tray: how many came back with the state after / before / neither", "page");
for (const [k, v] of Object.entries(table)) console.log("  %s: after %d, before %d, neither %d", k.padEnd(16), v.after, v.before, v.neither);
