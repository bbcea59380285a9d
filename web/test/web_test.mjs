// The page in headless Chromium. The engine demo: it loads, takes a tap, a drag and keys,
// keeps a flushed value across a reload, reaches the background hooks. The game: splash, home
// screen, the more button's About box, a tap on play opens the board, drags and arrow keys
// move tiles, a hidden tab saves and a reload resumes the same board. No console error is
// printed. The page's edges, each in a browser of its own: title, loading bar and no-script
// text, resize and rotation, swipes from the bands, two tabs, installability, offline, the
// music fetched after the first frame, no storage, cleared storage, a quiet console, the
// keyboard focus.
// Usage: node web/test/web_test.mjs SITE_DIR   (scripts/web --build prints it; CI runs it)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, waitForFrames, canvasPixels } from './harness.mjs';
import { boardRegion, regionDifference, tilePixelShare, setTabHidden, isWhite, isPlayOrange, isSplashRed,
         PLACES } from './game_screen.mjs';

const dir = process.argv[2] || process.env.NB_WEB_BUILD;
let server, chromium, page;
const consoleErrors = [];

before(async () => {
  assert.ok(dir, 'the published page\'s folder is the first argument');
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

// The engine demo: its pink disc follows the finger, so a tap shows where it landed. Its
// debug lines (the background hooks' below) are asked for: a release page prints none.
const demoUrl = () => server.url + '?demo=engine&log=debug';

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

// The board once its animations are over: two screenshots 300 ms apart agree. `scale`
// screenshot pixels to one of a 360x640 canvas.
async function settledBoard(p = page, scale = 1) {
  let last = boardRegion(await canvasPixels(p), scale);
  for (let i = 0; i < 30; ++i) {
    await sleep(300);
    const now = boardRegion(await canvasPixels(p), scale);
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
    // The first page plays: this one takes over.
    await dense.waitForSelector('#elsewhere:not([hidden])');
    await dense.bringToFront();
    await dense.click('#take-over');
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

// --- the page's edges ---------------------------------------------------------------------

// A fresh browser (its own profile: storage, offline worker) with one page, and its console.
async function freshBrowser(viewport = { width: 360, height: 640, deviceScaleFactor: 1 }) {
  const b = await launch();
  const p = (await b.browser.pages())[0] || await b.browser.newPage();
  await p.setViewport(viewport);
  const messages = [];
  p.on('console', (m) => messages.push({ type: m.type(), text: m.text() }));
  p.on('pageerror', (e) => messages.push({ type: 'error', text: String(e) }));
  return { ...b, page: p, messages };
}

async function withBrowser(viewport, body) {
  const b = await freshBrowser(viewport);
  try {
    await body(b);
  } finally {
    await b.close();
  }
}

// Screenshots of `p`'s canvas until `check` passes on its pixels.
async function waitForScreenOf(p, what, check, timeout = 15000) {
  const end = Date.now() + timeout;
  do {
    const px = await canvasPixels(p);
    if (check(px)) return px;
    await sleep(100);
  } while (Date.now() < end);
  assert.fail(`${what} did not appear`);
}

// PLACES are for a 360x640 canvas: `scale` screenshot pixels to one of those.
const at = (place, scale) => [place[0] * scale, place[1] * scale];
const homeShown = (px, scale) => isWhite(px, ...at(PLACES.bestBox, scale)) && isPlayOrange(px, ...at(PLACES.play, scale));

// Loads the game in `p` (a canvas of 360x640 points), and opens the board from the home screen.
async function openBoard(p) {
  await p.goto(server.url, { waitUntil: 'load' });
  await waitForFrames(p, 1);
  await waitForScreenOf(p, 'the home screen', (q) => homeShown(q, 1));
  const box = await (await p.$('#canvas')).boundingBox();
  await p.mouse.click(box.x + PLACES.play[0], box.y + PLACES.play[1]);
  await waitForScreenOf(p, 'the board', (q) => tilePixelShare(boardRegion(q)) > BOARD_SHARE);
}

test('the title stays "Numbrook", the loading bar goes, and a no-script text explains', { timeout: 60000 }, async () => {
  await withBrowser(undefined, async ({ page: p }) => {
    await p.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(p, 60);
    assert.equal(await p.title(), 'Numbrook');
    const hidden = await p.evaluate(() => ['loading', 'loading-bar'].map((id) => {
      const e = document.getElementById(id);
      return getComputedStyle(e).display === 'none' || e.offsetParent === null;
    }));
    assert.deepEqual(hidden, [true, true], 'the loading text and bar are not shown');
    await p.setJavaScriptEnabled(false);
    await p.reload({ waitUntil: 'load' });
    const shown = await p.evaluate(() => document.body.innerText);
    assert.match(shown, /needs JavaScript/, 'the no-script text is shown');
    assert.doesNotMatch(shown, /Loading/, 'no loading text without JavaScript');
  });
});

test('the canvas follows resizes and rotations, in 9:16 with bands in the background colour', { timeout: 120000 }, async () => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await withBrowser(phone, async ({ page: p }) => {
    await p.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(p, 1);
    const sizes = [
      { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
      phone,
      { width: 1280, height: 720, deviceScaleFactor: 1 },
      { width: 300, height: 900, deviceScaleFactor: 2 },
      { width: 360, height: 640, deviceScaleFactor: 1 },
    ];
    for (const size of sizes) {
      await p.setViewport(size);
      const frames = await p.evaluate(() => Module.frames);
      await waitForFrames(p, frames + 3);
      const box = await (await p.$('#canvas')).boundingBox();
      const what = `${size.width}x${size.height}`;
      // The canvas fills the window along one axis, keeps the 9:16 shape, and is centred.
      assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `${what}: 9:16 (${box.width}x${box.height})`);
      assert.ok(box.width >= size.width - 1 || box.height >= size.height - 1, `${what}: as large as the window allows`);
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= size.width + 0.5 && box.y + box.height <= size.height + 0.5,
                `${what}: inside the window`);
      assert.ok(Math.abs(box.x * 2 + box.width - size.width) <= 1 && Math.abs(box.y * 2 + box.height - size.height) <= 1,
                `${what}: centred`);
      // Its pixels follow: the device's, up to 960 across.
      const pixels = await p.$eval('#canvas', (c) => [c.width, c.height]);
      const expected = Math.min(960, Math.round(box.width * size.deviceScaleFactor));
      assert.ok(Math.abs(pixels[0] - expected) <= 1, `${what}: ${pixels[0]} pixels across, not ${expected}`);
      // The home screen's box and play button are drawn inside the canvas at their places.
      const px = await waitForScreenOf(p, `${what}: the home screen`, (q) => homeShown(q, q.width / 360));
      assert.ok(px.width > 0);
      // A band, where there is one, has the game's background colour.
      const shot = await p.screenshot({ encoding: 'base64', clip: { x: 0, y: 0, width: 2, height: 2 } });
      const band = await p.evaluate(async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width; c.height = img.height;
        const ctx = c.getContext('2d');
        ctx.drawImage(img, 0, 0);
        return Array.from(ctx.getImageData(0, 0, 1, 1).data.slice(0, 3));
      }, shot);
      if (box.x >= 2 || box.y >= 2) assert.deepEqual(band, [216, 226, 231], `${what}: the band's colour`);
    }
  });
});

test('a swipe that begins in a band moves tiles', { timeout: 120000 }, async () => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  await withBrowser(phone, async ({ page: p }) => {
    await p.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(p, 1);
    const box = await (await p.$('#canvas')).boundingBox();
    const scale = box.width / 360;
    await waitForScreenOf(p, 'the home screen', (q) => homeShown(q, q.width / 360));
    await p.touchscreen.tap(box.x + PLACES.play[0] * scale, box.y + PLACES.play[1] * scale);
    await waitForScreenOf(p, 'the board', (q) => tilePixelShare(boardRegion(q, q.width / 360)) > BOARD_SHARE);
    assert.ok(box.y > 40, 'the phone has bands above and below the canvas');
    const board = () => settledBoard(p, scale);
    // From the top band: down, sideways; from the bottom band: up, sideways.
    const starts = { down: [box.y / 2, 0, 1], up: [box.y + box.height + box.y / 2, 0, -1],
                     right: [box.y / 2, 1, 0], left: [box.y + box.height + box.y / 2, -1, 0] };
    let moved = false;
    for (const [, [y0, dx, dy]] of Object.entries(starts)) {
      const before = await board();
      const x0 = box.x + box.width / 2;
      await p.touchscreen.touchStart(x0, y0);
      for (let i = 1; i <= 8; ++i) await p.touchscreen.touchMove(x0 + dx * 14 * i, y0 + dy * 14 * i);
      await p.touchscreen.touchEnd();
      if (regionDifference(before, await board()) > 0.01) { moved = true; break; }
    }
    assert.ok(moved, 'a swipe from a band moved the tiles');
  });
});

