// SPDX-License-Identifier: MIT
// Drawing with a finger or a pen: the switch between drawing and erasing
// that a finger needs (it has only one "button"), and which mouse button a
// pointer's press stands for. A mouse keeps its own buttons; a pen's eraser
// end (or its barrel button) erases whatever the switch says.

import { setIcon, withIcon } from './action_icons.js';

export const kDrawButton = 0;  // DOM MouseEvent.button numbers, as the host takes them
export const kEraseButton = 2;
const kPenEraser = 5;
const kPenEraserBit = 32;

export class DrawModeSwitch {
  // button: the switch's element, a button that shows "Draw" or "Erase".
  constructor({ button, onChange = () => {} }) {
    this.button = button;
    this.erasing = false;
    this.onChange = onChange;
    this.label = withIcon(button, 'draw', 'Drawing');
    button.addEventListener('click', () => this.set(!this.erasing));
    this.set(false);
  }

  set(erasing) {
    this.erasing = erasing;
    this.button.setAttribute('aria-pressed', String(erasing));
    this.button.dataset.mode = erasing ? 'erase' : 'draw';
    this.label.textContent = erasing ? 'Erasing' : 'Drawing';
    this.button.title = erasing ? 'Erasing: tap to draw' : 'Drawing: tap to erase';
    setIcon(this.button, erasing ? 'erase' : 'draw');
    this.onChange(erasing);
  }

  // The mouse button a pointer event's button stands for: a finger's or a
  // pen tip's press is the switch's choice; other buttons are as they are.
  buttonOf(event) {
    if (event.pointerType === 'mouse') return event.button;
    if (event.button === kPenEraser || (event.buttons & kPenEraserBit) !== 0) return kEraseButton;
    if (event.button === kDrawButton) return this.erasing ? kEraseButton : kDrawButton;
    return event.button;
  }

  // Whether that button is still held, from the event's buttons bitmask.
  isHeld(event, button) {
    if (event.pointerType !== 'mouse' && button === kEraseButton) {
      return (event.buttons & (1 | 2 | kPenEraserBit)) !== 0;
    }
    return (event.buttons & (button === kDrawButton ? 1 : 2)) !== 0;
  }
}
