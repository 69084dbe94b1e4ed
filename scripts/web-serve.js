#!/usr/bin/env node
// `make web-run`: serves the page on 127.0.0.1 as a static host should: the
// wasm MIME type, the precompressed files (.br, .gz) to browsers that take
// them, revalidation by ETag (the service worker keeps the offline copy), and
// the page's security headers (the Content-Security-Policy of index.html plus
// framing protection, and no MIME sniffing). Every request gets an answer,
// whatever its path: a bad one is a 400, 403 or 404, never the server's end.
// usage: web-serve.js SITE_DIR [PORT]   (PORT 0: any free)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const root = fs.realpathSync(path.resolve(process.argv[2] || "build/web/site"));
const port = Number(process.argv[3] || process.env.PORT || 8080);
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".pack": "application/octet-stream", ".webmanifest": "application/manifest+json", ".json": "application/json",
  ".png": "image/png", ".svg": "image/svg+xml", ".ico": "image/x-icon", ".txt": "text/plain; charset=utf-8",
};
const MAX_PATH = 1024;

// The page's own policy (a meta element of index.html) again as a header,
// with what a meta element cannot say: no framing by other pages.
function pagePolicy() {
  try {
    const html = fs.readFileSync(path.join(root, "index.html"), "utf8");
    const m = /<meta http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(html);
    if (m) return m[1] + "; frame-ancestors 'none'";
  } catch (e) { /* no page yet */ }
  return "frame-ancestors 'none'";  // a page without a policy of its own
}
const SECURITY = {
  "X-Content-Type-Options": "nosniff",
  "X-Frame-Options": "DENY",
  "Referrer-Policy": "no-referrer",
};

function answer(res, status, text, extra = {}) {
  if (res.headersSent) { res.destroy(); return; }
  res.writeHead(status, { ...SECURITY, "Content-Type": "text/plain; charset=utf-8", "Cache-Control": "no-cache", ...extra });
  res.end(text ? text + "\n" : undefined);
}

// The file a request names, or the status that says why there is none.
function resolve(rawUrl) {
  if (typeof rawUrl !== "string" || rawUrl.length > MAX_PATH) return { status: 414 };
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(rawUrl, "http://x").pathname);
  } catch (e) {
    return { status: 400 };  // bad percent-encoding, overlong UTF-8, a bad URL
  }
  if (pathname.includes("\0") || pathname.includes("\\")) return { status: 400 };
  if (pathname.endsWith("/")) pathname += "index.html";
  const file = path.join(root, path.normalize(pathname));
  if (!file.startsWith(root + path.sep)) return { status: 403 };
  return { file };
}

function serve(req, res) {
  if (req.method !== "GET" && req.method !== "HEAD") { answer(res, 405, "method not allowed", { Allow: "GET, HEAD" }); return; }
  const { file, status } = resolve(req.url);
  if (!file) { answer(res, status, http.STATUS_CODES[status]); return; }
  fs.realpath(file, (err, real) => {
    // A link that leads outside the site is as if it were not there.
    if (err || !real.startsWith(root + path.sep)) { answer(res, 404, "not found"); return; }
    fs.stat(real, (err2, st) => {
      if (err2 || !st.isFile()) { answer(res, 404, "not found"); return; }
      send(req, res, real);
    });
  });
}

function send(req, res, file) {
  const accepts = String(req.headers["accept-encoding"] || "");
  const headers = { ...SECURITY, "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                    "Cache-Control": "no-cache", "Vary": "Accept-Encoding" };
  if (path.extname(file) === ".html") headers["Content-Security-Policy"] = pagePolicy();
  let sent = file;
  for (const [enc, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (new RegExp("\\b" + enc + "\\b").test(accepts) && fs.existsSync(file + ext)) {
      sent = file + ext;
      headers["Content-Encoding"] = enc;
      break;
    }
  }
  fs.stat(sent, (err, st) => {
    if (err) { answer(res, 404, "not found"); return; }
    // Revalidation by ETag: the service worker's install fetches every file
    // again, and the browser's cache answers it with a 304 instead of the bytes.
    const etag = '"' + st.size.toString(16) + "-" + Math.floor(st.mtimeMs).toString(16) +
                 (headers["Content-Encoding"] ? "-" + headers["Content-Encoding"] : "") + '"';
    headers["ETag"] = etag;
    headers["Last-Modified"] = st.mtime.toUTCString();
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, { ...SECURITY, ETag: etag, "Cache-Control": "no-cache", Vary: "Accept-Encoding" }).end();
      return;
    }
    headers["Content-Length"] = st.size;
    // The tests count what a visit transfers.
    if (process.send && req.method === "GET") process.send({ path: req.url, bytes: st.size });
    res.writeHead(200, headers);
    if (req.method === "HEAD") { res.end(); return; }
    const stream = fs.createReadStream(sent);
    stream.on("error", () => res.destroy());
    stream.pipe(res);
  });
}

const server = http.createServer((req, res) => {
  try {
    serve(req, res);
  } catch (e) {
    console.error("web-serve: " + (e && e.stack || e));
    answer(res, 500, "internal error");
  }
});
server.on("clientError", (err, socket) => {
  if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
  else socket.destroy();
});
server.listen(port, "127.0.0.1", () => {
  const address = "http://127.0.0.1:" + server.address().port + "/";
  console.log("Plix is served at " + address + "  (Ctrl-C stops)");
  if (process.send) process.send({ address });
});