// A value stored through the game's settings store, and read back.
const storeIn = (p, key, value) => p.evaluate((k, v) => Module.ccall('nbPageStoreText', 'number', ['string', 'string'], [k, v]), key, value);
const readIn = (p, key) => p.evaluate((k) => Module.ccall('nbPageReadText', 'string', ['string'], [k]), key);
const elsewhereShown = (p) => p.$eval('#elsewhere', (e) => !e.hidden && /open in another tab/.test(e.textContent));

test('one tab plays: the other offers to take over, and no stored value is lost', { timeout: 120000 }, async () => {
  await withBrowser(undefined, async ({ browser, page: a }) => {
    await a.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(a, 1);
    // Tab A finishes a game: its best score is stored.
    assert.equal(await storeIn(a, 'GameBestScore', '4321'), 1);
    const b = await browser.newPage();
    await b.setViewport({ width: 360, height: 640, deviceScaleFactor: 1 });
    await b.goto(server.url, { waitUntil: 'load' });
    await b.waitForFunction(() => !document.getElementById('elsewhere').hidden, { timeout: 10000 });
    assert.ok(await elsewhereShown(b), 'tab B says the game is open in another tab');
    assert.equal(await b.evaluate(() => Module.frames), 0, 'tab B does not play');
    await b.bringToFront(); // a background tab takes no clicks
    await b.click('#take-over');
    await waitForFrames(b, 1);
    assert.ok(await elsewhereShown(a), 'tab A now says the game is open in another tab');
    const stopped = await a.evaluate(() => Module.frames);
    await sleep(300);
    assert.equal(await a.evaluate(() => Module.frames), stopped, 'tab A draws no more frames');
    // Tab B saves (hidden, as when the user leaves), then tab A is hidden too.
    assert.equal(await readIn(b, 'GameBestScore'), '4321', 'tab B reads what tab A stored');
    assert.equal(await storeIn(b, 'WebTestOther', 'b'), 1);
    await setTabHidden(b, true);
    await setTabHidden(a, true);
    await sleep(300);
    await b.reload({ waitUntil: 'load' });
    await b.waitForFunction(() => Module.frames > 0 || !document.getElementById('elsewhere').hidden, { timeout: 15000 });
    if (await elsewhereShown(b)) await b.click('#take-over'); // B is in front
    await waitForFrames(b, 1);
    assert.equal(await readIn(b, 'GameBestScore'), '4321', 'A\'s best score survived B\'s save');
    assert.equal(await readIn(b, 'WebTestOther'), 'b', 'B\'s own value is kept');
    // A takes back over: it starts again and reads what B stored.
    await a.bringToFront();
    await Promise.all([a.waitForNavigation({ waitUntil: 'load' }), a.click('#take-over')]);
    await waitForFrames(a, 1);
    assert.equal(await readIn(a, 'WebTestOther'), 'b', 'tab A reads what tab B stored');
    await b.waitForFunction(() => !document.getElementById('elsewhere').hidden, { timeout: 10000 });
  });
});

