// SPDX-License-Identifier: MIT
// The particle-count question over the picture, where it is seen without
// scrolling on any screen: a numeric field (a phone shows its number pad),
// shown while the program reads its count, gone once it is answered.

export class CountPrompt {
  // form, input: the prompt's elements; onAnswer(line): the answer typed.
  constructor({ form, input, onAnswer }) {
    this.form = form;
    this.input = input;
    form.hidden = true;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      if (form.hidden) return;
      const line = input.value;
      input.value = '';
      this.hide();
      onAnswer(line);
    });
  }

  ask() {
    this.form.hidden = false;
    this.input.focus({ preventScroll: true });
  }

  hide() {
    if (this.form.hidden) return;
    if (document.activeElement === this.input) this.input.blur();
    this.form.hidden = true;
  }
}
