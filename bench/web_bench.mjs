// The page's figures in headless Chromium on 127.0.0.1 (software WebGL):
//   bytes sent  - wasm + JavaScript + page + resources, gzip -9, against 2 MB
//   first frame - navigation start to the first frame drawn, median of N fresh loads, 1 s
//   frame time  - engine steps and frame intervals while the game's tiles move (arrow keys
//                 on a new board), longest, median and 99th percentile, 16.7 ms
// Usage: node bench/web_bench.mjs BUILD_DIR [LOADS]   (after scripts/web --build)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../web/test/package.json'));
require.resolve('puppeteer-core'); // a clear error when web/test has not been installed
const { serve, launch, waitForFrames } = await import('../web/test/harness.mjs');

const dir = process.argv[2];
const loads = Number(process.argv[3] || 7);
if (!dir) {
  console.error('usage: node bench/web_bench.mjs BUILD_DIR [LOADS]');
  process.exit(2);
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const sent = ['index.html', 'page.js', 'numbrook.js', 'numbrook.wasm', 'numbrook.data'];
const sizes = sent.map((f) => {
  const body = fs.readFileSync(path.join(dir, f));
  return { f, raw: body.length, gz: zlib.gzipSync(body, { level: 9 }).length };
});
const totalGz = sizes.reduce((a, s) => a + s.gz, 0);

const server = await serve(dir);
const chromium = await launch();
const firstFrames = [];
let frameTimes = { intervals: [], steps: [] };
try {
  for (let i = 0; i < loads; ++i) {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1 });
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(page, 1);
    firstFrames.push(await page.evaluate(() => Module.firstFrameMs));
    if (i === loads - 1) {
      // The game: past the splash, play, then an arrow key every 150 ms while 600 frames are
      // timed (the interval between them and the engine's own time in each).
      await new Promise((r) => setTimeout(r, 1500));
      const box = await (await page.$('#canvas')).boundingBox();
      await page.mouse.click(box.x + 180, box.y + 499); // the play button (web/test/game_screen.mjs)
      await new Promise((r) => setTimeout(r, 1000));
      const keys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
      let pressing = true;
      const presser = (async () => {
        for (let k = 0; pressing; ++k) {
          await page.keyboard.press(keys[k % 4]);
          await new Promise((r) => setTimeout(r, 150));
        }
      })();
      frameTimes = await page.evaluate(() => new Promise((resolve) => {
        const intervals = [], steps = [];
        let last = null;
        const prev = Module.onFrame;
        Module.onFrame = (n, stepMs) => {
          prev(n, stepMs);
          const now = performance.now();
          if (last !== null) { intervals.push(now - last); steps.push(stepMs); }
          last = now;
          if (steps.length >= 600) resolve({ intervals, steps });
        };
      }));
      pressing = false;
      await presser;
    }
    await page.close();
  }
} finally {
  await chromium.close();
  await server.close();
}

const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
console.log('file            raw        gzip');
for (const s of sizes) console.log(`${s.f.padEnd(15)} ${kb(s.raw).padStart(9)}  ${kb(s.gz).padStart(9)}`);
console.log('');
console.log('case                               ours        goal      ratio');
const row = (name, ours, goal, unit) =>
  console.log(`${name.padEnd(34)} ${(ours.toFixed(unit === 'MB' ? 2 : 1) + ' ' + unit).padStart(10)}  ${(goal + ' ' + unit).padStart(9)}  ${(ours / goal).toFixed(2).padStart(6)}`);
row('bytes sent (gzip)', totalGz / 1e6, 2, 'MB');
row(`load to first frame (median of ${loads})`, median(firstFrames), 1000, 'ms');
const p99 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.99)];
row('engine step, longest of 600 frames', Math.max(...frameTimes.steps), 16.7, 'ms');
row('engine step, median', median(frameTimes.steps), 16.7, 'ms');
row('engine step, 99th percentile', p99(frameTimes.steps), 16.7, 'ms');
row('frame interval, longest', Math.max(...frameTimes.intervals), 16.7, 'ms');
row('frame interval, median', median(frameTimes.intervals), 16.7, 'ms');
row('frame interval, 99th percentile', p99(frameTimes.intervals), 16.7, 'ms');
console.log(`intervals over 20 ms: ${frameTimes.intervals.filter((t) => t > 20).length} of ${frameTimes.intervals.length}`);
console.log(`first-frame loads: ${firstFrames.map((t) => t.toFixed(0)).join(' ')} ms`);
