// SPDX-License-Identifier: MIT
// The page: wires the program (trickleworks.js and its .wasm) to the picture,
// the console panel and the page's files, and starts it as the address says.
import { CommandBar } from './command_bar.js';
import { ConsolePanel } from './console_panel.js';
import { CountPrompt } from './count_prompt.js';
import { drawScene, keepState, readKept } from './kept_scene.js';
import { NoticeView } from './notice.js';
import { PageCapture } from './page_capture.js';
import { layOutPage } from './page_layout.js';
import { PageMessages } from './page_messages.js';
import { listenForOpenRecording, listenForSaveRecording, readLinkedRun } from './page_recording.js';
import { PictureView } from './picture_view.js';
import {
  decodePicture,
  download,
  fetchScene,
  loadSceneList,
  pngOfRgb,
  readFileStart,
  safeFileName,
  timestampedName,
} from './site_files.js';
import {
  isRunFragment,
  kLinkedSceneName,
  listenForCopyLink,
  runOfFragment,
  runRefused,
  sceneOfFragment,
} from './share_link.js';
import { offeredToShare } from './share_sheet.js';
import { SpeedControl } from './speed_control.js';
import { Timeline } from './timeline.js';
import { DrawModeSwitch } from './touch_drawing.js';
import { readUrlSettings } from './url_settings.js';
import { WasmContract, kFlagSlots, kLimits } from './wasm_contract.js';

const settings = readUrlSettings(location.search);
const byId = (id) => document.getElementById(id);

let program = null;  // the module, once loaded
let wasm = null;  // its functions, through the contract
let betweenRuns = false;
let runArgument = null;  // the running program's command-line argument
let runs = 0;

function typeLine(line) {
  wasm?.typedLine(line);
}

// Ends the run as Esc does; the next one starts with this argument (null: none).
function restart(argument) {
  wasm?.restart(argument);
}

const panel = new ConsolePanel({
  output: byId('console-output'),
  form: byId('console-form'),
  input: byId('console-input'),
  prompt: byId('console-prompt'),
});
panel.onLine = typeLine;

const view = new PictureView({
  canvas: byId('picture'),
  box: byId('screen'),
  host: {
    key: (code, down, repeat) => (wasm === null ? 0 : wasm.key(code, down, repeat)),
    pointer: (kind, x, y, button) => wasm?.pointer(kind, x, y, button),
    focusLost: () => wasm?.focusLost(),
  },
});

view.pointerButtons = new DrawModeSwitch({ button: byId('draw-mode') });

const focusPicture = () => byId('picture').focus({ preventScroll: true });
const panels = layOutPage({
  header: document.querySelector('header'),
  actions: byId('actions'),
  timeline: byId('timeline'),
  stage: byId('stage'),
  share: byId('share-button'),
  shareMenu: byId('share-menu'),
  more: byId('more-button'),
  morePanel: byId('more'),
  moreClose: byId('more-close'),
  fullscreen: byId('fullscreen-button'),
  afterChange: focusPicture,
});
const bar = new CommandBar({
  bar: byId('commands'),
  main: { row: byId('actions'), before: byId('back-button') },
  // As a key tapped: down, then up; the queue hands the make code over at
  // one boundary and the break code at the next.
  press: (code) => {
    view.host.key(code, true, false);
    view.host.key(code, false, false);
  },
  afterPress: focusPicture,
});

const notice = new NoticeView({ element: byId('notice') });
const messages = new PageMessages({ list: byId('messages') });

// What the page itself says of what it did: in the console, and over the
// picture where the person looks.
function note(text) {
  panel.note(text);
  messages.say(text);
}
const speed = new SpeedControl({
  slower: byId('speed-slower'),
  faster: byId('speed-faster'),
  shown: byId('speed-shown'),
  step: (direction) => wasm?.stepSpeed(direction),
  afterStep: focusPicture,
});

const timeline = new Timeline({
  slider: byId('timeline-slider'),
  shown: byId('timeline-shown'),
  back: byId('back-button'),
  forward: byId('forward-button'),
  travel: (back, down) => wasm?.travel(back, down),
  goTo: (boundary) => wasm?.goTo(boundary),
  afterUse: focusPicture,
  takeOver: byId('take-over'),
  takeOverHere: () => wasm?.takeOver(),
});

