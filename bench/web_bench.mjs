// SPDX-License-Identifier: MIT
// What the page and the window cost, side by side in one run:
//   node web_bench.mjs --url URL --least URL --work DIR --replay PATH --chromium PATH
//     [--display :N --xvfb-pid PID] [--compare-url URL --compare-replay PATH]
//     [--count N] [--seconds S] [--rounds R] [--modes a,b,...] [--skip paced,window,unpaced]
// (a mode's name in --modes without its comma: 'fire no gravity')
// For every mode: the whole browser's processor time (all its processes) over
// S seconds at 70 frames a second, for the least page that animates a canvas
// of the same size (one pixel a frame, and one pixel in each of two opposite
// corners, which has the browser redraw the whole canvas as a moving picture
// does) and for the program's page; the native window's (replay in
// a window, paced, under the X server given); and the page's unpaced frames
// per second against the native runner's. With --compare-* a second build is
// measured in the same rounds. Every figure is the median of R rounds (5 by
// default): on a shared machine a 10 s share of a core moves by as much as a
// half between two measurements of the same page, so the page against the
// least page redrawn whole is also given as the band from its lowest to its
// highest round. The paced measurements of a round go in turn, forwards in
// one round and backwards in the next, each from the same time after the
// browser starts. A measurement, not a test: it judges nothing.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { launchChromium } from '../tests/web/chromium.mjs';

const { values: options } = parseArgs({
  options: {
    url: { type: 'string' },
    least: { type: 'string' },
    work: { type: 'string' },
    replay: { type: 'string' },
    chromium: { type: 'string' },
    display: { type: 'string' },
    'xvfb-pid': { type: 'string' },
    'compare-url': { type: 'string' },
    'compare-replay': { type: 'string' },
    count: { type: 'string', default: '10001' },
    seconds: { type: 'string', default: '10' },
    rounds: { type: 'string' },
    modes: { type: 'string' },
    skip: { type: 'string', default: '' },  // any of paced,window,unpaced
  },
});
const seconds = Number(options.seconds);
const skipped = new Set(options.skip.split(','));
const kSettleFrames = 20;  // after the mode's keys, before measuring

// Each mode: the frame its keys are pressed at (a settled pile from 600),
// the keys, and how many frames the unpaced speed is measured over (about a
// second's worth natively). The pour is over by frame 500, long before a
// second's worth: its unpaced frames are `paced_to` up to `hold`, paced until
// then (see pageUnpaced).
const kModes = [
  { name: 'liquid pour', at: 20, keys: [], paced_to: 60, hold: 500 },
  { name: 'settled', at: 600, keys: [], unpaced: 100000 },
  { name: 'smoothed view', at: 600, keys: ['o'], unpaced: 100000 },
  { name: 'gas', at: 20, keys: ['g'], unpaced: 10000 },
  { name: 'fire', at: 20, keys: ['f'], unpaced: 10000 },
  { name: 'fire, no gravity', at: 20, keys: ['g', 'f'], unpaced: 10000 },
  { name: 'boil', at: 600, keys: ['b'], unpaced: 10000 },
  { name: 'drift', at: 20, keys: ['g', 'd'], unpaced: 10000 },
];
const kKeys = { g: ['KeyG', '22'], f: ['KeyF', '21'], b: ['KeyB', '30'], d: ['KeyD', '20'], o: ['KeyO', '18'] };
const modes = options.modes
  ? kModes.filter((m) => options.modes.split(',').includes(m.name.replace(',', '')))
  : kModes;

const builds = [{ label: 'this', url: options.url, replay: options.replay }];
if (options['compare-url']) {
  builds.push({ label: 'compared', url: options['compare-url'], replay: options['compare-replay'] });
}

const kLeastRounds = 5;
const rounds = Number(options.rounds ?? Math.max(kLeastRounds, builds.length));
if (!(Number.isInteger(rounds) && rounds >= 1)) throw new Error(`--rounds ${options.rounds}: not a count`);

