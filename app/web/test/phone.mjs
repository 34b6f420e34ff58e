// What the browser test and app/web/measure.mjs share: the phone Chromium emulates, the throttled networks,
// and a page opened with its console watched.
import { createRequire } from 'node:module';
import path from 'node:path';

// A common Android phone held upright.
export const kPhone = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile',
};
export const kSideways = { ...kPhone.viewport, width: kPhone.viewport.height, height: kPhone.viewport.width,
  isLandscape: true };

// Network profiles (CDP network emulation; bytes per second) and the CPU slow-down of a mid-range phone.
export const kNetworks = {
  '9 Mbps / 60 ms': { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 },
  '1.6 Mbps / 150 ms': { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
};
export const kCpuSlowdown = 4;

export function loadPuppeteer(modules) {
  return createRequire(path.join(path.resolve(modules), 'package.json'))('puppeteer-core');
}

// WebGL 2 in software: the browser's GL layer over Mesa's GL ES (llvmpipe) through EGL, without a display.
// It draws a 1082 x 2402 canvas at 60 frames a second on this machine where the browser's own software GPU
// (SwiftShader) managed 25; the browser's list of unsupported drivers would turn Mesa's software one down.
// Without Mesa the page gets no WebGL 2 and the browser test fails.
export const kWebGlFlags = ['--use-angle=gles-egl', '--ignore-gpu-blocklist'];

export function launch(puppeteer, chromium, userDataDir) {
  const args = ['--headless', ...kWebGlFlags, '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root cannot use the sandbox
  return puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir });
}

// A page of `target` (a browser or one of its contexts) emulating the phone. `log` collects the console:
// errors (the page's own and the engine's error lines), warnings, and every line with its type.
export async function phonePage(target, log) {
  const page = await target.newPage();
  await page.emulate(kPhone);
  page.on('pageerror', (e) => log.errors.push(String(e)));
  page.on('console', (m) => {
    const text = m.text();
    log.lines.push({ type: m.type(), text });
    if (m.type() === 'error') log.errors.push(text);
    else if (m.type() === 'warning' || m.type() === 'warn') log.warnings.push(text);
  });
  return page;
}

export function newLog() {
  return { errors: [], warnings: [], lines: [] };
}

export async function throttle(page, network) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kCpuSlowdown });
  return cdp;
}

// Resolves with the milliseconds from the navigation's start to the first interactive frame (the first
// moment a tap reaches the game).
export function firstFrame(page, timeout = 120000) {
  return page.waitForFunction(() => window.Module && Module.crossroads && Module.crossroads.firstFrameMs > 0,
    { timeout, polling: 50 }).then(() => page.evaluate(() => Module.crossroads.firstFrameMs));
}

// The screen point (frame pixels, origin bottom-left) as a point of the page.
export async function pagePoint(page, x, y) {
  return page.evaluate((x, y) => {
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / Module.canvas.width,
             y: r.top + (Module.canvas.height - y - 0.5) * r.height / Module.canvas.height };
  }, x, y);
}

export async function tap(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// The sum of what the server sent for the paths matching `pattern` (serve.mjs's counter).
export function sentBytes(server, pattern = /./) {
  let total = 0;
  for (const [p, bytes] of server.sent) if (pattern.test(p)) total += bytes;
  return total;
}
