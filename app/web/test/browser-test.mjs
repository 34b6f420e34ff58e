// The browser test (scripts/web --test): the built site in headless Chromium emulating a phone.
//  1. the site as served by serve.mjs and by nginx with app/web/nginx-site.conf: encodings, ETag, caching,
//     the headers that isolate the page (cross-origin);
//  2. a first visit on a throttled network (bytes the server sent, time to the first tap), installability,
//     a second visit (no wasm or data downloaded), an offline reload that reaches the start screen and plays;
//     the same first and second visit against nginx;
//  3. a new deployment replaces the service worker's cache of the old build;
//  4. sound: after the first tap the output runs and is not silent when a sound plays, mixed no faster than
//     it plays: through the shared ring on an isolated page, as messages on a page served without isolation;
//  5. a level played by touch (the bot's recorded taps, as touches); the page turned sideways;
//  6. the bot playing with advertisements: each closed by its close button; IndexedDB writes spaced;
//  7. bad input: a malformed or missing page configuration, a damaged database, a full storage quota;
//  8. the gallery stepped frame by frame against the native frame (the canvas drawn with WebGL 2, read back;
//     a browser without WebGL 2 fails the test; GPU against software: at most 1 % of the pixels more than
//     8/255 apart), a lost and restored WebGL context, a reload keeps its press count, every demo scene
//     against its native frame, the frame time, web requests over the page's fetch;
//  9. a phone at its own pixels (412 x 915 CSS px at 2.625, CPU throttled 4x): the canvas' size, main-thread
//     time per frame of a level's animation and of a still screen, frame gaps, and the width of text edges;
// 10. the software renderer (renderer=software) against the native frame, pixel for pixel.
//
//   node app/web/test/browser-test.mjs --site build/web --assets build/web-work/test \
//        --crossroads build/release/app/crossroads/crossroads --chromium /usr/bin/chromium \
//        --modules ~/.cache/crossroads-web/node [--checks build/web-cmake/app/web]
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../serve.mjs';
import { startNginx } from './nginx.mjs';
import { firstFrame, kNetworks, kPhone, kSideways, launch, loadPuppeteer, newLog, pagePoint, phonePage, sentBytes,
  tap, throttle } from './phone.mjs';

const options = { site: 'build/web', assets: '', checks: '', crossroads: '', chromium: '/usr/bin/chromium',
  modules: '', nginx: '/usr/sbin/nginx' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || i + 1 >= process.argv.length) {
    console.error(`browser-test: unknown or incomplete option ${process.argv[i]}`);
    process.exit(2);
  }
  options[key] = process.argv[i + 1];
}
for (const key of ['assets', 'crossroads', 'modules']) {
  if (!options[key]) {
    console.error(`browser-test: --${key} is needed`);
    process.exit(2);
  }
}
const puppeteer = loadPuppeteer(options.modules);
const here = path.dirname(fileURLToPath(import.meta.url));

