// The browser test (scripts/web --test): the built page in headless Chromium emulating a phone.
//  1. the start-up scene comes up without page errors, drawn with WebGL 2 (a browser without it fails the
//     test); time to its first interactive frame;
//  2. the gallery, stepped frame by frame: a tap on its button, then the canvas (read back from WebGL)
//     against the native `crossroads --screenshot` of the same frame with the same touch (GPU against
//     software: at most 1 % of the pixels more than 8/255 apart); a lost and restored WebGL context;
//  3. a reload (same browser profile) finds the stored press count: the button keeps its pressed colour;
//  4. every scene of assets/scenes, stepped 30 frames, against the native screenshot of that frame;
//  5. the gallery running freely: frame time in the page;
//  6. web requests over the page's fetch (checks/NetCheck.cpp) against endpoints served here;
//  7. a phone at its own pixels (412 x 915 CSS px at 2.625, CPU throttled 4x): the canvas' size, main-thread
//     time per frame of a level's animation and of a still screen, frame gaps, and the width of text edges;
//  8. the software renderer (renderer=software) against the native frame, pixel for pixel.
//
//   node app/web/test/browser-test.mjs --site build/web --crossroads build/release/app/crossroads/crossroads \
//        --chromium /usr/bin/chromium --modules ~/.cache/crossroads-web/node
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../serve.mjs';

const options = { site: 'build/web', checks: '', crossroads: '', chromium: '/usr/bin/chromium', modules: '' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || i + 1 >= process.argv.length) {
    console.error(`browser-test: unknown or incomplete option ${process.argv[i]}`);
    process.exit(2);
  }
  options[key] = process.argv[i + 1];
}
const puppeteer = createRequire(path.join(path.resolve(options.modules), 'package.json'))('puppeteer-core');

