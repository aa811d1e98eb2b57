// The browser build's start in Debian's headless chromium on a phone-sized touch screen:
// what a first start downloads (gzip, as a compressing host sends it), the time to the first
// frame and to the play scene, the same for a second start (the service worker's copy), and the
// page's frame times while the bot plays. The desktop build's start-up is printed beside it.
//
//   node bench/web_start.mjs [--runs N]     (after tools/build-web; tests/web's npm packages)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { launch, phonePage, root, startServer } from '../tests/web/browser.mjs';

const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Math.max(1, +process.argv[runsAt + 1] || 3) : 3;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * q))];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// Times the page itself measures, from the start of the navigation: the first frame the game
// drew and the first browser frame in which the game's active scene is the play scene.
function watchStart() {
  window.whTimes = {};
  const look = () => {
    const m = window.Module;
    if (m && m.calledRun && m._wh_progress) {
      if (!whTimes.firstFrame) {
        const mark = performance.getEntriesByName('wh-first-frame')[0];
        if (mark) whTimes.firstFrame = mark.startTime;
      }
      if (!whTimes.playScene && JSON.parse(m.UTF8ToString(m._wh_progress())).scene === 'ModePlay')
        whTimes.playScene = performance.now();
    }
    if (!whTimes.playScene || !whTimes.firstFrame) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function start(page, server, url) {
  const before = new Map(server.served);
  await page.goto(url);
  await page.waitForFunction(() => window.whTimes && whTimes.playScene && whTimes.firstFrame,
    { timeout: 120_000, polling: 50 });
  const times = await page.evaluate(() => whTimes);
  let bytes = 0, files = 0;
  for (const [name, total] of server.served) {
    const sent = total - (before.get(name) || 0);
    if (sent > 0) { bytes += sent; files += 1; }
  }
  return { ...times, bytes, files };
}

const server = await startServer();
const first = [], second = [];
try {
  for (let i = 0; i < runs; ++i) {
    const { browser, close } = await launch();  // a fresh profile: nothing cached
    try {
      const { page } = await phonePage(browser);
      await page.evaluateOnNewDocument(watchStart);
      first.push(await start(page, server, server.base));
      // Let the service worker finish its copy before the second start.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await new Promise((r) => setTimeout(r, 500));
      second.push(await start(page, server, server.base));
    } finally {
      await close();
    }
  }

  // Frame times of the page while the bot plays (it draws about once per browser frame).
  const { browser, close } = await launch();
  let frames;
  try {
    const { page } = await phonePage(browser);
    await page.evaluateOnNewDocument(() => {
      window.whFrameTimes = [];
      let last = 0;
      const tick = (t) => {
        if (last && window.Module && Module.calledRun && !(Module.whAutoplay && Module.whAutoplay.done))
          whFrameTimes.push(t - last);
        last = t;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await page.goto(server.base + '?autoplay=story:2');
    await page.waitForFunction(() => window.Module && Module.whAutoplay && Module.whAutoplay.done,
      { timeout: 600_000, polling: 250 });
    frames = await page.evaluate(() => ({ times: whFrameTimes, result: Module.whAutoplay }));
  } finally {
    await close();
  }

  const f = first.at(-1);
  console.log(`web first start: ${mb(median(first.map((r) => r.bytes)))} downloaded compressed (gzip) ` +
    `in ${f.files} files (goal < 15 MB)`);
  for (const name of ['whiskerhouse.wasm', 'whiskerhouse.data', 'whiskerhouse.js', 'whiskerhouse-data.js']) {
    const file = path.join(root, 'build/web', name);
    if (fs.existsSync(file)) console.log(`  ${name.padEnd(22)} ${mb(fs.statSync(file).size)} on disk`);
  }
  console.log(`web first start: first frame ${median(first.map((r) => r.firstFrame)).toFixed(0)} ms, ` +
    `play scene ${median(first.map((r) => r.playScene)).toFixed(0)} ms median of ${runs} ` +
    `(worst ${Math.max(...first.map((r) => r.playScene)).toFixed(0)} ms; goal < 3000 ms; ` +
    `the loading scene holds 1000 ms of it)`);
  console.log(`web second start: ${mb(median(second.map((r) => r.bytes)))} downloaded, first frame ` +
    `${median(second.map((r) => r.firstFrame)).toFixed(0)} ms, play scene ` +
    `${median(second.map((r) => r.playScene)).toFixed(0)} ms median`);
  const t = frames.times;
  console.log(`web frames during autoplay to story:2 (${frames.result.reached ? 'reached' : 'stuck'}): ` +
    `${t.length} frames, median ${median(t).toFixed(1)} ms, p95 ${quantile(t, 0.95).toFixed(1)} ms, ` +
    `worst ${Math.max(...t).toFixed(1)} ms`);
} finally {
  await server.close();
}

// The desktop program's start, for comparison (its loading scene holds the same second).
const desktop = path.join(root, 'build/default/startup_bench');
if (fs.existsSync(desktop)) {
  const out = spawnSync(desktop, ['--runs', String(runs)], { cwd: root, encoding: 'utf8' });
  const line = (out.stdout || '').split('\n').find((l) => /overhead median/.test(l));
  console.log(`desktop start-up (startup_bench): ${line ? line.trim() : 'no figure: ' + out.stderr}` +
    ' (plus the held second)');
} else {
  console.log('desktop start-up: build/default/startup_bench not built');
}
