// Drives the built page in headless Chromium (docs/web.md, "Testing"):
//   node tests/web/web-test.mjs PAGE_DIR DESKTOP_SHOTS_DIR
// Serves PAGE_DIR on 127.0.0.1 (and tests/web/scripts/ as scripts/), then
// checks that the page boots with no page error, no "Aborted(", no failed
// request and a first frame; that a kept photo is still there after a
// reload and hangs on the wall as on the desktop; that a touch screen's tap
// does what a click does; and that refused storage costs one log line and
// nothing else. Prints one line per check and "N passed, N failed".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const desktopShots = process.argv[3] ? path.resolve(process.argv[3]) : '';
const scriptsDir = path.join(here, 'scripts');
const repoScripts = path.resolve(here, '../../scripts');
const kDesign = { width: 768, height: 1152 };
// Software WebGL (SwiftShader) and the desktop's llvmpipe round colours and
// edges differently, and text is drawn by the same code: shots of the same
// step may differ by a few levels everywhere and more along edges.
const kTolerance = { meanDiff: 3, farShare: 0.02, far: 48 };
const kBootSeconds = 90;
const kScriptSeconds = 240;

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.script': 'text/plain',
};

// --- the server: the page's folder, and the test scripts under scripts/ ----------

function serve() {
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
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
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

async function launch(profile) {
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

class GamePage {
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
  static async open(browser, base, query = '', prepare) {
    const page = await browser.newPage();
    await page.setViewport({ width: kDesign.width / 2, height: kDesign.height / 2,
                             deviceScaleFactor: 2, hasTouch: true });
    const game = new GamePage(page);
    if (prepare) await prepare(page);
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

// --- pictures, compared in the browser (it decodes PNG) ---------------------------

async function countColours(page, base64) {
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

// Mean absolute difference per channel (0..255) and the share of pixels that
// differ by more than `far` in some channel, the second picture scaled to
// the first's size.
async function difference(page, a, b, far = kTolerance.far) {
  return page.evaluate(async (a64, b64, farLevel) => {
    const load = async (b) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b;
      await img.decode();
      return img;
    };
    const [ia, ib] = [await load(a64), await load(b64)];
    const w = ia.width, h = ia.height;
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let sum = 0, farCount = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > farLevel) ++farCount;
    }
    return { mean: sum / (w * h * 3), far: farCount / (w * h) };
  }, a, b, far);
}

function close(d) {
  return d.mean <= kTolerance.meanDiff && d.far <= kTolerance.farShare;
}

function describe(d) {
  return `mean difference ${d.mean.toFixed(2)}, ${(100 * d.far).toFixed(2)} % of pixels far off`;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the checks -------------------------------------------------------------------

const checks = [];
function check(name, body) {
  checks.push({ name, body });
}

check('the page boots: no error, no abort, no failed request, a first frame', async (ctx) => {
  const game = await GamePage.open(ctx.browser, ctx.base);
  const seconds = await game.firstFrame();
  await sleep(2000);  // a little play after the first frame
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return `first frame after ${seconds.toFixed(1)} s`;
});

check('a kept photo outlasts a reload and hangs on the wall', async (ctx) => {
  let game = await GamePage.open(ctx.browser, ctx.base, '?script=keep-photo.script&lang=en');
  await game.waitForLine('salon: the game has ended');
  const kept = (await game.files('/data')).filter((n) => /^location_photo_\d+\.jpg$/.test(n));
  if (!kept.length) throw new Error(`no photo kept in /data (${(await game.files('/data')).join(' ')})`);
  await game.savesKept();
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();

  game = await GamePage.open(ctx.browser, ctx.base, '?script=wall.script&lang=en');
  await game.waitForLine('salon: the game has ended');
  const again = await game.files('/data');
  for (const name of kept)
    if (!again.includes(name)) throw new Error(`${name} was lost on the reload`);
  const notes = [];
  if (desktopShots) {
    for (const shot of ['tray.png', 'frame.png', 'wall.png']) {
      const d = await difference(game.page, await game.readFile(`/shots/${shot}`),
                                 fs.readFileSync(path.join(desktopShots, shot)).toString('base64'));
      if (!close(d)) throw new Error(`${shot} differs from the desktop's: ${describe(d)}`);
      notes.push(`${shot}: ${describe(d)}`);
    }
  }
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return notes.join('; ');
});

check('the demo plays in the page as on the desktop', async (ctx) => {
  if (!desktopShots) return 'no desktop shots to compare with';
  const game = await GamePage.open(ctx.browser, ctx.base, '?script=demo.script&lang=en');
  await game.waitForLine('salon: the game has ended');
  const worst = { mean: 0, far: 0 };
  const shots = fs.readdirSync(path.join(desktopShots, 'demo')).filter((n) => n.endsWith('.png'));
  for (const shot of shots.sort()) {
    const d = await difference(game.page, await game.readFile(`/shots/${shot}`),
                               fs.readFileSync(path.join(desktopShots, 'demo', shot)).toString('base64'));
    if (!close(d)) throw new Error(`${shot} differs from the desktop's: ${describe(d)}`);
    worst.mean = Math.max(worst.mean, d.mean);
    worst.far = Math.max(worst.far, d.far);
  }
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return `${shots.length} shots, the farthest: ${describe(worst)}`;
});

check("a touch screen's tap plays as a click does", async (ctx) => {
  const shots = {};
  for (const how of ['none', 'click', 'touch']) {
    const game = await GamePage.open(ctx.browser, ctx.base, '?script=home.script&lang=en');
    await game.waitForFile('/shots/home.png');
    const p = await game.pagePoint(384, 286);  // the home scene's play button
    if (how === 'click') await game.page.mouse.click(p.x, p.y, { delay: 50 });
    if (how === 'touch') await game.page.touchscreen.tap(p.x, p.y);
    await game.waitForLine('salon: the game has ended');
    shots[how] = { home: await game.readFile('/shots/home.png'),
                   later: await game.readFile('/shots/later.png') };
    if (game.problems.length) throw new Error(game.problems.join('; '));
    if (how === 'touch') {
      // The click led somewhere the untouched home scene did not go.
      const moved = await difference(game.page, shots.none.later, shots.click.later);
      if (close(moved)) throw new Error(`the click changed nothing: ${describe(moved)}`);
      const same = await difference(game.page, shots.click.later, shots.touch.later);
      if (!close(same)) throw new Error(`the tap and the click led apart: ${describe(same)}`);
      await game.page.close();
      return `after the click and after the tap: ${describe(same)}`;
    }
    await game.page.close();
  }
});

check('refused storage: one log line, and the game goes on', async (ctx) => {
  const game = await GamePage.open(ctx.browser, ctx.base, '', (page) =>
    page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('storage refused for this test', 'SecurityError'); },
      });
    }));
  await game.firstFrame();
  await sleep(2000);
  const said = game.lines.filter((l) => l.startsWith('salon: saves:'));
  if (said.length !== 1) throw new Error(`${said.length} lines about the saves: ${said.join(' | ')}`);
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return said[0];
});