// A small phone held upright whose canvas has exactly the native screenshots' 540 x 960 device pixels, so
// that frames and tap positions compare one to one.
const kUserAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile';
const kPhone = {
  viewport: { width: 270, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  userAgent: kUserAgent,
};
// The phone of the goals: 412 x 915 CSS pixels at a device pixel ratio of 2.625.
const kDevicePhone = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent: kUserAgent,
};
// The gallery's "Press me" button (screen pixels, origin bottom-left) and the frames of the tap.
const kTap = { x: 128, y: 852, began: 10, ended: 11, frames: 40 };
const kButtonPixel = { x: 30, y: 830 };
const kMaxDifferingPixels = 8;  // software renderer against the native software frame
const kMaxGpuDifferingShare = 0.01;  // WebGL against the software frame: filtering and anti-aliasing

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'crossroads-web-test-'));
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`browser: ${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
}

// The native frame after `frames` frames of the scene (with a scripted input), as a data URL.
let shots = 0;
function nativeScreenshot(scene, frames, script = '') {
  const name = `native-${++shots}`;
  const args = ['--headless', '--scene', scene, '--frames', String(frames), '--data-dir',
    path.join(work, `${name}-data`), '--screenshot', path.join(work, `${name}.png`)];
  if (script) {
    fs.writeFileSync(path.join(work, `${name}.txt`), script);
    args.push('--input-script', path.join(work, `${name}.txt`));
  }
  execFileSync(options.crossroads, args, { stdio: 'pipe' });  // its log shows only when it fails
  return 'data:image/png;base64,' + fs.readFileSync(path.join(work, `${name}.png`)).toString('base64');
}

async function open(browser, url, errors) {
  const page = await browser.newPage();  // a browser or one of its contexts
  await page.emulate(kPhone);
  page.on('pageerror', (e) => errors.push(String(e)));
  // The page's own errors, and the engine's error lines (its log goes to the console). The browser's note on
  // a request that failed is not one: the game gets that failure as the request's result.
  page.on('console', (m) => {
    const text = m.text();
    if ((m.type() === 'error' && !text.startsWith('Failed to load resource')) ||
        /^\[(Error|Exception|Assert)\]/.test(text)) errors.push(text);
  });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Waits until the game has started (main ran) on a page stepped by hand.
async function started(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._crossroads_frames, { timeout: 60000 });
}

// The screen point (origin bottom-left) as a page point for a touch.
async function pagePoint(page, x, y) {
  return page.evaluate((x, y) => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / Module.canvas.width,
             y: r.top + (Module.canvas.height - y - 0.5) * r.height / Module.canvas.height };
  }, x, y);
}

// A pixel of the frame the canvas shows (read back from WebGL, or the software frame).
async function pixel(page, x, y) {
  return page.evaluate((x, y) => {
    const f = Module.crossroads.readFrame();
    const i = ((f.height - 1 - y) * f.width + x) * 4;
    return Array.from(f.data.slice(i, i + 3));
  }, x, y);
}

// Pixels whose colour differs from the reference image by more than `tolerance` in a channel.
async function differingPixels(page, reference, tolerance = 2) {
  return page.evaluate(async (reference, tolerance) => {
    const image = new Image();
    image.src = reference;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const want = ctx.getImageData(0, 0, c.width, c.height).data;
    const frame = Module.crossroads.readFrame();
    if (frame.width !== c.width || frame.height !== c.height) return { size: false, count: -1, share: 1 };
    const got = frame.data;
    let count = 0;
    for (let i = 0; i < got.length; i += 4) {
      if (Math.abs(got[i] - want[i]) > tolerance || Math.abs(got[i + 1] - want[i + 1]) > tolerance ||
          Math.abs(got[i + 2] - want[i + 2]) > tolerance) count++;
    }
    return { size: true, count, share: count / (frame.width * frame.height) };
  }, reference, tolerance);
}
const gpuMatches = (diff) => diff.count >= 0 && diff.share <= kMaxGpuDifferingShare;
const percent = (diff) => `${diff.count} pixels (${(100 * diff.share).toFixed(2)} %) differ by more than 8/255`;

// Main-thread milliseconds per frame of the game (step, draw, present) over `ms` of free running, the
// frames drawn into the canvas in that time, and the 95th percentile of the gaps between animation frames.
async function measure(page, ms) {
  return page.evaluate(async (ms) => {
    const c = Module.crossroads;
    const f0 = c.frames(), b0 = c.busyMsPerFrame() * f0, p0 = c.presented();
    const gaps = [];
    let last = performance.now();
    const end = last + ms;
    await new Promise((resolve) => {
      (function tick(now) {
        gaps.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick);
        else resolve();
      })(last);
    });
    gaps.shift();
    gaps.sort((a, b) => a - b);
    const f1 = c.frames(), b1 = c.busyMsPerFrame() * f1;
    return { frames: f1 - f0, msPerFrame: (b1 - b0) / Math.max(1, f1 - f0), presented: c.presented() - p0,
             p95Gap: gaps.length ? gaps[Math.floor(gaps.length * 0.95)] : 0,
             fps: (f1 - f0) * 1000 / ms };
  }, ms);
}

// The mean width (device pixels) of the edges between dark and light in the frame: for every step along a
// row from below 60 to above 200 of luminance (or back), the pixels strictly between 10 % and 90 % of that
// step, plus one. A crisp edge is about 1 to 1.6 pixels wide; a frame stretched 2x by CSS, nearly 3.
async function edgeWidth(page, box) {
  return page.evaluate((box) => {
    const f = Module.crossroads.readFrame();
    const lum = (i) => 0.299 * f.data[i] + 0.587 * f.data[i + 1] + 0.114 * f.data[i + 2];
    let edges = 0, total = 0;
    for (let y = box.y0; y < box.y1; ++y) {
      const row = y * f.width;
      let x = box.x0;
      while (x < box.x1 - 1) {
        const a = lum((row + x) * 4);
        if (a >= 60 && a <= 200) { ++x; continue; }
        let e = x + 1;
        while (e < box.x1 && (() => { const l = lum((row + e) * 4); return l > 60 && l < 200; })()) ++e;
        if (e >= box.x1) break;
        const b = lum((row + e) * 4);
        if ((a < 60 && b > 200) || (a > 200 && b < 60)) {
          const lo = Math.min(a, b), hi = Math.max(a, b);
          let inside = 0;
          for (let k = x + 1; k < e; ++k) {
            const l = lum((row + k) * 4);
            if (l > lo + 0.1 * (hi - lo) && l < hi - 0.1 * (hi - lo)) ++inside;
          }
          edges++;
          total += inside + 1;
        }
        x = e;
      }
    }
    return { edges, width: edges ? total / edges : 0 };
  }, box);
}

// What the page's web requests talk to. /net/slow answers after a few seconds (or when the test ends).
const held = new Set();
function netRoutes(request, response) {
  const url = new URL(request.url, 'http://127.0.0.1');
  if (!url.pathname.startsWith('/net/')) return false;
  if (url.pathname === '/net/hello') {
    response.writeHead(200, { 'Content-Type': 'text/plain', 'X-Check': 'yes' }).end('hello');
  } else if (url.pathname === '/net/echo') {
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => response.writeHead(200, { 'Content-Type': 'text/plain' }).end(
      `${request.method}|${request.headers['content-type'] || ''}|${request.headers['x-sign'] || ''}|${body}`));
  } else if (url.pathname === '/net/slow') {
    const timer = setTimeout(() => { held.delete(timer); response.end('late'); }, 3000);
    held.add(timer);
  } else {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('no such thing');
  }
  return true;
}

const results = {};
const server = await serve(options.site, 0);
const netServer = options.checks ? await serve(options.checks, 0, netRoutes) : null;
// No GPU here: WebGL 2 comes from Chromium's software path (SwiftShader), which it wants opted into for
// the trusted page of this test (127.0.0.1 only).
const args = ['--headless', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root cannot use the sandbox
const browser = await puppeteer.launch({
  executablePath: options.chromium, headless: true, args, userDataDir: path.join(work, 'profile'),
});
try {
  const reference = nativeScreenshot('scenes/Gallery', kTap.frames,
    `${kTap.began} touch 0 began ${kTap.x} ${kTap.y}\n${kTap.ended} touch 0 ended ${kTap.x} ${kTap.y}\n`);

  // 1. The start-up scene.
  {
    const errors = [];
    const page = await open(browser, server.url, errors);
    const ms = await page.evaluate(() => Module.crossroads.ready);
    results.firstFrameMs = Math.round(ms);
    check(errors.length === 0, 'the start-up scene runs without page errors', errors.join('; '));
    check(ms > 0, 'the first interactive frame', `${results.firstFrameMs} ms after navigation`);
    const renderer = await page.evaluate(() => Module.crossroads.renderer());
    check(renderer === 'gpu', 'the canvas is drawn with WebGL 2', `renderer: ${renderer}`);
    await page.close();
  }

  // 2. The gallery, frame by frame, against the native frame.
  const url = `${server.url}?scene=scenes/Gallery&step=manual`;
  {
    const errors = [];
    const page = await open(browser, url, errors);
    await started(page);
    await page.evaluate((n) => Module.crossroads.step(n), kTap.began - 1);
    const at = await pagePoint(page, kTap.x, kTap.y);
    await page.touchscreen.touchStart(at.x, at.y);
    await page.evaluate(() => Module.crossroads.step(1));
    await page.touchscreen.touchEnd();
    await page.evaluate((n) => Module.crossroads.step(n), kTap.frames - kTap.ended + 1);
    const frames = await page.evaluate(() => Module.crossroads.frames());
    check(frames === kTap.frames, `the page stepped ${kTap.frames} frames`, `${frames}`);
    const diff = await differingPixels(page, reference, 8);
    check(diff.size, 'the canvas has the native frame\'s size');
    check(gpuMatches(diff), 'the tapped gallery matches the native screenshot', percent(diff));
    const button = await pixel(page, kButtonPixel.x, kButtonPixel.y);
    // Blue before, green after one press (a little darker while the pointer rests on it).
    check(button[1] > 140 && button[0] < 80 && button[2] < 100, 'the tap pressed the button', `its colour is ${button}`);
    // The press was stored after its frame; the page writes the data folder back on its own.
    const stored = await page.waitForFunction(() => Module.crossroads.storedCount > 0, { timeout: 10000 })
      .then(() => true, () => false);
    check(stored, 'the frame that stored the press wrote the data folder back to IndexedDB');
    check(errors.length === 0, 'the gallery runs without page errors', errors.join('; '));

    // The WebGL context lost and given back: the frame is drawn again, textures uploaded again.
    const lost = await page.evaluate(async () => {
      const gl = Module.canvas.getContext('webgl2');
      const lose = gl && gl.getExtension('WEBGL_lose_context');
      if (!lose) return 'no WEBGL_lose_context';
      const restored = new Promise((r) => Module.canvas.addEventListener('webglcontextrestored', r, { once: true }));
      lose.loseContext();
      await new Promise((r) => setTimeout(r, 50));
      lose.restoreContext();
      await restored;
      return 'restored';
    });
    await page.evaluate(() => Module.crossroads.step(1));
    const again = await differingPixels(page, reference, 8);
    check(lost === 'restored' && gpuMatches(again), 'a lost WebGL context is restored and the frame drawn again',
      `${lost}; ${percent(again)}`);

    // Turned sideways, the frame keeps its aspect and fits the window (bars on the sides).
    await page.setViewport({ ...kPhone.viewport, width: kPhone.viewport.height, height: kPhone.viewport.width,
      isLandscape: true });
    const box = await page.evaluate(async () => {
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));  // the resize is handled
      const r = Module.canvas.getBoundingClientRect();
      return { w: r.width, h: r.height, left: r.left, top: r.top, vw: innerWidth, vh: innerHeight };
    });
    check(box.h <= box.vh && box.w <= box.vw && Math.abs(box.w / box.h - 540 / 960) < 0.01 && box.left > 0,
      'sideways the frame fits the window and keeps its aspect', `${Math.round(box.w)}x${Math.round(box.h)} in ${box.vw}x${box.vh}`);
    await page.setViewport(kPhone.viewport);

    // 3. A reload keeps the stored press count.
    await page.reload({ waitUntil: 'load' });
    await started(page);
    await page.evaluate(() => Module.crossroads.step(3));
    const kept = await pixel(page, kButtonPixel.x, kButtonPixel.y);
    check(kept.join() === '46,160,67', 'a reload keeps the stored press count', `the button is ${kept}`);
    await page.close();
  }

  // 4. Every scene, frame for frame, each in a fresh profile (the native runs start with no data either).
  const scenes = fs.readdirSync(fileURLToPath(new URL('../../../assets/scenes', import.meta.url)))
    .filter((f) => f.endsWith('.scene')).map((f) => `scenes/${f.replace(/\.scene$/, '')}`);
  for (const scene of scenes) {
    const errors = [];
    const context = await browser.createBrowserContext();
    const page = await open(context, `${server.url}?scene=${scene}&step=manual`, errors);
    await started(page);
    await page.evaluate(() => Module.crossroads.step(30));
    const diff = await differingPixels(page, nativeScreenshot(scene, 30), 8);
    check(errors.length === 0 && gpuMatches(diff), `${scene} matches its native frame`,
      errors.length ? errors.join('; ') : percent(diff));
    await context.close();
  }

  // 5. The gallery running freely: what a frame costs in the page.
  {
    const errors = [];
    const page = await open(browser, `${server.url}?scene=scenes/Gallery`, errors);
    await page.evaluate(() => Module.crossroads.ready);
    await new Promise((r) => setTimeout(r, 3000));
    const stats = await page.evaluate(() => ({ frames: Module.crossroads.frames(), busy: Module.crossroads.busyMsPerFrame() }));
    results.freeFrames = stats.frames;
    results.busyMsPerFrame = Number(stats.busy.toFixed(2));
    check(stats.frames > 30, 'the gallery runs on animation frames', `${stats.frames} frames in 3 s, ` +
      `${results.busyMsPerFrame} ms of game work per frame`);
    await page.close();
  }

  // 7. A phone at its own pixels, its CPU throttled 4x (a mid-range phone).
  {
    const errors = [];
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(kDevicePhone);
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await page.createCDPSession();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.evaluate(() => Module.crossroads.ready);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height,
      Module.canvas.getBoundingClientRect().width, Module.canvas.getBoundingClientRect().height]);
    check(size[0] === 1082 && size[1] === 2402 && size[2] === 412 && size[3] === 915,
      'the canvas is drawn at the device\'s pixels, with no CSS scaling', `${size[0]}x${size[1]} in ${size[2]}x${size[3]} CSS px`);
    await new Promise((r) => setTimeout(r, 1000));  // the start-up screen has come in
    const text = await edgeWidth(page, { x0: 0, x1: 1082, y0: 1950, y1: 2200 });  // "Tap to start"
    results.textEdgePx = Number(text.width.toFixed(2));
    check(text.edges > 50 && text.width <= 1.8, 'text edges are crisp at the device\'s pixels',
      `${text.edges} edges, ${results.textEdgePx} px wide on average`);
    // The level list covers the level, alive behind it, with an opaque screen: nothing moves that can be
    // seen, so nothing is drawn. Its Back button closes it again.
    await page.touchscreen.tap(80, 50);
    await new Promise((r) => setTimeout(r, 700));
    const still = await measure(page, 2000);
    results.stillMsPerFrame = Number(still.msPerFrame.toFixed(2));
    check(still.frames >= 5 && still.presented === 0, 'a still screen draws nothing new',
      `${still.frames} frames, ${still.presented} drawn, ${results.stillMsPerFrame} ms of main thread a frame`);
    await page.touchscreen.tap(206, 848);
    await new Promise((r) => setTimeout(r, 500));
    // "Tap to start", then the upper answer: the level's reply plays (its timeline moves the scene).
    await page.touchscreen.tap(206, 788);
    await new Promise((r) => setTimeout(r, 2500));  // the level's question has come in and waits
    await page.touchscreen.tap(206, 772);
    const animated = await measure(page, 1500);
    results.levelMsPerFrame = Number(animated.msPerFrame.toFixed(2));
    results.levelP95GapMs = Number(animated.p95Gap.toFixed(1));
    results.levelFps = Number(animated.fps.toFixed(1));
    // The figures are the goals' measurements (reported, not asserted: they depend on the machine); what is
    // held is that the animation's frames are drawn.
    check(animated.frames >= 5 && animated.presented >= 0.8 * animated.frames,
      'a level\'s animation runs and is drawn at 4x throttling',
      `${animated.frames} frames, ${animated.presented} drawn; ${results.levelMsPerFrame} ms of main thread a frame, ` +
      `95th percentile frame gap ${results.levelP95GapMs} ms, ${results.levelFps} fps`);
    check(errors.length === 0, 'the phone at its own pixels runs without page errors', errors.join('; '));
    await context.close();
  }

  // 8. The software renderer, pixel for pixel against the native frame.
  {
    const errors = [];
    const context = await browser.createBrowserContext();
    const page = await open(context, `${server.url}?scene=scenes/Gallery&step=manual&renderer=software`, errors);
    await started(page);
    await page.evaluate(() => Module.crossroads.step(30));
    const renderer = await page.evaluate(() => Module.crossroads.renderer());
    const diff = await differingPixels(page, nativeScreenshot('scenes/Gallery', 30));
    check(renderer === 'software' && diff.count >= 0 && diff.count <= kMaxDifferingPixels,
      'renderer=software draws the native frame', `${renderer}, ${diff.count} pixels differ`);
    await context.close();
  }

  // 6. Web requests in the page.
  if (netServer) {
    const errors = [];
    const lines = [];
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    const done = new Promise((resolve) => page.on('console', (m) => {
      if (!m.text().startsWith('net check: ')) return;
      lines.push(m.text());
      if (/passed, \d+ failed$/.test(m.text())) resolve();
    }));
    await page.goto(`${netServer.url}net-check.html`, { waitUntil: 'load' });
    await Promise.race([done, new Promise((r) => setTimeout(r, 20000))]);
    for (const line of lines.filter((l) => !/passed, \d+ failed$/.test(l)))
      check(line.startsWith('net check: ok'), `web request: ${line.replace(/^net check: (ok  |FAIL) /, '')}`);
    check(lines.some((l) => /passed, 0 failed$/.test(l)) && errors.length === 0, 'every web request finished',
      errors.join('; '));
    await page.close();
  }
} finally {
  await browser.close();
  for (const timer of held) clearTimeout(timer);
  if (netServer) {
    netServer.closeAllConnections();
    netServer.close();
  }
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`browser: ${JSON.stringify(results)}`);
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
