// SPDX-License-Identifier: MIT
// "Save recording": the run so far as a replay script (the window's
// recording, with a file line for each file the run read), which the native
// trickleworks-replay plays to the same state in any folder. "Open
// recording": a replay script played in the page, paced, as the runner
// plays it; the page's keys and pointer wait until it has ended.
import { download, timestampedName } from './site_files.js';

export function listenForSaveRecording({ button, program, note }) {
  button.addEventListener('click', () => {
    button.blur();
    const module = program();
    if (!module) return;
    const slot = module._malloc(4);
    let bytes;
    try {
      const at = module._tw_web_save_recording(slot);
      bytes = module.HEAPU8.slice(at, at + module.HEAPU32[slot >> 2]);
    } finally {
      module._free(slot);
    }
    if (bytes.length === 0) {
      note('[There is no recording to save before the run has begun.]');
      return;
    }
    const name = timestampedName('trickleworks-run', 'txt');
    download(new Blob([bytes], { type: 'text/plain' }), name);
    note(`[Saved the run so far as ${name}; trickleworks-replay ${name} plays it again.]`);
  });
}

const kLargestScript = 64 * 1024 * 1024;

export function listenForOpenRecording({ input, program, note }) {
  input.addEventListener('change', async () => {
    const [file] = input.files;
    input.value = '';
    const module = program();
    if (!file || !module) return;
    if (file.size > kLargestScript) {
      note(`[${file.name} cannot be played: it is larger than 64 MiB.]`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const text = module._malloc(Math.max(bytes.length, 1));
    let refusal;
    try {
      module.HEAPU8.set(bytes, text);
      const at = module._tw_web_open_recording(text, bytes.length);
      const end = module.HEAPU8.indexOf(0, at);
      refusal = new TextDecoder().decode(module.HEAPU8.subarray(at, end));
    } finally {
      module._free(text);
    }
    if (refusal) {
      note(`[${file.name} cannot be played: ${refusal}.]`);
      return;
    }
    document.body.dataset.playing = file.name;
    note(`[Playing ${file.name}; the run starts again with it.]`);
  });
}
