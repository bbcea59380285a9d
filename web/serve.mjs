// A small static server for the published page (scripts/web runs it; the page's test and
// benchmark import it): only the files of the folder, no listing, the precompressed copy
// (.br, .gz) a browser accepts with its Content-Encoding, and caching by name (files named by
// their contents are kept for good; the others are asked again each time).
// Usage: node web/serve.mjs DIR [PORT]   (127.0.0.1; PORT 8080 by default)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.css': 'text/css',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

// The encodings the request accepts, by name ("br", "gzip"), without q=0 ones.
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name.toLowerCase());
  }
  return out;
}

// Serves `dir` on 127.0.0.1 at `port` (0: a free one). Resolves to
// { url, close, stop, bytesSent, requests }: stop() also drops open connections at once.
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  let bytesSent = 0;
  const requests = [];
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405).end(); return; }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, name);
    // Only plain files below the folder; the compressed copies are not asked for by name.
    if (!file.startsWith(root + path.sep) || /\.(br|gz)$/.test(file)) { res.writeHead(404).end(); return; }
    const ext = path.extname(file);
    const encodings = accepted(req.headers['accept-encoding']);
    const candidates = [];
    if (encodings.has('br')) candidates.push([file + '.br', 'br']);
    if (encodings.has('gzip')) candidates.push([file + '.gz', 'gzip']);
    candidates.push([file, null]);
    const [chosen, encoding] = candidates.find(([f]) => {
      try { return fs.statSync(f).isFile(); } catch (e) { return false; }
    }) || [];
    if (!chosen) { res.writeHead(404).end(); return; }
    fs.readFile(chosen, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      const headers = {
        'Content-Type': types[ext] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'Vary': 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      bytesSent += body.length;
      requests.push({ name, encoding, bytes: body.length });
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((r) => server.close(r)),
      stop: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }),
      bytesSent: () => bytesSent,
      requests: () => requests.slice(),
    }));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port = '8080'] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node web/serve.mjs DIR [PORT]   (DIR holds the published page)');
    process.exit(2);
  }
  const server = await serve(dir, Number(port));
  console.log(`Numbrook is served at ${server.url} (Ctrl-C stops it)`);
}