check('full storage: one log line, and the game goes on', async (ctx) => {
  // Every write into IndexedDB refused as a full disk would refuse it.
  const game = await GamePage.open(ctx.browser, ctx.base, '?script=keep-photo.script&lang=en',
                                   (page) => page.evaluateOnNewDocument(() => {
                                     IDBObjectStore.prototype.put = function () {
                                       throw new DOMException('full for this test',
                                                              'QuotaExceededError');
                                     };
                                   }));
  await game.waitForLine('salon: the game has ended');
  const said = game.lines.filter((l) => l.startsWith('salon: saves:'));
  if (said.length !== 1) throw new Error(`${said.length} lines about the saves: ${said.join(' | ')}`);
  if (!said[0].includes('QuotaExceededError')) throw new Error(`not the reason: ${said[0]}`);
  if (!(await game.files('/data')).some((n) => /^location_photo_\d+\.jpg$/.test(n)))
    throw new Error('the game did not keep its photo in memory');
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return said[0];
});

// --- running them -----------------------------------------------------------------

async function main() {
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) {
    console.error(`web-test: no page in ${pageDir} (make web)`);
    process.exit(2);
  }
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-web-test-'));
  const only = process.env.WEB_TEST_ONLY || '';
  let passed = 0, failed = 0, browser;
  try {
    browser = await launch(profile);
    for (const { name, body } of checks) {
      if (only && !name.includes(only)) continue;
      const t0 = Date.now();
      const context = await browser.createBrowserContext();
      try {
        const note = await body({ browser: context, base });
        ++passed;
        console.log(`web-test: ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)` +
                    (note ? `: ${note}` : ''));
      } catch (e) {
        ++failed;
        console.log(`web-test: FAIL ${name}: ${e.message}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`web-test: ${e.stack || e}`);
  process.exit(1);
});