// What only the tests and the benchmark read, with ?test-hooks in the
// address: the first and latest frame shown, the host pacer's rate (frames
// a second, 0 unpaced) and the background file a picture made last.
const testHooks = settings.testHooks
  ? { timing: view.timing, speed: () => wasm?.speed() ?? null, imported: null }
  : null;
if (testHooks) window.trickleworksTest = testHooks;

const countPrompt = new CountPrompt({
  form: byId('count-form'),
  input: byId('count-input'),
  onAnswer: (line) => typeLine(line),
});

// The bar shows the system's own flags as the frame just shown left them.
function showFlags() {
  if (wasm) bar.show(wasm.systemFlags());
}

// Whether this run's reads are the particle count (a help run reads lines
// between its pages instead).
const asksCount = () => runArgument !== '/?';
let countAnswered = false;
let endedText = '';  // the status a run's end left
let statusLineShown = false;  // this run's status line is in the status bar
let statusLine = '';  // the host's, as it came
let replayWord = '';  // "replay · " while a recording plays

function setStatus(text) {
  byId('status').textContent = text;
}

function programReads(on) {
  panel.waiting(on, betweenRuns);
  if (betweenRuns) {
    if (on) setStatus(`${endedText}. Run again, type a command line below, or choose a scene.`);
    return;
  }
  if (!asksCount()) {
    if (on) setStatus('The program waits for a line: press Enter in the console.');
    return;
  }
  if (on) {
    // The link's count answers the question only when the program asks it,
    // so a run that ends before asking leaves nothing queued for the next.
    if (settings.count !== null && !countAnswered) {
      countAnswered = true;
      typeLine(settings.count);
      return;
    }
    document.body.dataset.state = 'count';
    setStatus('The program waits for the particle count (up to 10001; empty for 1001; an even number gets one more).');
    countPrompt.ask();
  } else {
    countPrompt.hide();
    document.body.dataset.state = 'running';
    focusPicture();
  }
}

// The browser's turn between two unpaced frames, without a timer's delay.
const turns = new MessageChannel();
let endTurn = null;
turns.port1.onmessage = () => {
  const resume = endTurn;
  endTurn = null;
  resume?.();
};

const capture = new PageCapture({
  button: byId('record-gif'),
  contract: () => wasm,
  note,
  // The phone's share sheet takes the GIF where it can; else it is downloaded.
  save: async (blob, name) => {
    const file = new File([blob], name, { type: blob.type });
    if (!(await offeredToShare({ files: [file], title: name }))) download(blob, name);
  },
});

// What the program's host calls (src/hosts/web/web_host.cpp).
const page = {
  present: (rgba, boundary, held, x, y, width, height) => {
    view.show(rgba, boundary, held, x, y, width, height);
    capture.picture(boundary);
    showFlags();
    restoreModes(boundary);
  },
  graphics: (on) => {
    view.setActive(on);
    bar.setEnabled(on);
  },
  title: (text) => {
    document.title = text;
    if (!statusLineShown) setStatus(text);
  },
  // The host's status line (the count, the modes, the speed) and its notice
  // of what changed, in the words the window shows.
  statusLine: (text) => {
    statusLineShown = true;
    statusLine = text;
    setStatus(replayWord + text);
  },
  replay: (state) => {
    timeline.replay(state);
    replayWord = ['', 'replay · ', 'replay paused · '][state] ?? '';
    if (statusLineShown) setStatus(replayWord + statusLine);
  },
  notice: (text) => notice.show(text),
  speed: (framesPerSecond, text) => speed.show(framesPerSecond, text),
  timeline: (oldest, end, position, text, newest) => timeline.show(oldest, end, position, text, newest),
  reading: programReads,
  echo: (line) => panel.echo(line),
  started: (argument) => {
    betweenRuns = false;
    runArgument = argument;
    rememberBase(argument);
    countAnswered = false;
    statusLineShown = false;
    replayWord = '';
    notice.clear();
    timeline.clear();
    runs += 1;
    document.body.dataset.state = 'running';
    document.body.dataset.runs = String(runs);
    view.forget();
    setStatus('Starting…');
  },
  ended: (status) => {
    betweenRuns = true;
    document.body.dataset.state = 'ended';
    document.body.dataset.status = String(status);
    document.title = 'Trickleworks';
    countPrompt.hide();
    const said = panel.lastProgramLine();
    endedText = `Ended with exit status ${status}` + (said ? `: ${said}` : '');
    setStatus(endedText);
    panel.note(
      `[The program ended with exit status ${status}. Type a command line to run it again ` +
        '(a file name, /? or nothing), or choose a scene.]',
    );
    // The picture and "Run again" over it come back where they are seen.
    panels.closeAll();
    byId('stage').scrollIntoView({ block: 'nearest' });
  },
  yieldToBrowser: () =>
    new Promise((resume) => {
      endTurn = resume;
      turns.port2.postMessage(null);
    }),
};