const ticks = Number(spawnSync('getconf', ['CLK_TCK']).stdout.toString()) || 100;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// User and system time of a process in seconds, 0 once it is gone.
function processSeconds(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) / ticks;
  } catch {
    return 0;
  }
}

// The time a process's threads have run, from the scheduler's own accounting
// in nanoseconds, 0 once it is gone: the ticks above come in hundredths of a
// second, too coarse for the window's few percent. The time of a thread that
// has ended is no longer counted, so this is for processes whose threads stay.
function threadsSeconds(pid) {
  try {
    let total = 0;
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    }
    return total / 1e9;
  } catch {
    return 0;
  }
}

// The same summed over the process and everything it started.
function treeSeconds(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const todo = [root];
  while (todo.length > 0) {
    const pid = todo.pop();
    total += processSeconds(pid);
    todo.push(...(children.get(pid) ?? []));
  }
  return total;
}

const frameOf = (page) => page.$eval('#picture', (c) => Number(c.dataset.frame ?? 0));
const waitForFrame = (page, frame) => page.waitForFunction(
  (f) => Number(document.getElementById('picture').dataset.frame ?? 0) >= f,
  { timeout: 300000, polling: 10 }, frame);

async function pressKeys(page, keys) {
  await page.focus('#picture');
  for (const key of keys) await page.keyboard.press(kKeys[key][0]);
}

// Share of a core the whole browser uses over `seconds`, and the frames per
// second the page showed meanwhile.
async function browserCost(url, prepare) {
  const browser = await launchChromium(options.chromium, options.work);
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await prepare(page);
    const pid = browser.process().pid;
    const startFrame = await frameOf(page);
    const startCpu = treeSeconds(pid);
    const start = performance.now();
    await sleep(seconds * 1000);
    const cpu = treeSeconds(pid) - startCpu;
    const wall = (performance.now() - start) / 1000;
    const frames = (await frameOf(page)) - startFrame;
    return { core: cpu / wall, fps: frames / wall };
  } finally {
    await browser.close();
  }
}

async function pageCost(build, mode) {
  return browserCost(`${build.url}?n=${options.count}`, async (page) => {
    await waitForFrame(page, mode.at);
    await pressKeys(page, mode.keys);
    await waitForFrame(page, mode.at + kSettleFrames);
  });
}

// The program's canvas on the page in CSS pixels, for the least page's, so
// that the browser scales the same picture to the same size for both.
async function canvasSizeOnPage() {
  const browser = await launchChromium(options.chromium, options.work);
  try {
    const page = await browser.newPage();
    await page.goto(`${builds[0].url}?n=${options.count}`);
    await waitForFrame(page, 1);
    return await page.$eval('#picture', (c) => [c.clientWidth, c.clientHeight]);
  } finally {
    await browser.close();
  }
}
const canvasSize = skipped.has('paced') ? null : await canvasSizeOnPage();

// corners: the least page that makes the browser redraw all of the canvas.
// It is measured from as long after its start as the program's page in the
// mode (that page waits for the mode's frame at 70 a second), since the
// browser's own cost is not the same at every time after it starts.
async function leastCost(corners, mode) {
  const [width, height] = canvasSize;
  return browserCost(`${options.least}?width=${width}&height=${height}&corners=${corners ? 1 : 0}`,
    () => sleep(((mode.at + kSettleFrames) * 1000) / 70));
}

// One round of a mode's paced measurements, in turn: the least page, the
// same redrawn whole, and every build's page; backwards when `backwards`.
async function pacedRound(mode, backwards) {
  const jobs = [() => leastCost(false, mode), () => leastCost(true, mode),
    ...builds.map((build) => () => pageCost(build, mode))];
  const order = jobs.map((_, i) => i);
  if (backwards) order.reverse();
  const costs = new Array(jobs.length);
  for (const i of order) costs[i] = await jobs[i]();
  return { least: costs[0], whole: costs[1], pages: costs.slice(2) };
}