// The offline worker's cache holds the page and this screen's images.
async function waitForOfflineCopy(p) {
  await p.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length === 0) return false;
    const kept = (await (await caches.open(names[0])).keys()).map((r) => r.url);
    return kept.some((u) => /images-small\.[0-9a-f]+\.data$/.test(u)) && kept.some((u) => /\.wasm$/.test(u));
  }, { timeout: 30000, polling: 200 });
}

test('the page installs: manifest, icons, and a worker that controls it', { timeout: 60000 }, async () => {
  await withBrowser(undefined, async ({ page: p }) => {
    await p.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(p, 1);
    await p.reload({ waitUntil: 'load' }); // the worker controls the pages that follow
    await waitForFrames(p, 1);
    await waitForOfflineCopy(p);
    const manifest = await p.evaluate(async () => {
      const href = document.querySelector('link[rel="manifest"]').href;
      const m = await (await fetch(href)).json();
      const sizes = [];
      for (const icon of m.icons) {
        const img = new Image();
        img.src = new URL(icon.src, href).href;
        await img.decode();
        sizes.push([icon.sizes, icon.purpose, img.naturalWidth, img.naturalHeight]);
      }
      const links = [];
      for (const rel of ['icon', 'apple-touch-icon']) {
        const img = new Image();
        img.src = document.querySelector(`link[rel="${rel}"]`).href;
        await img.decode();
        links.push([rel, img.naturalWidth]);
      }
      return { name: m.name, short: m.short_name, display: m.display, orientation: m.orientation,
               theme: m.theme_color, background: m.background_color, sizes, links };
    });
    assert.equal(manifest.name, 'Numbrook');
    assert.equal(manifest.short, 'Numbrook');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.theme && manifest.background);
    for (const want of [['192x192', 'any', 192, 192], ['512x512', 'any', 512, 512], ['512x512', 'maskable', 512, 512]])
      assert.ok(manifest.sizes.some((s) => JSON.stringify(s) === JSON.stringify(want)), `icon ${want.join(' ')}: ${JSON.stringify(manifest.sizes)}`);
    assert.deepEqual(manifest.links, [['icon', 32], ['apple-touch-icon', 180]]);
    const cdp = await p.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium finds the page installable');
    assert.equal(await p.evaluate(() => navigator.serviceWorker.controller.state), 'activated');
  });
});

