// Drives the built page in headless Chromium (docs/web.md, "Testing"):
//   node tests/web/web-test.mjs PAGE_DIR DESKTOP_SHOTS_DIR [PAGE_SHOTS_DIR]
// Serves PAGE_DIR on 127.0.0.1 (and tests/web/scripts/ as scripts/), then
// checks that the page boots with no page error, no "Aborted(", no failed
// request and a first frame; that a kept photo is still there after a
// reload and hangs on the wall as on the desktop; that the demo and free
// play give the desktop's shots on a slow line, never waiting long for
// files; that a touch screen's tap does what a click does; that a shared
// picture leaves only past the grown-ups' gate, as a download or to the
// share sheet; that a text box brings up a phone's keyboard and takes what is
// typed; and that refused storage costs one log line and nothing else. The page's shots of the demo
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

// The grown-ups' gate's pad, each key's centre in design coordinates
// (origin bottom left) on the 768 x 1152 frame: 1 2 3 / 4 5 6 / 7 8 9 /
// Del 0 OK, and "Not now" under it.
const kGateKeys = (() => {
  const keys = { 'Not now': { x: 384, y: 181 } };
  [['1', '2', '3'], ['4', '5', '6'], ['7', '8', '9'], ['Del', '0', 'OK']].forEach((row, r) =>
    row.forEach((key, c) => { keys[key] = { x: 228 + 156 * c, y: 606 - 106 * r }; }));
  return keys;
})();

async function tapKey(game, key) {
  const p = await game.pagePoint(kGateKeys[key].x, kGateKeys[key].y);
  await game.page.touchscreen.tap(p.x, p.y);
  await sleep(150);
}

const count = (game, part) => game.lines.filter((l) => l.includes(part)).length;

async function waitFor(what, test, seconds = 30) {
  const started = Date.now();
  while (Date.now() - started < seconds * 1000) {
    const value = await test();
    if (value) return value;
    await sleep(100);
  }
  throw new Error(`${what} within ${seconds} s`);
}

// Answers both questions of the gate that is up as a grown-up would, on the
// pad: the host says what it asks (at the debug level) each time it asks.
async function passGate(game) {
  const at = (part) => game.lines.findLastIndex((l) => l.includes(part));
  const asks = 'grown-ups\' gate asks ', shown = 'grown-ups\' gate shown';
  for (const after of [shown, 'grown-ups\' gate right answer, one more question']) {
    await waitFor(`no question after "${after}"`,
                  () => at(after) >= at(shown) && at(asks) > at(after), 10);
    const m = /(\d) × (\d) = \?/.exec(game.lines[at(asks)]);
    if (!m) throw new Error(`not a question: ${game.lines[at(asks)]}`);
    for (const digit of String(+m[1] * +m[2])) await tapKey(game, digit);
    await tapKey(game, 'OK');
  }
}

// A PNG's size from its header; null for anything else.
function pngSize(bytes) {
  const png = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(png)) return null;
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// The size the browser decodes a picture to (so it is a whole, valid one).
async function decodedSize(page, bytes, type) {
  return page.evaluate(async (b64, t) => {
    const img = new Image();
    img.src = `data:${t};base64,${b64}`;
    await img.decode();
    return { width: img.naturalWidth, height: img.naturalHeight };
  }, bytes.toString('base64'), type);
}

// The shared picture must be the one the game wrote: a PNG of its size that
// the browser decodes whole.
async function checkPicture(game, bytes, how) {
  const mine = pngSize(bytes);
  const wrote = pngSize(Buffer.from(await game.readFile('/data/tmp/shot.png'), 'base64'));
  if (!mine) throw new Error(`${how}: not a PNG (${bytes.length} bytes)`);
  if (!wrote || mine.width !== wrote.width || mine.height !== wrote.height)
    throw new Error(`${how}: ${mine.width} x ${mine.height}, the game wrote ` +
                    `${wrote?.width} x ${wrote?.height}`);
  const decoded = await decodedSize(game.page, bytes, 'image/png');
  if (decoded.width !== mine.width || decoded.height !== mine.height)
    throw new Error(`${how}: decodes to ${decoded.width} x ${decoded.height}`);
  return `${mine.width} x ${mine.height}`;
}