function script(mode, lastFrame, dump) {
  const lines = [`type ${options.count}`];
  // A key acts when its make code is the last byte of a boundary, so its
  // break code comes at the next one, as from a keyboard.
  for (const [i, key] of mode.keys.entries()) {
    const make = parseInt(kKeys[key][1], 16);
    lines.push(`at ${mode.at + 2 * i} key ${kKeys[key][1]}`,
               `at ${mode.at + 2 * i + 1} key ${(make | 0x80).toString(16)}`);
  }
  lines.push(`at ${lastFrame} dump ${dump}`);
  const file = path.join(options.work, 'bench.txt');
  fs.writeFileSync(file, `${lines.join('\n')}\n`);
  return file;
}

// The native window, paced: its share of a core (and the X server's) over `seconds`.
async function windowCost(build, mode) {
  const measureFrom = mode.at + kSettleFrames;
  const last = measureFrom + Math.ceil((seconds + 3) * 70);
  const file = script(mode, last, path.join(options.work, 'window-end.bin'));
  const run = spawn(build.replay, ['--window', file], {
    cwd: options.work,
    stdio: 'ignore',
    env: { ...process.env, DISPLAY: options.display, TRICKLEWORKS_SPEED: '70' },
  });
  const ended = new Promise((resolve) => run.on('exit', resolve));
  await sleep((measureFrom / 70) * 1000 + 500);
  const xvfb = Number(options['xvfb-pid']);
  const startCpu = threadsSeconds(run.pid);
  const startX = xvfb ? threadsSeconds(xvfb) : 0;
  const start = performance.now();
  await sleep(seconds * 1000);
  const cpu = threadsSeconds(run.pid) - startCpu;
  const x = xvfb ? threadsSeconds(xvfb) - startX : 0;
  const wall = (performance.now() - start) / 1000;
  await ended;
  return { core: cpu / wall, x: x / wall };
}

// Unpaced frames per second over the mode's frames after its keys. Unpaced,
// the page would be far on (a settled pile runs at some 200,000 frames a
// second) before keys could reach it or the measurement could begin, so it
// starts at 560 frames a second, has the mode's keys, and goes unpaced by
// F6; the runner is given the keys at the frame the page had reached, and
// the measurement starts after that, and after as many frames again as it
// measures: the browser first runs WebAssembly from quickly made code and
// replaces it with its optimised code as it finishes that.
// A mode with `paced_to` (the pour, which ends before a warm-up as long as
// the others') goes at 70 frames a second up to that frame (the passes run
// for every particle from the first frame, so the browser has their
// optimised code by then; at 560 the page would be past the pour before a
// key reached it), and is measured unpaced from the frame it reached, plus
// the settling frames, up to its `hold`: a few tenths of a second, so the
// first frame is taken in the page by a poll every millisecond.
async function pageUnpaced(build, mode) {
  const hold = mode.hold ?? mode.at + kSettleFrames + 2000 + 2 * mode.unpaced;
  const browser = await launchChromium(options.chromium, options.work);
  try {
    const page = await browser.newPage();
    // ?test-hooks: the page's frame times and pacer (a build before it had them on window).
    await page.goto(`${build.url}?n=${options.count}&speed=${mode.paced_to === undefined ? 560 : 70}&hold=${hold}&test-hooks`);
    await waitForFrame(page, mode.at);
    const keyFrame = await frameOf(page);
    await pressKeys(page, mode.keys);
    if (mode.paced_to !== undefined) await waitForFrame(page, mode.paced_to);
    // The first frame measured: the settling frames (and in a mode other
    // than the pour, as many frames again as it measures) after the first
    // frame shown unpaced, taken in the page by a poll that starts before F6
    // (the pour may be far on by a turn of ours).
    const firstFrame = page.waitForFunction((at, settle) => {
      const hooks = window.trickleworksTest;
      const last = (hooks?.timing ?? window.trickleworksTiming).last;
      if ((hooks?.speed ?? window.trickleworksSpeed)() !== 0 || last === null) return null;
      window.benchUnpacedFrom ??= Math.max(at, last.frame);
      return last.frame >= window.benchUnpacedFrom + settle ? { ...last } : null;
    }, { timeout: 300000, polling: 1 }, Math.max(keyFrame, mode.at),
    kSettleFrames + (mode.paced_to === undefined ? mode.unpaced : 0));
    // F6: one rung faster on the host's ladder, whose last is unpaced.
    const speedNow = () => page.evaluate(() => (window.trickleworksTest?.speed ?? window.trickleworksSpeed)());
    for (let rung = 0; rung < 8 && (await speedNow()) !== 0; ++rung) await page.keyboard.press('F6');
    await page.waitForFunction(() => (window.trickleworksTest?.speed ?? window.trickleworksSpeed)() === 0,
                              { timeout: 10000 });
    const first = await (await firstFrame).jsonValue();
    await page.waitForFunction(
      (f) => document.getElementById('picture').dataset.held === 'true' &&
        document.getElementById('picture').dataset.frame === String(f),
      { timeout: 300000, polling: 10 }, hold);
    const last = await page.evaluate(() => ({ ...(window.trickleworksTest?.timing ?? window.trickleworksTiming).last }));
    return {
      rate: ((last.frame - first.frame) * 1000) / (last.time - first.time),
      keyFrame: mode.keys.length > 0 ? keyFrame : mode.at,
      from: first.frame,
      to: last.frame,
    };
  } finally {
    await browser.close();
  }
}

