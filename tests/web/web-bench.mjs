// The page's benchmark in headless Chromium (docs/web.md, "Benchmark"):
//   node tests/web/web-bench.mjs PAGE_DIR [RUNS]
// Each run is a fresh browser context playing tests/web/scripts/bench.script
// (logo, home, start scene, free play with a few tools). Printed, as the
// median of RUNS runs (5 by default):
// - the bytes transferred before the first game frame, and its time;
// - the game's own work per frame (p50, p95) in free play;
// - the longest frame entering free play (the game's work, and the gap
//   between two of the browser's frames);
// - the program's memory at the end;
// - on a 10 Mbit/s line, a child in a hurry (on the game's own clock, not a
//   script's: the home scene's play button clicked the moment it shows, free
//   play the moment the start scene takes touches): the longest the game
//   waits for files at a change of layer, with the files fetched ahead as the
//   page does, and fetched only when asked for (?prefetch=0).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { GamePage, launch, serve, sleep } from './page-driver.mjs';

const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const runs = Number(process.argv[3] || 5);
// Entering free play: from the game asking for the layer until the curtain
// is up and a moment after.
const kEnteringMs = 3000;
const kSlowLine = { bitsPerSecond: 10e6, latencyMs: 40 };
// When a child in a hurry presses: the home scene's play button shows 5.5 s
// after the first frame; the start scene takes touches about 3 s after that.
const kHomePlayMs = 5600;
const kStartFreePlayMs = 3200;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
const median = (values) => percentile(values, 50);

