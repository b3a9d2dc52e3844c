// SPDX-License-Identifier: MIT
// "Save recording": the run so far as a replay script (the window's
// recording, with a file line for each file the run read), which the native
// trickleworks-replay plays to the same state in any folder. "Open
// recording": a replay script played in the page, paced, as the runner
// plays it, with the timeline; the page's keys and pointer reach it only
// once the person takes it over. A recording
// is read a piece at a time between the page's turns, so a large one keeps
// the tab answering, and the status bar says how far it got. A run's link
// brings its recording to be read the same way.
import { download, readFileRange, timestampedName } from './site_files.js';
import { kLimits } from './wasm_contract.js';

export function listenForSaveRecording({ button, contract, note }) {
  button.addEventListener('click', () => {
    button.blur();
    const wasm = contract();
    if (!wasm) return;
    const bytes = wasm.saveRecording();
    if (bytes.length === 0) {
      note('[There is no recording to save before the run has begun.]');
      return;
    }
    const name = timestampedName('trickleworks-run', 'txt');
    download(new Blob([bytes], { type: 'text/plain' }), name);
    note(`[Saved the run so far as ${name}; trickleworks-replay ${name} plays it again.]`);
  });
}

// A recording is read from its file a chunk at a time, and handed to the
// program in pieces that each end at a line end, the page's turn between two
// pieces. A piece is sized so that the program reads it in about
// kTurnMilliseconds, from what the piece before it took: lines that cost
// more to read (many files, say) come in smaller pieces.
const kChunkBytes = 1 << 20;
const kSmallestPiece = 256;
const kFirstPiece = 16 * 1024;
const kTurnMilliseconds = 20;
const kLineEnd = 0x0a;

function joined(parts) {
  const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

// The page's turn without a timer's delay (a timer waits at least 4 ms once
// timers follow each other).
const turns = new MessageChannel();
const waitingForTurn = [];
turns.port1.onmessage = () => waitingForTurn.shift()?.();
const nextTurn = () =>
  new Promise((resume) => {
    waitingForTurn.push(resume);
    turns.port2.postMessage(null);
  });

// Where the piece from `from` ends: after the last line end within `size`
// bytes, or after the first beyond them for a longer line; 0 when no line
// ends in the rest of the chunk.
function pieceEnd(chunk, from, size) {
  const limit = Math.min(from + size, chunk.length);
  const end = chunk.lastIndexOf(kLineEnd, limit - 1) + 1;
  return end > from ? end : chunk.indexOf(kLineEnd, limit) + 1;
}

// The recording handed to the program piece by piece; shown(bytes) after
// each. source: its size and read(start, end), its bytes there. Why the
// script cannot be played, '' when it can, or null once stale() (a newer
// file is read).
async function readInPieces(source, wasm, shown, stale) {
  wasm.beginRecording();
  let carried = [];  // the start of a line the chunks so far did not end
  let pieceSize = kFirstPiece;
  for (let offset = 0; offset < source.size;) {
    const chunk = await source.read(offset, Math.min(offset + kChunkBytes, source.size));
    if (stale()) return null;
    if (chunk.length === 0) throw new Error('the file became shorter while it was read');
    let from = 0;
    for (let end = pieceEnd(chunk, from, pieceSize); end > 0; end = pieceEnd(chunk, from, pieceSize)) {
      const began = performance.now();
      const refusal = wasm.readRecording(joined([...carried, chunk.subarray(from, end)]), false);
      if (refusal) return refusal;
      const took = Math.max(performance.now() - began, 1);
      pieceSize = Math.min(kChunkBytes, Math.max(kSmallestPiece,
                                                 Math.floor((pieceSize * kTurnMilliseconds) / took)));
      carried = [];
      from = end;
      shown(offset + from);
      await nextTurn();
      if (stale()) return null;
    }
    carried.push(chunk.subarray(from));
    offset += chunk.length;
  }
  return wasm.readRecording(joined(carried), true);
}

const mebibytes = (bytes) => (bytes / (1024 * 1024)).toFixed(1);

export function listenForOpenRecording({ input, contract, note, progress }) {
  let latest = 0;  // the file chosen last; choosing another stops reading this one
  input.addEventListener('change', async () => {
    const [file] = input.files;
    input.value = '';
    const wasm = contract();
    if (!file || !wasm) return;
    if (file.size > kLimits.scriptBytes) {
      note(`[${file.name} cannot be played: it is larger than 64 MiB.]`);
      return;
    }
    const mine = ++latest;
    const shown = (bytes) => {
      document.body.dataset.reading = String(bytes);
      progress(`Reading ${file.name}: ${mebibytes(bytes)} of ${mebibytes(file.size)} MiB`);
    };
    let refusal;
    try {
      const source = { size: file.size, read: (start, end) => readFileRange(file, start, end) };
      refusal = await readInPieces(source, wasm, shown, () => mine !== latest);
    } catch (error) {
      note(`[${file.name} cannot be played: ${error.message}.]`);
      return;
    }
    if (refusal === null) return;
    if (refusal) {
      note(`[${file.name} cannot be played: ${refusal}.]`);
      return;
    }
    document.body.dataset.playing = file.name;
    note(`[Playing ${file.name}; the run starts again with it. Take over plays on yourself from the moment shown.]`);
  });
}

// A run's link: its recording, read as a file is; played by the program's
// first run. Why it cannot be played, or ''.
export function readLinkedRun(bytes, wasm) {
  const source = { size: bytes.length, read: async (start, end) => bytes.subarray(start, end) };
  return readInPieces(source, wasm, () => {}, () => false);
}
