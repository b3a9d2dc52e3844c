// SPDX-License-Identifier: MIT
// The command bar under the picture: a button for each command key. A button
// presses its key as the keyboard would, a make code at one boundary and the
// break code at the next, through the same key queue, so a run played with
// the buttons replays like one played with the keys. What a toggle shows
// comes from the system's own flags after each frame, never from the clicks.
import { withIcon } from './action_icons.js';
import { kFlagSlots } from './wasm_contract.js';

// code: the key's KeyboardEvent.code; shows: the flag a toggle shows
// (pressed while the flag is set, or while it is clear for `invert`);
// icon: the command is one of the main actions, always on screen, with that
// picture (the others are under More).
const kCommands = [
  { code: 'KeyP', label: 'Pause', key: 'p', shows: 'running', invert: true, icon: 'pause' },
  { code: 'KeyN', label: 'Step', key: 'n' },
  { code: 'Enter', label: 'Reset', key: 'Enter', icon: 'reset' },
  { code: 'NumpadAdd', label: '+100', key: 'keypad +' },
  { code: 'NumpadSubtract', label: '\u2212100', key: 'keypad -' },
  { code: 'KeyG', label: 'Gas', key: 'g', shows: 'gravity', invert: true, icon: 'gas' },
  { code: 'KeyB', label: 'Boil', key: 'b', shows: 'boil' },
  { code: 'KeyD', label: 'Drift', key: 'd', shows: 'drift' },
  { code: 'Slash', label: 'Drift period \u2212', key: '/', period: true },
  { code: 'NumpadMultiply', label: 'Drift period +', key: 'keypad *', period: true },
  { code: 'KeyF', label: 'Fire', key: 'f', shows: 'fire', icon: 'fire' },
  { code: 'KeyA', label: 'Fire colours', key: 'a' },
  { code: 'KeyH', label: 'Blocked colour', key: 'h', shows: 'blockedColour' },
  { code: 'KeyC', label: 'Mark', key: 'c', shows: 'mark' },
  { code: 'KeyO', label: 'Smoothed', key: 'o', shows: 'smooth' },
  { code: 'KeyR', label: 'Redraw', key: 'r' },
  { code: 'Digit1', label: 'Glow', key: '1', shows: 'glow' },
  { code: 'KeyS', label: 'Speaker flag', key: 's', shows: 'speaker' },
  { code: 'Escape', label: 'End', key: 'Esc' },
];

function setIfNew(element, name, value) {
  if (element.getAttribute(name) !== value) element.setAttribute(name, value);
}

function sameSlots(a, b) {
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) return false;
  }
  return true;
}

export class CommandBar {
  // bar: the element the buttons go in; main: { row, before }, where the
  // main actions go (in the row, before that element); press(code): the key
  // down then up; afterPress(): where the focus goes back to (the picture).
  constructor({ bar, main, press, afterPress }) {
    this.bar = bar;
    this.buttons = [];
    this.toggles = [];
    this.periodLabels = [];
    this.shown = null;  // the slots last shown, to leave an unchanged bar alone
    for (const command of kCommands) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.code = command.code;
      button.title = `${command.label} (key ${command.key})`;
      if (command.icon) {
        withIcon(button, command.icon, command.label);
      } else {
        const label = document.createElement('span');
        label.textContent = command.label;
        button.append(label);
      }
      if (command.shows) {
        button.setAttribute('aria-pressed', 'false');
        this.toggles.push({ button, command });
      }
      if (command.period) {
        const value = document.createElement('span');
        value.className = 'value';
        button.append(value);
        this.periodLabels.push(value);
      }
      button.addEventListener('click', () => {
        press(command.code);
        afterPress();
      });
      if (command.icon) {
        main.row.insertBefore(button, main.before);
      } else {
        bar.append(button);
      }
      this.buttons.push(button);
    }
    this.setEnabled(false);
  }

  // The buttons act only while the system has the keyboard, as keys do.
  setEnabled(on) {
    for (const button of this.buttons) button.disabled = !on;
  }

  // The system's flags, in the order of kFlagSlots.
  // Called every frame: only what differs is written, as each write makes
  // the browser lay out and paint the page again; and flags as they were
  // shown last are not looked at again.
  show(slots) {
    if (this.shown !== null && sameSlots(slots, this.shown)) return;
    this.shown = Int32Array.from(slots);
    const flags = Object.fromEntries(kFlagSlots.map((name, i) => [name, slots[i]]));
    for (const { button, command } of this.toggles) {
      const set = flags[command.shows] !== 0;
      setIfNew(button, 'aria-pressed', String(set !== Boolean(command.invert)));
    }
    const period = ` (${flags.driftPeriod})`;
    for (const value of this.periodLabels) {
      if (value.textContent !== period) value.textContent = period;
    }
    setIfNew(this.bar, 'data-drift-period', String(flags.driftPeriod));
    setIfNew(document.body, 'data-paused', String(flags.running === 0));
  }
}
