// SPDX-License-Identifier: MIT
// "Save recording": the run so far as a replay script (the window's
// recording, with a file line for each file the run read), which the native
// trickleworks-replay plays to the same state in any folder. "Open
// recording": a replay script played in the page, paced, as the runner
// plays it; the page's keys and pointer wait until it has ended. A recording
// is read a piece at a time between the page's turns, so a large one keeps
// the tab answering, and the status bar says how far it got.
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

// What the program reads of a recording between two of the page's turns.
const kPieceBytes = 1 << 20;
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

const nextTurn = () => new Promise((resume) => setTimeout(resume, 0));

// The file handed to the program a piece at a time, each up to a line end,
// the page's turn between two; shown(bytes) after each piece. Why the script
// cannot be played, '' when it can, or null once stale() (a newer file is read).
async function readInPieces(file, wasm, shown, stale) {
  wasm.beginRecording();
  let carried = [];  // the start of a line the pieces so far did not end
  for (let offset = 0; offset < file.size;) {
    const end = Math.min(offset + kPieceBytes, file.size);
    const piece = await readFileRange(file, offset, end);
    if (stale()) return null;
    offset = end;
    const lineEnd = piece.lastIndexOf(kLineEnd) + 1;
    if (lineEnd === 0) {
      carried.push(piece);
    } else {
      const refusal = wasm.readRecording(joined([...carried, piece.subarray(0, lineEnd)]), false);
      if (refusal) return refusal;
      carried = [piece.subarray(lineEnd)];
    }
    shown(offset);
    await nextTurn();
    if (stale()) return null;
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
      refusal = await readInPieces(file, wasm, shown, () => mine !== latest);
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
    note(`[Playing ${file.name}; the run starts again with it.]`);
  });
}