// The scene as a background image file, or null outside a run.
function savedScene() {
  return wasm?.saveScene() ?? null;
}

// The picture as the window shows it, four times over, as F12 saves it.
function screenshot() {
  const { rgb, width, height } = wasm.screenshot(view.square);
  return pngOfRgb(rgb, width, height);
}

// A picture made into a background image file, as trickleworks-scene import
// makes it; the summary is the program's own report, warnings included.
async function sceneOfPicture(file) {
  const { width, height, rgba } = await decodePicture(file);
  const { bytes, summary } = wasm.importPicture(rgba, width, height);
  if (bytes === null) throw new Error(summary || 'the picture cannot be made into a scene');
  return { bytes, summary };
}

function writeFile(path, bytes) {
  const folder = path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : '';
  if (folder && !program.FS.analyzePath(folder).exists) program.FS.mkdirTree(folder);
  program.FS.writeFile(path, bytes);
}

async function fillSceneMenu() {
  const menu = byId('scene-menu');
  for (const name of await loadSceneList()) {
    const option = document.createElement('option');
    option.value = name;
    option.textContent = name;
    menu.append(option);
  }
  menu.value = settings.scene ?? '';
  // A scene is a link of its own: the address keeps the other settings.
  menu.addEventListener('change', () => {
    const params = new URLSearchParams(location.search);
    if (menu.value) {
      params.set('scene', menu.value);
    } else {
      params.delete('scene');
    }
    params.delete('arg');
    location.search = params.toString();
  });
}

// The user's own background file: a .raw as it is (as much of it as the
// program reads), a PNG (or any picture the browser reads) made into one; it
// becomes the run's argument.
async function openBackground(file) {
  const isRaw = /\.raw$/i.test(file.name);
  let bytes;
  let name;
  if (isRaw) {
    try {
      bytes = await readFileStart(file, kLimits.backgroundBytes);
    } catch (error) {
      note(`[${file.name} cannot be opened: ${error.message}]`);
      return;
    }
    name = safeFileName(file.name, 'picture.raw');
  } else {
    try {
      const scene = await sceneOfPicture(file);
      bytes = scene.bytes;
      name = safeFileName(file.name.replace(/\.[^.]*$/, '') + '.raw', 'picture.raw');
      note(`[${file.name}: ${scene.summary}]`);
      if (testHooks) testHooks.imported = bytes;
    } catch (error) {
      note(`[${file.name} cannot be made into a scene: ${error.message ?? error}]`);
      return;
    }
  }
  writeFile(name, bytes);
  base.from = undefined;  // a new file, perhaps of the same name
  note(`[${file.name} is in the program's folder as ${name}; the run starts again with it.]`);
  restart(name);
}

async function openPalette(file) {
  let bytes;
  try {
    bytes = await readFileStart(file, kLimits.paletteBytes);
  } catch (error) {
    note(`[${file.name} cannot be opened: ${error.message}]`);
    return;
  }
  writeFile('aa.col', bytes);
  note(`[${file.name} is the program's aa.col now; it colours runs without a background file.]`);
  restart(runArgument);
}

// Between runs: the run that ended, once more, as if its command line were typed.
byId('run-again').addEventListener('click', () => {
  if (betweenRuns) typeLine(runArgument ?? '');
});

