// The page's benchmark in headless Chromium (docs/web.md, "Benchmark"):
//   node tests/web/web-bench.mjs PAGE_DIR [RUNS]
// Each run is a fresh browser context playing tests/web/scripts/bench.script
// (logo, home, start scene, free play with a few tools). Printed, as the
// median of RUNS runs (5 by default):
// - the bytes transferred before the first game frame, and its time;
// - the game's own work per frame (p50, p95) in free play;
// - the longest frame entering free play (the game's work, and the gap
//   between two of the browser's frames);
// - the program's memory at the end.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { GamePage, launch, serve } from './page-driver.mjs';

const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const runs = Number(process.argv[3] || 5);
// Entering free play: from the game asking for the layer until the curtain
// is up and a moment after.
const kEnteringMs = 3000;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
const median = (values) => percentile(values, 50);

async function oneRun(browser, base) {
  const game = await GamePage.open(browser, base, '?script=bench.script&lang=en', (page) =>
    page.evaluateOnNewDocument(() => {
      // The gaps between the browser's frames, and when free play was asked for.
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
    }));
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

async function main() {
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-web-bench-'));
  const results = [];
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
}

main().catch((e) => {
  console.error(`web-bench: ${e.stack || e}`);
  process.exit(1);
});
