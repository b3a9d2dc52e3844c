// SPDX-License-Identifier: MIT
// The web page in headless Chromium, against the native runner:
//   node web_test.mjs --url URL --site DIR --work DIR --replay PATH
//                     --scene-tool PATH --chromium PATH
// URL serves DIR (a copy of the built site the test may add to); WORK is a
// scratch folder; REPLAY and SCENE-TOOL are the native trickleworks-replay
// and trickleworks-scene; --only PATTERN runs only the checks whose names
// match. Prints one line a
// check and closes with "web: N passed, M failed"; exits non-zero on a failure.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { parseArgs } from 'node:util';

import { AxePuppeteer } from '@axe-core/puppeteer';

import { launchChromium } from './chromium.mjs';
import { readPngPixels } from './png_pixels.mjs';
import * as scenes from './test_scenes.mjs';

const { values: options } = parseArgs({
  options: {
    url: { type: 'string' },
    site: { type: 'string' },
    work: { type: 'string' },
    replay: { type: 'string' },
    'scene-tool': { type: 'string' },
    chromium: { type: 'string' },
    only: { type: 'string' },  // a pattern: only the checks whose names match it run
  },
});
for (const name of ['url', 'site', 'work', 'replay', 'scene-tool', 'chromium']) {
  if (!options[name]) throw new Error(`--${name} is missing`);
}

const kWidth = 320;
const kHeight = 200;
const kWait = { timeout: 60000 };

// The files the checks use: in the site for the page, beside the runner for it.
const nativeFiles = path.join(options.work, 'native-files');
fs.mkdirSync(path.join(options.site, 'scenes'), { recursive: true });
fs.mkdirSync(nativeFiles, { recursive: true });
for (const name of ['shelves', 'basin']) {
  fs.writeFileSync(path.join(options.site, 'scenes', `${name}.raw`), scenes[name]);
  fs.writeFileSync(path.join(nativeFiles, `${name}.raw`), scenes[name]);
}
const sceneList = path.join(options.site, 'scenes', 'scenes.json');
const sampleScenes = JSON.parse(fs.readFileSync(sceneList, 'utf8'));
fs.writeFileSync(sceneList, JSON.stringify([...sampleScenes, 'basin', 'shelves']));
fs.writeFileSync(path.join(nativeFiles, 'aa.col'), scenes.palette);
fs.writeFileSync(path.join(options.work, 'aa.col'), scenes.palette);

// The native runner's picture of a run: `arg`, `type COUNT`, `at FRAME png`.
let nativeRuns = 0;
function nativePicture({ count, argument = null, frame, folder = options.site }) {
  const script = path.join(options.work, `run-${++nativeRuns}.txt`);
  const picture = path.join(options.work, `run-${nativeRuns}.png`);
  const lines = [];
  if (argument !== null) lines.push(`arg ${argument}`);
  lines.push(`type ${count}`, `at ${frame} png ${picture}`);
  fs.writeFileSync(script, lines.join('\n') + '\n');
  execFileSync(options.replay, [script], { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
  return readPngPixels(fs.readFileSync(picture)).rgba;
}

// null when equal, else how they differ.
function difference(page, native) {
  let differing = 0;
  let first = -1;
  for (let i = 0; i < kWidth * kHeight; ++i) {
    const j = 4 * i;
    if (page[j] !== native[j] || page[j + 1] !== native[j + 1] || page[j + 2] !== native[j + 2] ||
        page[j + 3] !== native[j + 3]) {
      ++differing;
      if (first < 0) first = i;
    }
  }
  if (differing === 0) return null;
  const j = 4 * first;
  return `${differing} pixels differ, the first at (${first % kWidth}, ${Math.floor(first / kWidth)}): ` +
    `page ${[...page.subarray(j, j + 4)]}, runner ${[...native.subarray(j, j + 4)]}`;
}

// How many pixels changed colour, and how many colours they had before and after.
function changedPixels(a, b) {
  const changes = { count: 0, before: new Set(), after: new Set() };
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      changes.count += 1;
      changes.before.add(`${a[i]},${a[i + 1]},${a[i + 2]}`);
      changes.after.add(`${b[i]},${b[i + 1]},${b[i + 2]}`);
    }
  }
  return changes;
}

function pixel(rgba, x, y) {
  const j = 4 * (y * kWidth + x);
  return [...rgba.subarray(j, j + 3)].join(',');
}

// ---- the page -------------------------------------------------------------

const browser = await launchChromium(options.chromium, options.work);

// A phone held upright, with a touch screen.
const kPhone = { width: 390, height: 844, hasTouch: true, isMobile: true };
const kDesktop = { width: 1280, height: 800 };

// keep: what the pages before kept in the browser's storage stays (only
// the checks of keeping want it; the others start as on a first visit).
async function openPage(query, { viewport = { width: 1280, height: 900 }, url = options.url, keep = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (!keep) {
    await page.evaluateOnNewDocument(() => {
      try {
        localStorage.clear();
      } catch {
        // (a document without an origin of its own, such as about:blank)
      }
    });
  }
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  // Every document the tab loads after the first: a swipe that went back a
  // page would show here.
  page.navigations = -1;
  page.on('framenavigated', (frame) => {
    if (frame === page.mainFrame()) page.navigations += 1;
  });
  await page.goto(`${url}?${query}`);
  return page;
}

async function closePage(page) {
  if (page.problems.length > 0) throw new Error(`the page reported: ${page.problems.join('; ')}`);
  await page.close();
}

async function canvasPixels(page) {
  const encoded = await page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(encoded, 'base64'));
}

const frameOf = (page) => page.$eval('#picture', (canvas) => Number(canvas.dataset.frame ?? 0));
const consoleText = (page) => page.$eval('#console-output', (output) => output.textContent);
const title = (page) => page.evaluate(() => document.title);

async function waitForFrames(page, count) {
  const from = await frameOf(page);
  await page.waitForFunction(
    (target) => Number(document.getElementById('picture').dataset.frame ?? 0) >= target,
    kWait, from + count);
}

async function waitForHeld(page, frame, run = 1) {
  await page.waitForFunction(
    (f, r) => {
      const canvas = document.getElementById('picture');
      return document.body.dataset.runs === String(r) && canvas.dataset.held === 'true' &&
        canvas.dataset.frame === String(f);
    },
    kWait, frame, run);
}

async function waitForConsole(page, text) {
  await page.waitForFunction(
    (t) => document.getElementById('console-output').textContent.includes(t), kWait, text);
}

async function waitForTitle(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.title), kWait,
                             pattern.source);
}

async function waitForEnd(page, run) {
  await page.waitForFunction(
    (r) => document.body.dataset.state === 'ended' && document.body.dataset.runs === String(r),
    kWait, run);
  return page.evaluate(() => Number(document.body.dataset.status));
}

// Where a picture pixel's centre is on the screen.
async function pointAt(page, x, y) {
  const area = await page.$eval('#picture', (canvas) => {
    const { left, top, width, height } = canvas.getBoundingClientRect();
    return { left, top, width, height };
  });
  return {
    x: area.left + ((x + 0.5) * area.width) / kWidth,
    y: area.top + ((y + 0.5) * area.height) / kHeight,
  };
}

async function drag(page, button, from, to) {
  const start = await pointAt(page, from.x, from.y);
  const end = await pointAt(page, to.x, to.y);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down({ button });
  await page.mouse.move(end.x, end.y, { steps: 30 });
  await page.mouse.up({ button });
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// Clicks (or taps) what a person would: a control under More or Share is
// reached by opening that panel first, with its own button.
async function reach(page, selector, how = 'click') {
  const toggle = await page.$eval(selector, (element) => {
    const panel = element.closest('.panel');
    return panel?.hidden ? `[aria-controls="${panel.id}"]` : null;
  });
  if (toggle !== null) await page[how](toggle);
  await page[how](selector);
}

// ---- the checks -----------------------------------------------------------

const results = { passed: 0, failed: 0 };
async function check(name, body) {
  if (options.only && !new RegExp(options.only).test(name)) return;
  try {
    await body();
    results.passed += 1;
    console.log(`ok - ${name}`);
  } catch (error) {
    results.failed += 1;
    console.log(`FAIL - ${name}: ${error.message}`);
  }
}

// The picture at a held boundary is the runner's `at F png`, pixel for pixel:
// counts from the Enter answer to the largest, scenes with their own palettes
// (one a file shorter than the picture), paced and unpaced, early and late.
const kPictureCases = [
  { count: '', scene: null, frame: 1, speed: 0 },
  { count: '1', scene: null, frame: 40, speed: 70 },
  { count: '777', scene: 'shelves', frame: 2, speed: 0 },
  { count: '10001', scene: 'shelves', frame: 150, speed: 0 },
  { count: '2501', scene: 'basin', frame: 400, speed: 0 },
  { count: '3001', scene: 'funnel', frame: 300, speed: 0 },  // a sample scene of the site's
];
for (const c of kPictureCases) {
  await check(`the picture at hold=${c.frame} (n=${c.count || 'Enter'}, ` +
              `${c.scene ?? 'empty frame'}, speed ${c.speed}) is the runner's`, async () => {
    const argument = c.scene === null ? null : `scenes/${c.scene}.raw`;
    const native = nativePicture({ count: c.count, argument, frame: c.frame });
    const query = new URLSearchParams({ n: c.count, speed: c.speed, hold: c.frame });
    if (c.scene !== null) query.set('scene', c.scene);
    const page = await openPage(query.toString());
    await waitForHeld(page, c.frame);
    const problem = difference(await canvasPixels(page), native);
    expect(problem === null, problem);
    await closePage(page);
  });
}

await check('keys act: g switches to gas, p pauses and resumes', async () => {
  const page = await openPage('n=1001');
  await waitForFrames(page, 5);
  expect(/1001 particles - liquid$/.test(await title(page)), `the title is "${await title(page)}"`);
  await page.focus('#picture');
  await page.keyboard.press('KeyG');
  await waitForTitle(page, /particles - gas$/);
  const moving = await canvasPixels(page);
  await waitForFrames(page, 10);
  const moved = changedPixels(moving, await canvasPixels(page));
  await page.keyboard.press('KeyP');
  await waitForTitle(page, /particles - gas - paused$/);
  await waitForFrames(page, 2);
  const paused = await canvasPixels(page);
  await waitForFrames(page, 10);
  const stillPaused = changedPixels(paused, await canvasPixels(page));
  // While paused only the glow's palette register changes: the tracer and the
  // strips' pixels of that colour, all from one colour to one other.
  const oneColour = stillPaused.before.size <= 1 && stillPaused.after.size <= 1;
  expect(moved.count > 100 && stillPaused.count <= 3 && oneColour,
         `running, ${moved.count} pixels changed in 10 frames; paused, ${stillPaused.count} ` +
         `from ${[...stillPaused.before].join(' ')} to ${[...stillPaused.after].join(' ')}`);
  await page.keyboard.press('KeyP');
  await waitForTitle(page, /particles - gas$/);
  await closePage(page);
});

await check('a left drag draws a wall, a right drag erases it, Esc shows the credits', async () => {
  const page = await openPage('n=1');
  await waitForFrames(page, 3);
  await page.focus('#picture');
  await page.keyboard.press('KeyP');
  await waitForTitle(page, /paused$/);
  const row = 150;
  const before = await canvasPixels(page);
  const wall = pixel(before, 0, 100);  // the frame's colour
  expect(wall !== '0,0,0', 'the frame is black');
  const along = (rgba) => Array.from({ length: 231 }, (_, i) => pixel(rgba, 40 + i, row));
  expect(along(before).every((colour) => colour === '0,0,0'), 'the row is not empty to begin with');

  await drag(page, 'left', { x: 40, y: row }, { x: 280, y: row });
  await waitForFrames(page, 4);
  const drawn = along(await canvasPixels(page));
  const walls = drawn.filter((colour) => colour === wall).length;
  expect(walls === drawn.length, `${walls} of ${drawn.length} pixels of the drag are wall`);

  await drag(page, 'right', { x: 40, y: row }, { x: 280, y: row });
  await waitForFrames(page, 4);
  const erased = along(await canvasPixels(page));
  const left = erased.filter((colour) => colour !== '0,0,0').length;
  expect(left === 0, `${left} pixels of the wall are left after erasing`);

  await page.keyboard.press('Escape');
  expect((await waitForEnd(page, 1)) === 0, 'the exit status is not 0');
  const text = await consoleText(page);
  for (const line of ['Programmers need food too', 'The Trickleworks Team']) {
    expect(text.includes(line), `the console lacks "${line}"`);
  }
  await closePage(page);
});

const kHelpPages = [
  ' The Trickleworks simulates a water-like substance falling on (or in) objects.',
  'Press a key to see runtime controls...',
  'Controls:\n ESC exit the program',
  'Press a key to find about some cool stuff in here...',
  'Cool stuf: (at least as far as you ask me)',
  '  It WILL happen... eventually...  :)',
];

// The three pages in order, after `from` in the console's text.
function expectHelpPages(text, from) {
  let at = from;
  for (const line of kHelpPages) {
    const found = text.indexOf(line, at);
    expect(found >= 0, `the console lacks "${line}" in its place`);
    at = found + line.length;
  }
  return at;
}

await check('/? shows the three help pages, from the address and from the console', async () => {
  const page = await openPage('arg=%2F%3F');
  await page.focus('#console-input');
  await waitForConsole(page, kHelpPages[1]);
  await page.keyboard.press('Enter');
  await waitForConsole(page, kHelpPages[3]);
  await page.keyboard.press('Enter');
  expect((await waitForEnd(page, 1)) === 1, 'the exit status after help is not 1');
  const first = expectHelpPages(await consoleText(page), 0);

  await page.type('#console-input', '/?');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.runs === '2', kWait);
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  expect((await waitForEnd(page, 2)) === 1, 'the exit status of the second help is not 1');
  expectHelpPages(await consoleText(page), first);
  await closePage(page);
});

await check('a 300-character argument reaches the program as its first 255, as natively', async () => {
  const page = await openPage(`arg=${'a'.repeat(300)}`);
  await waitForEnd(page, 1);
  const text = await consoleText(page);
  expect(text.includes(`Background file: ${'a'.repeat(255)}`), 'the console lacks the 255 characters');
  expect(!text.includes('a'.repeat(256)), 'the page handed over more than 255 characters');
  await closePage(page);
});

await check('opened files go into the program: aa.col, then a background file', async () => {
  const page = await openPage('n=500&speed=0&hold=30');
  await waitForHeld(page, 30, 1);
  const palette = await page.$('#open-palette');
  await palette.uploadFile(path.join(options.work, 'aa.col'));
  await waitForHeld(page, 30, 2);
  let problem = difference(await canvasPixels(page),
                           nativePicture({ count: '500', frame: 30, folder: nativeFiles }));
  expect(problem === null, `with aa.col: ${problem}`);

  const background = await page.$('#open-background');
  await background.uploadFile(path.join(nativeFiles, 'basin.raw'));
  await waitForHeld(page, 30, 3);
  expect((await consoleText(page)).includes('Background file: basin.raw'),
         'the console does not name the background file');
  problem = difference(await canvasPixels(page),
                       nativePicture({ count: '500', argument: 'basin.raw', frame: 30,
                                       folder: nativeFiles }));
  expect(problem === null, `with basin.raw: ${problem}`);
  await closePage(page);
});

