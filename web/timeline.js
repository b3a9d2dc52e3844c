// SPDX-License-Identifier: MIT
// The timeline under the picture: a slider from the oldest moment the host
// keeps to now, Back (held, it goes further the longer it is held; F8 on
// the picture does the same) and Forward (along the kept future; F9). The
// host says where the run stands and how far back that is; the page only
// asks it for a moment. Drawing or a key at an earlier moment goes on from
// there: the host branches, the page needs to do nothing. A recording
// played has the same timeline, the whole recording long from the start,
// and it plays on from wherever it is put (P pauses it; put ahead of what
// was played, the host runs it there first); the person's input reaches
// nothing there until Take over, from the moment shown on, makes the run
// theirs.
import { withIcon } from './action_icons.js';

export class Timeline {
  // slider, shown: the range input and where "−12.3 s" is written; back,
  // forward: the buttons; travel(back, down) and goTo(boundary): the host's;
  // afterUse(): where the focus goes back to after Forward (the picture);
  // takeOver: its button, and takeOverHere(), the host's.
  constructor({ slider, shown, back, forward, travel, goTo, afterUse, takeOver, takeOverHere }) {
    Object.assign(this, { slider, shown, back, forward, takeOver });
    this.dragging = false;
    this.held = false;
    withIcon(back, 'back', 'Back');
    withIcon(forward, 'forward', 'Forward');
    withIcon(takeOver, 'takeOver', 'Take over');
    takeOver.addEventListener('click', () => {
      takeOverHere();
      afterUse();
    });
    slider.addEventListener('input', () => goTo(Number(slider.value)));
    slider.addEventListener('pointerdown', () => {
      this.dragging = true;
    });
    for (const end of ['pointerup', 'pointercancel', 'change']) {
      slider.addEventListener(end, () => {
        this.dragging = false;
      });
    }
    // Back is held as a key is: from the press to the release, however it
    // came. A mouse press keeps the keyboard on the picture.
    const hold = (down) => {
      if (down === this.held) return;
      this.held = down;
      travel(true, down);
    };
    back.addEventListener('mousedown', (event) => event.preventDefault());
    back.addEventListener('pointerdown', (event) => {
      back.setPointerCapture?.(event.pointerId);
      hold(true);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      back.addEventListener(end, () => hold(false));
    }
    back.addEventListener('keydown', (event) => {
      if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) hold(true);
    });
    back.addEventListener('keyup', (event) => {
      if (event.key === 'Enter' || event.key === ' ') hold(false);
    });
    back.addEventListener('blur', () => hold(false));
    // A click of Back is the press and release above; a click of Forward is
    // a press of F9.
    back.addEventListener('contextmenu', (event) => event.preventDefault());
    forward.addEventListener('click', () => {
      travel(false, true);
      travel(false, false);
      afterUse();
    });
  }

  // The host's moments: the oldest kept boundary, the last the slider
  // reaches (now, or a recording's last boundary however far it was
  // played), the one shown, how far back it is in words ("now" when live),
  // and the newest kept, up to which Forward goes.
  show(oldest, end, position, text, newest = end) {
    const { slider } = this;
    slider.disabled = end <= oldest;
    this.back.disabled = slider.disabled;
    this.forward.disabled = position >= newest;
    slider.min = String(oldest);
    slider.max = String(end);
    // While a finger or the pointer drags the slider, it is where they put it.
    if (!this.dragging) slider.value = String(position);
    slider.setAttribute('aria-valuetext', text);
    this.shown.textContent = text;
    document.body.dataset.back = String(newest - position);
  }

  // Before a run, or a run without a history.
  clear() {
    this.show(0, 0, 0, 'now');
    this.replay(0);
  }

  // The host's word on a recording played: 0 none (or taken over), 1
  // playing, 2 paused. Take over is there only while one plays.
  replay(state) {
    this.takeOver.hidden = state === 0;
    if (state === 0) {
      delete document.body.dataset.replay;
    } else {
      document.body.dataset.replay = state === 2 ? 'paused' : 'playing';
    }
  }
}
