// SPDX-License-Identifier: MIT
// The page's own messages (imports, links, captures, recordings, files) over
// the picture, where the person looks, as well as in the console: a report
// for a few seconds (longer the longer it is), a problem until it is
// dismissed. Each has a close button; the list is announced as it grows.

const kShortestMilliseconds = 4000;
const kLongestMilliseconds = 12000;
const kMillisecondsACharacter = 40;
const kMostShown = 4;

// The page's lines that say something went wrong or could not be done.
const kProblem = /cannot|could not|there is no|holds no|has no|is full|ignored|refused|nothing was started/i;

export function isProblem(text) {
  return kProblem.test(text);
}

export class PageMessages {
  // list: the element over the picture the messages go in.
  constructor({ list }) {
    this.list = list;
  }

  // text: the console's line ("[...]"), shown without its brackets.
  say(text) {
    const words = text.replace(/^\[(.*)\]$/s, '$1');
    const problem = isProblem(words);
    const message = document.createElement('div');
    message.className = problem ? 'message problem' : 'message';
    if (problem) message.setAttribute('role', 'alert');
    const shown = document.createElement('p');
    shown.textContent = words;
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'dismiss';
    close.textContent = '\u00d7';
    close.setAttribute('aria-label', 'Dismiss this message');
    close.addEventListener('click', () => message.remove());
    message.append(shown, close);
    this.list.append(message);
    while (this.list.children.length > kMostShown) this.list.firstElementChild.remove();
    if (!problem) {
      const time = Math.min(kLongestMilliseconds,
                            Math.max(kShortestMilliseconds, kMillisecondsACharacter * words.length));
      setTimeout(() => message.remove(), time);
    }
  }
}
