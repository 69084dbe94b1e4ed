// Debian's Chromium, headless, through puppeteer-core (no browser download),
// and the page served by scripts/web-serve.js on a free port of 127.0.0.1.
import { fork } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../..");

export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"]) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error("no Chromium: apt-get install chromium");
}

// A fresh profile each time: no service worker, cache or IndexedDB left over.
export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "plix-chromium-"));
  const args = [
    "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--user-data-dir=" + profile, "--autoplay-policy=user-gesture-required", ...extraArgs,
  ];
  if (process.geteuid && process.geteuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                                           userDataDir: profile, protocolTimeout: 120000 });
  browser.plixProfile = profile;
  return browser;
}

export async function closeBrowser(browser) {
  const profile = browser.plixProfile;
  await browser.close().catch(() => {});
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
}

// The built pages: "site" (the published page) or "site-test", in the build
// folder scripts/web-build used (PLIX_WEB_BUILD, build/web by default).
export function builtSite(name) {
  return path.resolve(repo, process.env.PLIX_WEB_BUILD || "build/web", name);
}

export function serve(site = builtSite("site")) {
  return new Promise((resolve, reject) => {
    const child = fork(path.join(repo, "scripts/web-serve.js"), [site, "0"], { stdio: ["ignore", "ignore", "inherit", "ipc"] });
    const served = { bytes: 0, files: [] };
    child.on("message", (m) => {
      if (m.address) resolve({ address: m.address, stop: () => child.kill(), served });
      if (m.bytes !== undefined) { served.bytes += m.bytes; served.files.push(m.path); }
    });
    child.once("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
}

// A phone: 412 x 915 CSS pixels at 2.625 device pixels each, touch, portrait.
export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
export { puppeteer };