// A file far larger than the program reads (sparse: it takes no disk), its
// start the bytes given.
function hugeFile(name, start, size) {
  const file = path.join(options.work, name);
  fs.writeFileSync(file, start);
  fs.truncateSync(file, size);
  return file;
}

await check('a .raw and a .col of gigabytes open as the program reads them: only their start is copied',
            async () => {
  // 2.3 GB: more than the browser hands over in one piece. Their starts are
  // the palette and the scene the native run reads from its folder.
  const palette = hugeFile('huge.col', scenes.palette, 2.3e9);
  const background = hugeFile('native-files/huge.raw', scenes.basin, 2.3e9);
  const page = await openPage('n=500&speed=0&hold=30');
  await waitForHeld(page, 30, 1);
  await (await page.$('#open-palette')).uploadFile(palette);
  await waitForHeld(page, 30, 2);
  let problem = difference(await canvasPixels(page),
                           nativePicture({ count: '500', frame: 30, folder: nativeFiles }));
  expect(problem === null, `with huge.col: ${problem}`);
  await (await page.$('#open-background')).uploadFile(background);
  await waitForHeld(page, 30, 3);
  expect((await consoleText(page)).includes('Background file: huge.raw'), 'the run did not start with huge.raw');
  problem = difference(await canvasPixels(page),
                       nativePicture({ count: '500', argument: 'huge.raw', frame: 30, folder: nativeFiles }));
  expect(problem === null, `with huge.raw: ${problem}`);
  await closePage(page);
  fs.rmSync(background);
});

// The native import's table (tests/hosts/pictures/browser_decoded) holds
// how this browser decoded each picture through the page; the native
// decoder is held to the same pixels there. Here the page is held to them.
await check('the page decodes every picture of the native import table as recorded', async () => {
  const folder = path.join(path.dirname(fileURLToPath(import.meta.url)), '../hosts/pictures/browser_decoded');
  const page = await openPage('n=1&speed=0&hold=2');
  await waitForHeld(page, 2, 1);
  const lines = fs.readFileSync(path.join(folder, 'pixels.txt'), 'utf8').trim().split('\n');
  expect(lines.length > 20, `the table holds ${lines.length} pictures`);
  const differ = [];
  for (const line of lines) {
    const [name, width, height] = line.split(' ');
    const decoded = await page.evaluate(async (text) => {
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      try {
        const { decodePicture } = await import('./site_files.js');
        const picture = await decodePicture(new Blob([bytes]));
        let binary = '';
        for (const byte of picture.rgba) binary += String.fromCharCode(byte);
        return { width: picture.width, height: picture.height, rgba: btoa(binary) };
      } catch {
        return null;
      }
    }, fs.readFileSync(path.join(folder, name)).toString('base64'));
    if (width === 'refused') {
      if (decoded !== null) differ.push(`${name} was decoded, the table has it refused`);
      continue;
    }
    const want = fs.readFileSync(path.join(folder, `${name}.rgba`)).toString('base64');
    if (decoded === null) differ.push(`${name} was refused`);
    else if (`${decoded.width} ${decoded.height}` !== `${width} ${height}`) {
      differ.push(`${name} is ${decoded.width} x ${decoded.height}, the table has ${width} x ${height}`);
    } else if (decoded.rgba !== want) differ.push(`${name}'s pixels differ`);
  }
  expect(differ.length === 0, differ.join('; '));
  await closePage(page);
});

await check('a picture\'s size is read from its header; one too large is refused before it is decoded',
            async () => {
  const page = await openPage('n=1&speed=0&hold=10');
  await waitForHeld(page, 10, 1);
  for (const { name, bytes, width, height } of scenes.oversizedHeaders()) {
    const file = path.join(options.work, name);
    fs.writeFileSync(file, bytes);
    await (await page.$('#open-background')).uploadFile(file);
    await waitForConsole(page, `${name} cannot be made into a scene: the picture is ${width} x ${height} ` +
                               'pixels; a scene is made from at most 16384 on a side and 16777216 in all');
  }
  // Real pictures: the header's size is the size the browser decodes.
  const real = [
    { format: 'PNG', bytes: scenes.bowlPicture() },
    { format: 'GIF', bytes: scenes.twoFrameGif().bytes },
    { format: 'JPEG', bytes: (await browserMadePicture(page, 'image/jpeg')).bytes },
    { format: 'WebP', bytes: (await browserMadePicture(page, 'image/webp')).bytes },
  ];
  for (const { format, bytes } of real) {
    const sizes = await page.evaluate(async (base64) => {
      const { pictureSizeOfHeader } = await import('./picture_header.js');
      const file = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([file]));
      return { stated: pictureSizeOfHeader(file), decoded: { width: bitmap.width, height: bitmap.height } };
    }, Buffer.from(bytes).toString('base64'));
    expect(JSON.stringify(sizes.stated) === JSON.stringify(sizes.decoded),
           `${format}: the header says ${JSON.stringify(sizes.stated)}, decoded ${JSON.stringify(sizes.decoded)}`);
  }
  expect(await page.evaluate(() => document.body.dataset.runs) === '1', 'a refused picture started a run');
  await closePage(page);
});

await check('the test hooks are on the window only with ?test-hooks', async () => {
  const hooks = (page) => page.evaluate(() => Object.keys(window).filter((key) => /^trickleworks/.test(key)));
  const plain = await openPage('n=1');
  await waitForFrames(plain, 2);
  const seen = await hooks(plain);
  expect(seen.length === 0, `the page puts ${seen.join(', ')} on its window`);
  await closePage(plain);
  const tested = await openPage('n=1&test-hooks');
  await waitForFrames(tested, 2);
  expect(JSON.stringify(await hooks(tested)) === '["trickleworksTest"]', `with ?test-hooks: ${await hooks(tested)}`);
  expect(await tested.evaluate(() => window.trickleworksTest.speed()) === 70, 'the hook does not give the pace');
  await closePage(tested);
});