const kFirstVisitBytes = 1.2e6;
const kSyncSpacingMs = 2000;
const kMinButtonCssPx = 40;
// The gallery's "Press me" button (screen pixels, origin bottom-left) and the frames of the tap.
const kTap = { x: 128, y: 852, began: 10, ended: 11, frames: 40 };
const kButtonPixel = { x: 30, y: 830 };
const kMaxDifferingPixels = 8;  // software renderer against the native software frame
const kMaxGpuDifferingShare = 0.01;  // WebGL against the software frame: filtering and anti-aliasing
const kFixed = 'size=540x960&step=manual';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'crossroads-web-test-'));
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`browser: ${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
}
const results = {};

// ---- helpers ----

// The native frame after `frames` frames of the scene (with a scripted input), as a data URL.
let shots = 0;
function nativeScreenshot(scene, frames, script = '') {
  const name = `native-${++shots}`;
  const args = ['--headless', '--assets', options.assets, '--scene', scene, '--frames', String(frames), '--data-dir',
    path.join(work, `${name}-data`), '--screenshot', path.join(work, `${name}.png`)];
  if (script) {
    fs.writeFileSync(path.join(work, `${name}.txt`), script);
    args.push('--input-script', path.join(work, `${name}.txt`));
  }
  execFileSync(options.crossroads, args, { stdio: 'pipe' });  // its log shows only when it fails
  return 'data:image/png;base64,' + fs.readFileSync(path.join(work, `${name}.png`)).toString('base64');
}

async function open(target, url, log = newLog()) {
  const page = await phonePage(target, log);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Waits until the game has started (main ran) on a page stepped by hand.
async function started(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._crossroads_frames, { timeout: 60000 });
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

// A request without decoding: status and headers as the server sent them.
function request(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      response.resume();
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers }));
    }).on('error', reject);
  });
}

function readBuild(site) {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  return JSON.parse(/var CROSSROADS_BUILD = (\{.*?\});\n/.exec(html)[1]);
}

// Steps a manually stepped page in chunks until `done()` (evaluated in the page) or `frames` ran.
async function stepUntil(page, done, frames, chunk = 30) {
  for (let ran = 0; ran < frames; ran += chunk) {
    await page.evaluate((n) => Module.crossroads.step(n), chunk);
    if (await page.evaluate(done)) return true;
  }
  return false;
}

const linesOf = (log, re) => log.lines.filter((l) => re.test(l.text));

// ---- 1. the site as served ----

async function checkServed(label, base) {
  const build = readBuild(options.site);
  const wasm = base + build.files['crossroads.wasm'].url;
  const br = await request(wasm, { 'accept-encoding': 'gzip, deflate, br' });
  check(br.status === 200 && br.headers['content-encoding'] === 'br' && /immutable/.test(br.headers['cache-control']) &&
    !!br.headers.etag && br.headers['content-type'] === 'application/wasm',
  `${label}: the hashed wasm comes precompressed (br), with an ETag, cached for good`,
  `${br.headers['content-encoding']}, ${br.headers['cache-control']}, ${br.headers['content-type']}`);
  const gz = await request(wasm, { 'accept-encoding': 'gzip' });
  check(gz.headers['content-encoding'] === 'gzip', `${label}: gzip for a browser without brotli`);
  const page = await request(base, { 'accept-encoding': 'br' });
  check(page.status === 200 && /no-cache/.test(page.headers['cache-control']) && !!page.headers.etag,
    `${label}: the page is revalidated on every visit`, page.headers['cache-control']);
  const again = await request(base, { 'accept-encoding': 'br', 'if-none-match': page.headers.etag });
  check(again.status === 304, `${label}: a matching ETag gets 304`, `${again.status}`);
  const manifest = await request(base + 'manifest.webmanifest');
  check(/application\/manifest\+json/.test(manifest.headers['content-type'] || ''), `${label}: the manifest's type`,
    manifest.headers['content-type']);
  const isolating = (r) => r.headers['cross-origin-opener-policy'] === 'same-origin' &&
    r.headers['cross-origin-embedder-policy'] === 'require-corp';
  check([br, page, again, manifest].every(isolating), `${label}: every answer isolates the page (COOP, COEP)`,
    `${page.headers['cross-origin-opener-policy']}, ${page.headers['cross-origin-embedder-policy']}`);
}

// ---- 2. first visit, installability, second visit, offline ----

// A first visit throttled on `network`: the time to the first tap and what the server sent once the
// service worker has its cache. `sent()` gives the server's per-path byte counts.
async function firstVisit(browser, url, network, sent) {
  const log = newLog();
  const page = await phonePage(browser, log);
  const cdp = await throttle(page, kNetworks[network]);
  const before = new Map(sent());
  await page.goto(url, { waitUntil: 'load' });
  const ms = await firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  let bytes = 0;
  for (const [p, b] of sent()) bytes += b - (before.get(p) || 0);
  return { page, cdp, log, ms: Math.round(ms), bytes };
}