// Three shares of a picture (share.script): a gate cancelled gives nothing;
// one passed on the pad gives a download of the picture, or, where the
// browser can share files (a stand-in share sheet here), the share sheet.
check('a shared picture passes the grown-ups\' gate, then downloads or goes to the share sheet',
      async (ctx) => {
  const game = await GamePage.open(ctx.browser, ctx.base, '?script=share.script&lang=en&verbose=1',
                                   (page) => page.evaluateOnNewDocument(() => {
    window.salonShared = [];
    window.salonShareSheet = false;
    Navigator.prototype.canShare = function (data) {
      return window.salonShareSheet && !!data && Array.isArray(data.files) && data.files.length > 0;
    };
    Navigator.prototype.share = function (data) {
      if (!window.salonShareSheet) return Promise.reject(new DOMException('no', 'NotAllowedError'));
      window.salonShared.push(data.files[0]);
      return Promise.resolve();
    };
  }));
  const shown = 'grown-ups\' gate shown: share a picture';
  const downloads = () => fs.readdirSync(ctx.downloads).filter((n) => !n.endsWith('.crdownload'));

  await game.waitForLine(shown);
  await tapKey(game, 'Not now');
  await game.waitForLine('grown-ups\' gate cancelled, nothing done: share a picture', 10);
  await sleep(2000);
  if (downloads().length || count(game, 'shared a picture'))
    throw new Error('a cancelled gate let the picture out');

  await waitFor('no second gate', () => count(game, shown) >= 2);
  await passGate(game);
  await game.waitForLine('grown-ups\' gate passed: share a picture', 10);
  const [file] = await waitFor('no download', () => downloads().length && downloads());
  if (!/^tiara-salon-[\d-]+\.png$/.test(file)) throw new Error(`downloaded as ${file}`);
  const downloaded = await checkPicture(game, fs.readFileSync(path.join(ctx.downloads, file)),
                                        'the download');

  await game.page.evaluate(() => { window.salonShareSheet = true; });
  await waitFor('no third gate', () => count(game, shown) >= 3);
  await passGate(game);
  const sheet = await waitFor('nothing on the share sheet', () => game.page.evaluate(async () => {
    const f = window.salonShared[0];
    if (!f) return null;
    const bytes = new Uint8Array(await f.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { name: f.name, type: f.type, b64: btoa(text) };
  }));
  if (sheet.type !== 'image/png') throw new Error(`the share sheet got a ${sheet.type}`);
  const shared = await checkPicture(game, Buffer.from(sheet.b64, 'base64'), 'the share sheet');
  if (downloads().length !== 1) throw new Error('the share sheet\'s picture was downloaded too');
  if (count(game, 'grown-ups\' gate passed') !== 2) throw new Error('the gate passed more often');
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return `cancelled: nothing; downloaded ${file} (${downloaded}); share sheet: ${sheet.name} (${shared})`;
});

// A phone (touch, a mobile viewport): the level author's number box. A tap
// on it must focus the page's own input, which brings up the keyboard, with
// a phone pad; what is typed reaches the box, whose rules (digits only, two
// at most) the game writes back into the input; Enter ends the typing.
check('a text box brings up the keyboard on a phone, and typing reaches the game', async (ctx) => {
  const game = await GamePage.open(ctx.browser, ctx.base,
                                   '?script=export-box.script&lang=en&author=1', (page) =>
    page.setViewport({ width: 384, height: 576, deviceScaleFactor: 2, isMobile: true,
                       hasTouch: true }));
  const input = () => game.page.evaluate(() => {
    const e = document.activeElement;
    return e && e.id === 'salon-text' ? { mode: e.getAttribute('inputmode'), value: e.value } : null;
  });
  await game.waitForFile('/shots/export-box.png');
  if (await input()) throw new Error('the input had the focus before a text box asked for it');
  const p = await game.pagePoint(384, 576);
  await game.page.touchscreen.tap(p.x, p.y);
  const focused = await waitFor('the input never got the focus', input, 10);
  if (focused.mode !== 'tel') throw new Error(`the keyboard asked for is "${focused.mode}"`);
  await game.page.keyboard.type('1x23');
  await waitFor('the box never held "12"', async () => (await input())?.value === '12', 10);
  await game.page.keyboard.press('Backspace');
  await waitFor('the deletion never reached the box', async () => (await input())?.value === '1',
                10);
  await game.page.keyboard.press('Enter');
  await waitFor('the input kept the focus after Enter', async () => !(await input()), 10);
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return 'focused with a phone pad; "1x23" typed, "12" in the box; Backspace, Enter';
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
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-web-downloads-'));
      const context = await browser.createBrowserContext({
        downloadBehavior: { policy: 'allow', downloadPath: downloads } });
      try {
        const note = await body({ browser: context, base, downloads });
        ++passed;
        console.log(`web-test: ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)` +
                    (note ? `: ${note}` : ''));
      } catch (e) {
        ++failed;
        console.log(`web-test: FAIL ${name}: ${e.message}`);
      } finally {
        await context.close();
        fs.rmSync(downloads, { recursive: true, force: true });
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
