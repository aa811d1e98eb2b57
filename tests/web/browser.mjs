// Shared by the browser tests and the start-up benchmark: a static server for build/web on
// 127.0.0.1 (a free port; gzip like a real host, bytes counted), and Debian's chromium headless
// with a phone's touch screen.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const webDir = process.env.WH_WEB_DIR || path.join(root, 'build/web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Serves `dir`; `served` counts the bytes sent per path. Files outside `dir` are refused.
export async function startServer(dir = webDir) {
  // Compressed once, ahead of the requests, as a host serving precompressed files would.
  const gzipped = new Map();
  const compressed = (file, stat) => {
    const key = file + ':' + stat.mtimeMs;
    if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
    return gzipped.get(key);
  };
  for (const name of fs.readdirSync(dir)) {
    const file = path.join(dir, name);
    if (/\.(wasm|data|js|html|css|svg|webmanifest)$/.test(name)) compressed(file, fs.statSync(file));
  }
  const served = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(dir, '.' + rel);
    if (!file.startsWith(path.resolve(dir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const stat = fs.statSync(file);
    const modified = stat.mtime.toUTCString();
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache', 'Last-Modified': modified,
    };
    // A copy still current is answered with 304, as a static host does.
    if (req.headers['if-modified-since'] === modified) {
      served.set(rel, served.get(rel) || 0);
      res.writeHead(304, headers).end();
      return;
    }
    let body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = compressed(file, stat);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = fs.readFileSync(file);
    }
    headers['Content-Length'] = body.length;
    served.set(rel, (served.get(rel) || 0) + body.length);
    res.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  return { base, served, close: () => new Promise((resolve) => server.close(resolve)) };
}

export function findChromium() {
  if (process.env.WH_CHROMIUM) return process.env.WH_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found) return found;
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set WH_CHROMIUM)');
}

// A phone: 390x844 CSS pixels at twice the density, touch only.
export const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'wh-chromium-'));
  const args = [
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ];
  // Chromium refuses to start as root with its sandbox on; a normal user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // Over a pipe, not a port: nothing listens on the machine for the browser.
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, pipe: true, args, userDataDir });
  const close = async () => {
    await browser.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return { page, log };
}

// The game's own answer about itself (see the program's page probe).
export async function progress(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun || !Module._wh_progress) return { scene: '', currentLevel: -1 };
    return JSON.parse(Module.UTF8ToString(Module._wh_progress()));
  });
}

export async function waitForScene(page, scene, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const p = await progress(page);
    if (p.scene === scene && p.currentLevel >= 0) return p;
    if (Date.now() > end) throw new Error(`no ${scene} scene after ${timeoutMs} ms (last: ${JSON.stringify(p)})`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Where a finger would touch the named object, in page pixels, or null when it is not on screen.
export async function touchPoint(page, name) {
  return page.evaluate((n) => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    const at = JSON.parse(Module.UTF8ToString(Module.ccall('wh_touch_point', 'number',
      ['string', 'number', 'number'], [n, c.width, c.height])));
    return at.x === undefined ? null : { x: c.left + at.x, y: c.top + at.y };
  }, name);
}

// The first truthy answer of `probe`, polled; throws after `timeoutMs`.
export async function until(probe, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`gave up after ${timeoutMs} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