// trickleworks-scene import of a picture: the scene file and the report as
// the page shows it (the lines without the file name and indent).
function nativeImport(picture, native) {
  const out = execFileSync(options['scene-tool'], ['import', picture, native],
                           { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const lines = out.trim().split('\n').map((line) => line.trim());
  lines[0] = lines[0].slice(lines[0].indexOf(': ') + 2);
  return { bytes: fs.readFileSync(native), report: lines.join('\n') };
}

// What only ?test-hooks puts on the page's window: the file a picture made last.
async function pageImport(page) {
  return Buffer.from(await page.evaluate(() => Array.from(window.trickleworksTest.imported)));
}

await check('a PNG picture opened becomes the scene trickleworks-scene import makes', async () => {
  const picture = path.join(options.work, 'bowl.png');
  fs.writeFileSync(picture, scenes.bowlPicture());
  const native = nativeImport(picture, path.join(nativeFiles, 'bowl.raw'));
  expect(/merged by median cut/.test(native.report), `no median cut: ${native.report}`);

  const page = await openPage('n=2000&speed=0&hold=60&test-hooks');
  await waitForHeld(page, 60, 1);
  await (await page.$('#open-background')).uploadFile(picture);
  await waitForHeld(page, 60, 2);
  const text = await consoleText(page);
  expect(text.includes(`bowl.png: ${native.report}`), `the console lacks "bowl.png: ${native.report}"`);
  expect(text.includes('Background file: bowl.raw'), 'the run did not start with bowl.raw');
  expect(native.bytes.equals(await pageImport(page)), 'the page made another bowl.raw');
  const problem = difference(await canvasPixels(page),
                             nativePicture({ count: '2000', argument: 'bowl.raw', frame: 60,
                                             folder: nativeFiles }));
  expect(problem === null, problem);
  await closePage(page);
});

await check('a transparent picture larger than the scene: the same file as the native import', async () => {
  const picture = path.join(options.work, 'ring.png');
  fs.writeFileSync(picture, scenes.ringPicture());
  const native = nativeImport(picture, path.join(nativeFiles, 'ring.raw'));
  expect(/fitted into 267 x 200/.test(native.report) &&
         /the transparent pixels/.test(native.report), `not fitted or not transparent: ${native.report}`);

  const page = await openPage('n=1&speed=0&hold=10&test-hooks');
  await waitForHeld(page, 10, 1);
  await (await page.$('#open-background')).uploadFile(picture);
  await waitForConsole(page, `ring.png: ${native.report}`);
  expect(native.bytes.equals(await pageImport(page)), 'the page made another ring.raw');

  const huge = path.join(options.work, 'huge.png');
  fs.writeFileSync(huge, scenes.makePng(16385, 1, () => [1, 2, 3, 255]));
  await (await page.$('#open-background')).uploadFile(huge);
  await waitForConsole(page, 'huge.png cannot be made into a scene: the picture is 16385 x 1 pixels');
  expect(await page.evaluate(() => document.body.dataset.runs) === '2', 'the run started again');
  // A phone's photo: the page's memory grows to hold it, and it is fitted.
  const photo = await page.evaluate(async () => {
    const canvas = document.createElement('canvas');
    canvas.width = 4000;
    canvas.height = 3000;
    const context = canvas.getContext('2d');
    context.fillStyle = '#6a8';
    context.fillRect(0, 0, 4000, 3000);
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.8));
    let text = '';
    const bytes = new Uint8Array(await blob.arrayBuffer());
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  const photoPath = path.join(options.work, 'photo.jpg');
  fs.writeFileSync(photoPath, Buffer.from(photo, 'base64'));
  await (await page.$('#open-background')).uploadFile(photoPath);
  await waitForConsole(page, 'photo.jpg: a 4000 x 3000 picture, fitted into 267 x 200 by area averaging');
  await waitForHeld(page, 10, 3);
  await closePage(page);
});

await check('the scene menu lists the site\'s scenes and a choice starts it', async () => {
  const page = await openPage('n=1&speed=bad');
  await waitForConsole(page, 'speed=bad: frames per second are 0 (unpaced) to 1000; 70 is used');
  const names = await page.$$eval('#scene-menu option', (items) => items.map((o) => o.value));
  const offered = ['', ...sampleScenes, 'basin', 'shelves'].join();
  expect(sampleScenes.length >= 6 && names.join() === offered, `the menu offers ${names.join()}`);
  await Promise.all([page.waitForNavigation(), page.select('#scene-menu', 'shelves')]);
  expect(new URL(page.url()).searchParams.get('scene') === 'shelves', `the address is ${page.url()}`);
  await waitForConsole(page, 'Background file: scenes/shelves.raw');
  await closePage(page);
});

// The dump's fields the saved scene is made from (docs/replay-format.md).
function readDump(bytes) {
  const value = (index) => bytes.readInt32LE(243809 + 4 * index);
  const count = value(0);
  const particles = Array.from({ length: count }, (_, i) => ({
    x: bytes.readInt16LE(193548 + 2 * i),
    y: bytes.readInt16LE(213550 + 2 * i),
  }));
  return {
    scene: bytes.subarray(12, 12 + kWidth * kHeight),
    registers: bytes.subarray(192012, 192012 + 768),
    particles,
    marker: { x: value(18), y: value(19), under: value(20) },
  };
}

async function downloaded(folder, pattern) {
  for (let tries = 0; tries < 600; ++tries) {
    const name = fs.readdirSync(folder).find((file) => pattern.test(file));
    if (name) return fs.readFileSync(path.join(folder, name));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no download matching ${pattern}`);
}

await check('Save scene and Save picture download the run as it stands', async () => {
  const frame = 25;
  const dumpPath = path.join(options.work, 'saved.dump');
  const script = path.join(options.work, 'saved.txt');
  fs.writeFileSync(script, `type 300\nat ${frame} dump ${dumpPath}\nat ${frame} png ${dumpPath}.png\n`);
  execFileSync(options.replay, [script], { cwd: options.site, stdio: ['ignore', 'ignore', 'inherit'] });
  const dump = readDump(fs.readFileSync(dumpPath));
  const native = readPngPixels(fs.readFileSync(`${dumpPath}.png`)).rgba;

  const page = await openPage(`n=300&speed=0&hold=${frame}`);
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await waitForHeld(page, frame);

  await reach(page, '#save-scene');
  const scene = await downloaded(folder, /^trickleworks-scene-\d{8}-\d{6}\.raw$/);
  expect(scene.length === 800 + kWidth * kHeight, `the scene file has ${scene.length} bytes`);
  expect(scene.subarray(0, 32).every((b) => b === 0), 'the header before the palette is not 0');
  expect(scene.subarray(32, 800).equals(dump.registers), 'the palette is not the registers\'');
  const expected = Buffer.from(dump.scene);
  if (expected[dump.marker.y * kWidth + dump.marker.x] === 70) {
    expected[dump.marker.y * kWidth + dump.marker.x] = dump.marker.under;
  }
  for (const { x, y } of dump.particles) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) expected[y * kWidth + x] = 0;
  }
  const pixels = scene.subarray(800);
  const wrong = pixels.findIndex((value, i) => value !== expected[i]);
  expect(wrong < 0, `scene pixel (${wrong % kWidth}, ${Math.floor(wrong / kWidth)}) is ` +
                    `${pixels[wrong]}, not ${expected[wrong]}`);
  expect(pixels.some((value) => value !== 0), 'the saved scene is empty');

  await reach(page, '#save-picture');
  const picture = readPngPixels(await downloaded(folder, /^trickleworks-\d{8}-\d{6}\.png$/));
  expect(picture.width === 1280 && picture.height === 960,
         `the picture is ${picture.width} x ${picture.height}`);
  let mismatches = 0;
  for (let dy = 0; dy < 960; ++dy) {
    for (let dx = 0; dx < 1280; ++dx) {
      const source = 4 * (Math.floor((dy * kHeight) / 960) * kWidth + Math.floor((dx * kWidth) / 1280));
      const target = 4 * (dy * 1280 + dx);
      for (let c = 0; c < 4; ++c) if (picture.rgba[target + c] !== native[source + c]) ++mismatches;
    }
  }
  expect(mismatches === 0, `${mismatches} components of the saved picture are not the runner's`);
  await closePage(page);
});

// Copy link and Save scene in one task, so both take the scene at the same
// boundary: the link, and the scene file Save scene downloads.
async function linkAndScene(page) {
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.evaluate(() => {
    delete document.body.dataset.link;
    document.getElementById('copy-link').click();
    document.getElementById('save-scene').click();
  });
  await page.waitForFunction(() => document.body.dataset.link !== undefined, kWait);
  const link = await page.evaluate(() => document.body.dataset.link);
  return { link, scene: await downloaded(folder, /^trickleworks-scene-\d{8}-\d{6}\.raw$/) };
}

function sceneDifference(a, b) {
  const differs = [];
  for (let i = 0; i < Math.max(a.length, b.length) && differs.length < 8; ++i) {
    if (a[i] === b[i]) continue;
    differs.push(i < 800 ? `header byte ${i}` : `(${(i - 800) % kWidth}, ${Math.floor((i - 800) / kWidth)})`);
  }
  return `${a.length} and ${b.length} bytes, differing at ${differs.join(', ')}`;
}

await check('Copy link carries the scene: the linked run starts on the very same scene file', async () => {
  // A hand-drawn scene: walls drawn with the pointer in a run of 300.
  const drawing = await openPage('n=300&speed=0');
  await waitForFrames(drawing, 5);
  await drag(drawing, 'left', { x: 40, y: 120 }, { x: 280, y: 150 });
  await drag(drawing, 'left', { x: 60, y: 60 }, { x: 200, y: 30 });
  await waitForFrames(drawing, 5);
  const cases = [{ name: 'hand-drawn', ...(await linkAndScene(drawing)) }];
  await closePage(drawing);
  const drawnUrl = new URL(cases[0].link);
  // The count the run has (300 asked makes 301), which asked again makes the same.
  expect(drawnUrl.searchParams.get('n') === '301', `the link's count: ${drawnUrl.search}`);
  expect(drawnUrl.searchParams.get('speed') === '0', `the link's speed: ${drawnUrl.search}`);
  expect(!drawnUrl.searchParams.has('scene'), 'the link names a sample scene too');
  const walls = cases[0].scene.subarray(800).filter((value) => value !== 0).length;
  expect(walls > 300, `only ${walls} wall pixels were drawn`);
  for (const name of sampleScenes) {
    const page = await openPage(`scene=${name}&n=1001&speed=0&hold=2`);
    await waitForHeld(page, 2);
    cases.push({ name, ...(await linkAndScene(page)) });
    await closePage(page);
  }
  const lengths = [];
  for (const { name, link, scene } of cases) {
    const url = new URL(link);
    const carried = zlib.inflateRawSync(Buffer.from(url.hash.slice('#scene='.length), 'base64url'));
    expect(carried.equals(scene), `${name}: the link carries ${sceneDifference(carried, scene)}`);
    // Before its first frame the linked run shows its file as it is.
    url.searchParams.set('hold', '1');
    const opened = await openPage(url.search.slice(1) + url.hash);
    await waitForHeld(opened, 1);
    const again = (await linkAndScene(opened)).scene;
    expect(again.equals(scene), `${name}: the linked run saved ${sceneDifference(again, scene)}`);
    const text = await consoleText(opened);
    expect(text.includes('Background file: linked-scene.raw'), `${name}: ${text.slice(0, 200)}`);
    const count = url.searchParams.get('n');
    expect((await title(opened)).startsWith(`Trickleworks - ${count} particles`),
           `${name}: the linked run is titled ${await title(opened)}`);
    await closePage(opened);
    lengths.push(`${name} ${link.length - options.url.length}`);
  }
  console.log(`# link lengths beyond the page's address: ${lengths.join(', ')}`);
});

await check('Copy link carries the speed the run has now, as the speed keys and buttons left it', async () => {
  const page = await openPage('n=300');
  await waitForFrames(page, 5);
  await page.focus('#picture');
  await page.keyboard.press('F6');
  await page.waitForFunction(() => document.body.dataset.speed === '140', kWait);
  const faster = new URL((await linkAndScene(page)).link);
  expect(faster.searchParams.get('speed') === '140', `after F6 the link says ${faster.search}`);
  await page.keyboard.press('F5');
  await page.waitForFunction(() => document.body.dataset.speed === '70', kWait);
  const original = new URL((await linkAndScene(page)).link);
  expect(!original.searchParams.has('speed'), `at the original pace the link says ${original.search}`);
  await closePage(page);
});

await check('A link whose scene cannot be read says so in one line and starts nothing', async () => {
  const packed = (bytes) => {
    const deflated = execFileSync('python3', ['-c',
      'import sys, zlib; c = zlib.compressobj(9, zlib.DEFLATED, -15); ' +
      'sys.stdout.buffer.write(c.compress(sys.stdin.buffer.read()) + c.flush())'], { input: bytes });
    return deflated.toString('base64url');
  };
  const fragments = [
    'scene=not*base64', 'scene=AAAA', `scene=${packed(Buffer.alloc(100))}`,
    `scene=${packed(Buffer.alloc(64801))}`, `scene=${packed(Buffer.alloc(10000000))}`, 'elsewhere',
    `scene=${packed(Buffer.alloc(64800)).slice(0, -8)}`,
  ];
  for (const fragment of fragments) {
    const page = await openPage(`n=300#${fragment}`);
    await page.waitForFunction(() => document.body.dataset.state === 'refused', kWait);
    const text = await consoleText(page);
    const lines = text.split('\n').filter((line) => line !== '');
    expect(lines.length === 1 && /^\[This link's scene cannot be used: .*; nothing was started\.\]$/.test(lines[0]),
           `${fragment.slice(0, 30)}: ${text}`);
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(await page.evaluate(() => document.body.dataset.runs === undefined),
           `${fragment.slice(0, 30)}: a run started`);
    await closePage(page);
  }
});

// A capture plays for as long as it was watched, at 70 fps and at 280: at
// most a picture every second frame and 35 a second, none shown under 2 cs
// (browsers show less as 10 cs), the delays adding up to the time recorded.
for (const { speed, frame } of [{ speed: 70, frame: 300 }, { speed: 280, frame: 1400 }]) {
  await check(`Record GIF at ${speed} fps plays at the speed watched, ending on the runner's picture`, async () => {
    const native = nativePicture({ count: 300, frame });
    const page = await openPage(`n=300&speed=${speed}&hold=${frame}`);
    const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await waitForFrames(page, 1);
    await reach(page, '#record-gif');
    const started = Date.now();
    await waitForHeld(page, frame);
    const stopped = Date.now();
    await reach(page, '#record-gif');
    const recorded = (stopped - started) / 10;  // centiseconds
    const gif = await downloaded(folder, /^trickleworks-\d{8}-\d{6}\.gif$/);
    await closePage(page);
    // ImageMagick reads it: every picture 640 x 400.
    const file = path.join(options.work, `page-${speed}.gif`);
    fs.writeFileSync(file, gif);
    const pictures = execFileSync('identify', ['-format', '%W %H %T\n', file]).toString().trim().split('\n')
      .map((line) => line.split(' ').map(Number));
    expect(pictures.length >= 10, `only ${pictures.length} pictures were taken`);
    expect(pictures.every(([w, h]) => w === 640 && h === 400), `sizes: ${pictures.map((p) => p.slice(0, 2))}`);
    const delays = pictures.map(([, , delay]) => delay);
    expect(delays.every((delay) => delay >= 2), `delays under 2 cs: ${delays}`);
    const total = delays.reduce((sum, delay) => sum + delay, 0);
    expect(Math.abs(total - recorded) <= recorded * 0.05 + 3,
           `the delays add up to ${total} cs, the recording took ${recorded} cs`);
    expect(pictures.length <= (recorded / 100) * 35 + 2, `${pictures.length} pictures in ${recorded} cs`);
    console.log(`  ${speed} fps: ${pictures.length} pictures, ${gif.length} bytes, ${total} cs for ${recorded} cs recorded`);
    execFileSync('convert', [file, '-coalesce', `png24:${path.join(options.work, `page-gif-${speed}-%d.png`)}`]);
    const last = readPngPixels(fs.readFileSync(path.join(options.work, `page-gif-${speed}-${pictures.length - 1}.png`)));
    let wrong = 0;
    for (let y = 0; y < 400; ++y) {
      for (let x = 0; x < 640; ++x) {
        const a = 4 * (y * 640 + x);
        const b = 4 * (Math.floor(y / 2) * kWidth + Math.floor(x / 2));
        for (let c = 0; c < 3; ++c) if (last.rgba[a + c] !== native[b + c]) ++wrong;
      }
    }
    expect(wrong === 0, `${wrong} components of the last picture are not the runner's at ${frame}`);
  });
}

// A run that turns gas on, draws a line and presses `then`, up to its hold.
async function drawAndHold(page, frame, then) {
  await waitForFrames(page, 5);
  await page.focus('#picture');
  await page.keyboard.press('KeyG');
  await drag(page, 'left', { x: 50, y: 100 }, { x: 250, y: 110 });
  await page.keyboard.press(then);
  await waitForHeld(page, frame);
}

// The native runner's picture of a script at a boundary, replayed in an empty
// folder (which it leaves empty).
function nativeReplayPicture(script, frame) {
  const empty = fs.mkdtempSync(path.join(options.work, 'empty-'));
  const picture = path.join(options.work, `replayed-${++nativeRuns}.png`);
  fs.writeFileSync(path.join(empty, 'run.txt'), `${script}at ${frame} png ${picture}\n`);
  execFileSync(options.replay, ['run.txt'], { cwd: empty, stdio: ['ignore', 'ignore', 'inherit'] });
  expect(fs.readdirSync(empty).join() === 'run.txt', `the replay wrote ${fs.readdirSync(empty)}`);
  return readPngPixels(fs.readFileSync(picture)).rgba;
}

// The boundary of a script's last key or pointer bytes.
function lastInput(script) {
  const frames = [...script.matchAll(/^at (\d+) (?:key|mouse) [0-9A-F]/gm)].map((m) => Number(m[1]));
  return Math.max(...frames);
}

await check('Save recording: the page\'s run replays natively in an empty folder to the page\'s picture', async () => {
  const frame = 200;
  const page = await openPage(`scene=shelves&n=300&hold=${frame}`);
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await drawAndHold(page, frame, 'KeyG');
  await reach(page, '#save-recording');
  const script = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  const shown = await canvasPixels(page);
  await closePage(page);
  expect(/^file [A-Za-z0-9+/=]+ shelves\.raw$/m.test(script), `no file line: ${script.slice(0, 120)}`);
  expect(/^arg shelves\.raw$/m.test(script), 'the argument is not the carried file');
  expect(/^type 300$/m.test(script), 'the typed count is missing');
  expect(/^at \d+ key 22$/m.test(script) && /^at \d+ mouse /m.test(script), 'keys or pointer missing');
  // Saved long after its last input, it still plays as long as the run had run.
  expect(script.endsWith(`\n# saved at boundary ${frame}\nat ${frame} key\n`),
         `the script does not end where it was saved: ${script.slice(-80)}`);
  expect(lastInput(script) < frame - 50, `the last input is at ${lastInput(script)}`);
  const apart = difference(shown, nativeReplayPicture(script, frame));
  expect(apart === null, `the native replay ends elsewhere: ${apart}`);
});

// ---- the timeline ------------------------------------------------------------

// The script up to boundary `frame`: its lines before the first 'at' line
// past it (what a replay to `frame` reads of it).
function scriptUpTo(script, frame) {
  const lines = script.split('\n');
  const past = lines.findIndex((line) => /^at (\d+) /.test(line) && Number(/^at (\d+)/.exec(line)[1]) > frame);
  return past < 0 ? script : `${lines.slice(0, past).join('\n')}\n`;
}

const timelineState = (page) => page.evaluate(() => {
  const slider = document.getElementById('timeline-slider');
  return {
    back: Number(document.body.dataset.back ?? 0), frame: Number(document.getElementById('picture').dataset.frame),
    min: Number(slider.min), max: Number(slider.max), value: Number(slider.value),
    shown: document.getElementById('timeline-shown').textContent,
    valueText: slider.getAttribute('aria-valuetext'), status: document.getElementById('status').textContent,
  };
});

await check('the timeline by touch: scrubbed back the picture is the run at that moment; drawn there, a new ' +
            'branch; its recording holds only the kept branch and replays natively to the page\'s picture',
            async () => {
  const hold = 700;
  const page = await openPage(`n=300&hold=${hold}`, { viewport: kPhone });
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await waitForFrames(page, 40);
  const area = await page.$eval('#picture', (c) => c.getBoundingClientRect().toJSON());
  const undoneRow = 120;
  const keptRow = 80;
  const undoneY = (await pointAt(page, 0, undoneRow)).y;
  await fingerStroke(page, { x: area.left + 40, y: undoneY }, { x: area.right - 40, y: undoneY });
  await page.waitForFunction(() => Number(document.getElementById('picture').dataset.frame) >= 300, kWait);
  // A touch near the slider's left end: back to near the oldest kept moment,
  // before the first wall.
  const slider = await page.$eval('#timeline-slider', (s) => s.getBoundingClientRect().toJSON());
  expect(slider.height >= 44, `the slider is ${slider.height} px tall`);
  await page.touchscreen.tap(slider.left + 3, slider.top + slider.height / 2);
  await page.waitForFunction(() => Number(document.body.dataset.back ?? 0) > 200, kWait);
  await new Promise((resume) => setTimeout(resume, 300));
  const rewound = await timelineState(page);
  expect(rewound.frame < 40 && rewound.value === rewound.frame && rewound.max - rewound.frame === rewound.back,
         `scrubbed to ${JSON.stringify(rewound)}`);
  expect(/^−\d+\.\d s$/.test(rewound.shown) && rewound.valueText === rewound.shown,
         `the distance back reads ${rewound.shown} / ${rewound.valueText}`);
  expect(rewound.status.includes(rewound.shown), `the status line says ${rewound.status}`);
  const past = await canvasPixels(page);
  await new Promise((resume) => setTimeout(resume, 400));
  expect((await timelineState(page)).frame === rewound.frame, 'the picture moved on while scrubbed back');
  // Drawn there: a new branch from that moment.
  const keptY = (await pointAt(page, 0, keptRow)).y;
  await fingerStroke(page, { x: area.left + 40, y: keptY }, { x: area.right - 40, y: keptY });
  await waitForNotice(page, 'new branch from 00:00');
  await waitForHeld(page, hold);
  // Live, the range reaches the page only a few times a second; on the held
  // picture it is still brought up to the run's now.
  await new Promise((resume) => setTimeout(resume, 400));
  const held = await timelineState(page);
  expect(held.back === 0 && held.max === hold && held.value === hold && held.shown === 'now',
         `held live at ${hold}, the timeline shows ${JSON.stringify(held)}`);
  await reach(page, '#save-recording', 'tap');
  const script = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  const shown = await canvasPixels(page);
  await closePage(page);
  expect(script.includes(`# a new branch from boundary ${rewound.frame} `), 'no note of the branch');
  const firstMouse = Math.min(...[...script.matchAll(/^at (\d+) mouse /gm)].map((m) => Number(m[1])));
  expect(firstMouse >= rewound.frame, `the undone wall's bytes are kept (mouse at ${firstMouse})`);
  const wall = pixel(shown, 0, 100);
  expect(longestRun(shown, keptRow, wall) > 150, 'the wall drawn on the branch is missing');
  expect(longestRun(shown, undoneRow, wall) < 10, 'the undone wall is still there');
  let apart = difference(shown, nativeReplayPicture(script, hold));
  expect(apart === null, `the native replay ends elsewhere: ${apart}`);
  apart = difference(past, nativeReplayPicture(scriptUpTo(script, rewound.frame), rewound.frame));
  expect(apart === null, `the moment scrubbed to is not the run's: ${apart}`);
});

await check('Back held (button) and F8 go back, Forward and F9 go on to now; a tap of Back steps back a frame or so',
            async () => {
  const page = await openPage('n=1001', { viewport: kDesktop });
  await waitForFrames(page, 10);
  await page.focus('#picture');
  await page.keyboard.press('KeyG');
  await page.waitForFunction(() => Number(document.getElementById('picture').dataset.frame) >= 250, kWait);
  await page.keyboard.down('F8');
  await new Promise((resume) => setTimeout(resume, 1000));
  await page.keyboard.up('F8');
  await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('back '), kWait);
  const byKey = await timelineState(page);
  expect(byKey.back > 50 && byKey.back < 250, `F8 held for 1 s went back ${byKey.back} frames`);
  await new Promise((resume) => setTimeout(resume, 300));
  expect((await timelineState(page)).back === byKey.back, 'the picture moved after F8 was let go');
  // Saved there, the recording ends at the moment shown, without the kept future.
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await reach(page, '#save-recording');
  const script = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  expect(script.endsWith(`\nat ${byKey.frame} key\n`), `saved rewound, it ends ${script.slice(-60)}`);
  const apart = difference(await canvasPixels(page), nativeReplayPicture(script, byKey.frame));
  expect(apart === null, `saved rewound, the native replay ends elsewhere: ${apart}`);
  await page.focus('#picture');
  await page.keyboard.press('F9');
  await waitForNotice(page, 'back to the present');
  expect((await timelineState(page)).back === 0, 'F9 did not come back to now');
  // The Back button held with the mouse, then a tap of it.
  const back = await page.$eval('#back-button', (b) => b.getBoundingClientRect().toJSON());
  await page.mouse.move(back.left + back.width / 2, back.top + back.height / 2);
  await page.mouse.down();
  await new Promise((resume) => setTimeout(resume, 1000));
  await page.mouse.up();
  await page.waitForFunction(() => Number(document.body.dataset.back ?? 0) > 50, kWait);
  const byButton = (await timelineState(page)).back;
  // (A tap goes back one frame for each 1/70 s it is held, at least one.)
  await page.mouse.click(back.left + back.width / 2, back.top + back.height / 2);
  await page.waitForFunction((b) => Number(document.body.dataset.back) > b, kWait, byButton);
  await new Promise((resume) => setTimeout(resume, 200));
  const tapped = (await timelineState(page)).back - byButton;
  expect(tapped >= 1 && tapped <= 10, `a tap of Back went back ${tapped} frames`);
  await page.click('#forward-button');
  await page.waitForFunction(() => document.body.dataset.back === '0', kWait);
  const live = await timelineState(page);
  expect(live.shown === 'now' && !live.status.includes('−'), `live, the timeline says ${live.shown}`);
  expect(await page.evaluate(() => document.activeElement.id) === 'picture', 'the picture lost the keyboard');
  await closePage(page);
});

// ---- runs that travel as links ---------------------------------------------

// Copy link to this run: the link it made.
async function copiedRunLink(page) {
  await page.evaluate(() => {
    delete document.body.dataset.link;
    document.getElementById('copy-run-link').click();
  });
  await page.waitForFunction(() => document.body.dataset.link !== undefined, kWait);
  return page.evaluate(() => document.body.dataset.link);
}

const runOfLink = (link) =>
  zlib.inflateRawSync(Buffer.from(new URL(link).hash.slice('#run='.length), 'base64url')).toString('latin1');

async function waitForFrame(page, frame, wait = kWait) {
  await page.waitForFunction((f) => document.getElementById('picture').dataset.frame === String(f), wait, frame);
}

// A script's key and pointer lines, each with its boundary.
const inputLines = (script) => script.split('\n').filter((line) => /^at \d+ (?:key|mouse) [0-9A-F]/.test(line))
  .map((line) => ({ line, frame: Number(/^at (\d+)/.exec(line)[1]) }));

// A recording played and taken over at `frame`, saved: it holds the played
// script's input lines before that boundary as they were and nothing else
// there, none of the played script's from the boundary on, and a note of the
// branch.
function expectTakenOverAt(saved, played, frame) {
  const kept = inputLines(saved);
  const before = inputLines(played).filter((input) => input.frame < frame).map((input) => input.line);
  expect(kept.filter((input) => input.frame < frame).map((input) => input.line).join('|') === before.join('|'),
         `before boundary ${frame} the saved recording is not the played one`);
  const dropped = inputLines(played).filter((input) => input.frame >= frame).map((input) => input.line);
  expect(dropped.length > 0, `the played script has no input from boundary ${frame} on to drop`);
  for (const line of dropped) {
    expect(!kept.some((input) => input.line === line), `the recording's future "${line}" was kept`);
  }
  expect(saved.includes(`# a new branch from boundary ${frame} `), 'no note of the branch');
}

const replayState = (page) => page.evaluate(() => document.body.dataset.replay ?? 'none');

// The slider put at a boundary as a drag puts it.
async function scrubTo(page, frame) {
  await page.$eval('#timeline-slider', (slider, f) => {
    slider.value = String(f);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, frame);
  await waitForFrame(page, frame);
}

// Where the picture stands, a while apart: the same boundary twice when it
// stays still.
async function framesApart(page, milliseconds = 400) {
  const first = await frameOf(page);
  await new Promise((resume) => setTimeout(resume, milliseconds));
  return [first, await frameOf(page)];
}

await check('Copy link to this run: a fresh page plays it to the same picture at the same boundary, gas as gas; ' +
            'stopped there, it is taken over and its recording holds all of it and the stroke after',
            async () => {
  const frame = 300;
  const making = await openPage(`scene=shelves&n=300&speed=140&hold=${frame}`);
  await drawAndHold(making, frame, 'KeyB');
  const shown = await canvasPixels(making);
  const link = await copiedRunLink(making);
  await closePage(making);
  const url = new URL(link);
  expect(url.searchParams.get('speed') === '140' && !url.searchParams.has('n') && !url.searchParams.has('hold'),
         `the link's settings: ${url.search}`);
  // The fragment is the recording, ending where the link was made.
  const script = runOfLink(link);
  expect(/^file [A-Za-z0-9+/=]+ shelves\.raw$/m.test(script) && /^type 300$/m.test(script),
         `the link's script: ${script.slice(0, 120)}`);
  expect(script.endsWith(`\nat ${frame} key\n`), `the link's script ends ${script.slice(-60)}`);
  const native = nativeReplayPicture(script, frame);
  expect(difference(shown, native) === null, `the native replay ends elsewhere: ${difference(shown, native)}`);

  // Played to its end, it stops there, paused, at the picture of the
  // boundary it was made at, and can be taken over: the person plays on
  // after all of the recording.
  const hold = frame + 400;
  url.searchParams.set('hold', String(hold));
  const played = await openPage(url.search.slice(1) + url.hash);
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await played.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await new Promise((r) => setTimeout(r, 4000));
  await waitForFrame(played, frame);
  let apart = difference(await canvasPixels(played), native);
  expect(apart === null, `the played link ends elsewhere: ${apart}`);
  const [was, now] = await framesApart(played);
  const ended = await played.evaluate(() => ({
    state: document.body.dataset.state, takeOver: document.getElementById('take-over').hidden,
    back: document.getElementById('back-button').disabled,
    slider: document.getElementById('timeline-slider').disabled,
  }));
  expect(was === frame && now === frame && await replayState(played) === 'paused' && ended.state === 'running' &&
         !ended.takeOver && !ended.back && !ended.slider, `at its end: ${was}, ${now}, ${JSON.stringify(ended)}`);
  if (process.env.TRICKLEWORKS_WEB_SHOTS) {
    // (Sized only: a viewport that turns touch on reloads the page.)
    for (const viewport of [{ width: kPhone.width, height: kPhone.height }, kDesktop]) {
      await played.setViewport(viewport);
      await new Promise((resume) => setTimeout(resume, 300));
      await played.screenshot({
        path: path.join(process.env.TRICKLEWORKS_WEB_SHOTS, `replay-end-${viewport.width}x${viewport.height}.png`),
      });
    }
  }
  const text = await consoleText(played);
  expect(text.includes('[Playing the run this link carries') && text.includes('Background file: shelves.raw'),
         `the played link's console: ${text.slice(0, 300)}`);
  await reach(played, '#take-over');
  await waitForNotice(played, `live from 00:0${Math.floor((frame - 1) / 70)}`);
  await drag(played, 'left', { x: 30, y: 150 }, { x: 290, y: 160 });
  await waitForHeld(played, hold);
  await reach(played, '#save-recording');
  const saved = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  const playedOn = await canvasPixels(played);
  await closePage(played);
  const lines = (from, to) => inputLines(from).filter((input) => input.frame < to).map((input) => input.line);
  expect(lines(saved, frame).join('|') === lines(script, frame).join('|') && lines(script, frame).length > 0,
         'the saved recording does not hold the whole played one');
  expect(inputLines(saved).some((input) => input.frame >= frame && input.line.includes(' mouse ')) &&
         saved.includes(`# played on live from boundary ${frame} `), 'the stroke after the end is not recorded');
  apart = difference(playedOn, nativeReplayPicture(saved, hold));
  expect(apart === null, `played on after its end, the run replays natively elsewhere: ${apart}`);
  // Held there, it shows the modes its bytes brought.
  url.searchParams.set('hold', String(frame));
  const held = await openPage(url.search.slice(1) + url.hash);
  await waitForHeld(held, frame);
  const status = await held.$eval('#status', (s) => s.textContent);
  expect(/ gas .* boil /.test(status), `the held link's status says "${status}"`);
  expect(difference(await canvasPixels(held), native) === null, 'the held link shows another picture');
  await closePage(held);
});

// ---- a recording played, with the timeline and Take over -----------------

await check('a run link plays with the timeline: scrubbed back while paused it shows the run\'s moment; P pauses ' +
            'and plays on in the page, keys wait for Take over, which goes on live from the moment shown',
            async () => {
  // A run with two strokes and two mode changes, the second ones well after
  // the boundaries the replay is taken over at.
  const making = await openPage('scene=shelves&n=300&speed=280&hold=700');
  await waitForFrames(making, 5);
  await making.focus('#picture');
  await making.keyboard.press('KeyG');
  await drag(making, 'left', { x: 50, y: 100 }, { x: 250, y: 110 });
  await making.waitForFunction(() => Number(document.getElementById('picture').dataset.frame) >= 320, kWait);
  await making.keyboard.press('KeyB');
  await drag(making, 'left', { x: 40, y: 60 }, { x: 280, y: 70 });
  await waitForHeld(making, 700);
  const link = await copiedRunLink(making);
  await closePage(making);
  const played = runOfLink(link);
  const url = new URL(link);
  url.searchParams.set('speed', '70');
  url.searchParams.set('hold', '900');
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const page = await openPage(url.search.slice(1) + url.hash, { viewport: kDesktop });
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.waitForFunction(() => Number(document.getElementById('picture').dataset.frame) >= 220, kWait);
  expect(await replayState(page) === 'playing', 'the link does not say it plays a recording');
  // The slider reaches the recording's last boundary before it was played there.
  const fresh = await timelineState(page);
  expect(fresh.min === 1 && fresh.max === 700 && fresh.value < 700, `fresh, the timeline is ${JSON.stringify(fresh)}`);
  const takeOver = await page.$eval('#take-over', (b) => ({ hidden: b.hidden, height: b.getBoundingClientRect().height }));
  expect(!takeOver.hidden && takeOver.height >= 44, `Take over: ${JSON.stringify(takeOver)}`);
  const status = await page.$eval('#status', (s) => s.textContent);
  expect(status.startsWith('replay · '), `the status says ${status}`);
  if (process.env.TRICKLEWORKS_WEB_SHOTS) {
    await page.screenshot({ path: path.join(process.env.TRICKLEWORKS_WEB_SHOTS, 'replay-1280x800.png') });
  }
  expect(await page.evaluate(onScreen, '#take-over'), 'Take over is not on screen');
  // Paused in the page: the picture stays.
  await page.focus('#picture');
  await page.keyboard.press('KeyP');
  await waitForNotice(page, 'replay paused');
  let [was, now] = await framesApart(page);
  expect(was === now && await replayState(page) === 'paused', `paused, the picture went from ${was} to ${now}`);
  const timeline = await timelineState(page);
  expect(timeline.min === 1 && timeline.max === 700 && timeline.value === now,
         `the timeline spans ${timeline.min} to ${timeline.max} at ${timeline.value}`);
  // Scrubbed ahead of what was played: the recording runs there and the
  // picture is the runner's at that moment, still paused.
  const ahead = 600;
  await scrubTo(page, ahead);
  let apart = difference(await canvasPixels(page), nativeReplayPicture(scriptUpTo(played, ahead), ahead));
  expect(apart === null, `the moment scrubbed ahead to is not the run's: ${apart}`);
  [was, now] = await framesApart(page);
  expect(was === ahead && now === ahead && await replayState(page) === 'paused',
         `paused and scrubbed ahead, the picture went from ${was} to ${now}`);
  // Scrubbed back: the moment as the runner has it, and it stays there.
  const scrubbed = 120;
  await scrubTo(page, scrubbed);
  const past = await canvasPixels(page);
  apart = difference(past, nativeReplayPicture(scriptUpTo(played, scrubbed), scrubbed));
  expect(apart === null, `the moment scrubbed to is not the run's: ${apart}`);
  [was, now] = await framesApart(page);
  expect(was === scrubbed && now === scrubbed, `paused and scrubbed, the picture went from ${was} to ${now}`);
  // A key there reaches nothing and says how to play.
  await page.focus('#picture');
  await page.keyboard.press('KeyF');
  await waitForNotice(page, 'Take over to play from here');
  expect(await frameOf(page) === scrubbed, 'a key moved the picture');
  // Played on from there, along the recording, and paused again before
  // where it had got to.
  await page.keyboard.press('KeyP');
  await waitForNotice(page, 'replay playing');
  await page.waitForFunction((f) => Number(document.getElementById('picture').dataset.frame) >= f, kWait, scrubbed + 40);
  await page.keyboard.press('KeyP');
  await waitForNotice(page, 'replay paused');
  const taken = await frameOf(page);
  expect(taken < 220 && (await timelineState(page)).back > 0, `played on from ${scrubbed}, paused at ${taken}`);
  // Take over by the keyboard, then a stroke of the person's.
  await page.focus('#take-over');
  await page.keyboard.press('Enter');
  await waitForNotice(page, `new branch from 00:0${Math.floor((taken - 1) / 70)}`);
  expect(await replayState(page) === 'none' && await page.$eval('#take-over', (b) => b.hidden),
         'Take over is still offered after the take over');
  await drag(page, 'left', { x: 30, y: 150 }, { x: 290, y: 160 });
  await waitForHeld(page, 900);
  await reach(page, '#save-recording');
  const saved = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  const shown = await canvasPixels(page);
  await closePage(page);
  expectTakenOverAt(saved, played, taken);
  expect(!/^at \d+ key (?:[0-9A-F]{2} )*(?:19|99|21|A1)\b/m.test(saved), 'a key pressed during the replay was recorded');
  expect(/^file [A-Za-z0-9+/=]+ shelves\.raw$/m.test(saved) && /^type 300$/m.test(saved), 'the run\'s start is lost');
  expect(inputLines(saved).some((input) => input.frame > taken && input.line.includes(' mouse ')),
         'the person\'s stroke is not in the recording');
  apart = difference(shown, nativeReplayPicture(saved, 900));
  expect(apart === null, `the taken over run replays natively elsewhere: ${apart}`);
});

// A stroke drawn as a hand draws: a pointer move about every 16 ms.
async function slowStroke(page, from, to, moves) {
  const start = await pointAt(page, from.x, from.y);
  const end = await pointAt(page, to.x, to.y);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down({ button: 'left' });
  for (let i = 1; i <= moves; ++i) {
    const t = i / moves;
    // A wavy line, so that the packets differ as a hand's do.
    const wave = 12 * Math.sin(i / 9);
    await page.mouse.move(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t + wave);
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  await page.mouse.up({ button: 'left' });
}

// On the sample scene whose file packs least well, which the link carries.
await check('a 60 s run\'s link, with 20 s of drawing and three mode changes, is under 8000 characters', async () => {
  const frame = 60 * 70;
  const page = await openPage(`scene=hourglass&n=1001&hold=${frame}`);
  await waitForFrames(page, 5);
  await page.focus('#picture');
  await slowStroke(page, { x: 20, y: 150 }, { x: 300, y: 170 }, 300);
  await page.keyboard.press('KeyG');
  await slowStroke(page, { x: 30, y: 60 }, { x: 160, y: 120 }, 300);
  await page.keyboard.press('KeyF');
  await slowStroke(page, { x: 300, y: 40 }, { x: 170, y: 110 }, 300);
  await page.keyboard.press('KeyG');
  await slowStroke(page, { x: 60, y: 190 }, { x: 260, y: 80 }, 300);
  await waitForHeld(page, frame);
  const shown = await canvasPixels(page);
  const link = await copiedRunLink(page);
  await closePage(page);
  const script = runOfLink(link);
  const packets = (script.match(/^at \d+ mouse /gm) ?? []).length;
  console.log(`# a 60 s run's link: ${link.length} characters (${link.length - options.url.length} beyond the ` +
              `page's address) for a script of ${script.length} bytes with ${packets} pointer lines`);
  expect(packets > 600, `only ${packets} pointer lines were recorded`);
  // Three mode keys pressed: gas, fire, gas (make codes 22 and 21).
  const modeKeys = (script.match(/^at \d+ key (?:[0-9A-F]{2} )*(?:22|21)\b/gm) ?? []).length;
  expect(modeKeys === 3, `${modeKeys} mode keys were recorded`);
  expect(link.length < 8000, `the link has ${link.length} characters`);
  const apart = difference(shown, nativeReplayPicture(script, frame));
  expect(apart === null, `the link's run replays natively elsewhere: ${apart}`);
});

// Fragments a run link cannot be played from: one line each, and the page
// goes on as without a link (the address's count answers the prompt).
const packedRun = (text) => zlib.deflateRawSync(Buffer.from(text)).toString('base64url');
const kHostileRuns = [
  { name: 'not base64url', fragment: 'run=not*base64', why: 'it is not base64url text' },
  { name: 'empty', fragment: 'run=', why: 'it is not base64url text' },
  { name: 'not deflate', fragment: 'run=AAAA', why: 'it is not deflate-raw data' },
  { name: 'cut short', fragment: `run=${packedRun('type 300\nat 3 key 22\nat 9 key A2\n'.repeat(20)).slice(0, -12)}`,
    why: 'it is not deflate-raw data' },
  { name: 'a deflate bomb', fragment: `run=${zlib.deflateRawSync(Buffer.alloc(65 * 1024 * 1024, 0x0a)).toString('base64url')}`,
    why: 'it unpacks to more than the 64 MiB' },
  { name: 'too long', fragment: `run=${'A'.repeat(1100000)}`, why: 'its 1100000 characters are too many' },
  { name: 'a bad line', fragment: `run=${packedRun('type 300\nat 3 key zz\n')}`, why: 'line 2: ' },
  { name: 'lines going back', fragment: `run=${packedRun('at 9 key 01\nat 4 key 01\n')}`, why: 'line 2: ' },
  { name: 'a file line after an at line', fragment: `run=${packedRun('at 9 key 01\nfile aGk= x\n')}`, why: 'line 2: ' },
];
await check('a run link that cannot be played says why in one line, and the page goes on as without it', async () => {
  for (const c of kHostileRuns) {
    const page = await openPage(`n=300#${c.fragment}`);
    await waitForTitle(page, /301 particles/);
    const notes = (await consoleText(page)).split('\n').filter((line) => line.startsWith('['));
    expect(notes.length === 1 && notes[0].startsWith(`[This link's run cannot be played: ${c.why}`) &&
           notes[0].endsWith('; the page starts as without it.]'), `${c.name}: ${notes.join(' | ')}`);
    expect(await page.evaluate(() => document.body.dataset.playing === undefined), `${c.name}: it plays`);
    await closePage(page);
  }
});

// The longest the page's own timer waits for its turn, from watchWaits on
// to longestWait: how long the tab did not answer.
async function watchWaits(page) {
  await page.evaluate(() => {
    window.longestWait = 0;
    let last = performance.now();
    window.waiting = setInterval(() => {
      const now = performance.now();
      window.longestWait = Math.max(window.longestWait, now - last);
      last = now;
    }, 5);
  });
}

const longestWait = (page) => page.evaluate(() => {
  clearInterval(window.waiting);
  return window.longestWait;
});

await check('Open recording plays a script in the page, paced, to the runner\'s picture; one with its own Esc ends ' +
            'there; one put far ahead runs there in turns', async () => {
  const frame = 120;
  // A script with a file of its own, a line drawn with the cursor keys and
  // Space, and gas mode; its last line is at the boundary compared.
  const lines = [
    `file ${Buffer.from(scenes.basin).toString('base64')} my basin.raw`, 'arg my basin.raw', 'type 500',
    'at 10 key 39 4D', 'at 40 key CD B9', 'at 60 key 22', 'at 61 key A2',
    `at ${frame} png ${path.join(options.work, 'opened.png')}`,
  ];
  const script = path.join(options.work, 'opened.txt');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const empty = fs.mkdtempSync(path.join(options.work, 'empty-'));
  execFileSync(options.replay, [script], { cwd: empty, stdio: ['ignore', 'ignore', 'inherit'] });
  const native = readPngPixels(fs.readFileSync(path.join(options.work, 'opened.png'))).rgba;

  let page = await openPage(`hold=${frame}`);
  await waitForConsole(page, 'Amount of moleculae');
  const bad = path.join(options.work, 'bad-recording.txt');
  fs.writeFileSync(bad, 'type 1\nat 3 key zz\n');
  await (await page.$('#open-recording')).uploadFile(bad);
  await waitForConsole(page, 'bad-recording.txt cannot be played: line 2:');
  expect(await page.evaluate(() => document.body.dataset.runs === '1'), 'a bad script started a run');
  await (await page.$('#open-recording')).uploadFile(script);
  await waitForHeld(page, frame, 2);
  const text = await consoleText(page);
  expect(text.includes('Background file: my basin.raw'), `the script's file was not used: ${text}`);
  const apart = difference(await canvasPixels(page), native);
  expect(apart === null, `the page ends elsewhere than the runner: ${apart}`);
  // A recording whose own Esc ends its run ends there, as the run it
  // recorded did, and does not stop to be taken over.
  const escaping = path.join(options.work, 'escaping.txt');
  fs.writeFileSync(escaping, 'type 300\nat 20 key 22\nat 21 key A2\nat 40 key 01\n');
  await (await page.$('#open-recording')).uploadFile(escaping);
  expect(await waitForEnd(page, 3) === 0 && await frameOf(page) === 40, 'the recording\'s Esc did not end its run');
  await closePage(page);
  // Put far ahead of what was played, the page runs there in turns: its own
  // timer keeps its pace, and the picture is the runner's there.
  const long = path.join(options.work, 'long-recording.txt');
  const longScript = 'type 10000\nat 30 key 22\nat 31 key A2\nat 9000 key\n';
  fs.writeFileSync(long, longScript);
  page = await openPage('n=1');
  await waitForFrames(page, 2);
  await (await page.$('#open-recording')).uploadFile(long);
  await page.waitForFunction(() => document.body.dataset.runs === '2' &&
    Number(document.getElementById('picture').dataset.frame) >= 2, kWait);
  await page.focus('#picture');
  await page.keyboard.press('KeyP');
  await waitForNotice(page, 'replay paused');
  await watchWaits(page);
  const far = 6000;
  await scrubTo(page, far);
  const longest = await longestWait(page);
  expect(longest < 250, `running ahead, the page did not answer for ${longest.toFixed(0)} ms`);
  const farApart = difference(await canvasPixels(page), nativeReplayPicture(scriptUpTo(longScript, far), far));
  expect(farApart === null, `run ahead, the picture is not the runner's: ${farApart}`);
  await closePage(page);
});

await check('Open recording by touch on a phone: the timeline, Pause and Take over on screen upright and turned; ' +
            'taken over at the moment scrubbed to, the saved recording keeps its file and replays natively',
            async () => {
  const lines = [
    `file ${Buffer.from(scenes.basin).toString('base64')} my basin.raw`, 'arg my basin.raw', 'type 500',
    'at 10 key 39 4D', 'at 40 key CD B9', 'at 110 key 22', 'at 111 key A2', 'at 200 key 21', 'at 201 key A1',
    'at 400 key',
  ];
  const played = lines.join('\n') + '\n';
  const script = path.join(options.work, 'taken-over.txt');
  fs.writeFileSync(script, played);
  const hold = 700;
  const page = await openPage(`hold=${hold}`, { viewport: kPhone });
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await waitForConsole(page, 'Amount of moleculae');
  expect(await page.$eval('#take-over', (b) => b.hidden), 'Take over is offered without a recording');
  await (await page.$('#open-recording')).uploadFile(script);
  await page.waitForFunction(() => document.body.dataset.runs === '2' &&
    Number(document.getElementById('picture').dataset.frame) >= 150, kWait);
  expect(await replayState(page) === 'playing', 'the recording does not say it plays');
  await reach(page, 'button[data-code="KeyP"]', 'tap');
  await waitForNotice(page, 'replay paused');
  const shots = process.env.TRICKLEWORKS_WEB_SHOTS;
  for (const viewport of [{ width: 844, height: 390, hasTouch: true, isMobile: true }, kPhone]) {
    await page.setViewport(viewport);
    await new Promise((resume) => setTimeout(resume, 300));
    if (shots) await page.screenshot({ path: path.join(shots, `replay-${viewport.width}x${viewport.height}.png`) });
    const box = await page.$eval('#take-over', (b) => b.getBoundingClientRect().toJSON());
    expect(await page.evaluate(onScreen, '#take-over') && box.height >= 44 && box.width >= 44,
           `at ${viewport.width} px Take over is at ${JSON.stringify(box)}`);
    expect(await page.evaluate(onScreen, '#picture'), `at ${viewport.width} px the picture is not on screen`);
  }
  // A touch on the slider's first part (it spans the whole recording): the
  // replay shows that moment, and paused it stays there.
  const slider = await page.$eval('#timeline-slider', (s) => s.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(slider.left + slider.width * 0.15, slider.top + slider.height / 2);
  await page.waitForFunction(() => Number(document.body.dataset.back ?? 0) > 50, kWait);
  await new Promise((resume) => setTimeout(resume, 300));
  const [scrubbed, still] = await framesApart(page);
  expect(scrubbed === still && scrubbed > 1 && scrubbed < 110, `scrubbed to ${scrubbed}, then ${still}`);
  let apart = difference(await canvasPixels(page), nativeReplayPicture(scriptUpTo(played, scrubbed), scrubbed));
  expect(apart === null, `the moment scrubbed to is not the recording's: ${apart}`);
  // A finger on the picture reaches nothing; Take over, tapped, plays from there.
  const area = await page.$eval('#picture', (c) => c.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(area.left + area.width / 2, area.top + area.height / 2);
  await waitForNotice(page, 'Take over to play from here');
  expect(await frameOf(page) === scrubbed, 'a touch moved the picture');
  await page.tap('#take-over');
  await waitForNotice(page, `new branch from 00:0${Math.floor((scrubbed - 1) / 70)}`);
  const y = area.top + area.height * 0.3;
  await fingerStroke(page, { x: area.left + 30, y }, { x: area.right - 30, y });
  await waitForHeld(page, hold, 2);
  await reach(page, '#save-recording', 'tap');
  const saved = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  const shown = await canvasPixels(page);
  await closePage(page);
  expect(saved.includes(`\n${lines[0]}\n`) && /^arg my basin\.raw$/m.test(saved) && /^type 500$/m.test(saved),
         `the recording's start is lost: ${saved.slice(0, 80)}`);
  expectTakenOverAt(saved, played, scrubbed);
  expect(inputLines(saved).some((input) => input.frame >= scrubbed && input.line.includes(' mouse ')),
         'the finger\'s stroke is not in the recording');
  apart = difference(shown, nativeReplayPicture(saved, hold));
  expect(apart === null, `the taken over recording replays natively elsewhere: ${apart}`);
});

// A recording of `files` file lines (each name compared with the others),
// `megabytes` of comment lines, then the count: what costs the reading time
// and nothing else.
function largeRecording(name, { files = 0, megabytes }) {
  const line = `# ${'x'.repeat(97)}\n`;
  const file = path.join(options.work, name);
  const named = Array.from({ length: files }, (_, i) => `file aGk= f${i}\n`).join('');
  fs.writeFileSync(file, named + line.repeat((megabytes * 1024 * 1024) / line.length) + 'type 700\n');
  return file;
}

await check('a large recording (50,000 file lines, 40 MiB) is read in pieces: the tab answers, says how far it got',
            async () => {
  const script = largeRecording('large-recording.txt', { files: 50000, megabytes: 40 });
  const size = fs.statSync(script).size;
  const shownSize = (size / (1024 * 1024)).toFixed(1);
  const page = await openPage('n=1');
  await waitForFrames(page, 2);
  await watchWaits(page);
  await (await page.$('#open-recording')).uploadFile(script);
  // The status's figure is seen part of the way, as each piece is read.
  await page.waitForFunction((total, mebibytes) => {
    const read = Number(document.body.dataset.reading ?? 0);
    return read > 0 && read < total && new RegExp(`^Reading large-recording\\.txt: [0-9.]+ of ${mebibytes} MiB$`)
      .test(document.getElementById('status').textContent);
  }, { ...kWait, polling: 'mutation' }, size, shownSize);
  await waitForConsole(page, 'Playing large-recording.txt');
  await page.waitForFunction(() => document.body.dataset.runs === '2', kWait);
  const longest = await longestWait(page);
  expect(longest < 250, `the page did not answer for ${longest.toFixed(0)} ms while it read`);
  await closePage(page);
});

await check('a recording that changes while it is read: one line, and no run', async () => {
  const script = largeRecording('changing-recording.txt', { megabytes: 60 });
  const page = await openPage('n=1');
  await waitForFrames(page, 2);
  const session = await page.createCDPSession();
  // Slowed down, so that the file changes while the page is still at it.
  await session.send('Emulation.setCPUThrottlingRate', { rate: 20 });
  await (await page.$('#open-recording')).uploadFile(script);
  await page.waitForFunction(() => document.body.dataset.reading !== undefined, { ...kWait, polling: 'mutation' });
  fs.appendFileSync(script, 'type 1\n');
  fs.utimesSync(script, new Date(), new Date(Date.now() + 60000));
  await waitForConsole(page, 'changing-recording.txt cannot be played: the browser cannot read the file (NotReadableError');
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const notes = (await consoleText(page)).split('\n').filter((line) => line.includes('changing-recording.txt'));
  expect(notes.length === 1, `the page said: ${notes.join(' | ')}`);
  expect(await page.evaluate(() => document.body.dataset.runs) === '1', 'a recording it could not read started a run');
  await closePage(page);
});

// ---- phones, the command bar, links that fail, pictures, offline -----------

const button = (code) => `button[data-code="${code}"]`;
const pressed = (page, code) => page.$eval(button(code), (b) => b.getAttribute('aria-pressed'));

async function waitForPressed(page, code, state) {
  await page.waitForFunction(
    (selector, s) => document.querySelector(selector)?.getAttribute('aria-pressed') === s,
    kWait, button(code), String(state));
}

// A finger's stroke across the picture, from and to page coordinates.
async function fingerStroke(page, from, to, steps = 30) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps,
                                     from.y + ((to.y - from.y) * i) / steps);
  }
  await page.touchscreen.touchEnd();
}

// The longest run of `colour` along picture row y, in picture pixels.
function longestRun(rgba, y, colour) {
  let longest = 0;
  let run = 0;
  for (let x = 0; x < kWidth; ++x) {
    run = pixel(rgba, x, y) === colour ? run + 1 : 0;
    longest = Math.max(longest, run);
  }
  return longest;
}

await check('a finger draws along a whole 150 px stroke, erases by the switch, and the page stays',
            async () => {
  const page = await openPage('n=1', { viewport: kPhone });
  await waitForFrames(page, 3);
  await reach(page, button('KeyP'), 'tap');
  await waitForTitle(page, /paused$/);
  const before = await canvasPixels(page);
  const wall = pixel(before, 0, 100);  // the frame's colour
  const row = 150;
  const area = await page.$eval('#picture', (c) => c.getBoundingClientRect().toJSON());
  const y = (await pointAt(page, 0, row)).y;
  const from = { x: area.left + 60, y };
  await fingerStroke(page, from, { x: from.x + 150, y });
  await waitForFrames(page, 4);
  const drawn = longestRun(await canvasPixels(page), row, wall);
  const drawnCss = (drawn * area.width) / kWidth;
  expect(drawnCss >= 140, `the 150 px stroke drew ${drawn} picture pixels, ${drawnCss.toFixed(1)} px`);

  await page.tap('#draw-mode');
  expect(await page.$eval('#draw-mode', (b) => b.dataset.mode) === 'erase', 'the switch does not show erasing');
  await fingerStroke(page, { x: from.x - 10, y }, { x: from.x + 160, y });
  await waitForFrames(page, 4);
  // Within the stroke: where the finger is lifted the cursor marker keeps
  // the pixel that was under it, as with a mouse.
  const erased = await canvasPixels(page);
  const first = Math.ceil(((from.x - area.left) * kWidth) / area.width);
  const left = Array.from({ length: drawn - 4 }, (_, i) => pixel(erased, first + 2 + i, row))
    .filter((colour) => colour === wall).length;
  expect(left === 0, `${left} pixels of the wall are left after erasing with a finger`);
  expect(page.navigations === 0 && new URL(page.url()).search === '?n=1',
         `the page navigated ${page.navigations} times, to ${page.url()}`);
  await closePage(page);
});

// Everything on the page within the screen's width; text at least 14 px; on
// a touch screen, buttons at least 44 px high.
function layoutProblems(touch) {
  const width = document.documentElement.clientWidth;
  const problems = [];
  if (document.documentElement.scrollWidth > width) {
    problems.push(`the page is ${document.documentElement.scrollWidth} px wide`);
  }
  for (const element of document.querySelectorAll('body *')) {
    const box = element.getBoundingClientRect();
    if (box.width === 0 || getComputedStyle(element).display === 'none') continue;
    const name = element.id ? `#${element.id}` : element.tagName.toLowerCase();
    if (box.left < -0.5 || box.right > width + 0.5) {
      problems.push(`${name} spans ${box.left.toFixed(0)}..${box.right.toFixed(0)}`);
    }
    const hasText = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    const size = parseFloat(getComputedStyle(element).fontSize);
    if (hasText && size < 14) problems.push(`${name} has ${size} px text`);
    const target = 'button, select, .button, input:not([type="checkbox"]), label:has(> [type="checkbox"])';
    if (touch && element.matches(target) && box.height < 44) {
      problems.push(`${name} is ${box.height.toFixed(0)} px high`);
    }
  }
  return problems.slice(0, 5);
}

await check('the page fits 320 to 2560 px wide, the console\'s long lines wrapped', async () => {
  const kScreens = [
    { width: 320, height: 640, hasTouch: true, isMobile: true },
    kPhone,
    { width: 768, height: 1024, hasTouch: true, isMobile: true },
    kDesktop,
    { width: 2560, height: 1440 },
  ];
  for (const viewport of kScreens) {
    const page = await openPage('n=300', { viewport });
    await waitForFrames(page, 3);
    await waitForConsole(page, '─────');  // the banner's rule line is there
    const problems = await page.evaluate(layoutProblems, viewport.hasTouch === true);
    expect(problems.length === 0, `at ${viewport.width} x ${viewport.height}: ${problems.join('; ')}`);
    const picture = await page.$eval('#picture', (c) => c.getBoundingClientRect().width);
    const besides = await page.evaluate(() => {
      const p = document.getElementById('screen').getBoundingClientRect();
      const c = document.getElementById('console').getBoundingClientRect();
      return c.left >= p.right;
    });
    expect(picture >= Math.min(viewport.width - 40, 0.5 * viewport.width),
           `at ${viewport.width} px the picture is only ${picture} px wide`);
    expect(besides === viewport.width >= 1280, `at ${viewport.width} px the console is ` +
           (besides ? 'beside' : 'below') + ' the picture');
    await closePage(page);
  }
});

// The whole of an element's box inside the viewport (none of it scrolled away or cut).
function onScreen(selector) {
  const box = document.querySelector(selector).getBoundingClientRect();
  return box.width > 0 && box.left >= -0.5 && box.top >= -0.5 && box.right <= innerWidth + 0.5 &&
    box.bottom <= innerHeight + 0.5;
}

// The screens a link is opened on: phones upright and turned, a laptop, a large screen.
const kFiveScreens = [
  { width: 320, height: 568, hasTouch: true, isMobile: true },
  kPhone,
  { width: 844, height: 390, hasTouch: true, isMobile: true },
  kDesktop,
  { width: 2560, height: 1440 },
];

await check('at five sizes the whole picture, the header and the row of main actions are on screen; More opens on screen',
            async () => {
  // TRICKLEWORKS_WEB_SHOTS=DIR keeps a screenshot of each, to look at.
  const shots = process.env.TRICKLEWORKS_WEB_SHOTS;
  for (const viewport of kFiveScreens) {
    const size = `${viewport.width} x ${viewport.height}`;
    const page = await openPage('n=1001&scene=funnel', { viewport });
    await waitForFrames(page, 30);
    const seen = await page.evaluate(() => {
      const whole = (element) => {
        const box = element.getBoundingClientRect();
        return box.width > 0 && box.left >= -0.5 && box.top >= -0.5 && box.right <= innerWidth + 0.5 &&
          box.bottom <= innerHeight + 0.5;
      };
      const actions = [...document.querySelectorAll('#actions > button')].filter((b) => !b.hidden);
      const canvas = document.getElementById('picture').getBoundingClientRect();
      const row = document.getElementById('actions').getBoundingClientRect();
      return {
        picture: whole(document.getElementById('picture')), header: whole(document.querySelector('header')),
        actions: actions.filter((b) => !whole(b)).map((b) => b.textContent),
        names: actions.map((b) => b.textContent.trim()),
        beside: row.left >= canvas.right, under: row.top >= canvas.bottom,
      };
    });
    expect(seen.picture && seen.header, `at ${size} the picture or the header is not whole on screen`);
    expect(seen.actions.length === 0, `at ${size} these actions are off screen: ${seen.actions.join(', ')}`);
    expect(['Drawing', 'Pause', 'Reset', 'Gas', 'Fire', 'Back', 'Share', 'Fullscreen', 'More']
      .every((name) => seen.names.includes(name)), `at ${size} the row holds ${seen.names.join(', ')}`);
    // Sideways the actions are beside the picture, else under it.
    const sideways = viewport.width > viewport.height && viewport.height < 560;
    expect(sideways ? seen.beside : seen.under, `at ${size} the actions are not ${sideways ? 'beside' : 'under'} the picture`);
    if (shots) await page.screenshot({ path: path.join(shots, `page-${viewport.width}x${viewport.height}.png`) });
    // Back, the ninth action, fits: all of the row on screen, no button's
    // picture cut; and the timeline is whole on screen too.
    const cutOrOff = await page.evaluate(() => {
      const row = document.getElementById('actions');
      const cut = [...row.children].filter((b) => !b.hidden).filter((b) => {
        const box = b.getBoundingClientRect();
        const icon = b.querySelector('svg').getBoundingClientRect();
        return box.right > innerWidth + 0.5 || box.bottom > innerHeight + 0.5 || icon.left < box.left ||
          icon.right > box.right;
      }).map((b) => b.id || b.dataset.code);
      const timeline = document.getElementById('timeline').getBoundingClientRect();
      if (timeline.bottom > innerHeight + 0.5 || timeline.right > innerWidth + 0.5 || timeline.width === 0) {
        cut.push('timeline');
      }
      return cut;
    });
    expect(cutOrOff.length === 0, `at ${size} the row with Back cuts ${cutOrOff.join(', ')}`);
    await page.click('#more-button');
    const more = await page.evaluate(onScreen, '#more');
    expect(more, `at ${size} the More panel is not whole on screen`);
    if (shots) await page.screenshot({ path: path.join(shots, `page-${viewport.width}x${viewport.height}-more.png`) });
    await page.click('#share-button');
    expect(await page.evaluate(onScreen, '#share-menu') && await page.$eval('#more', (m) => m.hidden),
           `at ${size} the Share menu is not on screen, or More stayed open`);
    await closePage(page);
  }
});

await check('a failed import shows a message over the picture until dismissed; a report goes by itself',
            async () => {
  const page = await openPage('n=301&speed=0&hold=10', { viewport: kPhone });
  await waitForHeld(page, 10, 1);
  const huge = path.join(options.work, 'too-wide.png');
  fs.writeFileSync(huge, scenes.makePng(16385, 1, () => [1, 2, 3, 255]));
  await (await page.$('#open-background')).uploadFile(huge);
  const problem = '.message.problem';
  await page.waitForSelector(problem, kWait);
  const shown = async () => page.evaluate((selector) => {
    const message = document.querySelector(selector);
    if (!message) return null;
    const m = message.getBoundingClientRect();
    const s = document.getElementById('screen').getBoundingClientRect();
    return {
      text: message.textContent, role: message.getAttribute('role'),
      live: message.closest('[aria-live]')?.getAttribute('aria-live'),
      over: m.top >= s.top && m.bottom <= s.bottom && m.left >= s.left && m.right <= s.right,
    };
  }, problem);
  const first = await shown();
  expect(first.text.includes('too-wide.png cannot be made into a scene: the picture is 16385 x 1 pixels'),
         `the message says "${first.text}"`);
  expect(first.over && first.role === 'alert' && first.live === 'polite',
         `the message is not over the picture or not announced: ${JSON.stringify(first)}`);
  await new Promise((resolve) => setTimeout(resolve, 6000));
  expect((await shown()) !== null, 'the problem went before it was dismissed');
  await page.tap(`${problem} .dismiss`);
  expect((await shown()) === null, 'the dismissed problem is still shown');
  // A report (a picture imported) says what was made of it, then goes.
  const bowl = path.join(options.work, 'bowl-message.png');
  fs.writeFileSync(bowl, scenes.bowlPicture());
  await (await page.$('#open-background')).uploadFile(bowl);
  await page.waitForFunction(() => [...document.querySelectorAll('.message:not(.problem)')]
    .some((m) => m.textContent.includes('bowl-message.png: a ')), kWait);
  await page.waitForFunction(() => document.querySelectorAll('.message').length === 0, kWait);
  expect((await consoleText(page)).includes('too-wide.png cannot be made into a scene'), 'the console lacks the problem');
  await closePage(page);
});

await check('after End the picture is scrolled back into view with Run again over it', async () => {
  const page = await openPage('n=301', { viewport: kPhone });
  await waitForFrames(page, 3);
  await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  expect(!(await page.evaluate(onScreen, '#picture')), 'the page did not scroll the picture away to begin with');
  await page.focus('#picture');
  await page.keyboard.press('Escape');
  await waitForEnd(page, 1);
  await page.waitForFunction(onScreen, kWait, '#picture');
  const again = await page.evaluate(() => {
    const a = document.getElementById('run-again').getBoundingClientRect();
    const s = document.getElementById('screen').getBoundingClientRect();
    return a.top >= s.top && a.bottom <= s.bottom;
  });
  expect(again && await page.evaluate(onScreen, '#run-again'), 'Run again is not over the picture, on screen');
  await page.tap('#run-again');
  await page.waitForFunction(() => document.body.dataset.runs === '2', kWait);
  await closePage(page);
});

// What the page kept in the browser's storage, its scene as bytes.
async function keptState(page) {
  const text = await page.evaluate(() => localStorage.getItem('trickleworks-kept'));
  expect(text !== null, 'the page kept nothing');
  const kept = JSON.parse(text);
  return { ...kept, scene: Buffer.from(kept.scene, 'base64url') };
}

await check('a reload offers the kept scene; carried on, the count and modes come back; Clear walls drops the drawing',
            async () => {
  const page = await openPage('scene=basin&n=300&speed=0', { keep: true });
  await waitForFrames(page, 5);
  await page.evaluate(() => localStorage.clear());
  const basin = (await linkAndScene(page)).scene.subarray(800);  // the walls before any are drawn
  await drag(page, 'left', { x: 40, y: 60 }, { x: 280, y: 70 });
  await page.focus('#picture');
  await page.keyboard.press('KeyG');
  await waitForTitle(page, /301 particles - gas$/);
  await waitForFrames(page, 3);
  // Left: the page keeps what it shows; opened again plainly, it offers it.
  await page.goto(`${options.url}?test-hooks`);
  await page.waitForSelector('#kept-offer:not([hidden])', kWait);
  const offer = await page.evaluate(() => {
    const canvas = document.getElementById('kept-picture');
    const data = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 0) lit += 1;
    return { question: document.getElementById('kept-question').textContent, lit,
             about: document.getElementById('kept-about').textContent, runs: document.body.dataset.runs };
  });
  expect(offer.question === 'Carry on where you left off?' && offer.lit > 1000 && offer.runs === undefined,
         `the offer: ${JSON.stringify(offer)}`);
  expect(offer.about.includes('301 particles'), `the offer says "${offer.about}"`);
  const kept = await keptState(page);
  const drawnWalls = kept.scene.subarray(800).filter((v, i) => v !== basin[i]).length;
  expect(drawnWalls > 200, `the kept scene holds ${drawnWalls} pixels more than the basin`);
  await page.click('#kept-carry-on');
  await waitForTitle(page, /301 particles - gas$/);
  expect(await page.evaluate(() => document.body.dataset.speed) === '0', 'the kept speed (unpaced) is not the run\'s');
  expect((await consoleText(page)).includes('Background file: linked-scene.raw'), 'the run is not on the kept scene');
  // Clear walls: the run again on the basin, without what was drawn.
  await reach(page, '#clear-walls');
  await page.waitForFunction(() => document.body.dataset.runs === '2', kWait);
  await waitForConsole(page, 'Background file: scenes/basin.raw');
  await waitForFrames(page, 3);
  const cleared = (await linkAndScene(page)).scene;
  const left = cleared.subarray(800).filter((v, i) => v !== basin[i]).length;
  expect(left === 0, `${left} pixels of the scene after Clear walls are not the basin's`);
  await closePage(page);
});

await check('carrying on restores the kept scene byte for byte: the runner\'s picture of it', async () => {
  const page = await openPage('n=500&speed=0', { keep: true });
  await waitForFrames(page, 5);
  await page.evaluate(() => localStorage.clear());
  await drag(page, 'left', { x: 30, y: 150 }, { x: 290, y: 120 });
  await drag(page, 'left', { x: 100, y: 40 }, { x: 220, y: 90 });
  await waitForFrames(page, 3);
  await page.goto(`${options.url}?hold=1`);
  await page.waitForSelector('#kept-offer:not([hidden])', kWait);
  const kept = await keptState(page);
  expect(kept.count === '501', `the kept count is ${kept.count}`);
  fs.writeFileSync(path.join(nativeFiles, 'kept.raw'), kept.scene);
  await page.click('#kept-carry-on');
  await waitForHeld(page, 1);
  const problem = difference(await canvasPixels(page),
                             nativePicture({ count: '501', argument: 'kept.raw', frame: 1, folder: nativeFiles }));
  expect(problem === null, problem);
  const again = (await linkAndScene(page)).scene;
  expect(again.equals(kept.scene), `the carried-on run saved ${sceneDifference(again, kept.scene)}`);
  await closePage(page);
});

// Stored data the page cannot use: said over the picture, forgotten, and the page asks afresh.
const kBadKept = [
  { name: 'not JSON', value: '{"version":1,', says: 'it is not what this page stores' },
  { name: 'a short scene', value: JSON.stringify({ version: 1, scene: 'AAAA', baseName: null, base: null, count: '1',
                                                   speed: 70, flags: [], square: false }),
    says: 'it is not a scene file of 64800 bytes' },
  { name: 'oversized', value: 'x'.repeat(300000), says: 'its 300000 characters are too many' },
];

await check('bad or oversized kept data is ignored with a message; a full storage is said once', async () => {
  for (const c of kBadKept) {
    const page = await openPage('n=1', { keep: true });
    await waitForFrames(page, 2);
    await page.evaluate((value) => {
      // The run goes on keeping: kept no more, so the bad value stays.
      Storage.prototype.setItem.call(localStorage, 'trickleworks-kept', value);
      Storage.prototype.setItem = () => {};
    }, c.value);
    await page.goto(`${options.url}?speed=0`);
    await page.waitForSelector('#count-form:not([hidden])', kWait);
    const said = await page.$eval('#messages', (m) => m.textContent);
    expect(said.includes(`The scene kept from last time is ignored: ${c.says}.`), `${c.name}: the page said "${said}"`);
    expect(await page.evaluate(() => localStorage.getItem('trickleworks-kept')) === null, `${c.name}: not forgotten`);
    await closePage(page);
  }
  const page = await openPage('n=1&speed=0');
  await waitForFrames(page, 3);
  await page.evaluate(() => {
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
    for (let i = 0; i < 3; ++i) window.dispatchEvent(new PageTransitionEvent('pagehide'));
  });
  const said = (await consoleText(page)).split('\n').filter((line) => line.includes('cannot be kept for next time'));
  expect(said.length === 1 && said[0].includes("the browser's storage for this site is full"), `the page said: ${said}`);
  expect(await page.$eval('#messages', (m) => m.textContent.includes('storage for this site is full')),
         'the full storage is not said over the picture');
  await closePage(page);
});

await check('Fullscreen puts the picture and its actions on the whole screen; keys and pointer still play', async () => {
  const page = await openPage('n=301&speed=0', { viewport: kDesktop });
  await waitForFrames(page, 3);
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', kWait);
  await page.waitForFunction(() => {
    const s = document.getElementById('picture').getBoundingClientRect();
    const a = document.getElementById('actions').getBoundingClientRect();
    return s.top >= 0 && s.bottom <= innerHeight && a.bottom <= innerHeight && s.height > innerHeight * 0.7;
  }, kWait);
  await page.focus('#picture');
  await page.keyboard.press('KeyG');
  await waitForTitle(page, /301 particles - gas$/);
  await page.keyboard.press('KeyP');
  await waitForTitle(page, /gas - paused$/);
  const row = 120;
  await drag(page, 'left', { x: 60, y: row }, { x: 260, y: row });
  await waitForFrames(page, 3);
  const drawn = await canvasPixels(page);
  const wall = pixel(drawn, 0, 100);
  expect(longestRun(drawn, row, wall) >= 190, `the drag in fullscreen drew ${longestRun(drawn, row, wall)} pixels`);
  // Esc leaves fullscreen and leaves the run going.
  await page.keyboard.press('Escape');
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await page.waitForFunction(() => document.fullscreenElement === null, kWait);
  await waitForFrames(page, 3);
  expect(await page.evaluate(() => document.body.dataset.state) === 'running', 'Esc in fullscreen ended the run');
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', kWait);
  await page.click('#fullscreen-button');
  await page.waitForFunction(() => document.fullscreenElement === null, kWait);
  await closePage(page);
});

await check('where the browser has a share sheet, Share hands it the link and the GIF', async () => {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  await page.evaluateOnNewDocument(() => {
    window.sheet = [];
    navigator.canShare = () => true;
    navigator.share = async (data) => {
      window.sheet.push({ url: data.url, files: (data.files ?? []).map((f) => [f.name, f.type, f.size]) });
    };
  });
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.goto(`${options.url}?n=301`);
  await waitForFrames(page, 3);
  await reach(page, '#copy-link', 'tap');
  await page.waitForFunction(() => window.sheet.length === 1, kWait);
  await reach(page, '#record-gif', 'tap');
  await waitForFrames(page, 20);
  await reach(page, '#record-gif', 'tap');
  await page.waitForFunction(() => window.sheet.length === 2, kWait);
  const [link, gif] = await page.evaluate(() => window.sheet);
  expect(link.url === await page.evaluate(() => document.body.dataset.link) && link.url.includes('#scene='),
         `the sheet had the link ${link.url}`);
  expect(gif.files.length === 1 && /^trickleworks-\d{8}-\d{6}\.gif$/.test(gif.files[0][0]) &&
         gif.files[0][1] === 'image/gif' && gif.files[0][2] > 1000, `the sheet had ${JSON.stringify(gif.files)}`);
  await waitForConsole(page, 'went to the share sheet');
  await closePage(page);
});

await check('from the keyboard, Tab reaches every control of the row and of More, each with a visible focus',
            async () => {
  const page = await openPage('n=301', { viewport: kDesktop });
  await waitForFrames(page, 3);
  await page.focus('#more-button');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#more:not([hidden])', kWait);
  await page.focus('#picture');
  const reached = new Map();
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const element = document.activeElement;
      const shown = element.closest('.button') ?? element;
      const style = getComputedStyle(shown);
      return { name: element.id || element.dataset.code || element.textContent.trim(),
               ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    });
    if (focused.name === 'console-output') break;
    reached.set(focused.name, focused.ring);
  }
  const wanted = await page.evaluate(() =>
    [...document.querySelectorAll('#actions button, #more button, #more select, #more input')]
      .filter((e) => e.offsetParent !== null && !e.hidden)
      .map((e) => e.id || e.dataset.code));
  const missed = wanted.filter((name) => !reached.has(name));
  expect(missed.length === 0, `Tab never reached ${missed.join(', ')}`);
  const unseen = [...reached].filter(([, ring]) => !ring).map(([name]) => name);
  expect(unseen.length === 0, `no visible focus on ${unseen.join(', ')}`);
  await closePage(page);
});

