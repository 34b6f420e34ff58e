// The browser build's figures on an emulated phone (412 x 915 CSS px, device pixel ratio 2.625, touch, CPU
// slowed down 4x, CDP network emulation), for the site as scripts/web builds it:
//   - the first visit on each network profile: bytes sent, milliseconds to the first tap;
//   - the second visit: wasm and data bytes downloaded; Chromium's installability errors;
//   - the audio output after the first tap while a sound plays (its peak sample);
//   - N minutes of play by the bot (autoplay, with advertisements): console errors and warnings,
//     IndexedDB writes (all, and the most in any 2 s).
//
//   node app/web/measure.mjs --site build/web --chromium /usr/bin/chromium --modules ~/.cache/crossroads-web/node \
//        [--minutes 10]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { serve } from './serve.mjs';
import { firstFrame, kCpuSlowdown, kNetworks, launch, loadPuppeteer, newLog, phonePage, throttle } from './test/phone.mjs';

const options = { site: 'build/web', chromium: '/usr/bin/chromium', modules: '', minutes: '10' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (key === 'help' || !(key in options) || i + 1 >= process.argv.length) {
    console.error('usage: node app/web/measure.mjs --site DIR --chromium PATH --modules DIR [--minutes N]');
    process.exit(key === 'help' ? 0 : 2);
  }
  options[key] = process.argv[i + 1];
}
const minutes = Number(options.minutes);
if (!(minutes > 0)) {
  console.error('measure: --minutes needs a positive number');
  process.exit(2);
}
const puppeteer = loadPuppeteer(options.modules);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'crossroads-measure-'));
const figures = {};
const report = (line) => console.log(`measure: ${line}`);

function total(sent, before = new Map(), pattern = /./) {
  let bytes = 0;
  for (const [p, b] of sent) if (pattern.test(p)) bytes += b - (before.get(p) || 0);
  return bytes;
}

const configBody = JSON.stringify({ ad_mediation: { sdk_key: 'measure' } });
const server = await serve(options.site, 0, (request, response) => {
  if (!request.url.startsWith('/crossroads-config.json')) return false;
  response.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-cache' }).end(configBody);
  return true;
});
try {
  let n = 0;
  for (const network of Object.keys(kNetworks)) {
    const browser = await launch(puppeteer, options.chromium, path.join(work, `profile-${++n}`));
    try {
      const log = newLog();
      const page = await phonePage(browser, log);
      const cdp = await throttle(page, kNetworks[network]);
      const before = new Map(server.sent);
      await page.goto(server.url, { waitUntil: 'load' });
      const ms = Math.round(await firstFrame(page));
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const bytes = total(server.sent, before);
      figures[network] = { firstTapMs: ms, firstVisitBytes: bytes };
      report(`${network}, CPU / ${kCpuSlowdown}: first visit ${(bytes / 1e6).toFixed(3)} MB, first tap after ${ms} ms`);
      if (n === 1) {
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        figures.installabilityErrors = installabilityErrors;
        report(`installability errors: ${JSON.stringify(installabilityErrors)}`);
        const again = new Map(server.sent);
        await page.reload({ waitUntil: 'load' });
        const second = Math.round(await firstFrame(page));
        figures.secondVisit = { wasmAndDataBytes: total(server.sent, again, /\.(wasm|data)$/),
          allBytes: total(server.sent, again), firstTapMs: second };
        report(`second visit: ${figures.secondVisit.wasmAndDataBytes} bytes of wasm and data, ` +
          `${figures.secondVisit.allBytes} bytes in all, first tap after ${second} ms`);
      }
    } finally {
      await browser.close();
    }
  }

  const browser = await launch(puppeteer, options.chromium, path.join(work, 'profile-play'));
  try {
    // A sound after the first tap (the demo's launcher fires on a click).
    {
      const page = await phonePage(browser, newLog());
      await page.goto(`${server.url}?demo=1&scene=scenes/Shooter`, { waitUntil: 'load' });
      await firstFrame(page);
      const before = await page.evaluate(() => Module.crossroads.audioState());
      let peak = 0;
      for (let i = 0; i < 10 && peak < 0.01; i++) {
        await page.touchscreen.tap(206, 457);
        for (let j = 0; j < 10; j++) {
          await new Promise((r) => setTimeout(r, 20));
          peak = Math.max(peak, await page.evaluate(() => Module.crossroads.audioPeak()));
        }
      }
      figures.audio = { before, after: await page.evaluate(() => Module.crossroads.audioState()), peak };
      report(`audio: ${before} before the first tap, ${figures.audio.after} after; peak ${peak.toFixed(3)} while a shot plays`);
      await page.close();
    }
    // Minutes of play by the bot, on the phone's CPU.
    const log = newLog();
    const page = await phonePage(browser, log);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: kCpuSlowdown });
    await page.goto(`${server.url}?autoplay=100000`, { waitUntil: 'load' });
    await firstFrame(page);
    await new Promise((r) => setTimeout(r, minutes * 60000));
    const play = await page.evaluate(() => ({ syncs: Module.crossroads.syncTimes, frames: Module.crossroads.frames(),
      busy: Module.crossroads.busyMsPerFrame() }));
    let most = 0;
    for (let i = 0; i < play.syncs.length; i++) {
      let inWindow = 0;
      for (let j = i; j < play.syncs.length && play.syncs[j].at - play.syncs[i].at < 2000; j++) inWindow++;
      most = Math.max(most, inWindow);
    }
    const levels = log.lines.filter((l) => /^level \d+: /.test(l.text)).length;
    figures.play = { minutes, levels, frames: play.frames, busyMsPerFrame: Number(play.busy.toFixed(2)),
      consoleErrors: log.errors.length, consoleWarnings: log.warnings.length, indexedDbWrites: play.syncs.length,
      urgentWrites: play.syncs.filter((s) => s.urgent).length, mostWritesIn2s: most };
    report(`${minutes} min of play: ${levels} levels, ${play.frames} frames (${figures.play.busyMsPerFrame} ms of work ` +
      `each), ${log.errors.length} console errors, ${log.warnings.length} warnings, ${play.syncs.length} IndexedDB ` +
      `writes (${figures.play.urgentWrites} at once for progress), at most ${most} in any 2 s`);
    if (log.errors.length) report(`errors: ${[...new Set(log.errors)].slice(0, 5).join(' | ')}`);
    if (log.warnings.length) report(`warnings: ${[...new Set(log.warnings)].slice(0, 8).join(' | ')}`);
  } finally {
    await browser.close();
  }
} finally {
  server.closeAllConnections();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`measure: ${JSON.stringify(figures)}`);
