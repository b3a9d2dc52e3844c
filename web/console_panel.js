// SPDX-License-Identifier: MIT
// The console beside the picture: what the program writes (banner, prompt,
// help pages, credits), the lines typed on its input line as a terminal
// would echo them, and the page's own notes. Between runs the input line
// takes the next command line.

const kKeptCharacters = 200000;  // older text scrolls away, as on a terminal
const kTailCharacters = 400;

export class ConsolePanel {
  constructor({ output, form, input, prompt }) {
    this.output = output;
    this.input = input;
    this.prompt = prompt;
    this.decoder = new TextDecoder('utf-8');
    this.pending = [];
    this.flushScheduled = false;
    this.programTail = '';  // the end of what the program wrote, for its last line
    this.onLine = () => {};
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const line = this.input.value;
      this.input.value = '';
      this.onLine(line);
    });
  }

  // One byte the program wrote; bytes are decoded together, so a character
  // of several bytes (the rule line's) comes out whole.
  writeByte(byte) {
    this.pending.push(byte);
    if (this.flushScheduled) return;
    this.flushScheduled = true;
    queueMicrotask(() => this.flush());
  }

  flush() {
    this.flushScheduled = false;
    if (this.pending.length === 0) return;
    const text = this.decoder.decode(new Uint8Array(this.pending), { stream: true });
    this.pending = [];
    this.programTail = (this.programTail + text).slice(-kTailCharacters);
    this.append(text);
  }

  // The last line the program wrote that is not empty (its last message).
  lastProgramLine() {
    this.flush();
    const lines = this.programTail.split('\n').map((line) => line.trim());
    return lines.filter((line) => line.length > 0).pop()?.slice(0, kTailCharacters) ?? '';
  }

  append(text, className) {
    const atBottom = this.output.scrollTop + this.output.clientHeight >= this.output.scrollHeight - 4;
    if (className) {
      const span = document.createElement('span');
      span.className = className;
      span.textContent = text;
      this.output.append(span);
    } else {
      this.output.append(text);
    }
    this.trim();
    if (atBottom) this.output.scrollTop = this.output.scrollHeight;
  }

  trim() {
    while (this.output.textContent.length > kKeptCharacters && this.output.firstChild) {
      this.output.firstChild.remove();
    }
  }

  // A line the program read: shown where the terminal would echo it.
  echo(line) {
    this.flush();
    this.append(line + '\n', 'typed');
  }

  // The page's own remarks, set apart from the program's text.
  note(text) {
    this.flush();
    this.append(text + '\n', 'note');
  }

  // The program waits for a line (waiting) or, between runs, for a command line.
  waiting(on, commandLine) {
    this.input.classList.toggle('waiting', on);
    this.prompt.textContent = commandLine ? 'trickleworks' : '\u203a';
  }

  text() {
    this.flush();
    return this.output.textContent;
  }
}
