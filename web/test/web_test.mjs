// The page in headless Chromium: it loads, draws its first screen, takes a tap, a drag and
// keys, keeps a flushed value across a reload, and prints no console error.
// Usage: node web/test/web_test.mjs BUILD_DIR   (scripts/test runs it in CI)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, waitForFrames, canvasPixels } from './harness.mjs';

const dir = process.argv[2] || process.env.NB_WEB_BUILD;
let server, chromium, page;
const consoleErrors = [];

before(async () => {
  assert.ok(dir, 'the web build folder is the first argument');
  server = await serve(dir);
  chromium = await launch();
  page = await chromium.browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1 });
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => consoleErrors.push('request failed: ' + r.url()));
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) await server.close();
});

function colourCount(px) {
  const seen = new Set();
  for (let i = 0; i < px.data.length; i += 4 * 7) seen.add((px.data[i] << 16) | (px.data[i + 1] << 8) | px.data[i + 2]);
  return seen.size;
}

function pixelAt(px, x, y) {
  const i = (Math.round(y) * px.width + Math.round(x)) * 4;
  return px.data.slice(i, i + 3);
}

// The engine demo: its pink disc follows the finger, so a tap shows where it landed.
const demoUrl = () => server.url + '?demo=engine';

test('the page loads and draws its first screen', { timeout: 60000 }, async () => {
  await page.goto(demoUrl(), { waitUntil: 'load' });
  await waitForFrames(page, 30);
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'the loading indicator is gone');
  const size = await page.$eval('#canvas', (c) => [c.width, c.height]);
  assert.deepEqual(size, [360, 640], 'the canvas has the phone\'s aspect in device pixels');
  const px = await canvasPixels(page);
  assert.ok(colourCount(px) > 20, `a drawn screen, not a blank one (${colourCount(px)} colours)`);
});

test('a tap and a drag reach the application where they happen', { timeout: 30000 }, async () => {
  const box = await (await page.$('#canvas')).boundingBox();
  const at = { x: box.x + 60, y: box.y + 300 };
  await page.mouse.click(at.x, at.y);
  await waitForFrames(page, (await page.evaluate(() => Module.frames)) + 5);
  let px = await canvasPixels(page);
  const [r, g, b] = pixelAt(px, 60, 300);
  assert.ok(r > 200 && g < 170 && b > 150, `the pink disc sits under the tap (got ${r},${g},${b})`);

  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) await page.mouse.move(at.x + 24 * i, at.y - 10 * i);
  await page.mouse.up();
  await waitForFrames(page, (await page.evaluate(() => Module.frames)) + 5);
  px = await canvasPixels(page);
  const [r2, g2, b2] = pixelAt(px, 60 + 240, 300 - 100);
  assert.ok(r2 > 200 && g2 < 170 && b2 > 150, `the disc followed the drag (got ${r2},${g2},${b2})`);
});

test('arrow keys and Escape arrive as the engine\'s keys', { timeout: 30000 }, async () => {
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']) await page.keyboard.press(key);
  const before = await page.evaluate(() => Module.frames);
  await waitForFrames(page, before + 5);
  // Escape is back: the demo ends on it, which on a page saves and stops the frames.
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => /has ended/.test(document.getElementById('loading-text').textContent),
                             { timeout: 10000 });
  const stopped = await page.evaluate(() => Module.frames);
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await page.evaluate(() => Module.frames), stopped, 'no frames after the end');
});

test('a flushed value survives a reload', { timeout: 60000 }, async () => {
  await page.goto(demoUrl(), { waitUntil: 'load' });
  await waitForFrames(page, 2);
  const value = 'board ' + Math.random().toString(36).slice(2);
  const stored = await page.evaluate((v) => Module.ccall('nbPageStoreText', 'number', ['string', 'string'],
                                                          ['web-test-value', v], { async: true }), value);
  assert.equal(stored, 1, 'the flush reports the value durable');
  // At once, before any later save could help.
  await page.reload({ waitUntil: 'load' });
  await waitForFrames(page, 2);
  const read = await page.evaluate(() => Module.ccall('nbPageReadText', 'string', ['string'], ['web-test-value']));
  assert.equal(read, value);
});

test('the tab hidden and shown reaches the background and foreground hooks', { timeout: 30000 }, async () => {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  // Visibility is simulated through the document, as a hidden tab reports it.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await new Promise((r) => setTimeout(r, 200));
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await new Promise((r) => setTimeout(r, 200));
  const bg = lines.findIndex((l) => /demo: background/.test(l));
  const fg = lines.findIndex((l) => /demo: foreground/.test(l));
  assert.ok(bg >= 0 && fg > bg, 'background then foreground were logged:\n' + lines.join('\n'));
});

test('no console error was printed', () => {
  assert.deepEqual(consoleErrors, []);
});