// The runner's time to a frame, best of `runs`: a run of a few tenths of a
// second is easily disturbed.
function runnerSeconds(build, mode, frame, runs) {
  let best = Infinity;
  for (let i = 0; i < runs; ++i) {
    const file = script(mode, frame, path.join(options.work, 'end.bin'));
    const start = process.hrtime.bigint();
    const run = spawnSync(build.replay, [file], { cwd: options.work, stdio: 'ignore' });
    if (run.status !== 0) throw new Error(`the runner ended with status ${run.status}`);
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
  }
  return best;
}

// The same frames natively, the keys at the frame the page had them; no
// figure (NaN) when the two runs differ by less than their own unsteadiness.
// The pour's frames take some 15 ms natively, against a run's 50: its runs
// are the best of more.
const kShortestDifference = 0.05;  // seconds
const kShortestPourDifference = 0.005;
function nativeUnpaced(build, mode, page) {
  const keyed = { ...mode, at: page.keyFrame };
  const pour = mode.paced_to !== undefined;
  const runs = pour ? 25 : 5;
  const seconds = runnerSeconds(build, keyed, page.to, runs) -
    runnerSeconds(build, keyed, page.from, runs);
  return seconds < (pour ? kShortestPourDifference : kShortestDifference) ? NaN
    : (page.to - page.from) / seconds;
}

function median(values) {
  const sorted = values.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const half = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
}
const medianOf = (items, key) => median(items.map((item) => item[key]));

const percent = (share) => `${(100 * share).toFixed(1)} %`.padStart(7);
// Each round's figure in brackets, when there was more than one round.
const spread = (values) => (values.length > 1 ? ` [${values.map((v) => v.toFixed(2)).join(' ')}]` : '');
const pad = (text, width) => String(text).padEnd(width);
// The lowest and the highest of the rounds' figures.
const band = (values) => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;

console.log(`${options.count} particles; processor time over ${seconds} s, paced at 70 frames/s; ` +
  `builds: ${builds.map((b) => b.label).join(', ')}; medians of ${rounds} round(s)` +
  (rounds > 1 ? ', each round\'s ratio in brackets' : ''));