function listenToFiles() {
  const onFile = (input, open) =>
    input.addEventListener('change', () => {
      const [file] = input.files;
      input.value = '';
      if (file && program) open(file);
    });
  onFile(byId('open-background'), openBackground);
  onFile(byId('open-palette'), openPalette);
  byId('save-picture').addEventListener('click', async (event) => {
    event.currentTarget.blur();
    if (!program) return;
    download(await screenshot(), timestampedName('trickleworks', 'png'));
  });
  byId('save-scene').addEventListener('click', (event) => {
    event.currentTarget.blur();
    const scene = savedScene();
    if (scene === null) {
      note('[There is no scene to save before the run has begun.]');
      return;
    }
    download(new Blob([scene]), timestampedName('trickleworks-scene', 'raw'));
  });
  listenForOpenRecording({
    input: byId('open-recording'),
    contract: () => wasm,
    note,
    progress: setStatus,
  });
  listenForSaveRecording({
    button: byId('save-recording'),
    contract: () => wasm,
    note,
  });
  listenForCopyLink({
    button: byId('copy-link'),
    runButton: byId('copy-run-link'),
    box: byId('share-link'),
    scene: savedScene,
    recording: () => wasm?.saveRecording() ?? null,
    // The speed the run has now, as the speed buttons and keys left it.
    settings: {
      count: settings.count,
      speed: () => wasm?.speed() ?? settings.speed,
      square: () => view.square,
    },
    note,
    share: (url) => offeredToShare({ url }),
  });
  byId('clear-walls').addEventListener('click', clearWalls);
  const square = byId('square-pixels');
  square.checked = settings.square;
  view.setSquare(settings.square);
  square.addEventListener('change', () => {
    square.blur();
    view.setSquare(square.checked);
  });
}

// ---- nothing lost on reload ------------------------------------------------

// The scene the run started from, without what was drawn since: the
// background file (null: the empty frame) and its name, for Clear walls;
// from: the run's argument it was taken for (a run again keeps it).
let base = { from: null, name: null, bytes: null };
let keptBase = null;  // the carried-on run's own, from what was kept

function programFile(name) {
  if (name === null || !program.FS.analyzePath(name).exists) return null;
  try {
    return program.FS.readFile(name).slice(0, kLimits.backgroundBytes);
  } catch {
    return null;
  }
}

function rememberBase(argument) {
  if (argument === '/?') return;  // help pages leave the scene as it was
  if (keptBase !== null) {
    base = { from: argument, ...keptBase };
    keptBase = null;
    return;
  }
  if (argument === base.from || argument === base.name) return;
  const bytes = programFile(argument);
  base = { from: argument, name: bytes === null ? null : argument, bytes };
}

// Clear walls: the run again, on the scene it started from.
function clearWalls() {
  if (!program) return;
  if (base.bytes !== null) writeFile(base.name, base.bytes);
  note(`[The run starts again on ${base.name ?? 'the empty frame'}, without what was drawn.]`);
  if (betweenRuns) {
    typeLine(base.name ?? '');
  } else {
    restart(base.name);
  }
}

// The count the title shows ("Trickleworks - 1001 particles - liquid").
function countShown() {
  const match = /(\d+) particles?\b/.exec(document.title);
  return match ? match[1] : settings.count;
}

// Kept a few times a minute and when the page is left (or hidden, as a
// phone's page is before it is closed); a full storage is said once.
const keepNow = {
  timer: 0,
  problemSaid: false,
  keep() {
    if (!wasm || betweenRuns || runArgument === '/?') return;
    const scene = wasm.saveScene();
    if (scene === null) return;
    let storage;
    try {
      storage = window.localStorage;
    } catch {
      return;
    }
    const problem = keepState(storage, {
      scene, baseName: base.name, base: base.bytes, count: countShown(), speed: wasm.speed(),
      flags: wasm.systemFlags(), square: view.square,
    });
    if (problem !== null && !this.problemSaid) {
      this.problemSaid = true;
      note(`[The scene cannot be kept for next time: ${problem}.]`);
    }
  },
  listen() {
    this.timer = setInterval(() => this.keep(), 15000);
    window.addEventListener('pagehide', () => this.keep());
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) this.keep();
    });
  },
};

// What was kept, offered over the picture with a picture of its scene; the
// kept state when the person carries on, else null.
async function carryOn() {
  let found;
  try {
    found = readKept(window.localStorage);
  } catch {
    return null;
  }
  if (found === null) return null;
  if (found.problem) {
    note(`[${found.problem}]`);
    return null;
  }
  const { kept } = found;
  const form = byId('kept-offer');
  drawScene(byId('kept-picture'), kept.scene);
  const when = kept.keptAt ? ` kept at ${kept.keptAt.toLocaleTimeString()}` : '';
  byId('kept-about').textContent =
    `The scene${when}` + (kept.count === null ? '' : `, ${kept.count} particles`) + '.';
  document.body.dataset.state = 'offer';
  form.hidden = false;
  byId('kept-carry-on').focus({ preventScroll: true });
  const carry = await new Promise((answer) => {
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      answer(true);
    }, { once: true });
    byId('kept-afresh').addEventListener('click', () => answer(false), { once: true });
  });
  form.hidden = true;
  document.body.dataset.state = 'loading';
  return carry ? kept : null;
}

