// The page in headless Chromium. The engine demo: it loads, takes a tap, a drag and keys,
// keeps a flushed value across a reload, reaches the background hooks. The game: splash, home
// screen, the more button's About box, a tap on play opens the board, drags and arrow keys move tiles, a hidden tab saves
// and a reload resumes the same board. No console error is printed.
// Usage: node web/test/web_test.mjs BUILD_DIR   (scripts/test runs it in CI)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, waitForFrames, canvasPixels } from './harness.mjs';
import { boardRegion, regionDifference, tilePixelShare, setTabHidden, isWhite, isPlayOrange, isSplashRed,
         PLACES } from './game_screen.mjs';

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
                                                          ['web-test-value', v]), value);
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
  await setTabHidden(page, true);
  await new Promise((r) => setTimeout(r, 200));
  await setTabHidden(page, false);
  await new Promise((r) => setTimeout(r, 200));
  const bg = lines.findIndex((l) => /demo: background/.test(l));
  const fg = lines.findIndex((l) => /demo: foreground/.test(l));
  assert.ok(bg >= 0 && fg > bg, 'background then foreground were logged:\n' + lines.join('\n'));
});

// --- the game ---------------------------------------------------------------------------------

// The board's tiles cover more of its region than the home screen's buttons and label do
// there (a new game has at least four tiles: about a fifth; the home screen about a tenth).
const BOARD_SHARE = 0.16;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const readStored = (key) => page.evaluate((k) => Module.ccall('nbPageReadText', 'string', ['string'], [k]), key);

// Screenshots until `check` passes on the canvas's pixels, or the time is up.
async function waitForScreen(what, check, timeout = 15000) {
  const end = Date.now() + timeout;
  let px;
  do {
    px = await canvasPixels(page);
    if (check(px)) return px;
    await sleep(100);
  } while (Date.now() < end);
  assert.fail(`${what} did not appear`);
}

// The board once its animations are over: two screenshots 300 ms apart agree.
async function settledBoard() {
  let last = boardRegion(await canvasPixels(page));
  for (let i = 0; i < 30; ++i) {
    await sleep(300);
    const now = boardRegion(await canvasPixels(page));
    if (regionDifference(last, now) === 0) return now;
    last = now;
  }
  assert.fail('the board kept moving');
}

test('the game shows its splash, then the home screen', { timeout: 60000 }, async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  // The splash lasts half a second: the first screenshot is taken as soon as a frame is drawn.
  await waitForFrames(page, 1);
  const first = await canvasPixels(page);
  assert.ok(isSplashRed(first, ...PLACES.splashTile), 'the splash\'s red "1" tile is drawn first');
  const home = await waitForScreen('the home screen',
                                   (px) => isWhite(px, ...PLACES.bestBox) && isPlayOrange(px, ...PLACES.play));
  assert.ok(!isSplashRed(home, ...PLACES.splashTile), 'the splash is gone');
  assert.ok(tilePixelShare(boardRegion(home)) < BOARD_SHARE, 'no board on the home screen');
});

test('the more button opens the About box, and its button closes it', { timeout: 30000 }, async () => {
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + 310, box.y + 50); // (1, 1) less 50 points: the top right corner
  await page.waitForFunction(() => document.getElementById('message').open, { timeout: 10000 });
  const shown = await page.evaluate(() => ({
    title: document.getElementById('message-title').textContent,
    text: document.getElementById('message-text').textContent,
    buttons: Array.from(document.querySelectorAll('#message-buttons button'), (b) => b.textContent),
  }));
  assert.equal(shown.title, 'About Numbrook');
  for (const part of ['How to play', 'Keys', 'Saved data', 'Licences', 'Comfortaa', 'Credits'])
    assert.ok(shown.text.includes(part), `the About text names "${part}"`);
  assert.match(shown.text, /^Numbrook \d+\.\d+\.\d+/, 'it opens with the version');
  assert.ok(!shown.text.includes('{'), 'every field is filled in');
  assert.deepEqual(shown.buttons, ['Close']);
  await page.click('#message-buttons button');
  assert.equal(await page.$eval('#message', (d) => d.open), false, 'closed');
  await waitForScreen('the home screen again', (px) => isPlayOrange(px, ...PLACES.play));
});

