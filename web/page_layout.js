// SPDX-License-Identifier: MIT
// The page laid out as a phone app: the header's and the main actions'
// heights for the style, which sizes the picture to what is left of the
// screen; the More panel and the Share menu, one open at a time; and the
// fullscreen button, which puts the picture with its actions on the whole
// screen (the keys and the pointer go on as before, as they are the window's).
import { withIcon } from './action_icons.js';

// What the style needs to give the picture the rest of the screen.
function measure(header, actions, timeline) {
  const set = () => {
    const root = document.documentElement.style;
    root.setProperty('--header-h', `${Math.ceil(header.getBoundingClientRect().height)}px`);
    root.setProperty('--actions-h', `${Math.ceil(actions.getBoundingClientRect().height)}px`);
    root.setProperty('--timeline-h', `${Math.ceil(timeline.getBoundingClientRect().height)}px`);
  };
  const observer = new ResizeObserver(set);
  observer.observe(header);
  observer.observe(actions);
  observer.observe(timeline);
  set();
}

// A button that shows and hides a panel; opening one panel closes the others.
class Panels {
  constructor() {
    this.all = [];
  }

  add(button, panel, closers = []) {
    const entry = { button, panel };
    this.all.push(entry);
    button.addEventListener('click', () => this.set(entry, panel.hidden));
    for (const closer of closers) closer.addEventListener('click', () => this.set(entry, false));
  }

  set(entry, open) {
    for (const other of this.all) {
      const on = other === entry && open;
      other.panel.hidden = !on;
      other.button.setAttribute('aria-expanded', String(on));
    }
    document.body.dataset.panel = open ? entry.panel.id : '';
    if (open) entry.panel.scrollIntoView({ block: 'nearest' });
    if (!open) entry.button.focus({ preventScroll: true });
  }

  closeAll() {
    for (const entry of this.all) {
      entry.panel.hidden = true;
      entry.button.setAttribute('aria-expanded', 'false');
    }
    document.body.dataset.panel = '';
  }
}

function listenForFullscreen(button, stage, afterChange) {
  const label = withIcon(button, 'fullscreen', 'Fullscreen');
  if (!stage.requestFullscreen) {
    button.hidden = true;
    return;
  }
  button.addEventListener('click', async () => {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
      } else {
        await stage.requestFullscreen({ navigationUI: 'hide' });
      }
    } catch {
      // The browser refused (an iframe without the permission, say): the
      // page goes on as it is.
    }
  });
  document.addEventListener('fullscreenchange', () => {
    const on = document.fullscreenElement === stage;
    label.textContent = on ? 'Leave fullscreen' : 'Fullscreen';
    button.setAttribute('aria-pressed', String(on));
    afterChange();
  });
}

// elements: header, actions, timeline, stage, and the buttons and panels by name;
// afterChange(): where the focus goes after fullscreen changes (the picture).
export function layOutPage({ header, actions, timeline, stage, share, shareMenu, more, morePanel, moreClose,
                             fullscreen, afterChange }) {
  measure(header, actions, timeline);
  withIcon(share, 'share', 'Share');
  withIcon(more, 'more', 'More');
  const panels = new Panels();
  panels.add(share, shareMenu);
  panels.add(more, morePanel, [moreClose]);
  listenForFullscreen(fullscreen, stage, afterChange);
  return panels;
}