async function visits(sent, base, label, { installability = false, offline = null } = {}) {
  const browser = await launch(puppeteer, options.chromium, path.join(work, `profile-${label}`));
  try {
    const first = await firstVisit(browser, base, '9 Mbps / 60 ms', sent);
    results[`${label}FirstVisitBytes`] = first.bytes;
    results[`${label}FirstTapMs9Mbps`] = first.ms;
    check(first.bytes <= kFirstVisitBytes, `${label}: the first visit transfers at most 1.2 MB`,
      `${(first.bytes / 1e6).toFixed(3)} MB; first tap after ${first.ms} ms on 9 Mbps / 60 ms, CPU / 4`);
    check(first.log.errors.length === 0, `${label}: the first visit has no console errors`, first.log.errors.join('; '));
    const info = linesOf(first.log, /^load level 1$/);
    check(info.length > 0 && info.every((l) => l.type === 'info'), `${label}: the game's info lines are console.info`,
      info.map((l) => l.type).join());
    if (installability) {
      const { installabilityErrors } = await first.cdp.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0, 'the page is installable (Page.getInstallabilityErrors)',
        JSON.stringify(installabilityErrors));
    }
    // The second visit: the page from the network, everything else from the service worker.
    const before = new Map(sent());
    await first.page.reload({ waitUntil: 'load' });
    await firstFrame(first.page);
    let wasmAndData = 0;
    for (const [p, b] of sent()) if (/\.(wasm|data)$/.test(p)) wasmAndData += b - (before.get(p) || 0);
    check(wasmAndData === 0, `${label}: a second visit downloads no wasm and no data`, `${wasmAndData} bytes`);
    check(await first.page.evaluate(() => !!navigator.serviceWorker.controller),
      `${label}: the service worker controls the page`);
    if (offline) {
      // Offline: the server is gone and the browser says so.
      await offline();
      await first.cdp.send('Network.emulateNetworkConditions',
        { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      const log = newLog();
      const page = await phonePage(browser, log);
      await page.goto(base, { waitUntil: 'load' }).catch(() => {});
      const ms = await firstFrame(page, 30000).catch(() => 0);
      check(ms > 0, 'offline, a reload reaches the start screen', `${Math.round(ms)} ms`);
      if (ms > 0) {
        await new Promise((r) => setTimeout(r, 500));
        const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height]; });
        await page.touchscreen.tap(box[0] / 2, box[1] / 2);
        const playing = await page.waitForFunction(() => Module.crossroads.frames() > 0, { timeout: 5000 })
          .then(() => true, () => false);
        await new Promise((r) => setTimeout(r, 1500));
        check(playing && linesOf(log, /^start 1$/).length > 0, 'offline, a tap starts the level',
          log.lines.slice(-3).map((l) => l.text).join(' | '));
        // The cached page keeps the headers it came with: offline it shares memory with its sound too.
        const isolated = await page.evaluate(() => [Module.crossroads.isolated(), Module.crossroads.audioPath()]);
        check(isolated[0] && isolated[1] === 'shared ring', 'offline, the page is isolated and its sound shares memory',
          isolated.join(', '));
      }
    }
    await first.page.close();
  } finally {
    await browser.close();
  }
}

// ---- 3. a new deployment ----

// A copy of the site whose wasm has other bytes (a custom section), so it has another hashed name.
function secondBuild(from, to) {
  fs.cpSync(from, to, { recursive: true });
  const build = readBuild(to);
  const old = build.files['crossroads.wasm'].url;
  const name = Buffer.from('deployment');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from('2')]);
  const bytes = Buffer.concat([fs.readFileSync(path.join(to, old)), Buffer.from([0, payload.length]), payload]);
  const url = `crossroads.${crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12)}.wasm`;
  for (const suffix of ['', '.br', '.gz']) fs.rmSync(path.join(to, old + suffix), { force: true });
  fs.writeFileSync(path.join(to, url), bytes);
  const id = `${build.id.slice(0, 6)}second`;
  const html = fs.readFileSync(path.join(to, 'index.html'), 'utf8').replaceAll(old, url)
    .replace(`"id":"${build.id}"`, `"id":"${id}"`);
  fs.writeFileSync(path.join(to, 'index.html'), html);
  fs.writeFileSync(path.join(to, 'sw.js'), fs.readFileSync(path.join(to, 'sw.js'), 'utf8').replaceAll(old, url)
    .replace(`const BUILD = '${build.id}'`, `const BUILD = '${id}'`));
  for (const f of ['index.html', 'sw.js']) for (const s of ['.br', '.gz']) fs.rmSync(path.join(to, f + s), { force: true });
  return { oldWasm: old, newWasm: url, oldId: build.id, newId: id };
}

async function deployment(browser) {
  const deployed = path.join(work, 'deployed');
  fs.cpSync(options.site, deployed, { recursive: true });
  const second = secondBuild(options.site, path.join(work, 'second'));
  const server = await serve(deployed, 0);
  const context = await browser.createBrowserContext();
  try {
    const log = newLog();
    const page = await open(context, server.url, log);
    await firstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    // The new build goes up in place of the old one.
    fs.rmSync(deployed, { recursive: true });
    fs.cpSync(path.join(work, 'second'), deployed, { recursive: true });
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    const caches = await page.waitForFunction((id) => caches.keys().then((k) => k.length === 1 && k[0] === `crossroads-${id}`),
      { timeout: 30000 }, second.newId).then(() => true, () => false);
    const cached = await page.evaluate(() => caches.keys().then((keys) => Promise.all(keys.map((k) =>
      caches.open(k).then((c) => c.keys()).then((rs) => rs.map((r) => new URL(r.url).pathname)))))
      .then((lists) => lists.flat()));
    check(server.sent.has(`/${second.newWasm}`), 'a new deployment: the reload runs the new wasm');
    check(caches && cached.includes(`/${second.newWasm}`) && !cached.includes(`/${second.oldWasm}`),
      'a new deployment replaces the cache of the old build, never mixed', cached.filter((p) => /wasm/.test(p)).join());
    check(log.errors.length === 0, 'a new deployment without console errors', log.errors.join('; '));
  } finally {
    await context.close();
    server.closeAllConnections();
    server.close();
  }
}

