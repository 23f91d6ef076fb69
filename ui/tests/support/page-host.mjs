// Where the page under test comes from. Today: the built page folder served by a small static
// server with the application's content security policy. When QUORVANE_UI_HOST names the origin
// of a running test host (the native commands served over HTTP), the page is loaded from there
// instead, and only the tests that need nothing but the page run against it.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

export const PAGE_POLICY = "default-src 'self'; img-src 'self' data:; style-src 'self'";

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
};

async function readAsset(root, requestPath) {
  // The application's lookup order: the path, the path with ".html", the path's index.html,
  // and the page document for anything else.
  const clean = path.posix.normalize(decodeURIComponent(requestPath.split('?')[0]));
  for (const candidate of [clean, `${clean}.html`, path.posix.join(clean, 'index.html'), '/index.html']) {
    const file = path.join(root, candidate);
    if (!file.startsWith(root)) continue;
    try {
      return { body: await readFile(file), type: TYPES[path.extname(file)] || 'application/octet-stream' };
    } catch {
      // try the next candidate
    }
  }
  return null;
}

/**
 * Serves `dist` (and `extra`, a map from path to {type, body}) on a loopback port; returns
 * {origin, close}. With QUORVANE_UI_HOST set and no extra routes, uses that host.
 */
export async function openPageHost({ dist, extra = {} }) {
  if (process.env.QUORVANE_UI_HOST && Object.keys(extra).length === 0) {
    return { origin: process.env.QUORVANE_UI_HOST.replace(/\/$/, ''), close: async () => {} };
  }
  const root = path.resolve(dist);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const asset = extra[url.pathname] || (await readAsset(root, url.pathname));
    if (!asset) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': asset.type, 'Cache-Control': 'no-store' };
    if (asset.type.startsWith('text/html')) headers['Content-Security-Policy'] = PAGE_POLICY;
    response.writeHead(200, headers).end(asset.body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
