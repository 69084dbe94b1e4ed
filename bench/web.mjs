// The browser build's figures, in Debian's headless Chromium (bench/web.sh):
//   - the start of a first visit (a fresh profile each run, served compressed
//     from 127.0.0.1), on loopback and over a slow phone network (150 ms round
//     trip, 1.6 Mbit/s down, 750 kbit/s up): the first drawn frame of the
//     published page against the minimal SDL2 program of bench/web/minimal.cpp
//     built the same way, and the page's first paint (its name and progress
//     bar); runs interleaved; the bytes before the first frame;
//   - the page's CPU while idle on the menu and on a puzzle (renderer and GPU
//     processes, over IDLE_SECONDS), beside a page that shows only a text;
//   - frame times while a piece is dragged by touch on a 15x15 level;
//   - the wasm heap's peak (the linear memory, which never shrinks, and the
//     allocator's arena).
// usage: node bench/web.mjs SITE TEST_SITE MINIMAL_SITE [RUNS [SLOW_RUNS]]
import { launch, closeBrowser, serve, PHONE } from "../tests/web/browser.mjs";

const [gameSite, testSite, minimalSite, runsArg, slowArg] = process.argv.slice(2);
const runs = Number(runsArg || 7);
const slowRuns = Number(slowArg || 5);
const idleSeconds = Number(process.env.IDLE_SECONDS || 10);
const dragRounds = Number(process.env.DRAG_ROUNDS || 3);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

async function firstVisit(browser, url, network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  if (network) {
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", network);
  }
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 120000 });
  await page.waitForFunction(() => window.plixFirstFrameMs > 0, { timeout: 120000, polling: 20 });
  const out = await page.evaluate(() => {
    const paint = performance.getEntriesByName("first-contentful-paint")[0];
    const before = performance.getEntriesByType("resource").filter((r) => r.startTime < window.plixFirstFrameMs);
    const nav = performance.getEntriesByType("navigation")[0];
    return { frame: window.plixFirstFrameMs, paint: paint ? paint.startTime : NaN,
             bytes: before.reduce((n, r) => n + r.transferSize, 0) + (nav ? nav.transferSize : 0) };
  });
  await context.close();
  return out;
}

// CPU seconds of the renderer and GPU processes (the page's own work).
async function pageCpu(browser) {
  const cdp = await browser.target().createCDPSession();
  const info = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  return info.processInfo.filter((p) => p.type === "renderer" || p.type === "GPU").reduce((n, p) => n + p.cpuTime, 0);
}

async function idleCpu(browser, what) {
  await sleep(2500);  // the last sound's end and the sound's stop
  const a = await pageCpu(browser);
  await sleep(idleSeconds * 1000);
  const b = await pageCpu(browser);
  return (100 * (b - a)) / idleSeconds;
}

async function idle(browser, testAddress) {
  // Beside it the least an idle page can cost: a page with one line of text.
  let context = await browser.createBrowserContext();
  let page = await context.newPage();
  await page.setViewport(PHONE);
  await page.goto("data:text/html,<body style='background:%231b1e2b;color:white'>Plix</body>");
  const still = await idleCpu(browser);
  await context.close();
  context = await browser.createBrowserContext();
  page = await context.newPage();
  await page.setViewport(PHONE);
  await page.goto(testAddress + "?test&no-sw&ads=fill=0", { waitUntil: "load" });
  await page.waitForFunction(() => window.plixStarted && window.plixFirstFrameMs > 0, { timeout: 60000 });
  const driver = async (c) => JSON.parse(await page.evaluate((l) => window.plixDriver(l), JSON.stringify(c)));
  const menu = await idleCpu(browser);
  const turnsMenu = (await driver({ cmd: "web_stats" })).turns;
  await driver({ cmd: "open_level", file: "15x15_1.json" });
  const puzzle = await idleCpu(browser);
  const stats = await driver({ cmd: "web_stats" });
  await context.close();
  return { still, menu, puzzle, turnsMenu, turnsPuzzle: stats.turns, idle: stats.idle };
}