// ---- 4. sound ----

// `soundPath`: how the samples should reach the worklet on this server's page ('shared ring' or 'messages').
async function sound(browser, server, soundPath) {
  const context = await browser.createBrowserContext();
  const label = soundPath === 'messages' ? ' (not isolated, messages)' : '';
  try {
    const log = newLog();
    const page = await open(context, `${server.url}?demo=1&scene=scenes/Shooter`, log);
    await firstFrame(page);
    const before = await page.evaluate(() => Module.crossroads.audioState());
    const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height]; });
    // The launcher fires on a click: each shot plays its sound.
    let peak = 0;
    for (let i = 0; i < 10 && peak < 0.01; i++) {
      await page.touchscreen.tap(box[0] / 2, box[1] / 2);
      for (let j = 0; j < 10 && peak < 0.01; j++) {
        await new Promise((r) => setTimeout(r, 20));
        peak = Math.max(peak, await page.evaluate(() => Module.crossroads.audioPeak()));
      }
    }
    const after = await page.evaluate(() => Module.crossroads.audioState());
    results[soundPath === 'messages' ? 'audioPeakMessages' : 'audioPeak'] = Number(peak.toFixed(3));
    const ran = await page.evaluate(() => [Module.crossroads.isolated(), Module.crossroads.audioPath()]);
    check(ran[0] === (soundPath !== 'messages') && ran[1] === soundPath, `the samples reach the worklet through ${soundPath}`,
      `isolated ${ran[0]}, ${ran[1]}`);
    // (Headless Chromium may let the output run before any tap; a phone holds it until the first one.)
    check(after === 'running', `after the first tap the audio output runs${label}`, `${before} -> ${after}`);
    check(peak > 0.01, `a sound that plays is heard in the output${label}`, `peak ${peak.toFixed(3)}`);
    // The game mixes what the output plays, no more: a second of play is about a second of samples (a
    // queue that grew faster would put every sound further behind its moment).
    const sent0 = await page.evaluate(() => [Module.crossroads.audioSent(), performance.now()]);
    await new Promise((r) => setTimeout(r, 1000));
    const sent1 = await page.evaluate(() => [Module.crossroads.audioSent(), performance.now()]);
    const mixed = (sent1[0].frames - sent0[0].frames) / sent0[0].rate, played = (sent1[1] - sent0[1]) / 1000;
    check(mixed > 0.5 * played && mixed < 1.2 * played + 0.1, `the game mixes as much sound as plays${label}`,
      `${mixed.toFixed(2)} s of samples in ${played.toFixed(2)} s`);
    // The page hidden (another tab, the phone locked): what the browser reports, then its event.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const hidden = await page.waitForFunction(() => Module.crossroads.audioState() === 'suspended', { timeout: 5000 })
      .then(() => true, () => false);
    check(hidden, `a hidden page is silent (its audio output suspended)${label}`);
    check(log.errors.length === 0, `sound without console errors${label}`, log.errors.join('; '));
  } finally {
    await context.close();
  }
}

// ---- 5. a level by touch; sideways ----

// Level 1 won by touch: the start screen's tap, then "Umbrella", then "Walk around it" (screen pixels).
const kLevelTouches = [[63, 270, 480], [120, 270, 188], [400, 270, 92]];
const kLevelFrames = 700;

