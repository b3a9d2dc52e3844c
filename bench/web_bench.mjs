// Frames per second of one run, unpaced, in the web page and in the native
// runner, and the page's paced rate:
//   node web_bench.mjs --url URL --work DIR --replay PATH --chromium PATH
//     [--count N] [--frames F]
// A measurement, not a test: it prints the figures and judges nothing.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { launchChromium } from '../tests/web/chromium.mjs';

const { values: options } = parseArgs({
  options: {
    url: { type: 'string' },
    work: { type: 'string' },
    replay: { type: 'string' },
    chromium: { type: 'string' },
    count: { type: 'string', default: '10001' },
    frames: { type: 'string', default: '3000' },
  },
});
const frames = Number(options.frames);

// The runner from start to its last frame; start-up and seeding are a few
// milliseconds of it.
function nativeRate() {
  const script = path.join(options.work, 'bench.txt');
  fs.writeFileSync(script, `type ${options.count}\nat ${frames} dump ${path.join(options.work, 'end.bin')}\n`);
  const start = process.hrtime.bigint();
  const run = spawnSync(options.replay, [script], { cwd: options.work, stdio: 'ignore' });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`the runner ended with status ${run.status}`);
  return frames / seconds;
}

// From the first frame the page showed to the held one.
async function pageRate(browser) {
  const page = await browser.newPage();
  await page.goto(`${options.url}?n=${options.count}&speed=0&hold=${frames}`);
  await page.waitForFunction(
    (f) => document.getElementById('picture').dataset.frame === String(f), { timeout: 300000 },
    frames);
  const { first, last } = await page.evaluate(() => window.trickleworksTiming);
  await page.close();
  return ((last.frame - first.frame) * 1000) / (last.time - first.time);
}

async function pacedRate(browser) {
  const page = await browser.newPage();
  await page.goto(`${options.url}?n=${options.count}`);
  await page.waitForFunction(() => Number(document.getElementById('picture').dataset.frame) > 10);
  const from = await page.evaluate(() => ({ ...window.trickleworksTiming.last }));
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const to = await page.evaluate(() => ({ ...window.trickleworksTiming.last }));
  await page.close();
  return ((to.frame - from.frame) * 1000) / (to.time - from.time);
}

const browser = await launchChromium(options.chromium, options.work);
const browserUnpaced = await pageRate(browser);
const native = nativeRate();
const paced = await pacedRate(browser);
await browser.close();
console.log(`${options.count} particles, ${frames} frames, unpaced:`);
console.log(`  browser ${browserUnpaced.toFixed(0)} frames/s`);
console.log(`  native  ${native.toFixed(0)} frames/s`);
console.log(`  browser / native = ${(browserUnpaced / native).toFixed(2)}`);
console.log(`paced at 70: the browser showed ${paced.toFixed(1)} frames/s`);
