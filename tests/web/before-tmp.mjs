import { launch, closeBrowser, serve, PHONE } from "./browser.mjs";
const server = await serve(process.argv[2]);
const browser = await launch();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
async function visit(network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage(); await page.setViewport(PHONE);
  if (network) { const c = await page.createCDPSession(); await c.send("Network.enable"); await c.send("Network.emulateNetworkConditions", network); }
  await page.goto(server.address, { waitUntil: "domcontentloaded", timeout: 120000 });
  await page.waitForFunction(() => window.plixFirstFrameMs > 0, { timeout: 120000, polling: 20 });
  const ms = await page.evaluate(() => window.plixFirstFrameMs);
  await context.close();
  return ms;
}
async function cpu() { const c = await browser.target().createCDPSession(); const i = await c.send("SystemInfo.getProcessInfo"); await c.detach(); return i.processInfo.filter((p) => p.type === "renderer" || p.type === "GPU").reduce((n, p) => n + p.cpuTime, 0); }
try {
  await visit(null);
  const loop = []; for (let i = 0; i < 5; ++i) loop.push(await visit(null));
  const slow = []; for (let i = 0; i < 3; ++i) slow.push(await visit(SLOW));
  const context = await browser.createBrowserContext();
  const page = await context.newPage(); await page.setViewport(PHONE);
  await page.goto(server.address + "?test&no-sw", { waitUntil: "load" });
  await page.waitForFunction(() => window.plixFirstFrameMs > 0);
  await sleep(2500); const a = await cpu(); await sleep(10000); const b = await cpu();
  console.log(JSON.stringify({ loopback: median(loop), slow: median(slow), idleMenuPercent: (100 * (b - a)) / 10, loop, slowRuns: slow }));
} finally { await closeBrowser(browser); server.stop(); }