async function levelByTouch(browser, server) {
  const script = kLevelTouches.map(([f, x, y]) => `${f} touch 0 began ${x} ${y}\n${f + 1} touch 0 ended ${x} ${y}\n`).join('');
  const reference = nativeScreenshot('0', kLevelFrames, script);
  const context = await browser.createBrowserContext();
  try {
    const log = newLog();
    const page = await open(context, `${server.url}?${kFixed}`, log);
    await started(page);
    let at = 0;
    for (const [frame, x, y] of kLevelTouches) {
      await page.evaluate((n) => Module.crossroads.step(n), frame - 1 - at);
      const p = await pagePoint(page, x, y);
      await page.touchscreen.touchStart(p.x, p.y);
      await page.evaluate(() => Module.crossroads.step(1));
      await page.touchscreen.touchEnd();
      await page.evaluate(() => Module.crossroads.step(1));
      at = frame + 1;
    }
    await page.evaluate((n) => Module.crossroads.step(n), kLevelFrames - at);
    const diff = await differingPixels(page, reference, 8);
    check(linesOf(log, /^tttt win$/).length === 1, 'a level played by touch is won');
    check(gpuMatches(diff), 'its win screen matches the native one', percent(diff));
    check(log.errors.length === 0, 'the level without console errors', log.errors.join('; '));
  } finally {
    await context.close();
  }
}

// The frame takes the window's shape: upright it fills a tall phone, sideways the scene widens.
async function sideways(browser, server) {
  const context = await browser.createBrowserContext();
  try {
    const log = newLog();
    const page = await open(context, server.url, log);
    await firstFrame(page);
    const layout = async () => page.evaluate(async () => {
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(r))));
      const r = Module.canvas.getBoundingClientRect();
      const f = Module.crossroads.readFrame();  // rows top-down
      const edge = (x) => { const i = ((f.height >> 1) * f.width + x) * 4; return Array.from(f.data.slice(i, i + 3)); };
      return { css: [r.left, r.top, r.width, r.height], frame: [Module.canvas.width, Module.canvas.height],
        window: [innerWidth, innerHeight], button: Module.crossroads.smallestButton() * r.height / Module.canvas.height,
        left: edge(0), right: edge(Module.canvas.width - 1) };
    });
    const fills = (l) => l.css[0] === 0 && l.css[1] === 0 && l.css[2] === l.window[0] && l.css[3] === l.window[1] &&
      Math.abs(l.frame[0] / l.frame[1] - l.window[0] / l.window[1]) < 0.01;
    const black = (p) => p[0] + p[1] + p[2] < 30;
    const upright = await layout();
    await tap(page, upright.frame[0] / 2, upright.frame[1] / 2);  // the start screen's tap: the level's buttons
    await new Promise((r) => setTimeout(r, 1500));
    const level = await layout();
    check(fills(upright), 'upright, the frame fills the tall phone (no bars)', `${upright.frame} in ${upright.window}`);
    await page.screenshot({ path: path.join(work, 'upright.png') });
    await page.setViewport(kSideways);
    const turned = await layout();
    await page.screenshot({ path: path.join(work, 'sideways.png') });
    check(fills(turned) && !black(turned.left) && !black(turned.right),
      'sideways, the frame fills the window and the scene reaches its sides', `${turned.frame} in ${turned.window}, ` +
      `edges ${turned.left} / ${turned.right}`);
    results.buttonCssPx = { upright: Math.round(level.button), sideways: Math.round(turned.button) };
    check(level.button >= kMinButtonCssPx && turned.button >= kMinButtonCssPx,
      'the level\'s buttons are at least 40 CSS px tall upright and sideways',
      `${level.button.toFixed(1)} / ${turned.button.toFixed(1)} CSS px`);
    await page.setViewport(kPhone.viewport);
    check(log.errors.length === 0, 'turning without console errors', log.errors.join('; '));
  } finally {
    await context.close();
  }
}

// ---- 6. advertisements, storage ----

function configRoutes(body) {
  return (request, response) => {
    if (new URL(request.url, 'http://127.0.0.1').pathname !== '/crossroads-config.json') return false;
    if (body === null) response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    else response.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-cache' }).end(body);
    return true;
  };
}