// axe-core's rules: no serious or critical violation, with the panels shut and open.
await check('axe finds no serious or critical problem at a phone\'s and a laptop\'s size', async () => {
  const found = [];
  for (const viewport of [kPhone, kDesktop]) {
    const page = await openPage('n=301', { viewport });
    await waitForFrames(page, 3);
    for (const open of [null, '#more-button', '#share-button']) {
      if (open) await page.click(open);
      const { violations } = await new AxePuppeteer(page).analyze();
      for (const v of violations.filter((x) => x.impact === 'serious' || x.impact === 'critical')) {
        found.push(`${viewport.width} px${open ? ` with ${open}` : ''}: ${v.id} (${v.impact}) at ` +
                   v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', '));
      }
    }
    await closePage(page);
  }
  expect(found.length === 0, found.join('; '));
});

await check('on a phone the count is asked over the picture, and answered the picture has the focus',
            async () => {
  const page = await openPage('', { viewport: kPhone });
  await page.waitForSelector('#count-form:not([hidden])', kWait);
  const field = await page.$eval('#count-input', (input) => {
    const box = input.getBoundingClientRect();
    return { mode: input.inputMode, top: box.top, bottom: box.bottom, height: innerHeight,
             status: document.getElementById('status').textContent };
  });
  expect(field.mode === 'numeric', `the count field's inputmode is "${field.mode}"`);
  expect(field.top >= 0 && field.bottom <= field.height,
         `the count field is at ${field.top}..${field.bottom} of ${field.height}`);
  expect(/waits for the particle count/.test(field.status), `the status says "${field.status}"`);
  await page.tap('#count-input');
  await page.type('#count-input', '701');
  await page.tap('#count-form button[type="submit"]');
  await waitForTitle(page, /701 particles - liquid$/);
  expect(await page.evaluate(() => document.activeElement?.id) === 'picture', 'the focus is not on the picture');
  expect(await page.$eval('#count-form', (f) => f.hidden), 'the count question is still shown');
  await closePage(page);
});