// The kept modes, put back by their keys once the run shows its pictures,
// one key at a time (a mode may change another: fire ends gas), as the
// keyboard would; given up after a few tries for a mode that stays.
const kKeyOfFlag = {
  gravity: 'KeyG', fire: 'KeyF', boil: 'KeyB', drift: 'KeyD', smooth: 'KeyO',
  blockedColour: 'KeyH', mark: 'KeyC', speaker: 'KeyS', glow: 'Digit1', running: 'KeyP',
};
const kMostRestoringPresses = 30;
let modesToRestore = null;

function restoreModes(boundary) {
  const restoring = modesToRestore;
  if (restoring === null || !wasm || boundary < restoring.from) return;
  const now = wasm.systemFlags();
  const wanted = restoring.flags;
  const at = (name) => kFlagSlots.indexOf(name);
  let code = null;
  for (const name of Object.keys(kKeyOfFlag)) {
    if ((now[at(name)] !== 0) !== (wanted[at(name)] !== 0)) {
      code = kKeyOfFlag[name];
      break;
    }
  }
  const period = at('driftPeriod');
  if (code === null && now[period] !== wanted[period]) {
    code = now[period] > wanted[period] ? 'Slash' : 'NumpadMultiply';
  }
  if (code === null || restoring.presses >= kMostRestoringPresses) {
    modesToRestore = null;
    return;
  }
  restoring.presses += 1;
  restoring.from = boundary + 3;
  view.host.key(code, true, false);
  view.host.key(code, false, false);
}

async function start() {
  for (const problem of settings.problems) note(`[${problem}]`);
  listenToFiles();
  await fillSceneMenu();
  // A run's link plays its run; one that cannot be played says why in one
  // line, and the page goes on as without it.
  let run = isRunFragment(location.hash) ? await runOfFragment(location.hash) : null;
  if (run?.error) {
    note(`[${run.error}]`);
    run = null;
  }
  // A link's own scene comes before the other settings; one that cannot be
  // read starts nothing.
  const linked = isRunFragment(location.hash) ? null : await sceneOfFragment(location.hash);
  if (linked?.error) {
    note(`[${linked.error}]`);
    document.body.dataset.state = 'refused';
    setStatus('The link cannot be used');
    return;
  }
  const made = createTrickleworks({
    page,
    stdout: (byte) => panel.writeByte(byte),
    stderr: (byte) => panel.writeByte(byte),
  });
  // Opened without a link, the page offers what it kept last time.
  const plain = location.hash === '' && settings.count === null && settings.scene === null &&
    settings.argument === null;
  const carried = plain ? await carryOn() : null;
  const sceneBytes = linked?.bytes ?? carried?.scene ?? null;
  let argument = sceneBytes !== null ? kLinkedSceneName : settings.argument;
  let scene = null;
  if (settings.scene !== null && !linked) {
    scene = await fetchScene(settings.scene);
    if (scene === null) note(`[This site has no sample scene named ${settings.scene}.]`);
    argument ??= `scenes/${settings.scene}.raw`;
  }
  let speedAtStart = settings.speed;
  if (carried) {
    settings.count = carried.count;
    speedAtStart = carried.speed;
    byId('square-pixels').checked = carried.square;
    view.setSquare(carried.square);
    keptBase = { name: carried.baseName, bytes: carried.base };
    modesToRestore = { flags: carried.flags, from: 0, presses: 0 };
  }
  program = await made;
  if (scene !== null) writeFile(`scenes/${settings.scene}.raw`, scene);
  if (sceneBytes !== null) writeFile(kLinkedSceneName, sceneBytes);
  wasm = new WasmContract(program);
  if (run !== null) {
    const refusal = await readLinkedRun(run.bytes, wasm);
    if (refusal) {
      note(`[${runRefused(refusal)}]`);
    } else {
      document.body.dataset.playing = 'the linked run';
      note('[Playing the run this link carries: go back and forth on the timeline, P pauses it, and ' +
        'Take over plays on yourself from the moment shown.]');
    }
  }
  keepNow.listen();
  program.callMain([String(speedAtStart), String(settings.hold), ...(argument === null ? [] : [argument])]);
}

start().catch((error) => note(`[The program could not start: ${error}]`));

// The site kept by the browser, so that the page opens again without a network.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service_worker.js').catch((error) =>
    panel.note(`[The page cannot be kept for use offline: ${error.message ?? error}]`));
}