async function botWithAds(browser) {
  const server = await serve(options.site, 0, configRoutes(JSON.stringify({ ad_mediation: { sdk_key: 'browser-test' } })));
  const context = await browser.createBrowserContext();
  try {
    const log = newLog();
    const page = await open(context, `${server.url}?autoplay=3&${kFixed}`, log);
    await started(page);
    let shown = 0, closed = 0, showing = false;
    for (let i = 0; i < 600 && !linesOf(log, /^autoplay: /).length; i++) {
      await page.evaluate(() => Module.crossroads.step(30));
      const now = await page.evaluate(() => Module.crossroads.adShowing());
      if (now && !showing) shown++;
      if (!now && showing) closed++;
      showing = now;
    }
    const summary = linesOf(log, /^autoplay: /).map((l) => l.text).join();
    check(/3 of 3 levels won/.test(summary), 'the bot plays three levels in the page', summary);
    check(shown > 0 && closed === shown, 'advertisements show and are closed by their close button',
      `${shown} shown, ${closed} closed`);
    const syncs = await page.evaluate(() => Module.crossroads.syncTimes);
    let tooClose = 0;
    for (let i = 1; i < syncs.length; i++) if (!syncs[i].urgent && syncs[i].at - syncs[i - 1].at < kSyncSpacingMs - 5) tooClose++;
    const seconds = (syncs.length ? syncs[syncs.length - 1].at - syncs[0].at : 0) / 1000;
    results.indexedDbWrites = { writes: syncs.length, urgent: syncs.filter((s) => s.urgent).length, seconds: Math.round(seconds) };
    check(syncs.length > 0 && tooClose === 0, 'IndexedDB writes at most once every 2 s (at once on progress)',
      `${syncs.length} writes (${results.indexedDbWrites.urgent} at once) in ${seconds.toFixed(1)} s`);
    const wal = await page.evaluate(() => { try { return FS.stat('/data/settings.db-wal').size; } catch { return 0; } });
    check(wal < 64 * 1024, 'the write-ahead log is folded in before writes', `${wal} bytes`);
    check(log.errors.length === 0, 'the bot\'s play without console errors', log.errors.join('; '));
  } finally {
    await context.close();
    server.close();
  }
}

// ---- 7. bad input ----

