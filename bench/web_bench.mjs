// The page's figures in headless Chromium on 127.0.0.1 (software WebGL), each cold case in a
// fresh profile, served by the page's own server (web/serve.mjs, compressed copies):
//   first visit   - bytes the server sent (as the browser asked: brotli or gzip) until the
//                   offline copy is complete, the worker's fetches included, against 1.4 MB
//   cold start    - navigation start to the first frame, 4x CPU slowdown on a 9 Mbps / 60 ms
//                   link, median of N fresh profiles, against 1.5 s
//   second visit  - the same, a page opened again once the offline copy is kept (online and
//                   with no server at all), and both with no slowdown, median of N, 0.3 s
//   frame time    - engine steps and frame intervals while the game's tiles move (arrow keys
//                   on a new board), longest, median and 99th percentile, 16.7 ms
// With BASELINE_DIR (an earlier page's folder, such as main's build/web), the cold start and
// the first visit's bytes are also measured for it, in the same run, alternating with ours,
// served the same way (its files compressed here like ours).
// Usage: node bench/web_bench.mjs SITE_DIR [LOADS] [BASELINE_DIR]   (scripts/web --build prints SITE_DIR)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../web/test/package.json'));
require.resolve('puppeteer-core'); // a clear error when web/test has not been installed
const { serve, launch, waitForFrames } = await import('../web/test/harness.mjs');

const dir = process.argv[2];
const loads = Number(process.argv[3] || 5);
const baselineDir = process.argv[4];
if (!dir || !fs.existsSync(path.join(dir, 'sw.js'))) {
  console.error('usage: node bench/web_bench.mjs SITE_DIR [LOADS]   (the published page: build/web/site)');
  process.exit(2);
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The files a phone-sized page fetches, with their gzip -9 size (the served copies).
const served = fs.readdirSync(dir).filter((f) => !/\.(br|gz)$/.test(f)).sort();
const sizes = served.map((f) => {
  const body = fs.readFileSync(path.join(dir, f));
  const gz = fs.existsSync(path.join(dir, f + '.gz')) ? fs.statSync(path.join(dir, f + '.gz')).size : body.length;
  const br = fs.existsSync(path.join(dir, f + '.br')) ? fs.statSync(path.join(dir, f + '.br')).size : gz;
  return { f, raw: body.length, gz, br };
});

async function newPage(browser) {
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1 });
  return page;
}

// Waits until the offline worker controls the page's scope and holds this screen's images.
async function offlineCopyKept(page) {
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const names = await caches.keys();
    if (names.length === 0) return false;
    const kept = (await (await caches.open(names[0])).keys()).map((r) => r.url);
    return kept.some((u) => /images-small\.[0-9a-f]+\.data$/.test(u));
  }, { timeout: 60000, polling: 100 });
}

async function throttle(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8,
  });
  return cdp;
}

async function firstFrameMs(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await waitForFrames(page, 1, 60000);
  return page.evaluate(() => Module.firstFrameMs);
}

const firstVisitBytes = [], cold = [], secondOnline = [], secondFast = [], secondOffline = [], secondOfflineFast = [],
  requestsSeen = [];
let frameTimes = { intervals: [], steps: [] };
// The baseline's files with gzip -9 and brotli copies beside them, as ours are published.
function compressedCopy(from) {
  const to = fs.mkdtempSync(path.join(os.tmpdir(), 'numbrook-baseline-'));
  for (const f of fs.readdirSync(from)) {
    if (!/\.(html|js|wasm|data)$/.test(f)) continue;
    const body = fs.readFileSync(path.join(from, f));
    fs.writeFileSync(path.join(to, f), body);
    fs.writeFileSync(path.join(to, f + '.gz'), zlib.gzipSync(body, { level: 9 }));
    fs.writeFileSync(path.join(to, f + '.br'), zlib.brotliCompressSync(body, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } }));
  }
  return to;
}

// One cold start of a folder with no offline worker: its first frame, and the bytes sent
// until a second after it.
async function baselineColdStart(folder) {
  const server = await serve(folder);
  const chromium = await launch();
  try {
    const page = await newPage(chromium.browser);
    await throttle(page);
    const ms = await firstFrameMs(page, server.url);
    await sleep(1000);
    return { ms, bytes: server.bytesSent() };
  } finally {
    await chromium.close();
    await server.stop();
  }
}
const baselineCopy = baselineDir ? compressedCopy(baselineDir) : null;
const baseCold = [], baseBytes = [];

