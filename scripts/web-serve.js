#!/usr/bin/env node
// `make web-run`: serves the page on 127.0.0.1 as a static host should: the
// wasm MIME type, the precompressed files (.br, .gz) to browsers that take
// them, and no caching in the way of a new build (the service worker keeps
// the offline copy). usage: web-serve.js SITE_DIR [PORT]   (PORT 0: any free)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const root = path.resolve(process.argv[2] || "build/web/site");
const port = Number(process.argv[3] || process.env.PORT || 8080);
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".json": "application/json",
  ".png": "image/png", ".svg": "image/svg+xml", ".ico": "image/x-icon", ".txt": "text/plain; charset=utf-8",
};

const server = http.createServer((req, res) => {
  let url;
  try { url = decodeURIComponent(new URL(req.url, "http://x").pathname); } catch (e) { res.writeHead(400).end(); return; }
  if (url.endsWith("/")) url += "index.html";
  const file = path.join(root, path.normalize(url));
  if (!file.startsWith(root + path.sep) || (req.method !== "GET" && req.method !== "HEAD")) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) { res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n"); return; }
    const accepts = String(req.headers["accept-encoding"] || "");
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-cache", "Vary": "Accept-Encoding" };
    let send = file;
    for (const [enc, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (new RegExp("\\b" + enc + "\\b").test(accepts) && fs.existsSync(file + ext)) {
        send = file + ext;
        headers["Content-Encoding"] = enc;
        break;
      }
    }
    // Revalidation by ETag: the service worker's install fetches every file
    // again, and the browser's cache answers it with a 304 instead of the bytes.
    const sent = fs.statSync(send);
    const etag = '"' + sent.size.toString(16) + "-" + Math.floor(sent.mtimeMs).toString(16) +
                 (headers["Content-Encoding"] ? "-" + headers["Content-Encoding"] : "") + '"';
    headers["ETag"] = etag;
    headers["Last-Modified"] = sent.mtime.toUTCString();
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, { ETag: etag, "Cache-Control": "no-cache", Vary: "Accept-Encoding" }).end();
      return;
    }
    headers["Content-Length"] = sent.size;
    // The tests count what a visit transfers.
    if (process.send && req.method === "GET") process.send({ path: url, bytes: sent.size });
    res.writeHead(200, headers);
    if (req.method === "HEAD") { res.end(); return; }
    fs.createReadStream(send).pipe(res);
  });
});

server.listen(port, "127.0.0.1", () => {
  const address = "http://127.0.0.1:" + server.address().port + "/";
  console.log("Plix is served at " + address + "  (Ctrl-C stops)");
  if (process.send) process.send({ address });
});
