// The records of the store the page kept before (an SQLite file with its
// write-ahead log, in the data folder's IndexedDB copy), read without SQLite:
// the page loads this only when such a file is there and the player's records
// have not been taken over yet. Only what that store wrote is understood: the
// table "prefs" (key, text_value, int_value) WITHOUT ROWID, UTF-8.
// PlixMigrate.readPrefs(dbBytes, walBytes or null) -> {key: [text or null, integer as text or null]}
(function () {
  "use strict";

  function be16(b, i) { return (b[i] << 8) | b[i + 1]; }
  function be32(b, i) { return ((b[i] << 24) >>> 0) + ((b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]); }
  function varint(b, i) {  // -> [value (as a Number, up to 2^53), next index]
    var v = 0;
    for (var n = 0; n < 8; ++n) {
      var x = b[i++];
      v = v * 128 + (x & 0x7f);
      if (x < 0x80) return [v, i];
    }
    return [v * 256 + b[i], i + 1];
  }

  // The pages of the last commit the log holds (its frames are checked by
  // their salts and running checksums, as SQLite reads them).
  function walPages(wal, pageSize) {
    var pages = {};
    if (!wal || wal.length < 32) return pages;
    var magic = be32(wal, 0);
    if (magic !== 0x377f0682 && magic !== 0x377f0683) return pages;
    var bigEndian = magic === 0x377f0683;
    if (be32(wal, 8) !== pageSize) return pages;
    var word = function (b, i) {
      return bigEndian ? be32(b, i) : (b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | ((b[i + 3] << 24) >>> 0)) >>> 0;
    };
    var s0 = 0, s1 = 0;
    function sum(b, from, to) {
      for (var i = from; i < to; i += 8) {
        s0 = (s0 + word(b, i) + s1) >>> 0;
        s1 = (s1 + word(b, i + 4) + s0) >>> 0;
      }
    }
    sum(wal, 0, 24);
    if (s0 !== be32(wal, 24) || s1 !== be32(wal, 28)) return pages;
    var salt1 = be32(wal, 16), salt2 = be32(wal, 20);
    var pending = {};
    for (var at = 32; at + 24 + pageSize <= wal.length; at += 24 + pageSize) {
      if (be32(wal, at + 8) !== salt1 || be32(wal, at + 12) !== salt2) break;
      sum(wal, at, at + 8);
      sum(wal, at + 24, at + 24 + pageSize);
      if (s0 !== be32(wal, at + 16) || s1 !== be32(wal, at + 20)) break;
      pending[be32(wal, at)] = wal.subarray(at + 24, at + 24 + pageSize);
      if (be32(wal, at + 4) !== 0) {  // a commit: its frames count
        Object.keys(pending).forEach(function (k) { pages[k] = pending[k]; });
        pending = {};
      }
    }
    return pages;
  }

  function readPrefs(db, wal) {
    if (!db || db.length < 100 || new TextDecoder().decode(db.subarray(0, 15)) !== "SQLite format 3") {
      throw new Error("not an SQLite file");
    }
    var pageSize = be16(db, 16) === 1 ? 65536 : be16(db, 16);
    var fromLog = walPages(wal, pageSize);
    function page(n) {
      if (fromLog[n]) return fromLog[n];
      var start = (n - 1) * pageSize;
      if (n < 1 || start + pageSize > db.length) throw new Error("no page " + n);
      return db.subarray(start, start + pageSize);
    }
    // The header as the last commit left it (the file's own copy is older
    // while the log holds page 1).
    var header = page(1);
    var usable = pageSize - header[20];
    if (be32(header, 56) !== 1) throw new Error("not UTF-8");
    // A cell's payload with its overflow pages.
    function payload(p, at, size, local) {
      if (size <= local.max) return p.subarray(at, at + size);
      var m = local.min;
      var k = m + ((size - m) % (usable - 4));
      var here = k <= local.max ? k : m;
      var out = new Uint8Array(size);
      out.set(p.subarray(at, at + here), 0);
      var filled = here;
      var next = be32(p, at + here);
      for (var guard = 0; filled < size && next && guard < 100000; ++guard) {
        var o = page(next);
        var take = Math.min(size - filled, usable - 4);
        out.set(o.subarray(4, 4 + take), filled);
        filled += take;
        next = be32(o, 0);
      }
      if (filled < size) throw new Error("a record's overflow ends early");
      return out;
    }
    var tableLocal = { max: usable - 35, min: Math.floor(((usable - 12) * 32) / 255) - 23 };
    var indexLocal = { max: Math.floor(((usable - 12) * 64) / 255) - 23, min: tableLocal.min };
    function record(bytes) {
      var h = varint(bytes, 0);
      var end = h[0], i = h[1], at = end, values = [];
      while (i < end) {
        var t = varint(bytes, i);
        i = t[1];
        var type = t[0];
        if (type === 0) { values.push(null); continue; }
        if (type >= 1 && type <= 6) {
          var n = [0, 1, 2, 3, 4, 6, 8][type];
          var v = BigInt(0);
          for (var j = 0; j < n; ++j) v = (v << BigInt(8)) | BigInt(bytes[at + j]);
          if (bytes[at] & 0x80) v -= BigInt(1) << BigInt(8 * n);
          values.push(v);
          at += n;
          continue;
        }
        if (type === 7) { values.push(new DataView(bytes.buffer, bytes.byteOffset + at, 8).getFloat64(0)); at += 8; continue; }
        if (type === 8 || type === 9) { values.push(BigInt(type - 8)); continue; }
        var len = Math.floor((type - 12) / 2);
        var part = bytes.subarray(at, at + len);
        values.push(type % 2 ? new TextDecoder().decode(part) : part);
        at += len;
      }
      return values;
    }
    // Every record of a b-tree, in key order.
    function walk(n, each, depth) {
      if (depth > 64) throw new Error("the tree is too deep");
      var p = page(n);
      var h = n === 1 ? 100 : 0;
      var type = p[h];
      var cells = be16(p, h + 3);
      var interior = type === 2 || type === 5;
      var first = h + (interior ? 12 : 8);
      for (var c = 0; c < cells; ++c) {
        var at = be16(p, first + 2 * c);
        if (interior) walk(be32(p, at), each, depth + 1);
        if (type === 5) continue;  // a table's inner cells hold no record
        var i = interior ? at + 4 : at;
        var size = varint(p, i);
        i = size[1];
        if (type === 13) i = varint(p, i)[1];  // the rowid
        each(record(payload(p, i, size[0], type === 13 ? tableLocal : indexLocal)));
      }
      if (interior) walk(be32(p, h + 8), each, depth + 1);
    }
    var root = 0;
    walk(1, function (r) { if (r[0] === "table" && r[1] === "prefs") root = Number(r[3]); }, 0);
    if (!root) throw new Error("no table prefs");
    var out = {};
    walk(root, function (r) {
      if (typeof r[0] !== "string") return;
      var text = typeof r[1] === "string" ? r[1] : null;
      var number = typeof r[2] === "bigint" ? r[2].toString() : null;
      if (text !== null || number !== null) out[r[0]] = [text, number];
    }, 0);
    return out;
  }

  window.PlixMigrate = { readPrefs: readPrefs };
})();
