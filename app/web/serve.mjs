// Serves a built page folder on 127.0.0.1 (scripts/web --serve; the browser test). Only files inside the
// folder are served; anything else is 404.
//
//   node app/web/serve.mjs build/web 8080      prints "http://127.0.0.1:8080/" and serves until stopped
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.ico': 'image/x-icon', '.css': 'text/css',
};

// Resolves with the listening server; `server.url` is its address. `routes(request, response)` may answer
// a request itself (the browser test's own endpoints) by returning true.
export function serve(root, port = 0, routes = null) {
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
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
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(real)] || 'application/octet-stream',
      'Content-Length': fs.statSync(real).size,
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(real).pipe(response);
  });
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
