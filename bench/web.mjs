// The browser build's figures, in Debian's headless Chromium (bench/web.sh):
//   - navigation to the first drawn frame of the main menu, against the
//     minimal SDL2 program of bench/web/minimal.cpp built the same way (a
//     fresh profile each run, interleaved, served compressed from 127.0.0.1);
//   - frame times while a piece is dragged by touch on a 15x15 level;
//   - the wasm heap's peak (the linear memory, which never shrinks, and the
//     allocator's arena).
// usage: node bench/web.mjs GAME_SITE MINIMAL_SITE [RUNS]
import { launch, closeBrowser, serve, PHONE } from "../tests/web/browser.mjs";

const [gameSite, minimalSite, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 7);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };

async function firstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.plixFirstFrameMs > 0, { timeout: 60000, polling: 20 });
  const ms = await page.evaluate(() => window.plixFirstFrameMs);
  await context.close();
  return ms;
}

async function drag(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.goto(url + "?test&ads=fill=0", { waitUntil: "load" });
  await page.waitForFunction(() => window.plixStarted && window.plixFirstFrameMs > 0, { timeout: 60000 });
  const driver = async (c) => JSON.parse(await page.evaluate((l) => window.plixDriver(l), JSON.stringify(c)));
  await driver({ cmd: "open_level", file: "15x15_1.json" });
  await sleep(1500);
  const ratio = await page.evaluate(() => document.getElementById("canvas").width / innerWidth);
  const results = [];
  for (let round = 0; round < 3; ++round) {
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
const minimal = await serve(minimalSite);
const browser = await launch();
try {
  await firstFrame(browser, game.address);  // the first run warms the server's disk cache
  await firstFrame(browser, minimal.address + "minimal.html");
  const g = [];
  const m = [];
  for (let i = 0; i < runs; ++i) {
    g.push(await firstFrame(browser, game.address));
    m.push(await firstFrame(browser, minimal.address + "minimal.html"));
  }
  const d = await drag(browser, game.address);
  const report = {
    firstFrameMs: { game: median(g), minimal: median(m), ratio: median(g) / median(m), runs, gameRuns: g, minimalRuns: m },
    drag15x15: d.results.map((r) => ({ frames: r.count, medianMs: r.medianMs, p99Ms: r.p99Ms, maxMs: r.maxMs })),
    wasmMemoryBytes: d.memory,
    heapArenaBytes: d.stats.heapArenaBytes,
    heapInUseBytes: d.stats.heapInUseBytes,
  };
  console.log(JSON.stringify(report, null, 1));
  console.log("first drawn menu frame: game %s ms, minimal SDL2 %s ms, ratio %s (medians of %d interleaved runs)",
              report.firstFrameMs.game.toFixed(0), report.firstFrameMs.minimal.toFixed(0),
              report.firstFrameMs.ratio.toFixed(2), runs);
  const med = median(report.drag15x15.map((r) => r.medianMs));
  const p99 = median(report.drag15x15.map((r) => r.p99Ms));
  console.log("drag on 15x15: frame median %s ms, p99 %s ms (median of 3 drags, %d frames each)",
              med.toFixed(2), p99.toFixed(2), report.drag15x15[0].frames);
  console.log("wasm heap peak: linear memory %s MB, allocator arena %s MB",
              (report.wasmMemoryBytes / 1048576).toFixed(1), (report.heapArenaBytes / 1048576).toFixed(1));
} finally {
  await closeBrowser(browser);
  game.stop();
  minimal.stop();
}