// Each button of the bar, tapped: what shows that the key reached the system.
// title: the window title after it; flag: its button shows pressed (from
// the system's flags) after one tap and not after a second.
const kButtonCases = [
  { code: 'KeyG', title: / - gas$/, flag: true },
  { code: 'KeyB', title: / - gas, boil$/, flag: true },
  { code: 'KeyD', title: / - gas, boil, drift$/, flag: true },
  { code: 'KeyF', title: / - fire, boil, drift$/, flag: true },
  { code: 'NumpadAdd', title: /1101 particles/ },
  { code: 'NumpadSubtract', title: /1001 particles/ },
  { code: 'KeyH', flag: true },
  { code: 'KeyC', flag: true },
  { code: 'KeyO', flag: true },
  { code: 'Digit1', flag: true, on: false },  // the glow starts on
  { code: 'KeyS', flag: true },
];

await check('each button of the bar acts, and the toggles show the system\'s flags', async () => {
  // A scene with its own palette, which the fire colours then change.
  const page = await openPage('n=1001&scene=shelves', { viewport: kPhone });
  await waitForFrames(page, 3);
  for (const c of kButtonCases) {
    const on = c.on ?? true;
    if (c.flag) expect(await pressed(page, c.code) === String(!on), `${c.code} shows pressed before`);
    await reach(page, button(c.code), 'tap');
    if (c.title) await waitForTitle(page, c.title);
    if (c.flag) {
      await waitForPressed(page, c.code, on);
      if (!c.title) {
        await reach(page, button(c.code), 'tap');
        await waitForPressed(page, c.code, !on);
      }
    }
  }
  expect(await page.evaluate(() => document.activeElement?.id) === 'picture',
         'a button kept the focus');
  for (const code of ['KeyF', 'KeyD', 'KeyB', 'KeyG']) await reach(page, button(code), 'tap');
  await waitForTitle(page, /1001 particles - liquid$/);

  await reach(page, button('Slash'), 'tap');
  await page.waitForFunction(() => document.getElementById('commands').dataset.driftPeriod === '3', kWait);
  await reach(page, button('NumpadMultiply'), 'tap');
  await reach(page, button('NumpadMultiply'), 'tap');
  await page.waitForFunction(() => document.getElementById('commands').dataset.driftPeriod === '5', kWait);

  await reach(page, button('KeyP'), 'tap');
  await waitForTitle(page, / - paused$/);
  await waitForPressed(page, 'KeyP', true);
  expect(await page.evaluate(() => document.body.dataset.paused) === 'true', 'the page does not show paused');

  // Paused, the picture changes only by a step, a reset or a redraw of the
  // smoothed view's picture.
  const changeBy = async (code, prepare = async () => {}) => {
    await prepare();
    await waitForFrames(page, 2);
    const still = await canvasPixels(page);
    if (code !== null) await reach(page, button(code), 'tap');
    await waitForFrames(page, 3);
    return changedPixels(still, await canvasPixels(page)).count;
  };
  const quiet = await changeBy(null);  // untouched, nothing but the glow changes
  expect(quiet <= 3, `${quiet} pixels of the paused picture changed by themselves`);
  for (const code of ['KeyN', 'Enter']) {
    const changed = await changeBy(code);
    expect(changed > 20, `${code} changed ${changed} pixels of the paused picture (nothing: ${quiet})`);
  }
  const redrawn = await changeBy('KeyR', async () => {
    await reach(page, button('KeyP'), 'tap');
    await reach(page, button('KeyO'), 'tap');  // the smoothed view, running a few frames
    await waitForPressed(page, 'KeyO', true);
    await waitForFrames(page, 5);
    await reach(page, button('KeyP'), 'tap');
    await waitForPressed(page, 'KeyP', true);
  });
  expect(redrawn > 20, `Redraw changed ${redrawn} pixels of the smoothed view`);

  // The fire colours show in the palette registers, which the saved scene holds.
  const session = await page.createCDPSession();
  const savedPalette = async () => {
    const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await reach(page, '#save-scene', 'tap');
    return (await downloaded(folder, /^trickleworks-scene-\d{8}-\d{6}\.raw$/)).subarray(32, 800);
  };
  const palette = await savedPalette();
  await reach(page, button('KeyA'), 'tap');
  await waitForFrames(page, 3);
  const fire = await savedPalette();
  const changed = palette.filter((value, i) => value !== fire[i]).length;
  expect(changed > 3, `Fire colours changed ${changed} components of the palette registers`);

  await reach(page, button('Escape'), 'tap');
  expect((await waitForEnd(page, 1)) === 0, 'End did not end the run with status 0');
  await page.tap('#run-again');
  await page.waitForFunction(() => document.body.dataset.runs === '2', kWait);
  await waitForTitle(page, /1001 particles - liquid$/);
  await closePage(page);
});

