// SPDX-License-Identifier: MIT
// The pictures on the main actions' buttons, drawn as lines in the text's
// colour, so that a row of them fits the narrowest phone; the button's words
// stay beside the picture where there is room, and are its name for a
// screen reader where there is not.

const kPaths = {
  draw: 'M4 20l4.5-1L19 8.5 15.5 5 5 15.5z M13.5 7l3.5 3.5',
  erase: 'M15 4l5 5-9 9H7l-3-3z M9 9l5 5 M4 20h16',
  pause: 'M8 5v14 M16 5v14',
  reset: 'M5 12a7 7 0 1 0 2.2-5.1 M4 4v5h5',
  gas: 'M7 18h10a4 4 0 0 0 0-8 5 5 0 0 0-9.6-1A4.5 4.5 0 0 0 7 18z',
  fire: 'M12 3c1 4 5 5.5 5 10.5a5 5 0 0 1-10 0c0-3 2-4.5 2-6.5 1.5 1 2 2.3 2 3.5 1-2 1.3-4.5 1-7.5z',
  share: 'M12 3v12 M7.5 7.5L12 3l4.5 4.5 M5 12v8h14v-8',
  fullscreen: 'M4 9V4h5 M15 4h5v5 M20 15v5h-5 M9 20H4v-5',
  more: 'M5 12h.01 M12 12h.01 M19 12h.01',
  back: 'M11 6l-6 6 6 6 M19 6l-6 6 6 6',
  forward: 'M13 6l6 6-6 6 M5 6l6 6-6 6',
  takeOver: 'M7 5l11 7-11 7z',
};

const kSvg = 'http://www.w3.org/2000/svg';

// The button's content: the picture, then its words in a span of their own.
export function withIcon(button, name, words) {
  const svg = document.createElementNS(kSvg, 'svg');
  svg.setAttribute('viewBox', '0 0 24 24');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('focusable', 'false');
  svg.classList.add('icon');
  const path = document.createElementNS(kSvg, 'path');
  path.setAttribute('d', kPaths[name]);
  svg.append(path);
  const label = document.createElement('span');
  label.className = 'label';
  label.textContent = words;
  button.replaceChildren(svg, label);
  return label;
}

// Another picture on a button that has one (draw and erase).
export function setIcon(button, name) {
  button.querySelector('svg.icon path')?.setAttribute('d', kPaths[name]);
}
