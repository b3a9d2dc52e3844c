// SPDX-License-Identifier: MIT
// "Record GIF": starts and stops capturing the pictures the page shows into
// an animated GIF (the program's own encoder, 640 x 400, at the run's pace)
// and downloads it; a capture ends by itself after 60 s of the run.
import { download, timestampedName } from './site_files.js';

export class PageCapture {
  // save(blob, name): where the GIF goes (a download, or the share sheet).
  constructor({ button, contract, note, save = download }) {
    this.button = button;
    this.save = save;
    this.contract = contract;  // a function: the program's functions, or null
    this.note = note;
    this.on = false;
    button.addEventListener('click', () => {
      button.blur();
      if (this.on) {
        this.stop('');
      } else {
        this.start();
      }
    });
  }

  start() {
    const contract = this.contract();
    if (!contract) return;
    contract.gifStart();
    this.on = true;
    this.button.textContent = 'Stop GIF';
    document.body.dataset.capturing = 'true';
    this.note('[Recording a GIF of the picture; Stop GIF saves it.]');
  }

  // The page was shown the picture of this boundary.
  picture(boundary) {
    if (!this.on) return;
    if (!this.contract().gifAdd(boundary)) this.stop(' (its 60 s were up)');
  }

  stop(why) {
    this.on = false;
    this.button.textContent = 'Record GIF';
    delete document.body.dataset.capturing;
    const bytes = this.contract().gifFinish();
    if (bytes.length === 0) {
      this.note('[The GIF holds no picture: the run showed none while recording.]');
      return;
    }
    const name = timestampedName('trickleworks', 'gif');
    this.save(new Blob([bytes], { type: 'image/gif' }), name);
    this.note(`[Saved ${name}, ${bytes.length} bytes${why}.]`);
  }
}
