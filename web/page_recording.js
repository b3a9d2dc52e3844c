// "Save recording": the run so far as a replay script (the window's
// recording, with a file line for each file the run read), which the native
// trickleworks-replay plays to the same state in any folder.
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
