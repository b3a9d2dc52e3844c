// SPDX-License-Identifier: MIT
// Where the page's processor time goes, from Chromium's own tracing:
//   node web_trace.mjs --url URL --chromium PATH --work DIR
//     [--query 'n=10001'] [--from F] [--keys KeyG,KeyF] [--seconds S]
//     [--events N] [--functions N]
// Loads URL?query, waits for frame F, presses the keys, traces S seconds
// (main thread, raster, compositor, GPU process and the JavaScript sampler)
// and prints each thread's busy share of a core with the events that take
// it; the quads the display compositor draws a frame and the layers that
// draw content (a layer over the picture is drawn again every frame); then
// the sampler's functions on the page's main thread (build the
// site with --profiling-funcs for the WebAssembly functions' names). A
// measurement, not a test.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { launchChromium } from '../tests/web/chromium.mjs';

const { values: options } = parseArgs({
  options: {
    url: { type: 'string' },
    chromium: { type: 'string' },
    work: { type: 'string' },
    query: { type: 'string', default: 'n=10001' },
    from: { type: 'string', default: '60' },
    keys: { type: 'string', default: '' },
    seconds: { type: 'string', default: '5' },
    events: { type: 'string', default: '6' },  // shown a thread
    functions: { type: 'string', default: '12' },  // of the sampler's
  },
});
const seconds = Number(options.seconds);
const file = path.join(options.work, 'trace.json');

const browser = await launchChromium(options.chromium, options.work);
try {
  const page = await browser.newPage();
  await page.goto(`${options.url}?${options.query}`);
  await page.waitForFunction(
    (f) => Number(document.getElementById('picture')?.dataset.frame ?? 0) >= f,
    { timeout: 120000, polling: 10 }, Number(options.from));
  await page.focus('#picture');
  for (const key of options.keys.split(',').filter(Boolean)) await page.keyboard.press(key);
  await page.tracing.start({
    path: file,
    categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'v8',
      'blink', 'cc', 'gpu', 'viz', 'disabled-by-default-v8.cpu_profiler',
      'disabled-by-default-viz.quads'],
  });
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  await page.tracing.stop();
} finally {
  await browser.close();
}

const parsed = JSON.parse(fs.readFileSync(file, 'utf8'));
const events = parsed.traceEvents ?? parsed;
const threadNames = new Map();
const processNames = new Map();
for (const e of events) {
  if (e.ph !== 'M') continue;
  if (e.name === 'thread_name') threadNames.set(`${e.pid}:${e.tid}`, e.args.name);
  if (e.name === 'process_name') processNames.set(e.pid, e.args.name);
}
const byThread = new Map();
for (const e of events) {
  if (e.ph !== 'X' || e.dur === undefined) continue;
  const key = `${e.pid}:${e.tid}`;
  if (!byThread.has(key)) byThread.set(key, []);
  byThread.get(key).push(e);
}
const share = (microseconds) => `${((100 * microseconds) / (seconds * 1e6)).toFixed(2)} %`;
const threads = [];
for (const [key, list] of byThread) {
  // Self time: an event's duration less that of the events nested in it.
  list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map();
  const stack = [];
  let busy = 0;
  for (const e of list) {
    while (stack.length > 0 && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
    const parent = stack.at(-1);
    if (parent) {
      self.set(parent.name, (self.get(parent.name) ?? 0) - e.dur);
    } else {
      busy += e.dur;
    }
    self.set(e.name, (self.get(e.name) ?? 0) + e.dur);
    stack.push(e);
  }
  const pid = Number(key.split(':')[0]);
  threads.push({ name: `${processNames.get(pid) ?? pid} / ${threadNames.get(key) ?? key}`, busy, self });
}
threads.sort((a, b) => b.busy - a.busy);
console.log(`busy share of a core over ${seconds} s, by thread, and the events that take most:`);
for (const thread of threads.slice(0, 8)) {
  console.log(`${share(thread.busy).padStart(8)}  ${thread.name}`);
  for (const [name, time] of [...thread.self].sort((a, b) => b[1] - a[1]).slice(0, Number(options.events))) {
    console.log(`${share(time).padStart(16)}  ${name}`);
  }
}

const drawn = events.filter((e) => e.name === 'DirectRenderer::DrawFrame').length;
const quads = events.filter((e) => e.name === 'SoftwareRenderer::DoDrawQuad');
const quadTime = quads.reduce((sum, e) => sum + (e.dur ?? 0), 0);
if (drawn > 0) {
  console.log(`${drawn} frames drawn, ${(quads.length / drawn).toFixed(1)} quads and ` +
    `${(quadTime / drawn).toFixed(0)} us of drawing them a frame`);
}
const snapshot = events.filter((e) => e.name === 'LayerTreeHostImpl:snapshot' && e.args?.snapshot).pop();
for (const layer of snapshot?.args.snapshot.active_tree?.layers ?? []) {
  if (!layer.draws_content) continue;
  console.log(`  layer ${layer.bounds.width} x ${layer.bounds.height}: ${layer.layer_name} ` +
    `(${(layer.compositing_reasons ?? []).join(' ')})`);
}

const frames = new Map();
const counts = new Map();
let samples = 0;
for (const e of events) {
  const profile = e.name === 'ProfileChunk' ? e.args?.data?.cpuProfile : null;
  if (!profile) continue;
  for (const node of profile.nodes ?? []) frames.set(`${e.id}:${node.id}`, node.callFrame);
  for (const sample of profile.samples ?? []) {
    samples += 1;
    counts.set(`${e.id}:${sample}`, (counts.get(`${e.id}:${sample}`) ?? 0) + 1);
  }
}
const byFunction = new Map();
for (const [key, count] of counts) {
  const frame = frames.get(key);
  const name = frame ? `${frame.functionName || '(anonymous)'} ${frame.url?.split('/').pop() ?? ''}` : key;
  byFunction.set(name, (byFunction.get(name) ?? 0) + count);
}
console.log(`the page's main thread, ${samples} samples:`);
for (const [name, count] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, Number(options.functions))) {
  console.log(`${`${((100 * count) / samples).toFixed(1)} %`.padStart(8)}  ${name}`);
}