for (let i = 0; i < loads; ++i) {
  if (baselineCopy) {
    const b = await baselineColdStart(baselineCopy);
    baseCold.push(b.ms);
    baseBytes.push(b.bytes);
  }
  const server = await serve(dir);
  const chromium = await launch();
  let serverStopped = false;
  try {
    const page = await newPage(chromium.browser);
    await throttle(page);
    cold.push(await firstFrameMs(page, server.url));
    await offlineCopyKept(page);
    await sleep(200); // the last cached responses' bodies
    firstVisitBytes.push(server.bytesSent());
    if (i === 0) requestsSeen.push(...server.requests());
    await page.close();

    // Second visits: throttled as before, so the difference is the kept copy's.
    const again = await newPage(chromium.browser);
    await throttle(again);
    secondOnline.push(await firstFrameMs(again, server.url));
    await again.close();
    const fast = await newPage(chromium.browser); // no slowdown, no link limits
    secondFast.push(await firstFrameMs(fast, server.url));
    if (i === loads - 1) {
      // The game: past the splash, play, then an arrow key every 150 ms while 600 frames are
      // timed (the interval between them and the engine's own time in each), unthrottled.
      await fast.close();
      const game = await newPage(chromium.browser);
      await game.goto(server.url, { waitUntil: 'load' });
      await waitForFrames(game, 1);
      await sleep(1500);
      const box = await (await game.$('#canvas')).boundingBox();
      await game.mouse.click(box.x + 180, box.y + 499); // the play button (web/test/game_screen.mjs)
      await sleep(1000);
      const keys = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
      let pressing = true;
      const presser = (async () => {
        for (let k = 0; pressing; ++k) {
          await game.keyboard.press(keys[k % 4]);
          await sleep(150);
        }
      })();
      frameTimes = await game.evaluate(() => new Promise((resolve) => {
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
      await game.close();
    } else {
      await fast.close();
    }
    await server.stop();
    serverStopped = true;
    const offline = await newPage(chromium.browser);
    await throttle(offline);
    await offline.setOfflineMode(true);
    secondOffline.push(await firstFrameMs(offline, server.url));
    await offline.close();
    const offlineFast = await newPage(chromium.browser); // no server, no slowdown
    await offlineFast.setOfflineMode(true);
    secondOfflineFast.push(await firstFrameMs(offlineFast, server.url));
    await offlineFast.close();
  } finally {
    await chromium.close();
    if (!serverStopped) await server.stop();
  }
}

const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
console.log('file                                   raw       gzip     brotli');
for (const s of sizes) console.log(`${s.f.padEnd(34)} ${kb(s.raw).padStart(9)}  ${kb(s.gz).padStart(9)}  ${kb(s.br).padStart(9)}`);
console.log('');
console.log('first visit, as sent:');
for (const r of requestsSeen) console.log(`  ${r.name.padEnd(40)} ${(r.encoding || '-').padEnd(5)} ${kb(r.bytes).padStart(9)}`);
console.log('');
console.log('case                                         ours        goal      ratio');
const row = (name, ours, goal, unit) =>
  console.log(`${name.padEnd(44)} ${(ours.toFixed(unit === 'MB' ? 3 : 1) + ' ' + unit).padStart(10)}  ${(goal + ' ' + unit).padStart(9)}  ${(ours / goal).toFixed(2).padStart(6)}`);
// The same requests had the browser taken gzip only (the goal's measure).
const gzipOnly = requestsSeen.reduce((sum, r) => {
  const gz = path.join(dir, r.name.slice(1) + '.gz');
  return sum + (r.encoding && fs.existsSync(gz) ? fs.statSync(gz).size : r.bytes);
}, 0);
row(`first visit bytes sent (median of ${loads})`, median(firstVisitBytes) / 1e6, 1.4, 'MB');
row('first visit, the same in gzip', gzipOnly / 1e6, 1.4, 'MB');
row(`cold start to first frame, 4x CPU, 9 Mbps`, median(cold), 1500, 'ms');
row(`second visit, online, same slowdown`, median(secondOnline), 300, 'ms');
row(`second visit, offline, same slowdown`, median(secondOffline), 300, 'ms');
row(`second visit, online, no slowdown`, median(secondFast), 300, 'ms');
row(`second visit, offline, no slowdown`, median(secondOfflineFast), 300, 'ms');
const p99 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.99)];
row('engine step, longest of 600 frames', Math.max(...frameTimes.steps), 16.7, 'ms');
row('engine step, median', median(frameTimes.steps), 16.7, 'ms');
row('engine step, 99th percentile', p99(frameTimes.steps), 16.7, 'ms');
row('frame interval, longest', Math.max(...frameTimes.intervals), 16.7, 'ms');
row('frame interval, median', median(frameTimes.intervals), 16.7, 'ms');
row('frame interval, 99th percentile', p99(frameTimes.intervals), 16.7, 'ms');
console.log(`intervals over 20 ms: ${frameTimes.intervals.filter((t) => t > 20).length} of ${frameTimes.intervals.length}`);
console.log(`cold starts: ${cold.map((t) => t.toFixed(0)).join(' ')} ms; second visits online ${secondOnline.map((t) => t.toFixed(0)).join(' ')}, offline ${secondOffline.map((t) => t.toFixed(0)).join(' ')}, no slowdown online ${secondFast.map((t) => t.toFixed(0)).join(' ')}, offline ${secondOfflineFast.map((t) => t.toFixed(0)).join(' ')} ms`);
console.log(`first-visit bytes: ${firstVisitBytes.map((b) => (b / 1e6).toFixed(3)).join(' ')} MB`);
if (baselineCopy) {
  fs.rmSync(baselineCopy, { recursive: true, force: true });
  console.log('');
  console.log('case (same run, alternating)                 ours    baseline     ratio');
  const pair = (name, ours, base, unit) =>
    console.log(`${name.padEnd(40)} ${(ours.toFixed(unit === 'MB' ? 3 : 0) + ' ' + unit).padStart(10)}  ${(base.toFixed(unit === 'MB' ? 3 : 0) + ' ' + unit).padStart(10)}  ${(ours / base).toFixed(2).padStart(8)}`);
  pair('first visit bytes sent', median(firstVisitBytes) / 1e6, median(baseBytes) / 1e6, 'MB');
  pair('cold start to first frame, 4x, 9 Mbps', median(cold), median(baseCold), 'ms');
  console.log(`baseline cold starts: ${baseCold.map((t) => t.toFixed(0)).join(' ')} ms`);
}