async function drag(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.goto(url + "?test&no-sw&ads=fill=0", { waitUntil: "load" });
  await page.waitForFunction(() => window.plixStarted && window.plixFirstFrameMs > 0, { timeout: 60000 });
  const driver = async (c) => JSON.parse(await page.evaluate((l) => window.plixDriver(l), JSON.stringify(c)));
  await driver({ cmd: "open_level", file: "15x15_1.json" });
  await sleep(1500);
  const ratio = await page.evaluate(() => document.getElementById("canvas").width / innerWidth);
  const results = [];
  for (let round = 0; round < dragRounds; ++round) {
    const s = await driver({ cmd: "state" });
    const piece = s.pieces.find((p) => p.currentStartIndex < 0 && p.handleShown);
    const [hx, hy] = [piece.handle[0] / ratio, piece.handle[1] / ratio];
    await driver({ cmd: "frame_times" });  // from here on
    await page.touchscreen.touchStart(hx, hy);
    for (let i = 1; i <= 120; ++i) {  // two seconds around the board
      const a = (i / 120) * 2 * Math.PI;
      await page.touchscreen.touchMove(PHONE.width / 2 + 120 * Math.cos(a), PHONE.height * 0.35 + 120 * Math.sin(a));
      await sleep(16);
    }
    const t = await driver({ cmd: "frame_times" });
    const held = (await driver({ cmd: "state" })).pieces.find((p) => p.name === piece.name);
    if (held.position[0] === piece.position[0] && held.position[1] === piece.position[1]) {
      throw new Error("the drag did not move piece " + piece.name);
    }
    await page.touchscreen.touchMove(hx, hy);
    await sleep(50);
    await page.touchscreen.touchEnd();  // back home
    await sleep(800);
    results.push(t);
  }
  const stats = await driver({ cmd: "web_stats" });
  const memory = await page.evaluate(() => window.Module.HEAP8.length);
  await context.close();
  return { results, stats, memory };
}

const game = await serve(gameSite);
const test = await serve(testSite);
const minimal = await serve(minimalSite);
const browser = await launch();
try {
  const pages = { game: game.address, minimal: minimal.address + "minimal.html" };
  await firstVisit(browser, pages.game);  // the first runs warm the server's disk cache
  await firstVisit(browser, pages.minimal);
  const starts = { loopback: { game: [], minimal: [] }, slow: { game: [], minimal: [] } };
  for (const [network, n, conditions] of [["loopback", runs, null], ["slow", slowRuns, SLOW]]) {
    for (let i = 0; i < n; ++i) {
      for (const name of ["game", "minimal"]) starts[network][name].push(await firstVisit(browser, pages[name], conditions));
    }
  }
  const quiet = await idle(browser, test.address);
  const d = await drag(browser, test.address);
  const pick = (list, key) => list.map((r) => r[key]);
  const report = { starts, idle: quiet, drag15x15: d.results.map((r) => ({ frames: r.count, medianMs: r.medianMs, p99Ms: r.p99Ms, maxMs: r.maxMs })),
                   wasmMemoryBytes: d.memory, heapArenaBytes: d.stats.heapArenaBytes, heapInUseBytes: d.stats.heapInUseBytes };
  console.log(JSON.stringify(report));
  for (const network of ["loopback", "slow"]) {
    const g = starts[network].game;
    const m = starts[network].minimal;
    const gf = median(pick(g, "frame"));
    const mf = median(pick(m, "frame"));
    console.log("%s, first visit (medians of %d interleaved runs): first drawn frame: game %s ms, minimal SDL2 %s ms, ratio %s;" +
                " the page's name and progress bar at %s ms; bytes before the first frame: game %s, minimal %s",
                network.padEnd(8), g.length, gf.toFixed(0), mf.toFixed(0), (gf / mf).toFixed(2),
                median(pick(g, "paint")).toFixed(0), median(pick(g, "bytes")), median(pick(m, "bytes")));
  }
  console.log("idle CPU over %d s (renderer + GPU): menu %s %%, puzzle %s %%, a page of text %s %%; frame steps meanwhile: %s",
              idleSeconds, quiet.menu.toFixed(2), quiet.puzzle.toFixed(2), quiet.still.toFixed(2),
              quiet.idle ? "none (the loop is paused)" : "the loop is running");
  const med = median(report.drag15x15.map((r) => r.medianMs));
  const p99 = median(report.drag15x15.map((r) => r.p99Ms));
  console.log("drag on 15x15: frame median %s ms, p99 %s ms (median of %d drags, %d frames each)",
              med.toFixed(2), p99.toFixed(2), report.drag15x15.length, report.drag15x15[0].frames);
  console.log("wasm heap peak: linear memory %s MB, allocator arena %s MB",
              (report.wasmMemoryBytes / 1048576).toFixed(1), (report.heapArenaBytes / 1048576).toFixed(1));
} finally {
  await closeBrowser(browser);
  game.stop();
  test.stop();
  minimal.stop();
}
