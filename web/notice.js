// SPDX-License-Identifier: MIT
// The brief notice over the picture when something changed ("gas on",
// "paused", "speed 140 fps"): the program's host composes the words; the
// page shows them for a moment and lets them fade.

const kShownMilliseconds = 2500;

export class NoticeView {
  // element: where the words go, over the picture.
  constructor({ element }) {
    this.element = element;
    this.timer = null;
  }

  show(text) {
    const element = this.element;
    element.textContent = text;
    element.dataset.shown = 'true';
    // Begins the fade afresh for a notice that follows another closely.
    element.classList.remove('fading');
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.fade(), kShownMilliseconds);
  }

  // Fading out (by the style's transition); the words stay for the tests
  // and for the screen reader's last reading.
  fade() {
    this.element.classList.add('fading');
    this.element.dataset.shown = 'false';
  }

  // A new run shows no notice of the last one.
  clear() {
    clearTimeout(this.timer);
    this.element.textContent = '';
    this.element.dataset.shown = 'false';
    this.element.classList.add('fading');
  }
}