test('after one visit the game starts and plays offline', { timeout: 90000 }, async () => {
  const own = await serve(dir);
  let stopped = false;
  try {
    await withBrowser(undefined, async ({ page: p }) => {
      await p.goto(own.url, { waitUntil: 'load' });
      await waitForFrames(p, 1);
      await waitForOfflineCopy(p);
      await own.stop(); // no server at all, as with no network
      stopped = true;
      await p.setOfflineMode(true);
      await p.reload({ waitUntil: 'load' });
      await waitForFrames(p, 1);
      await waitForScreenOf(p, 'the home screen offline', (q) => homeShown(q, 1));
      const box = await (await p.$('#canvas')).boundingBox();
      await p.mouse.click(box.x + PLACES.play[0], box.y + PLACES.play[1]);
      await waitForScreenOf(p, 'the board offline', (q) => tilePixelShare(boardRegion(q)) > BOARD_SHARE);
    });
  } finally {
    if (!stopped) await own.stop();
  }
});

test('the music comes after the first frame, and plays once it has come', { timeout: 60000 }, async () => {
  await withBrowser(undefined, async ({ page: p, messages }) => {
    // Held back long enough that the home screen asks for it first.
    await p.setRequestInterception(true);
    p.on('request', (r) => {
      if (/assets-music\.[0-9a-f]+\.data$/.test(r.url())) setTimeout(() => r.continue(), 3000);
      else r.continue();
    });
    await p.goto(server.url + '?log=debug', { waitUntil: 'load' });
    await waitForFrames(p, 1);
    await waitForScreenOf(p, 'the home screen', (q) => homeShown(q, 1));
    await p.waitForFunction(() => Module.FS.analyzePath('/assets/bg_timeschange.mp3').exists, { timeout: 20000 });
    const { first, asked } = await p.evaluate(() => ({
      first: Module.firstFrameMs,
      asked: performance.getEntriesByType('resource').filter((e) => /assets-music\./.test(e.name)).map((e) => e.startTime),
    }));
    assert.equal(asked.length, 2, 'the music\'s loader and data, each fetched once');
    for (const t of asked) assert.ok(t >= first, `fetched after the first frame (${t} ms, first frame ${first} ms)`);
    const lines = () => messages.map((m) => m.text).filter((t) => t.includes('bg_timeschange'));
    const end = Date.now() + 10000;
    while (!lines().some((t) => t.includes('arrived')) && Date.now() < end) await sleep(100);
    const said = lines();
    const coming = said.findIndex((t) => t.includes('still coming'));
    assert.ok(coming >= 0, 'the home screen asked before it came: ' + said.join(' | '));
    assert.ok(said.findIndex((t) => t.includes('arrived')) > coming, 'and it started when it came: ' + said.join(' | '));
    assert.ok(!said.some((t) => t.includes('cannot')), 'no missing music: ' + said.join(' | '));
  });
});

test('without IndexedDB the game plays, and keeps its flushed values', { timeout: 60000 }, async () => {
  await withBrowser(undefined, async ({ page: p, messages }) => {
    await p.evaluateOnNewDocument(() => { delete window.indexedDB; });
    await p.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(p, 1);
    assert.equal(await p.evaluate(() => typeof indexedDB), 'undefined');
    await waitForScreenOf(p, 'the home screen', (q) => homeShown(q, 1));
    assert.equal(await storeIn(p, 'web-test-value', 'kept'), 1, 'local storage still keeps a flush');
    await p.reload({ waitUntil: 'load' });
    await waitForFrames(p, 1);
    assert.equal(await readIn(p, 'web-test-value'), 'kept');
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
  });
});