test('a tap on play opens the board', { timeout: 30000 }, async () => {
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + PLACES.play[0], box.y + PLACES.play[1]);
  const px = await waitForScreen('the board', (p) => !isPlayOrange(p, ...PLACES.play) &&
                                                      tilePixelShare(boardRegion(p)) > BOARD_SHARE);
  assert.ok(!isWhite(px, ...PLACES.bestBox), 'the home screen is gone');
});

// Each way of moving tries the four directions: one of them moves some tile on any board that
// is not out of moves, which a new game is not.
async function movesTiles(what, moveIn) {
  for (const direction of ['left', 'up', 'right', 'down']) {
    const before = await settledBoard();
    await moveIn(direction);
    const after = await settledBoard();
    if (regionDifference(before, after) > 0.01) return;
  }
  assert.fail(`no ${what} moved a tile`);
}

test('drags on the board move tiles', { timeout: 90000 }, async () => {
  const box = await (await page.$('#canvas')).boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  const step = { left: [-1, 0], up: [0, -1], right: [1, 0], down: [0, 1] };
  await movesTiles('drag', async (direction) => {
    const [dx, dy] = step[direction];
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    for (let i = 1; i <= 8; ++i) await page.mouse.move(cx + dx * 12 * i, cy + dy * 12 * i);
    await page.mouse.up();
  });
});

test('arrow keys move tiles', { timeout: 90000 }, async () => {
  const key = { left: 'ArrowLeft', up: 'ArrowUp', right: 'ArrowRight', down: 'ArrowDown' };
  await movesTiles('arrow key', (direction) => page.keyboard.press(key[direction]));
});

test('a hidden tab saves the board, and a reload resumes it', { timeout: 90000 }, async () => {
  const before = await settledBoard();
  const savedBefore = await readStored('GameSimpleGrid');
  // Hiding the tab reaches the background hook, where the game saves and the store's flush
  // waits for the browser's storage.
  await setTabHidden(page, true);
  await sleep(500);
  const saved = await readStored('GameSimpleGrid');
  assert.match(saved, /^-?\d+(,-?\d+){15}$/, 'sixteen cells were saved');
  assert.notEqual(saved, savedBefore, 'the board the tiles were moved to was saved on hiding');
  await page.reload({ waitUntil: 'load' });
  await waitForFrames(page, 1);
  // The home screen hands over to the resumed game at once.
  const px = await waitForScreen('the resumed board', (p) => tilePixelShare(boardRegion(p)) > BOARD_SHARE);
  assert.ok(!isPlayOrange(px, ...PLACES.play), 'the game, not the home screen');
  const after = await settledBoard();
  const diff = regionDifference(before, after);
  assert.ok(diff < 0.002, `the board after the reload is the one before (${(diff * 100).toFixed(2)} % differ)`);
  assert.equal(await readStored('GameSimpleGrid'), saved, 'the stored board is the one saved');
});

test('a dense screen gets at most 960 pixels across, and the images it ships for them', { timeout: 60000 }, async () => {
  const dense = await chromium.browser.newPage();
  try {
    await dense.setViewport({ width: 360, height: 640, deviceScaleFactor: 3 });
    dense.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    dense.on('pageerror', (e) => consoleErrors.push(String(e)));
    await dense.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(dense, 1);
    assert.deepEqual(await dense.$eval('#canvas', (c) => [c.width, c.height]), [960, 1707]);
    // The game saved before resumes here too. The screenshot is in the page's device pixels,
    // three to a point.
    const end = Date.now() + 15000;
    let drawn = false;
    while (!drawn && Date.now() < end) {
      drawn = tilePixelShare(boardRegion(await canvasPixels(dense), 3)) > BOARD_SHARE;
      if (!drawn) await sleep(100);
    }
    assert.ok(drawn, 'the board is drawn with the medium images');
  } finally {
    await dense.close();
  }
});

test('no console error was printed', () => {
  assert.deepEqual(consoleErrors, []);
});
