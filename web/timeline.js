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

// Live, the slider's range goes to the page at most this often.
const kLiveWriteMilliseconds = 250;

export class Timeline {
  // slider, shown: the range input and where "−12.3 s" is written; back,
  // forward: the buttons; travel(back, down) and goTo(boundary): the host's;
  // afterUse(): where the focus goes back to after Forward (the picture);
  // takeOver: its button, and takeOverHere(), the host's.
  constructor({ slider, shown, back, forward, travel, goTo, afterUse, takeOver, takeOverHere }) {
    Object.assign(this, { slider, shown, back, forward, takeOver });
    this.dragging = false;
    this.held = false;
    // The moments the host gave last, and those the page shows (text null:
    // none yet).
    this.latest = { oldest: 0, end: 0, newest: 0, position: 0, text: 'now' };
    this.onPage = { oldest: 0, end: 0, newest: 0, position: 0, text: null };
    this.written = -Infinity;
    this.writeTimer = 0;
    withIcon(back, 'back', 'Back');
    withIcon(forward, 'forward', 'Forward');
    withIcon(takeOver, 'takeOver', 'Take over');
    takeOver.addEventListener('click', () => {
      takeOverHere();
      afterUse();
    });
    slider.addEventListener('input', () => goTo(Number(slider.value)));
    slider.addEventListener('pointerdown', () => {
      this.write();
      this.dragging = true;
    });
    // The keys move the thumb from where the run is now.
    slider.addEventListener('keydown', () => this.write());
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
  // and the newest kept, up to which Forward goes. Live, the host calls
  // this every frame and only the range's ends move (the thumb stays at its
  // right end), so those go to the page a few times a second: each write
  // has the browser lay out and paint the page again. Anything that looks
  // different goes at once, and a range about to be used is brought up to
  // date first.
  show(oldest, end, position, text, newest = end) {
    const moments = this.latest;
    moments.oldest = oldest;
    moments.end = end;
    moments.newest = newest;
    moments.position = position;
    moments.text = text;
    const { onPage } = this;
    const looksSame = position >= newest && onPage.position >= onPage.newest &&
      text === onPage.text && (end <= oldest) === (onPage.end <= onPage.oldest);
    const sinceWrite = performance.now() - this.written;
    if (!looksSame || sinceWrite >= kLiveWriteMilliseconds) {
      this.write();
    } else if (this.writeTimer === 0) {
      this.writeTimer = setTimeout(() => this.write(), kLiveWriteMilliseconds - sinceWrite);
    }
  }

  // The latest moments onto the page, each part only if it changed.
  write() {
    clearTimeout(this.writeTimer);
    this.writeTimer = 0;
    this.written = performance.now();
    const { slider, onPage } = this;
    const { oldest, end, newest, position, text } = this.latest;
    const set = (element, name, value) => {
      if (element[name] !== value) element[name] = value;
    };
    set(slider, 'disabled', end <= oldest);
    set(this.back, 'disabled', slider.disabled);
    set(this.forward, 'disabled', position >= newest);
    set(slider, 'min', String(oldest));
    set(slider, 'max', String(end));
    // While a finger or the pointer drags the slider, it is where they put it.
    if (!this.dragging) set(slider, 'value', String(position));
    if (text !== onPage.text) {
      slider.setAttribute('aria-valuetext', text);
      this.shown.textContent = text;
    }
    const back = String(newest - position);
    if (document.body.dataset.back !== back) document.body.dataset.back = back;
    Object.assign(onPage, this.latest);
  }

  // Before a run, or a run without a history.
  clear() {
    this.show(0, 0, 0, 'now');
    this.write();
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
