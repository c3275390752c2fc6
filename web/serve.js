// Serves a built page folder (scripts/web --serve, and the browser test) as a host should:
// the pre-compressed copy the browser accepts (.br, else .gz) with its Content-Encoding, files
// with a content hash in their name cached for a year, the rest (index.html, sw.js, the
// manifest and icons) revalidated on every load.
//   node web/serve.js BUILD_DIR [PORT] [ADDRESS]
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
const HASHED = /\.[0-9a-f]{16}\.[a-z]+$/;

// The encodings a request accepts, by name (q=0 refuses one).
function accepted(header) {
  const names = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.substring(2)) === 0)) names.add(name);
  }
  return names;
}

function handler(root) {
  root = path.resolve(root);
  return (req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://page").pathname);
    } catch (e) {
      return res.writeHead(400).end();
    }
    if (name.includes("\0")) return res.writeHead(400).end();
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || /\.(gz|br)$/.test(file)) return res.writeHead(404).end();
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": HASHED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "Vary": "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    const encodings = accepted(req.headers["accept-encoding"]);
    let body = file;
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (encodings.has(encoding) && fs.existsSync(file + suffix)) {
        body = file + suffix;
        headers["Content-Encoding"] = encoding;
        break;
      }
    }
    fs.stat(body, (err, stat) => {
      if (err || !stat.isFile()) return res.writeHead(404).end();
      headers["Content-Length"] = stat.size;
      res.writeHead(200, headers);
      if (req.method === "HEAD") return res.end();
      fs.createReadStream(body).pipe(res);
    });
  };
}

function serve(root, port = 0, address = "127.0.0.1") {
  const server = http.createServer(handler(root));
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, address, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port = "8080", address = "0.0.0.0"] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, "index.html"))) {
    console.error("usage: node web/serve.js BUILD_DIR [PORT] [ADDRESS] (a folder scripts/web built)");
    process.exit(2);
  }
  serve(root, Number(port), address).catch((e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