test('with all storage refused the game plays without saves, and says so once', { timeout: 60000 }, async () => {
  await withBrowser(undefined, async ({ page: p, messages }) => {
    await p.evaluateOnNewDocument(() => {
      delete window.indexedDB;
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('refused', 'SecurityError'); } });
    });
    await p.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(p, 1);
    await waitForScreenOf(p, 'the home screen', (q) => homeShown(q, 1));
    assert.equal(await storeIn(p, 'web-test-value', 'lost'), 0, 'a flush says it kept nothing');
    await setTabHidden(p, true); // the game saves
    await setTabHidden(p, false);
    await storeIn(p, 'web-test-value', 'lost again');
    const note = await p.$eval('#storage-note', (e) => e.textContent);
    assert.match(note, /nothing is saved/);
    const said = messages.filter((m) => /keeps no data/.test(m.text));
    assert.equal(said.length, 1, 'said once: ' + JSON.stringify(messages));
    assert.equal(messages.filter((m) => /did not take/.test(m.text)).length, 1, 'the engine says it once too');
    const frames = await p.evaluate(() => Module.frames);
    await waitForFrames(p, frames + 5);
  });
});

test('storage cleared while the page is open stays cleared', { timeout: 60000 }, async () => {
  await withBrowser(undefined, async ({ page: p }) => {
    await p.goto(server.url, { waitUntil: 'load' });
    await waitForFrames(p, 1);
    assert.equal(await storeIn(p, 'GameBestScore', '999'), 1);
    await sleep(300); // the folder's copy in IndexedDB too
    const cdp = await p.createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'all' });
    // The next save is refused, and the page starts again on the empty storage.
    const navigation = p.waitForNavigation({ waitUntil: 'load', timeout: 15000 });
    assert.equal(await storeIn(p, 'WebTestAfterClearing', 'x'), 0, 'the save after clearing is not stored');
    await navigation;
    await waitForFrames(p, 1);
    assert.equal(await readIn(p, 'GameBestScore'), '', 'the cleared best score did not come back');
    assert.equal(await readIn(p, 'WebTestAfterClearing'), '');
    // The page plays on, and saves again from here.
    assert.equal(await storeIn(p, 'GameBestScore', '7'), 1);
    await setTabHidden(p, true);
    const kept = await p.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('numbrook-file:'))
      .map((k) => localStorage.getItem(k)).join('\n'));
    assert.doesNotMatch(kept, /999/, 'nor is it in the kept copies');
  });
});

test('a release page prints nothing of its own to the console', { timeout: 60000 }, async () => {
  await withBrowser(undefined, async ({ page: p }) => {
    // The page's own calls of the console; the browser's notices (deprecations) are not ours.
    const cdp = await p.createCDPSession();
    const calls = [];
    cdp.on('Runtime.consoleAPICalled', (e) => calls.push({ type: e.type, text: e.args.map((a) => a.value).join(' ') }));
    await cdp.send('Runtime.enable');
    await openBoard(p);
    await setTabHidden(p, true);
    await setTabHidden(p, false);
    await sleep(300);
    assert.deepEqual(calls, []);
  });
});

test('the canvas takes the focus with Tab, shows it, has a name, and plays the arrow keys', { timeout: 60000 }, async () => {
  // Bands beside the canvas, where a click leaves the focus on the page.
  await withBrowser({ width: 420, height: 640, deviceScaleFactor: 1 }, async ({ page: p }) => {
    await openBoard(p);
    await p.mouse.click(4, 320); // in a band: the canvas loses the focus
    const settle = () => settledBoard(p);
    // Not focused: the arrows do nothing.
    let before = await settle();
    for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']) await p.keyboard.press(key);
    assert.equal(regionDifference(before, await settle()), 0, 'no move without the focus');
    await p.keyboard.press('Tab');
    const focus = await p.evaluate(() => {
      const c = document.activeElement;
      const style = getComputedStyle(c);
      return { id: c.id, outline: style.outlineStyle, visible: c.matches(':focus-visible') };
    });
    assert.deepEqual(focus, { id: 'canvas', outline: 'solid', visible: true });
    const snapshot = await p.accessibility.snapshot({ root: await p.$('#canvas') });
    assert.equal(snapshot.role, 'application');
    assert.match(snapshot.name, /Numbrook/);
    let moved = false;
    for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']) {
      before = await settle();
      await p.keyboard.press(key);
      if (regionDifference(before, await settle()) > 0.01) { moved = true; break; }
    }
    assert.ok(moved, 'an arrow key moved the tiles once the canvas had the focus');
    await p.keyboard.press('Tab');
    assert.notEqual(await p.evaluate(() => document.activeElement.id), 'canvas', 'Tab moves the focus on');
  });
});

test('no console error was printed', () => {
  assert.deepEqual(consoleErrors, []);
});
