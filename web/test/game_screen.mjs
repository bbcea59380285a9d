// What the page's test looks for on the game's screens, in the pixels of a 360x640 canvas
// (device pixel ratio 1). The window is 320x569 points of design (screen adaptation's
// 320-wide design at this aspect), drawn at 1.125 pixels a point; y runs down here.

export const PLACES = {
  // KoHomeView: the play button at 0.5, 0.22 of the window from its bottom.
  play: [180, 499],
  // Inside the home screen's white best-score box (0.5, 0.6, 250x130 points), clear of its
  // texts; on the splash (Default.png, stretched to the window) the red "1" tile's corner.
  bestBox: [84, 270],
  splashTile: [84, 270],
};

// KoGameView puts the 4x4 board at the window's centre; its cells span 280 pixels here.
const BOARD = { x: 40, y: 180, width: 280, height: 280 };

function pixel(px, x, y) {
  const i = (Math.round(y) * px.width + Math.round(x)) * 4;
  return [px.data[i], px.data[i + 1], px.data[i + 2]];
}

export function isWhite(px, x, y) {
  return pixel(px, x, y).every((c) => c > 245);
}

// The play button's orange (253, 152, 64).
export function isPlayOrange(px, x, y) {
  const [r, g, b] = pixel(px, x, y);
  return r > 230 && g > 120 && g < 185 && b < 110;
}

// The splash's "1" tile (a red near 255, 100, 110).
export function isSplashRed(px, x, y) {
  const [r, g, b] = pixel(px, x, y);
  return r > 220 && g < 150 && b < 160;
}

// The board's pixels, RGB, row by row; `scale` screenshot pixels to a pixel of this canvas.
export function boardRegion(px, scale = 1) {
  const out = [];
  for (let y = BOARD.y; y < BOARD.y + BOARD.height; ++y)
    for (let x = BOARD.x; x < BOARD.x + BOARD.width; ++x) out.push(...pixel(px, x * scale, y * scale));
  return out;
}

// The share of pixels that differ by more than a rounding step in any channel.
export function regionDifference(a, b) {
  let differ = 0;
  for (let i = 0; i < a.length; i += 3)
    if (Math.abs(a[i] - b[i]) > 2 || Math.abs(a[i + 1] - b[i + 1]) > 2 || Math.abs(a[i + 2] - b[i + 2]) > 2)
      ++differ;
  return differ / (a.length / 3);
}

// The share of strongly coloured pixels: tiles are red, orange or teal; the board's empty
// cells and its frame are greys.
export function tilePixelShare(region) {
  let coloured = 0;
  for (let i = 0; i < region.length; i += 3) {
    const hi = Math.max(region[i], region[i + 1], region[i + 2]);
    const lo = Math.min(region[i], region[i + 1], region[i + 2]);
    if (hi - lo > 90) ++coloured;
  }
  return coloured / (region.length / 3);
}

// A hidden tab as the document reports it, and the event the page listens to.
export function setTabHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