await check('on the desktop, a count typed in the console gives the picture the keys', async () => {
  const page = await openPage('', { viewport: kDesktop });
  await page.waitForSelector('#count-form:not([hidden])', kWait);
  await page.focus('#console-input');
  await page.type('#console-input', '401');
  await page.keyboard.press('Enter');
  await waitForTitle(page, /401 particles - liquid$/);
  await waitForFrames(page, 2);
  await page.keyboard.press('KeyG');
  await waitForTitle(page, /401 particles - gas$/);
  await closePage(page);
});

// An outline on the canvas would be a layer over the picture, which the
// browser draws again with every frame: the ring is the box's, under it.
await check('the keyboard focus shows as a ring around the picture\'s box, nothing over the picture',
  async () => {
    const page = await openPage('n=401', { viewport: kDesktop });
    await waitForFrames(page, 2);
    await page.focus('#picture');
    await page.keyboard.press('KeyG');
    await waitForTitle(page, /401 particles - gas$/);
    const look = await page.evaluate(() => {
      const canvas = document.getElementById('picture');
      return {
        focused: canvas.matches(':focus-visible'),
        outline: getComputedStyle(canvas).outlineStyle,
        ring: getComputedStyle(document.getElementById('screen')).boxShadow,
      };
    });
    expect(look.focused, 'the picture does not have the keyboard focus');
    expect(look.outline === 'none', `the picture itself has an outline (${look.outline})`);
    expect(look.ring.includes('rgb(108, 182, 255)'), `the box has no ring (${look.ring})`);
    await page.focus('#console-input');
    const after = await page.$eval('#screen', (box) => getComputedStyle(box).boxShadow);
    expect(after === 'none', `the ring stays with the focus gone (${after})`);
    await closePage(page);
  });

