// The web page in headless Chromium, against the native runner:
//   node web_test.mjs --url URL --site DIR --work DIR --replay PATH
//                     --scene-tool PATH --chromium PATH
// URL serves DIR (a copy of the built site the test may add to); WORK is a
// scratch folder; REPLAY and SCENE-TOOL are the native trickleworks-replay
// and trickleworks-scene. Prints one line a
// check and closes with "web: N passed, M failed"; exits non-zero on a failure.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { parseArgs } from 'node:util';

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

async function openPage(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.goto(`${options.url}?${query}`);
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

// ---- the checks -----------------------------------------------------------

const results = { passed: 0, failed: 0 };
async function check(name, body) {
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

await check('a PNG picture opened becomes the scene trickleworks-scene import makes', async () => {
  const picture = path.join(options.work, 'bowl.png');
  const native = path.join(nativeFiles, 'bowl.raw');
  fs.writeFileSync(picture, scenes.bowlPicture());
  const report = execFileSync(options['scene-tool'], ['import', picture, native], { encoding: 'utf8' });
  expect(/median cut merged/.test(report), `the picture needs no median cut: ${report}`);

  const page = await openPage('n=2000&speed=0&hold=60');
  await waitForHeld(page, 60, 1);
  await (await page.$('#open-background')).uploadFile(picture);
  await waitForHeld(page, 60, 2);
  const text = await consoleText(page);
  const summary = report.slice(report.indexOf(': ') + 2).trim();
  expect(text.includes(`bowl.png: ${summary}`), `the console lacks "bowl.png: ${summary}"`);
  expect(text.includes('Background file: bowl.raw'), 'the run did not start with bowl.raw');
  const problem = difference(await canvasPixels(page),
                             nativePicture({ count: '2000', argument: 'bowl.raw', frame: 60,
                                             folder: nativeFiles }));
  expect(problem === null, problem);

  const large = path.join(options.work, 'large.png');
  fs.writeFileSync(large, scenes.makePng(321, 10, () => [1, 2, 3, 255]));
  await (await page.$('#open-background')).uploadFile(large);
  await waitForConsole(page, 'large.png cannot be made into a scene: the picture is 321 x 10');
  expect(await page.evaluate(() => document.body.dataset.runs) === '2', 'the run started again');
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

  await page.click('#save-scene');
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

  await page.click('#save-picture');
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

await check('Record GIF saves what the page showed, at the run\'s pace, ending on the runner\'s picture', async () => {
  const frame = 90;
  const native = nativePicture({ count: 300, frame });
  const page = await openPage(`n=300&hold=${frame}`);
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await waitForFrames(page, 1);
  await page.click('#record-gif');
  await waitForHeld(page, frame);
  await page.click('#record-gif');
  const gif = await downloaded(folder, /^trickleworks-\d{8}-\d{6}\.gif$/);
  await closePage(page);
  // ImageMagick reads it: every picture 640 x 400, the delays the run's time.
  const file = path.join(options.work, 'page.gif');
  fs.writeFileSync(file, gif);
  const pictures = execFileSync('identify', ['-format', '%W %H %T\n', file]).toString().trim().split('\n')
    .map((line) => line.split(' ').map(Number));
  expect(pictures.length >= 10, `only ${pictures.length} pictures were taken`);
  expect(pictures.every(([w, h]) => w === 640 && h === 400), `sizes: ${pictures.map((p) => p.slice(0, 2))}`);
  const shown = pictures.slice(0, -1).reduce((sum, [, , delay]) => sum + delay, 0);
  expect(shown > 0 && shown <= Math.round((frame * 100) / 70), `the pictures before the last are shown ${shown} cs`);
  execFileSync('convert', [file, '-coalesce', `png24:${path.join(options.work, 'page-gif-%d.png')}`]);
  const last = readPngPixels(fs.readFileSync(path.join(options.work, `page-gif-${pictures.length - 1}.png`)));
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

await check('Save recording: the page\'s run replays natively in an empty folder to the page\'s picture', async () => {
  const frame = 200;
  const page = await openPage(`scene=shelves&n=300&hold=${frame}`);
  const folder = fs.mkdtempSync(path.join(options.work, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await waitForFrames(page, 5);
  await page.focus('#picture');
  await page.keyboard.press('KeyG');
  await drag(page, 'left', { x: 50, y: 100 }, { x: 250, y: 110 });
  await page.keyboard.press('KeyG');
  await waitForHeld(page, frame);
  await page.click('#save-recording');
  const script = (await downloaded(folder, /^trickleworks-run-\d{8}-\d{6}\.txt$/)).toString('latin1');
  const shown = await canvasPixels(page);
  await closePage(page);
  expect(/^file [A-Za-z0-9+/=]+ shelves\.raw$/m.test(script), `no file line: ${script.slice(0, 120)}`);
  expect(/^arg shelves\.raw$/m.test(script), 'the argument is not the carried file');
  expect(/^type 300$/m.test(script), 'the typed count is missing');
  expect(/^at \d+ key 22$/m.test(script) && /^at \d+ mouse /m.test(script), 'keys or pointer missing');
  const empty = fs.mkdtempSync(path.join(options.work, 'empty-'));
  const picture = path.join(options.work, 'recorded.png');
  fs.writeFileSync(path.join(empty, 'run.txt'), `${script}at ${frame} png ${picture}\n`);
  execFileSync(options.replay, ['run.txt'], { cwd: empty, stdio: ['ignore', 'ignore', 'inherit'] });
  expect(fs.readdirSync(empty).join() === 'run.txt', `the replay wrote ${fs.readdirSync(empty)}`);
  const apart = difference(shown, readPngPixels(fs.readFileSync(picture)).rgba);
  expect(apart === null, `the native replay ends elsewhere: ${apart}`);
});

await check('Open recording plays a script in the page, paced, to the runner\'s picture', async () => {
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

  const page = await openPage(`hold=${frame}`);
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
  await closePage(page);
});

await browser.close();
console.log(`web: ${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed === 0 ? 0 : 1);
