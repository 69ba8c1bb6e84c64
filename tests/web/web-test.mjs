// Drives the built page in headless Chromium (docs/web.md, "Testing"):
//   node tests/web/web-test.mjs PAGE_DIR DESKTOP_SHOTS_DIR [PAGE_SHOTS_DIR]
// Serves PAGE_DIR on 127.0.0.1 (and tests/web/scripts/ as scripts/), then
// checks that the page boots with no page error, no "Aborted(", no failed
// request and a first frame; that a kept photo is still there after a
// reload and hangs on the wall as on the desktop; that the demo and free
// play give the desktop's shots on a slow line, never waiting long for
// files; that a touch screen's tap does what a click does; and that refused
// storage costs one log line and nothing else. The page's shots of the demo
// and free play are written to PAGE_SHOTS_DIR/<script>/. Prints one line
// per check and "N passed, N failed".
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { GamePage, kScriptSeconds, launch, serve, sleep } from './page-driver.mjs';

const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const desktopShots = process.argv[3] ? path.resolve(process.argv[3]) : '';
// The page's shots of each script, for a person to look at: SHOTS/<script>/.
const pageShots = process.argv[4] ? path.resolve(process.argv[4]) : '';
// Software WebGL (SwiftShader) and the desktop's llvmpipe round colours and
// edges differently, and text is drawn by the same code: shots of the same
// step may differ by a few levels everywhere and more along edges.
const kTolerance = { meanDiff: 3, farShare: 0.02, far: 48 };
// A slow home line, as Chromium emulates it, and the longest the game may
// wait for files at a change of layer: the curtain's own time.
const kSlowLine = { bitsPerSecond: 10e6, latencyMs: 40 };
const kLongestWaitMs = 2500;

// --- pictures, compared in the browser (it decodes PNG) ---------------------------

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


// The page's shots of a script against the desktop's of the same steps; each
// is also written to SHOTS/<name>/ for a person to look at.
async function compareShots(game, name, desktopDir) {
  const shots = fs.readdirSync(desktopDir).filter((n) => n.endsWith('.png')).sort();
  const out = pageShots ? path.join(pageShots, name) : '';
  if (out) fs.mkdirSync(out, { recursive: true });
  const worst = { mean: 0, far: 0 };
  for (const shot of shots) {
    const mine = await game.readFile(`/shots/${shot}`);
    if (out) fs.writeFileSync(path.join(out, shot), Buffer.from(mine, 'base64'));
    const d = await difference(game.page, mine,
                               fs.readFileSync(path.join(desktopDir, shot)).toString('base64'));
    if (!close(d)) throw new Error(`${shot} differs from the desktop's: ${describe(d)}`);
    worst.mean = Math.max(worst.mean, d.mean);
    worst.far = Math.max(worst.far, d.far);
  }
  return `${shots.length} shots, the farthest: ${describe(worst)}`;
}

// The game's waits for files (salon-page.js): with the files fetched ahead
// each at most the curtain's time; fetched only when asked for, at least one.
async function waits(game, onlyWhenAsked) {
  const all = await game.page.evaluate(() => Module.salonWaits || []);
  if (onlyWhenAsked && !all.some((w) => w.layer !== 'home'))
    throw new Error('the game never waited at a curtain for files');
  const long = onlyWhenAsked ? [] : all.filter((w) => w.ms > kLongestWaitMs);
  if (long.length) {
    throw new Error('waited too long for files: ' +
                    long.map((w) => `${w.layer} ${Math.round(w.ms)} ms`).join(', '));
  }
  return all.length ? all.map((w) => `${w.layer} ${Math.round(w.ms)} ms`).join(', ') : 'none';
}

// --- the checks -------------------------------------------------------------------

const checks = [];
// A long check runs only when WEB_TEST_ONLY names it (make web-test-free-play).
function check(name, body, long = false) {
  checks.push({ name, body, long });
}

check('the page boots: no error, no abort, no failed request, a first frame', async (ctx) => {
  const game = await GamePage.open(ctx.browser, ctx.base);
  const seconds = await game.firstFrame();
  await sleep(2000);  // a little play after the first frame
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return `first frame after ${seconds.toFixed(1)} s`;
});

// The photo is kept on a 10 Mbit/s line with each layer's files fetched only
// when the game asks for the layer: the game waits at the curtains, and what
// it then draws must be what the desktop draws.
check('a kept photo outlasts a reload and hangs on the wall', async (ctx) => {
  let game = await GamePage.open(ctx.browser, ctx.base,
                                 '?script=keep-photo.script&lang=en&prefetch=0', undefined, kSlowLine);
  await game.waitForLine('salon: the game has ended');
  const kept = (await game.files('/data')).filter((n) => /^location_photo_\d+\.jpg$/.test(n));
  if (!kept.length) throw new Error(`no photo kept in /data (${(await game.files('/data')).join(' ')})`);
  await game.savesKept();
  const waited = await waits(game, true);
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
  return `${notes.join('; ')}; waits for files while keeping it: ${waited}`;
});

// The demo and free play on a 10 Mbit/s line, the files fetched ahead as the
// page does: the game holds its clock while files it needs are still coming,
// so the shots are the desktop's all the same, and no wait is longer than a
// curtain takes. Free play (every tool, 30 shots) takes about six minutes, so
// it is a target of its own.
for (const [name, what] of [['demo', 'the demo'], ['free-play', 'free play']]) {
  check(`${what} plays in the page as on the desktop, on a 10 Mbit/s line`, async (ctx) => {
    if (!desktopShots) return 'no desktop shots to compare with';
    const game = await GamePage.open(ctx.browser, ctx.base, `?script=${name}.script&lang=en`,
                                     undefined, kSlowLine);
    await game.waitForLine('salon: the game has ended', 3 * kScriptSeconds);
    const note = await compareShots(game, name, path.join(desktopShots, name));
    const waited = await waits(game, false);
    if (game.problems.length) throw new Error(game.problems.join('; '));
    await game.page.close();
    return `${note}; waits for files: ${waited}`;
  }, name === 'free-play');
}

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
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-web-test-'));
  const only = process.env.WEB_TEST_ONLY || '';
  let passed = 0, failed = 0, browser;
  try {
    browser = await launch(profile);
    for (const { name, body, long } of checks) {
      if (only ? !name.includes(only) : long) continue;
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