// ---- the host's own: the notice, the status line and the speed ----------

const noticeText = (page) => page.$eval('#notice', (n) => n.textContent);
const statusText = (page) => page.$eval('#status', (s) => s.textContent);

async function waitForNotice(page, text) {
  await page.waitForFunction(
    (t) => {
      const notice = document.getElementById('notice');
      return notice.textContent === t && notice.dataset.shown === 'true';
    }, kWait, text);
}

// The host's pacer, as it reports itself: its getter and what it set on the page.
async function pace(page) {
  return page.evaluate(() => ({ rate: window.trickleworksTest.speed(), shown: document.body.dataset.speed,
                                words: document.getElementById('speed-shown').textContent }));
}

async function waitForPace(page, rate) {
  await page.waitForFunction((r) => document.body.dataset.speed === String(r), kWait, rate);
  const now = await pace(page);
  expect(now.rate === rate, `the page shows ${rate} frames a second, the host's pacer runs at ${now.rate}`);
  return now;
}

// What changed, by key or button, and the host's words for it over the picture.
const kNoticeCases = [
  { key: 'KeyG', notice: 'gas on', line: '1001 particles  gas  glow  70 fps' },
  { button: 'KeyP', notice: 'paused', line: '1001 particles  gas  paused  glow  70 fps' },
  { button: 'KeyB', notice: 'boil on', line: '1001 particles  gas  boil  paused  glow  70 fps' },
  { key: 'NumpadAdd', notice: '1101 particles', line: '1101 particles  gas  boil  paused  glow  70 fps' },
  { key: 'F6', notice: 'speed 140 fps', line: '1101 particles  gas  boil  paused  glow  140 fps' },
  { key: 'KeyG', notice: 'gas off', line: '1101 particles  liquid  boil  paused  glow  140 fps' },
];

