// Serves a built site folder on 127.0.0.1 the way a static host serves it (scripts/web --serve; the browser
// test): the precompressed .br or .gz beside a file when the browser takes that encoding, an ETag (a
// matching If-None-Match gets 304), content-hashed names cached for good ("immutable"), everything else
// revalidated on every visit ("no-cache"). Only files inside the folder are served; anything else is 404.
// Every answer isolates the page from other origins (Cross-Origin-Opener-Policy and -Embedder-Policy), which
// gives it SharedArrayBuffer: its sound output shares a ring of samples with the worklet instead of posting
// each chunk (crossroads-page.js). The browser test also serves without them, as a host that sends neither.
//
//   node app/web/serve.mjs build/web 8080      prints "http://127.0.0.1:8080/" and serves until stopped
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ico': 'image/x-icon', '.css': 'text/css',
};
// What makes a page cross-origin isolated. Everything the page loads is its own origin's (the page, its
// scripts, wasm, data, images, settings; the worklet and the game's scripts are blob: URLs of the page).
export const kIsolation = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};
// site.py's content-hashed names: name.<12 hex digits>.ext
const kHashed = /\.[0-9a-f]{12}\.[a-z]+$/;

// The encodings the browser accepts, by preference (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name.trim().toLowerCase());
  }
  return out;
}

// Resolves with the listening server; `server.url` is its address, `server.sent` the body bytes sent per
// path (for the test's transfer figures). `routes(request, response)` may answer a request itself (the
// browser test's own endpoints) by returning true. `{ isolated: false }` leaves out the isolation headers.
export function serve(root, port = 0, routes = null, { isolated = true } = {}) {
  const base = fs.realpathSync(root);
  const sent = new Map();
  const server = http.createServer((request, response) => {
    if (isolated) for (const [name, value] of Object.entries(kIsolation)) response.setHeader(name, value);
    if (routes && routes(request, response)) return;
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end('bad request');
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.resolve(base, '.' + pathname);
    let real;
    try {
      real = fs.realpathSync(file);
    } catch {
      real = null;
    }
    if (!real || (real !== base && !real.startsWith(base + path.sep)) || !fs.statSync(real).isFile() ||
        (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const encodings = accepted(request.headers['accept-encoding']);
    let body = real, encoding = null;
    const inside = (file) => {
      try {
        const r = fs.realpathSync(file);
        return r.startsWith(base + path.sep) && fs.statSync(r).isFile();
      } catch {
        return false;
      }
    };
    for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (encodings.has(name) && inside(real + suffix)) {
        body = real + suffix;
        encoding = name;
        break;
      }
    }
    const stat = fs.statSync(body);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': kTypes[path.extname(real)] || 'application/octet-stream',
      'Cache-Control': kHashed.test(real) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const match = String(request.headers['if-none-match'] || '').split(',').map((t) => t.trim());
    if (match.includes(etag) || match.includes('*')) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    sent.set(pathname, (sent.get(pathname) || 0) + stat.size);
    fs.createReadStream(body).pipe(response);
  });
  server.sent = sent;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root = 'build/web', port = '8080'] = process.argv.slice(2);
  serve(root, Number(port)).then(
    (server) => console.log(`serving ${root} at ${server.url}  (Ctrl-C stops)`),
    (error) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
