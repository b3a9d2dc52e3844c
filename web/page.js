// SPDX-License-Identifier: MIT
// The page: wires the program (trickleworks.js and its .wasm) to the picture,
// the console panel and the page's files, and starts it as the address says.
import { CommandBar } from './command_bar.js';
import { ConsolePanel } from './console_panel.js';
import { CountPrompt } from './count_prompt.js';
import { NoticeView } from './notice.js';
import { PageCapture } from './page_capture.js';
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
import { SpeedControl } from './speed_control.js';
import { DrawModeSwitch } from './touch_drawing.js';
import { readUrlSettings } from './url_settings.js';
import { WasmContract, kLimits } from './wasm_contract.js';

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
const bar = new CommandBar({
  bar: byId('commands'),
  // As a key tapped: down, then up; the queue hands the make code over at
  // one boundary and the break code at the next.
  press: (code) => {
    view.host.key(code, true, false);
    view.host.key(code, false, false);
  },
  afterPress: focusPicture,
});

const notice = new NoticeView({ element: byId('notice') });
const speed = new SpeedControl({
  slower: byId('speed-slower'),
  faster: byId('speed-faster'),
  shown: byId('speed-shown'),
  step: (direction) => wasm?.stepSpeed(direction),
  afterStep: focusPicture,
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

function setStatus(text) {
  byId('status').textContent = text;
}

function programReads(on) {
  panel.waiting(on, betweenRuns);
  if (betweenRuns) {
    if (on) setStatus(`${endedText}. Type a command line below, or choose a scene.`);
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
  note: (line) => panel.note(line),
});

// What the program's host calls (src/hosts/web/web_host.cpp).
const page = {
  present: (...frame) => {
    view.show(...frame);
    capture.picture(frame[1]);
    showFlags();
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
    setStatus(text);
  },
  notice: (text) => notice.show(text),
  speed: (framesPerSecond, text) => speed.show(framesPerSecond, text),
  reading: programReads,
  echo: (line) => panel.echo(line),
  started: (argument) => {
    betweenRuns = false;
    runArgument = argument;
    countAnswered = false;
    statusLineShown = false;
    notice.clear();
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
      panel.note(`[${file.name} cannot be opened: ${error.message}]`);
      return;
    }
    name = safeFileName(file.name, 'picture.raw');
  } else {
    try {
      const scene = await sceneOfPicture(file);
      bytes = scene.bytes;
      name = safeFileName(file.name.replace(/\.[^.]*$/, '') + '.raw', 'picture.raw');
      panel.note(`[${file.name}: ${scene.summary}]`);
      if (testHooks) testHooks.imported = bytes;
    } catch (error) {
      panel.note(`[${file.name} cannot be made into a scene: ${error.message ?? error}]`);
      return;
    }
  }
  writeFile(name, bytes);
  panel.note(`[${file.name} is in the program's folder as ${name}; the run starts again with it.]`);
  restart(name);
}

async function openPalette(file) {
  let bytes;
  try {
    bytes = await readFileStart(file, kLimits.paletteBytes);
  } catch (error) {
    panel.note(`[${file.name} cannot be opened: ${error.message}]`);
    return;
  }
  writeFile('aa.col', bytes);
  panel.note(`[${file.name} is the program's aa.col now; it colours runs without a background file.]`);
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
      panel.note('[There is no scene to save before the run has begun.]');
      return;
    }
    download(new Blob([scene]), timestampedName('trickleworks-scene', 'raw'));
  });
  listenForOpenRecording({
    input: byId('open-recording'),
    contract: () => wasm,
    note: (line) => panel.note(line),
    progress: setStatus,
  });
  listenForSaveRecording({
    button: byId('save-recording'),
    contract: () => wasm,
    note: (line) => panel.note(line),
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
    note: (line) => panel.note(line),
  });
  const square = byId('square-pixels');
  square.checked = settings.square;
  view.setSquare(settings.square);
  square.addEventListener('change', () => {
    square.blur();
    view.setSquare(square.checked);
  });
}

async function start() {
  for (const problem of settings.problems) panel.note(`[${problem}]`);
  listenToFiles();
  await fillSceneMenu();
  // A run's link plays its run; one that cannot be played says why in one
  // line, and the page goes on as without it.
  let run = isRunFragment(location.hash) ? await runOfFragment(location.hash) : null;
  if (run?.error) {
    panel.note(`[${run.error}]`);
    run = null;
  }
  // A link's own scene comes before the other settings; one that cannot be
  // read starts nothing.
  const linked = isRunFragment(location.hash) ? null : await sceneOfFragment(location.hash);
  if (linked?.error) {
    panel.note(`[${linked.error}]`);
    document.body.dataset.state = 'refused';
    setStatus('The link cannot be used');
    return;
  }
  let argument = linked ? kLinkedSceneName : settings.argument;
  let scene = null;
  if (settings.scene !== null && !linked) {
    scene = await fetchScene(settings.scene);
    if (scene === null) panel.note(`[This site has no sample scene named ${settings.scene}.]`);
    argument ??= `scenes/${settings.scene}.raw`;
  }
  program = await createTrickleworks({
    page,
    stdout: (byte) => panel.writeByte(byte),
    stderr: (byte) => panel.writeByte(byte),
  });
  if (scene !== null) writeFile(`scenes/${settings.scene}.raw`, scene);
  if (linked) writeFile(kLinkedSceneName, linked.bytes);
  wasm = new WasmContract(program);
  if (run !== null) {
    const refusal = await readLinkedRun(run.bytes, wasm);
    if (refusal) {
      panel.note(`[${runRefused(refusal)}]`);
    } else {
      document.body.dataset.playing = 'the linked run';
      panel.note('[Playing the run this link carries; the page\'s keys and pointer wait until it has ended.]');
    }
  }
  program.callMain([String(settings.speed), String(settings.hold), ...(argument === null ? [] : [argument])]);
}

start().catch((error) => panel.note(`[The program could not start: ${error}]`));

// The site kept by the browser, so that the page opens again without a network.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service_worker.js').catch((error) =>
    panel.note(`[The page cannot be kept for use offline: ${error.message ?? error}]`));
}
