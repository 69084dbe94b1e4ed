// The local server answers every request and lives on: hostile paths (a NUL,
// traversal plain and encoded, overlong UTF-8, a very long path, a bad request
// line) get an error status, never the server's end and never a file from
// outside the site; the page gets its security headers.
// usage: node serve.mjs   (serves build/web/site)
import assert from "node:assert/strict";
import net from "node:net";
import { serve, builtSite } from "./browser.mjs";

function raw(port, request) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    let text = "";
    socket.on("data", (d) => { text += d.toString("latin1"); });
    socket.on("end", () => resolve(text));
    socket.on("error", () => resolve(text));
    socket.setTimeout(5000, () => { socket.destroy(); resolve(text); });
    socket.write(request);
  });
}
const statusOf = (reply) => Number((/^HTTP\/1\.1 (\d+)/.exec(reply) || [])[1] || 0);

const server = await serve(builtSite("site"));
const port = Number(new URL(server.address).port);
try {
  // Each with the statuses it may get (0: a request too long for the HTTP
  // parser, which answers it itself or closes the connection).
  const hostile = [
    ["/%00", [400]], ["/index.html%00.png", [400]], ["/%ff", [400]], ["/%", [400]],
    ["/%c0%ae%c0%ae/%c0%ae%c0%ae/etc/passwd", [400]], ["/icons/..%5c..%5cetc%5cpasswd", [400]],
    ["/..%2f..%2f..%2fetc%2fpasswd", [403, 404]], ["/%2e%2e/%2e%2e/etc/passwd", [403, 404]],
    ["/../../etc/passwd", [403, 404]], ["/data/../../package.json", [403, 404]],
    ["/" + "b".repeat(2000), [414]], ["/" + "a".repeat(100000), [0, 400, 414, 431]],
  ];
  for (const [target, allowed] of hostile) {
    const reply = await raw(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const status = statusOf(reply);
    assert.ok(allowed.includes(status), target.slice(0, 60) + " -> " + reply.slice(0, 80));
    assert.ok(!reply.includes("root:x:0:0"), "no file from outside the site");
  }
  assert.equal(statusOf(await raw(port, "NONSENSE\r\n\r\n")), 400);
  assert.equal(statusOf(await raw(port, "DELETE / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")), 405);
  // Still serving, with the page's headers.
  const page = await fetch(server.address);
  assert.equal(page.status, 200);
  const policy = page.headers.get("content-security-policy") || "";
  assert.match(policy, /'wasm-unsafe-eval'/);
  assert.match(policy, /frame-ancestors 'none'/);
  assert.equal(page.headers.get("x-content-type-options"), "nosniff");
  assert.equal(page.headers.get("x-frame-options"), "DENY");
  const wasm = await fetch(server.address + "plix.wasm", { headers: { "Accept-Encoding": "br" } });
  assert.equal(wasm.headers.get("content-type"), "application/wasm");
  console.log("serve: passed (" + hostile.length + " hostile requests answered, the server lives on)");
} catch (e) {
  console.error("serve: FAILED: " + (e && e.stack || e));
  process.exitCode = 1;
} finally {
  server.stop();
}
