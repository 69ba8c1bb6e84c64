// The built page served on 127.0.0.1 and driven in Debian's headless
// chromium: shared by the page's tests (web-test.mjs) and its benchmark
// (web-bench.mjs).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const scriptsDir = path.join(here, 'scripts');
const repoScripts = path.resolve(here, '../../scripts');
export const kDesign = { width: 768, height: 1152 };
export const kBootSeconds = 90;
export const kScriptSeconds = 240;
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.script': 'text/plain',
};

// --- the server: the page's folder, and the test scripts under scripts/ ----------

export function serve(pageDir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name === '/favicon.ico') return res.writeHead(204).end();
    if (name.endsWith('/')) name += 'index.html';
    let root = pageDir, rel = name.slice(1);
    if (name.startsWith('/scripts/')) {
      // The test's own scripts, then the repository's (demo.script).
      rel = name.slice('/scripts/'.length);
      root = fs.existsSync(path.join(scriptsDir, rel)) ? scriptsDir : repoScripts;
    }
    const file = path.resolve(root, rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      return res.writeHead(404).end('not found');
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-store' };
    // Compressed as a real server sends it, so a slow line carries what it would.
    if (/gzip/.test(req.headers['accept-encoding'] || '') && /\.(wasm|js|data|json)$/.test(file)) {
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' });
      return res.end(packed(file));
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const packedFiles = new Map();
function packed(file) {
  const mtime = fs.statSync(file).mtimeMs;
  const kept = packedFiles.get(file);
  if (kept && kept.mtime === mtime) return kept.bytes;
  const bytes = zlib.gzipSync(fs.readFileSync(file), { level: 6 });
  packedFiles.set(file, { mtime, bytes });
  return bytes;
}

// --- the browser: Debian's chromium, a fresh profile --------------------------------

function chromium() {
  if (process.env.SALON_CHROMIUM) return process.env.SALON_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set SALON_CHROMIUM)');
}

export async function launch(profile) {
  // puppeteer adds --headless itself (headless: true).
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    // WebGL from the software renderer, with no GPU to ask.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), headless: true, args,
                            protocolTimeout: 600000 });
}

// --- one page of the game, watched -----------------------------------------------

export class GamePage {
  constructor(page) {
    this.page = page;
    this.problems = [];
    this.lines = [];
    page.on('pageerror', (e) => this.problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      const text = m.text();
      this.lines.push(text);
      if (text.includes('Aborted(')) this.problems.push(`aborted: ${text}`);
    });
    page.on('requestfailed', (r) =>
      this.problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
    page.on('response', (r) => {
      if (r.status() >= 400) this.problems.push(`request failed: ${r.url()} (${r.status()})`);
    });
  }

  // `browser` is a browser context: each check has its own storage.
  // `line`: a slow line to emulate ({ bitsPerSecond, latencyMs }).
  static async open(browser, base, query = '', prepare, line) {
    const page = await browser.newPage();
    await page.setViewport({ width: kDesign.width / 2, height: kDesign.height / 2,
                             deviceScaleFactor: 2, hasTouch: true });
    const game = new GamePage(page);
    if (prepare) await prepare(page);
    if (line) {
      // The service worker's own requests would not go through the slow line.
      await page.setBypassServiceWorker(true);
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: line.latencyMs,
        downloadThroughput: line.bitsPerSecond / 8, uploadThroughput: line.bitsPerSecond / 8 });
    }
    await page.goto(`${base}/${query}`, { waitUntil: 'load' });
    return game;
  }

  // Waits until the host has shown its first frame and the page shows a
  // picture (more than a handful of colours); the seconds since the page's
  // navigation started.
  async firstFrame() {
    const started = Date.now();
    while (Date.now() - started < kBootSeconds * 1000) {
      const at = await this.page.evaluate(() => window.Module && Module.salonFirstFrame);
      if (at) {
        const shot = await this.page.screenshot({ encoding: 'base64', type: 'png' });
        if ((await countColours(this.page, shot)) > 16) return at / 1000;
      }
      if (this.problems.length) throw new Error(this.problems[0]);
      await sleep(100);
    }
    throw new Error(`no first frame within ${kBootSeconds} s`);
  }

  async waitForLine(part, seconds = kScriptSeconds) {
    const started = Date.now();
    while (Date.now() - started < seconds * 1000) {
      if (this.lines.some((l) => l.includes(part))) return;
      if (this.problems.length) throw new Error(this.problems[0]);
      await sleep(100);
    }
    throw new Error(`no "${part}" within ${seconds} s`);
  }

  async files(folder) {
    return this.page.evaluate((f) => {
      try {
        return Module.FS.readdir(f).filter((n) => n !== '.' && n !== '..');
      } catch {
        return [];
      }
    }, folder);
  }

  async waitForFile(file, seconds = kScriptSeconds) {
    const started = Date.now();
    const dir = path.posix.dirname(file), name = path.posix.basename(file);
    while (Date.now() - started < seconds * 1000) {
      if ((await this.files(dir)).includes(name)) return;
      if (this.problems.length) throw new Error(this.problems[0]);
      await sleep(40);
    }
    throw new Error(`no ${file} within ${seconds} s`);
  }

  async readFile(file) {
    return this.page.evaluate((f) => {
      const bytes = Module.FS.readFile(f);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, file);
  }

  // Design coordinates (origin bottom left) to the page's, through the
  // letterbox the canvas draws the frame in.
  async pagePoint(x, y) {
    const box = await this.page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const s = Math.min(box.width / kDesign.width, box.height / kDesign.height);
    const ox = (box.width - kDesign.width * s) / 2, oy = (box.height - kDesign.height * s) / 2;
    return { x: box.left + ox + x * s, y: box.top + oy + (kDesign.height - y) * s };
  }

  // Waits until the program's saves are written back to IndexedDB.
  async savesKept(after = 0, seconds = 30) {
    const started = Date.now();
    while (Date.now() - started < seconds * 1000) {
      if ((await this.page.evaluate(() => Module.salonSavesKept || 0)) > after) return;
      await sleep(100);
    }
    throw new Error(`the saves were not written back within ${seconds} s`);
  }
}

export async function countColours(page, base64) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 64;
    c.height = 96;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, 64, 96);
    const d = g.getImageData(0, 0, 64, 96).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
    return seen.size;
  }, base64);
}