const rows = [];
for (const mode of modes) {
  const paced = [];
  const perBuild = builds.map(() => ({ window: [], unpaced: [] }));
  for (let round = 0; round < rounds; ++round) {
    if (!skipped.has('paced')) paced.push(await pacedRound(mode, round % 2 === 1));
    for (const [i, build] of builds.entries()) {
      if (options.display && !skipped.has('window')) {
        perBuild[i].window.push(await windowCost(build, mode));
      }
      if (!skipped.has('unpaced')) {
        const page = await pageUnpaced(build, mode);
        const native = nativeUnpaced(build, mode, page);
        perBuild[i].unpaced.push({ page: page.rate, native, ratio: page.rate / native });
      }
    }
  }
  const row = {
    mode: mode.name,
    least: medianOf(paced.map((r) => r.least), 'core'),
    whole: medianOf(paced.map((r) => r.whole), 'core'),
    builds: builds.map((_, i) => {
      const pages = paced.map((r) => r.pages[i]);
      const { window, unpaced } = perBuild[i];
      return {
        page: { core: medianOf(pages, 'core'), fps: medianOf(pages, 'fps') },
        // Each round's page against that round's least page, and against
        // that round's least page redrawn whole.
        pageRatios: paced.map((r) => r.pages[i].core / r.least.core),
        wholeRatios: paced.map((r) => r.pages[i].core / r.whole.core),
        window: { core: medianOf(window, 'core'), x: medianOf(window, 'x') },
        unpaced: medianOf(unpaced, 'page'),
        native: medianOf(unpaced, 'native'),
        ratio: medianOf(unpaced, 'ratio'),
        ratios: unpaced.map((u) => u.ratio),
      };
    }),
  };
  rows.push(row);
  const parts = row.builds.map((e, i) => {
    const said = [];
    if (!skipped.has('paced')) {
      said.push(`page ${percent(e.page.core)} = ${(e.page.core / row.least).toFixed(2)} x least` +
        `${spread(e.pageRatios)} (${e.page.fps.toFixed(1)} frames/s)`);
      said.push(`${median(e.wholeRatios).toFixed(2)} x least redrawn whole, ` +
        `${band(e.wholeRatios)} over ${e.wholeRatios.length} round(s)${spread(e.wholeRatios)}`);
    }
    if (!Number.isNaN(e.window.core)) {
      said.push(`window ${percent(e.window.core)} (X ${percent(e.window.x)})`);
    }
    if (!skipped.has('unpaced')) {
      said.push(`unpaced page ${e.unpaced.toFixed(0)} / native ${e.native.toFixed(0)} = ` +
        `${e.ratio.toFixed(2)}${spread(e.ratios)}`);
    }
    return `${builds[i].label}: ${said.join('; ')}`;
  });
  console.log(skipped.has('paced') ? row.mode : `${pad(row.mode, 17)} least page ` +
    `${percent(row.least)}, redrawn whole ${percent(row.whole)}`);
  for (const part of parts) console.log(`    ${part}`);
}

// The tables again, one line a mode; '-' for what was not measured.
const shown = (value, text) => (Number.isNaN(value) ? '-' : text(value));
const share = (value) => shown(value, percent);
const fixed = (digits) => (value) => shown(value, (v) => v.toFixed(digits));
for (const [i, build] of builds.entries()) {
  console.log(`\n${build.label}: mode | least page | least redrawn whole | page | page/least | ` +
    'page/least redrawn whole (median, band) | window | X server | unpaced page | native | page/native');
  for (const row of rows) {
    const e = row.builds[i];
    console.log([pad(row.mode, 17), share(row.least), share(row.whole), share(e.page.core),
      fixed(2)(e.page.core / row.least),
      skipped.has('paced') ? '-' : `${median(e.wholeRatios).toFixed(2)} (${band(e.wholeRatios)})`,
      share(e.window.core),
      share(e.window.x), fixed(0)(e.unpaced), fixed(0)(e.native),
      fixed(2)(e.ratio)].join(' | '));
  }
}