async function badInput(browser) {
  for (const [what, body, expected] of [
    ['a malformed page configuration', '{"tracker": ', /^web: crossroads-config.json is not a JSON object/],
    ['a page configuration of another shape', '{"tracker": {"sign_key": "x"}, "extra": 1}', /^web: crossroads-config.json: ignored (tracker.sign_key, extra|extra, tracker.sign_key) /],
    ['no page configuration', null, /^web: no crossroads-config.json beside the page/],
  ]) {
    const server = await serve(options.site, 0, configRoutes(body));
    const context = await browser.createBrowserContext();
    const log = newLog();
    const page = await open(context, server.url, log);
    const ms = await firstFrame(page, 30000).catch(() => 0);
    const warned = log.warnings.filter((w) => /crossroads-config/.test(w));
    const errors = log.errors.filter((e) => !(body === null && e.startsWith('Failed to load resource')));
    check(ms > 0 && warned.length === 1 && expected.test(warned[0]) && errors.length === 0,
      `${what}: the defaults, one warning`, warned.join('; ') + errors.join('; '));
    await context.close();
    server.close();
  }

  const server = await serve(options.site, 0);
  // A damaged database in IndexedDB: kept aside, fresh settings, one error line.
  {
    const context = await browser.createBrowserContext();
    // A page whose game does not start (a bad option) only has the stored folder open.
    const page = await open(context, `${server.url}?step=never`);
    await page.waitForFunction(() => window.FS && FS.analyzePath('/data').exists && Module.calledRun !== undefined,
      { timeout: 60000 });
    await page.evaluate(() => new Promise((resolve) => {
      FS.writeFile('/data/settings.db', 'this is not a database, it is a shopping list: eggs, milk, bread.\n'.repeat(40));
      FS.syncfs(false, resolve);
    }));
    await page.close();
    const log = newLog();
    const again = await open(context, `${server.url}?${kFixed}`, log);
    await started(again);
    await again.evaluate(() => Module.crossroads.step(3));
    const aside = await again.evaluate(() => FS.readdir('/data').filter((f) => /damaged/.test(f)));
    check(log.errors.length === 1 && /settings: .* kept as /.test(log.errors[0]) && aside.length > 0,
      'a damaged database in IndexedDB: kept aside, fresh settings, one error line', log.errors.join('; '));
    await context.close();
  }
  // A full quota: one error line, the game goes on, the next write stores it.
  {
    const context = await browser.createBrowserContext();
    const log = newLog();
    const page = await phonePage(context, log);
    await page.evaluateOnNewDocument(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.quotaFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    await page.goto(`${server.url}?${kFixed}`, { waitUntil: 'load' });
    await started(page);
    await page.evaluate(() => { window.quotaFull = true; });
    const storedBefore = await page.evaluate(() => Module.crossroads.storedCount);
    await page.evaluate(() => Module.crossroads.step(60));
    await page.evaluate(() => Module.crossroadsSyncStorage(true));
    // The write fails, and so does the retry while the quota stays full.
    await page.waitForFunction(() => Module.crossroads.failedCount >= 2, { timeout: 20000 }).catch(() => {});
    await page.evaluate(() => Module.crossroads.step(60));
    const stepped = await page.evaluate(() => Module.crossroads.frames());
    const failing = log.errors.slice();
    await page.evaluate(() => { window.quotaFull = false; });
    const stored = await page.waitForFunction((n) => Module.crossroads.storedCount > n, { timeout: 15000 }, storedBefore)
      .then(() => true, () => false);
    check(failing.length === 1 && /could not be stored/.test(failing[0]) && stepped >= 120,
      'a full quota: one error line, the game goes on', failing.join('; '));
    check(stored && log.lines.some((l) => /^web: the data is stored again/.test(l.text)), 'a full quota: stored on a later try');
    await context.close();
  }
  server.close();
}

// ---- 8. frames against the native ones, web requests ----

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

async function framesAgainstNative(browser, server) {
  const reference = nativeScreenshot('scenes/Gallery', kTap.frames,
    `${kTap.began} touch 0 began ${kTap.x} ${kTap.y}\n${kTap.ended} touch 0 ended ${kTap.x} ${kTap.y}\n`);
  const url = `${server.url}?demo=1&scene=scenes/Gallery&${kFixed}`;
  {
    const log = newLog();
    const context = await browser.createBrowserContext();
    const page = await open(context, url, log);
    await started(page);
    const renderer = await page.evaluate(() => Module.crossroads.renderer());
    check(renderer === 'gpu', 'the canvas is drawn with WebGL 2', `renderer: ${renderer}`);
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
    await page.evaluate(() => Module.crossroads.store());
    check(log.errors.length === 0, 'the gallery runs without page errors', log.errors.join('; '));
    // A reload keeps the stored press count.
    await page.reload({ waitUntil: 'load' });
    await started(page);
    await page.evaluate(() => Module.crossroads.step(3));
    const kept = await pixel(page, kButtonPixel.x, kButtonPixel.y);
    check(kept.join() === '46,160,67', 'a reload keeps the stored press count', `the button is ${kept}`);
    await context.close();
  }

  // Every demo scene, frame for frame, each in a fresh profile (the native runs start with no data either).
  const scenes = fs.readdirSync(path.join(options.assets, 'scenes'))
    .filter((f) => f.endsWith('.scene')).map((f) => `scenes/${f.replace(/\.scene$/, '')}`);
  for (const scene of scenes) {
    const log = newLog();
    const context = await browser.createBrowserContext();
    const page = await open(context, `${server.url}?demo=1&scene=${scene}&${kFixed}`, log);
    await started(page);
    await page.evaluate(() => Module.crossroads.step(30));
    const diff = await differingPixels(page, nativeScreenshot(scene, 30), 8);
    const errors = log.errors.filter((e) => !e.startsWith('Failed to load resource'));
    check(errors.length === 0 && gpuMatches(diff), `${scene} matches its native frame`,
      errors.length ? errors.join('; ') : percent(diff));
    await context.close();
  }

  // The gallery running freely: what a frame costs in the page.
  {
    const context = await browser.createBrowserContext();
    const page = await open(context, `${server.url}?demo=1&scene=scenes/Gallery`);
    await firstFrame(page);
    const start = await page.evaluate(() => Module.crossroads.frames());
    await page.waitForFunction((n) => Module.crossroads.frames() >= n, { timeout: 30000 }, start + 60);
    const busy = await page.evaluate(() => Module.crossroads.busyMsPerFrame());
    results.busyMsPerFrame = Number(busy.toFixed(2));
    check(busy > 0, 'the gallery runs on animation frames', `${results.busyMsPerFrame} ms of game work per frame`);
    await context.close();
  }
}

// ---- 9. a phone at its own pixels, its CPU throttled 4x (a mid-range phone) ----

async function phoneAtItsOwnPixels(browser, server) {
  {
    const errors = [];
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate(kPhone);
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await page.createCDPSession();
    await page.goto(server.url, { waitUntil: 'load' });
    await firstFrame(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height,
      Module.canvas.getBoundingClientRect().width, Module.canvas.getBoundingClientRect().height]);
    check(size[0] === 1082 && size[1] === 2402 && size[2] === 412 && size[3] === 915,
      'the canvas is drawn at the device\'s pixels, with no CSS scaling', `${size[0]}x${size[1]} in ${size[2]}x${size[3]} CSS px`);
    // Which WebGL the figures below were measured on (reported: the machine decides).
    results.webgl = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return gl ? (info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'WebGL 2') : 'none';
    });
    await new Promise((r) => setTimeout(r, 1000));  // the start-up screen has come in
    // The level list covers the level, alive behind it, with an opaque screen: nothing moves that can be
    // seen, so nothing is drawn. Its Back button closes it again.
    await page.touchscreen.tap(80, 50);
    await new Promise((r) => setTimeout(r, 700));
    const still = await measure(page, 2000);
    results.stillMsPerFrame = Number(still.msPerFrame.toFixed(2));
    // The tap started the sound output: on this isolated page its samples go through the shared ring.
    [results.isolated, results.soundPath, results.soundState] = await page.evaluate(() =>
      [Module.crossroads.isolated(), Module.crossroads.audioPath(), Module.crossroads.audioState()]);
    check(results.isolated && results.soundPath === 'shared ring' && results.soundState === 'running',
      'the phone\'s page is isolated and its running sound output shares memory',
      `isolated ${results.isolated}, ${results.soundPath}, ${results.soundState}`);
    check(still.frames >= 5 && still.presented === 0, 'a still screen draws nothing new',
      `${still.frames} frames, ${still.presented} drawn, ${results.stillMsPerFrame} ms of main thread a frame`);
    // Text on that still screen: its title (nothing moves there).
    const text = await edgeWidth(page, { x0: 150, x1: 930, y0: 60, y1: 250 });
    results.textEdgePx = Number(text.width.toFixed(2));
    check(text.edges > 50 && text.width <= 1.8, 'text edges are crisp at the device\'s pixels',
      `${text.edges} edges, ${results.textEdgePx} px wide on average`);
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
}