await check('a toggle by key or button shows the host\'s notice over the picture, the status its line',
            async () => {
  const page = await openPage('n=1001', { viewport: kDesktop });
  await waitForFrames(page, 3);
  expect(await statusText(page) === '1001 particles  liquid  glow  70 fps',
         `the status says "${await statusText(page)}"`);
  expect(await noticeText(page) === '', `a notice "${await noticeText(page)}" shows before any change`);
  await page.focus('#picture');
  for (const c of kNoticeCases) {
    if (c.key) {
      await page.keyboard.press(c.key);
    } else {
      await reach(page, button(c.button));
    }
    await waitForNotice(page, c.notice);
    await page.waitForFunction((t) => document.getElementById('status').textContent === t, kWait, c.line);
  }
  // The notice is over the picture, and fades.
  const placed = await page.evaluate(() => {
    const n = document.getElementById('notice').getBoundingClientRect();
    const s = document.getElementById('screen').getBoundingClientRect();
    return n.top >= s.top && n.bottom <= s.bottom && n.left >= s.left && n.right <= s.right;
  });
  expect(placed, 'the notice is not over the picture');
  await page.waitForFunction(() => document.getElementById('notice').dataset.shown === 'false', kWait);
  // A new run shows none of the last run's notices.
  await page.keyboard.press('Escape');
  await waitForEnd(page, 1);
  await page.focus('#console-input');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.runs === '2', kWait);
  expect(await noticeText(page) === '', `the new run shows "${await noticeText(page)}"`);
  await closePage(page);
});

await check('F5 and F6 step the host\'s pacer, F7 held runs it unpaced, the buttons step it too',
            async () => {
  const page = await openPage('n=300&test-hooks', { viewport: kDesktop });
  await waitForFrames(page, 3);
  expect((await pace(page)).rate === 70, `the pacer starts at ${(await pace(page)).rate}`);
  await page.evaluate(() => {
    window.reloadKept = null;
    window.addEventListener('keydown', (e) => {
      if (e.code === 'F5') window.reloadKept = e.defaultPrevented;
    });
  });
  await page.focus('#picture');
  const steps = [
    { key: 'F6', rate: 140 }, { key: 'F6', rate: 280 }, { key: 'F6', rate: 560 },
    { key: 'F6', rate: 0, words: 'unpaced' }, { key: 'F6', rate: 0 }, { key: 'F5', rate: 560 },
    { key: 'F5', rate: 280 }, { key: 'F5', rate: 140 }, { key: 'F5', rate: 70 }, { key: 'F5', rate: 35 },
    { key: 'F5', rate: 20 }, { key: 'F5', rate: 10, words: '10 fps' }, { key: 'F5', rate: 10 },
    { button: '#speed-faster', rate: 20 }, { button: '#speed-faster', rate: 35, words: '35 fps' },
    { button: '#speed-slower', rate: 20 },
  ];
  for (const step of steps) {
    if (step.key) {
      await page.keyboard.press(step.key);
    } else {
      await reach(page, step.button);
    }
    const now = await waitForPace(page, step.rate);
    if (step.words) expect(now.words === step.words, `the control shows "${now.words}" at ${step.rate}`);
  }
  expect(await page.evaluate(() => window.reloadKept) === true, 'F5 on the picture was left to the browser');
  expect(await page.evaluate(() => document.activeElement?.id) === 'picture', 'a speed button kept the focus');
  await page.keyboard.down('F7');
  await waitForPace(page, 0);
  await page.keyboard.up('F7');
  await waitForPace(page, 20);
  // Typing in the console, F5 stays the browser's (a reload) and the pace stays.
  await page.focus('#console-input');
  const taken = await page.evaluate(() =>
    !document.getElementById('console-input').dispatchEvent(
      new KeyboardEvent('keydown', { code: 'F5', key: 'F5', bubbles: true, cancelable: true })));
  expect(!taken, 'F5 typed in the console was kept from the browser');
  expect((await pace(page)).rate === 20, 'F5 typed in the console changed the pace');
  // No key of the host's reached the system, and the page never reloaded.
  expect(/301 particles - liquid$/.test(await title(page)), `the title is "${await title(page)}"`);
  expect(page.navigations === 0 && await page.evaluate(() => document.body.dataset.runs) === '1',
         `the page navigated ${page.navigations} times`);
  await closePage(page);
});

await check('the address\'s speed is where the pacer starts; F6 from 560 is unpaced', async () => {
  const page = await openPage('n=300&speed=560&test-hooks', { viewport: kDesktop });
  await waitForFrames(page, 3);
  const start = await pace(page);
  expect(start.rate === 560 && start.words === '560 fps' && (await statusText(page)).endsWith('560 fps'),
         `at the start: ${JSON.stringify(start)}, status "${await statusText(page)}"`);
  await page.focus('#picture');
  await page.keyboard.press('F6');
  const unpaced = await waitForPace(page, 0);
  expect(unpaced.words === 'unpaced', `the control shows "${unpaced.words}"`);
  await waitForNotice(page, 'speed unpaced');
  await closePage(page);
});

await check('the picture at a held boundary is the runner\'s whatever the speeds during the run',
            async () => {
  const frame = 300;
  const native = nativePicture({ count: '2501', argument: 'scenes/basin.raw', frame });
  const page = await openPage(`n=2501&scene=basin&speed=35&hold=${frame}&test-hooks`,
                              { viewport: kDesktop });
  await waitForFrames(page, 3);
  await page.focus('#picture');
  // Paced, up and down the ladder by keys and buttons...
  await page.keyboard.press('F6');
  await waitForPace(page, 70);
  await waitForFrames(page, 5);
  await reach(page, '#speed-faster');
  await waitForPace(page, 140);
  await waitForFrames(page, 5);
  await page.keyboard.press('F5');
  await page.keyboard.press('F5');
  await waitForPace(page, 35);
  await reach(page, '#speed-slower');
  await waitForPace(page, 20);
  await waitForFrames(page, 2);
  const pacedTo = await frameOf(page);
  expect(pacedTo < frame - 50, `the paced changes ended at frame ${pacedTo}, too near the hold`);
  // ...then unpaced with F7 held, up to the hold.
  await page.keyboard.down('F7');
  await waitForPace(page, 0);
  await waitForHeld(page, frame);
  await page.keyboard.up('F7');
  await waitForPace(page, 20);
  const problem = difference(await canvasPixels(page), native);
  expect(problem === null, problem);
  // The recording has the frames, not the speeds: no key reached the system,
  // and a speed shows at most in a comment line.
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await reach(page, '#save-recording');
  const script = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  const lines = script.split('\n').filter((line) => line !== '' && !line.startsWith('#'));
  // (Saved at the hold, it ends there with a line that hands nothing over.)
  const other = lines.filter((line) => !/^(file [A-Za-z0-9+/=]+ |arg )\S*basin\.raw$|^type 2501$/.test(line) &&
                                       line !== `at ${frame} key`);
  expect(lines.length === 4 && other.length === 0,
         `the recording holds more than the run's file, argument, count and end: ${other.join(' | ').slice(0, 300)}`);
  await closePage(page);
});

const kFailingLinks = [
  { query: 'n=101&arg=nosuch.raw', message: 'I can find no file named nosuch.raw !!!' },
  { query: 'scene=nope&n=1001', message: 'I can find no file named scenes/nope.raw !!!' },
  { query: `n=5&arg=${'a'.repeat(300)}`, message: `I can find no file named ${'a'.repeat(255)} !!!` },
];
for (const c of kFailingLinks) {
  await check(`?${c.query.slice(0, 40)} ends once with the program's message and waits`, async () => {
    const page = await openPage(c.query);
    await waitForEnd(page, 1);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const text = await consoleText(page);
    const times = text.split(c.message).length - 1;
    const runs = await page.evaluate(() => document.body.dataset.runs);
    expect(runs === '1' && times === 1, `${runs} runs, the message ${times} times:\n${text.slice(-400)}`);
    const status = await page.$eval('#status', (s) => s.textContent);
    expect(status.includes(c.message), `the status says "${status}"`);
    // Still answering: a command line typed starts one run.
    await page.type('#console-input', '/?');
    await page.keyboard.press('Enter');
    await waitForConsole(page, kHelpPages[1]);
    expect(await page.evaluate(() => document.body.dataset.runs) === '2', 'the page did not run /?');
    await closePage(page);
  });
}

// A picture the browser makes in `type` (a lossy format) and its pixels as
// the browser decodes that file again.
async function browserMadePicture(page, type) {
  const made = await page.evaluate(async (t) => {
    const canvas = document.createElement('canvas');
    canvas.width = 200;
    canvas.height = 120;
    const context = canvas.getContext('2d');
    context.fillStyle = '#4a90d0';
    context.fillRect(0, 0, 200, 120);
    context.strokeStyle = '#f0e040';
    context.lineWidth = 6;
    context.beginPath();
    context.arc(100, 40, 60, 0.1 * Math.PI, 0.9 * Math.PI);
    context.stroke();
    const encoded = await new Promise((resolve) => canvas.toBlob(resolve, t, 0.92));
    if (encoded.type !== t) throw new Error(`the browser made ${encoded.type}, not ${t}`);
    const bitmap = await createImageBitmap(encoded, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const back = document.createElement('canvas');
    back.width = bitmap.width;
    back.height = bitmap.height;
    const backContext = back.getContext('2d', { willReadFrequently: true });
    backContext.drawImage(bitmap, 0, 0);
    const rgba = backContext.getImageData(0, 0, back.width, back.height).data;
    const base64 = (bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    return { bytes: base64(new Uint8Array(await encoded.arrayBuffer())), rgba: base64(rgba),
             width: back.width, height: back.height };
  }, type);
  return { ...made, bytes: Buffer.from(made.bytes, 'base64'), rgba: Buffer.from(made.rgba, 'base64') };
}

// Pictures in the formats a phone's photos and the web's pictures come in;
// rgba: the pixels the scene is to be made of (a GIF's first frame).
const kPictureFormats = [
  { label: 'JPEG', name: 'arc.jpg', make: (page) => browserMadePicture(page, 'image/jpeg') },
  { label: 'WebP', name: 'arc.webp', make: (page) => browserMadePicture(page, 'image/webp') },
  { label: 'two-frame GIF', name: 'arc.gif', make: async () => scenes.twoFrameGif() },
];
for (const format of kPictureFormats) {
  await check(`a ${format.label} picture opened becomes the scene its pixels make with ` +
              'trickleworks-scene import', async () => {
    const page = await openPage('n=1500&speed=0&hold=80');
    await waitForHeld(page, 80, 1);
    const accepts = await page.$eval('#open-background', (input) => input.accept.split(','));
    expect(accepts.includes('image/*'), `the picker offers only ${accepts.join(' ')}`);
    // The pixels, as a PNG, through the native import: the scene to expect.
    const { bytes, width, height, rgba } = await format.make(page);
    const picturePath = path.join(options.work, format.name);
    fs.writeFileSync(picturePath, bytes);
    const pngPath = path.join(options.work, 'arc-decoded.png');
    fs.writeFileSync(pngPath, scenes.makePng(width, height, (x, y) => {
      const j = 4 * (y * width + x);
      return [...rgba.subarray(j, j + 4)];
    }));
    execFileSync(options['scene-tool'], ['import', pngPath, path.join(nativeFiles, 'arc.raw')],
                 { encoding: 'utf8' });

    await (await page.$('#open-background')).uploadFile(picturePath);
    await waitForHeld(page, 80, 2);
    expect((await consoleText(page)).includes('Background file: arc.raw'), 'the run did not start with arc.raw');
    const problem = difference(await canvasPixels(page),
                               nativePicture({ count: '1500', argument: 'arc.raw', frame: 80,
                                               folder: nativeFiles }));
    expect(problem === null, problem);
    await closePage(page);
  });
}

await check('a second visit opens and runs with the site server gone (service worker), and the first sent each file once, compressed', async () => {
  const serverScript = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../tools/serve_site.py');
  const server = spawn('python3', [serverScript, '--log', options.site], { stdio: ['ignore', 'pipe', 'inherit'] });
  const served = [];
  try {
    const url = await new Promise((resolve, reject) => {
      let text = '';
      server.stdout.on('data', (data) => {
        text += String(data);
        const lines = text.split('\n');
        text = lines.pop();
        for (const line of lines) {
          if (line.startsWith('http')) resolve(line.trim());
          else served.push(line.split(' '));
        }
      });
      server.once('exit', () => reject(new Error('the second site server did not start')));
    });
    const page = await openPage('n=301', { url });
    await waitForFrames(page, 3);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
    });
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return (await fetch(link.href)).json();
    });
    expect(manifest.display === 'standalone' && manifest.icons.length > 0 && manifest.theme_color,
           `the manifest is ${JSON.stringify(manifest)}`);
    // The worker keeps what the page loaded without having it sent again,
    // and fetches no scene that was not opened.
    const sent = new Map();
    for (const [, file, status, bytes] of served) {
      if (status === '200') sent.set(file, [...(sent.get(file) ?? []), Number(bytes)]);
    }
    const twice = [...sent].filter(([, sizes]) => sizes.length > 1).map(([file]) => file);
    expect(twice.length === 0, `sent more than once on the first visit: ${twice.join(', ')}`);
    const scenes = [...sent.keys()].filter((file) => file.endsWith('.raw'));
    expect(scenes.length === 0, `scenes fetched that the page did not open: ${scenes.join(', ')}`);
    const program = sent.get('/trickleworks.wasm')?.[0] ?? 0;
    const programFile = fs.statSync(path.join(options.site, 'trickleworks.wasm')).size;
    expect(program > 0 && program < programFile * 0.8,
           `the program went as ${program} bytes for a file of ${programFile}`);
    server.kill();
    await new Promise((resolve) => server.once('exit', resolve));
    await page.reload();
    await waitForFrames(page, 5);
    expect(/301 particles - liquid$/.test(await title(page)), `offline, the title is "${await title(page)}"`);
    await closePage(page);
  } finally {
    server.kill();
  }
});

await browser.close();
console.log(`web: ${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 ? 0 : 1);