// The gaps between the browser's frames, the game's work per frame, and when
// free play was asked for.
function watch(page) {
  return page.evaluateOnNewDocument(() => {
    window.salonGaps = [];
    let last = 0;
    const tick = (t) => {
      if (last) window.salonGaps.push([t, t - last]);
      last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const ready = setInterval(() => {
      if (!window.Module) return;
      clearInterval(ready);
      Module.salonFrameWork = [];
      const coming = Module.salonLayerComing;
      Module.salonLayerComing = (kind, argument) => {
        if (kind === 'play' && argument < 0) window.salonFreePlayAsked = performance.now();
        coming(kind, argument);
      };
    }, 0);
  });
}

async function oneRun(browser, base) {
  const game = await GamePage.open(browser, base, '?script=bench.script&lang=en', watch);
  await game.firstFrame();
  await game.waitForLine('salon: the game has ended');
  const r = await game.page.evaluate(() => {
    const first = Module.salonFirstFrame;
    const nav = performance.getEntriesByType('navigation')[0];
    let bytes = nav ? nav.transferSize : 0;
    for (const e of performance.getEntriesByType('resource'))
      if (e.responseEnd <= first) bytes += e.transferSize;
    return { first, bytes, asked: window.salonFreePlayAsked, work: Module.salonFrameWork,
             gaps: window.salonGaps, memory: Module.HEAP8.buffer.byteLength };
  });
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  if (!r.asked) throw new Error('the script never reached free play');
  const entering = (t) => t >= r.asked && t < r.asked + kEnteringMs;
  const playing = r.work.filter(([t]) => t >= r.asked + kEnteringMs).map(([, ms]) => ms);
  return {
    firstMs: r.first, bytes: r.bytes, p50: percentile(playing, 50), p95: percentile(playing, 95),
    longestWork: Math.max(...r.work.filter(([t]) => entering(t)).map(([, ms]) => ms)),
    longestGap: Math.max(...r.gaps.filter(([t]) => entering(t)).map(([, ms]) => ms)),
    memory: r.memory, frames: playing.length,
  };
}

// The longest wait for files at a change of layer, in ms (0 when none).
async function hurriedRun(browser, base, query) {
  const game = await GamePage.open(browser, base, `?lang=en${query}`, watch, kSlowLine);
  await game.firstFrame();
  const first = await game.page.evaluate(() => Module.salonFirstFrame);
  const clickAt = async (ms, x, y) => {
    const now = await game.page.evaluate(() => performance.now());
    await sleep(Math.max(0, first + ms - now));
    const p = await game.pagePoint(x, y);
    await game.page.mouse.click(p.x, p.y, { delay: 30 });
  };
  await clickAt(kHomePlayMs, 384, 286);
  // The start scene takes touches once its curtain is up, after any wait.
  await sleep(1000);
  await game.page.waitForFunction(() => !document.getElementById('loading').classList.contains('waiting'),
                                  { timeout: 60000 });
  const waited = await game.page.evaluate(() =>
    (Module.salonWaits || []).reduce((sum, w) => sum + w.ms, 0));
  await clickAt(kHomePlayMs + kStartFreePlayMs + waited, 184, 396);
  await sleep(kEnteringMs);
  await game.page.waitForFunction(() => !document.getElementById('loading').classList.contains('waiting'),
                                  { timeout: 60000 });
  const waits = await game.page.evaluate(() => Module.salonWaits || []);
  if (!(await game.page.evaluate(() => window.salonFreePlayAsked)))
    throw new Error('the hurried child never reached free play');
  if (game.problems.length) throw new Error(game.problems.join('; '));
  await game.page.close();
  return Math.max(0, ...waits.filter((w) => w.layer !== 'home').map((w) => w.ms));
}

async function main() {
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-web-bench-'));
  const results = [];
  const hurried = { ahead: [], asked: [] };
  let browser;
  try {
    browser = await launch(profile);
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      try {
        const r = await oneRun(context, base);
        results.push(r);
        console.log(`web-bench: run ${i + 1}: first frame ${r.firstMs.toFixed(0)} ms, ` +
                    `${(r.bytes / 1e6).toFixed(2)} MB; free play p50 ${r.p50.toFixed(2)} ms, ` +
                    `p95 ${r.p95.toFixed(2)} ms (${r.frames} frames); entering: work ` +
                    `${r.longestWork.toFixed(1)} ms, gap ${r.longestGap.toFixed(1)} ms; ` +
                    `memory ${(r.memory / 2 ** 20).toFixed(0)} MiB`);
      } finally {
        await context.close();
      }
    }
    for (const [key, query] of [['ahead', ''], ['asked', '&prefetch=0']]) {
      for (let i = 0; i < runs; ++i) {
        const context = await browser.createBrowserContext();
        try {
          hurried[key].push(await hurriedRun(context, base, query));
        } finally {
          await context.close();
        }
      }
      console.log(`web-bench: a child in a hurry, files ${key === 'ahead' ? 'fetched ahead' :
                  'fetched when asked for'}: longest waits ${hurried[key].map((ms) =>
                  ms.toFixed(0)).join(', ')} ms`);
    }
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const m = (key) => median(results.map((r) => r[key]));
  console.log(`web-bench: median of ${results.length} runs`);
  console.log(`  transferred before the first game frame: ${(m('bytes') / 1e6).toFixed(2)} MB`);
  console.log(`  time to the first game frame:            ${m('firstMs').toFixed(0)} ms`);
  console.log(`  the game's work per frame in free play:  p50 ${m('p50').toFixed(2)} ms, ` +
              `p95 ${m('p95').toFixed(2)} ms`);
  console.log(`  the longest frame entering free play:    the game's work ` +
              `${m('longestWork').toFixed(1)} ms, between the browser's frames ` +
              `${m('longestGap').toFixed(1)} ms`);
  console.log(`  the program's memory:                    ${(m('memory') / 2 ** 20).toFixed(0)} MiB`);
  console.log(`  on a 10 Mbit/s line, a child in a hurry, the longest wait for files at a change ` +
              `of layer: ${median(hurried.ahead).toFixed(0)} ms (fetched ahead), ` +
              `${median(hurried.asked).toFixed(0)} ms (fetched when asked for)`);
}

main().catch((e) => {
  console.error(`web-bench: ${e.stack || e}`);
  process.exit(1);
});