// ---- 10. the software renderer, pixel for pixel against the native frame ----

async function softwareRenderer(browser, server) {
  {
    const log = newLog();
    const context = await browser.createBrowserContext();
    const page = await open(context, `${server.url}?demo=1&scene=scenes/Gallery&${kFixed}&renderer=software`, log);
    await started(page);
    await page.evaluate(() => Module.crossroads.step(30));
    const renderer = await page.evaluate(() => Module.crossroads.renderer());
    const diff = await differingPixels(page, nativeScreenshot('scenes/Gallery', 30));
    check(renderer === 'software' && diff.count >= 0 && diff.count <= kMaxDifferingPixels,
      'renderer=software draws the native frame', `${renderer}, ${diff.count} pixels differ`);
    await context.close();
  }
}

async function webRequests(browser) {
  const netServer = await serve(options.checks, 0, netRoutes);
  try {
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
  } finally {
    for (const timer of held) clearTimeout(timer);
    netServer.closeAllConnections();
    netServer.close();
  }
}

// ---- the run ----

let nginx = null;
const server = await serve(options.site, 0);
const browser = await launch(puppeteer, options.chromium, path.join(work, 'profile'));
try {
  await checkServed('serve.mjs', server.url);
  nginx = await startNginx({ nginx: options.nginx, site: options.site, sample: path.join(here, '..', 'nginx-site.conf'),
    work: path.join(work, 'nginx') });
  await checkServed('nginx', nginx.url);

  const visitServer = await serve(options.site, 0);
  await visits(() => visitServer.sent, visitServer.url, 'serve', {
    installability: true,
    offline: () => { visitServer.closeAllConnections(); visitServer.close(); },
  });
  await visits(() => nginx.sent(), nginx.url, 'nginx');
  await deployment(browser);
  await sound(browser, server, 'shared ring');
  // A host without the isolation headers, in a browser of its own (as another site would be).
  const plainServer = await serve(options.site, 0, null, { isolated: false });
  const plainBrowser = await launch(puppeteer, options.chromium, path.join(work, 'profile-plain'));
  try {
    await sound(plainBrowser, plainServer, 'messages');
  } finally {
    await plainBrowser.close();
    plainServer.closeAllConnections();
    plainServer.close();
  }
  await levelByTouch(browser, server);
  await sideways(browser, server);
  await botWithAds(browser);
  await badInput(browser);
  await framesAgainstNative(browser, server);
  await phoneAtItsOwnPixels(browser, server);
  await softwareRenderer(browser, server);
  if (options.checks) await webRequests(browser);
} catch (error) {
  check(false, 'the browser test ran to its end', error.stack || String(error));
} finally {
  await browser.close();
  if (nginx) await nginx.stop();
  server.closeAllConnections();
  server.close();
  if (process.env.CROSSROADS_WEB_TEST_KEEP) console.log(`browser: kept ${work}`);
  else fs.rmSync(work, { recursive: true, force: true });
}
console.log(`browser: ${JSON.stringify(results)}`);
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
