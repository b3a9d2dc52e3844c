// SPDX-License-Identifier: MIT
// The page's side of what it and the program agree on
// (src/hosts/web/wasm_contract.h): the only page file that names the
// program's functions or touches its memory. Bytes for the program are
// allocated, copied in and freed here around each call; bytes the program
// lends are copied out before anything else runs.
// tests/hosts/web/wasm_contract_test.cpp checks the numbers below against the
// C++ header, and that no other page file calls the program.

// The slots tw_web_system_flags fills, in order (contract::FlagSlot).
export const kFlagSlots = Object.freeze([
  'running', 'gravity', 'boil', 'fire', 'drift', 'driftPeriod', 'smooth', 'blockedColour',
  'mark', 'speaker', 'glow',
]);
// What tw_web_key says of a key (contract::KeyResult).
export const kKeyResult = Object.freeze({ unknown: 0, system: 1, host: 2 });
// tw_web_pointer's event (contract::PointerEvent).
export const kPointerEvent = Object.freeze({ move: 0, press: 1, release: 2 });
// The slots tw_web_import_picture fills (contract::ImportReportSlot).
export const kImportReport = Object.freeze({
  fileBytes: 0, wallColours: 1, merged: 2, freeRed: 3, freeGreen: 4, freeBlue: 5, count: 6,
});
// What the program reads at most of a file the page opens (contract::
// kBackgroundBytesRead, kPaletteBytesRead), the largest replay script
// (kLargestScriptBytes) and the largest picture any reader decodes
// (kLargestPictureSide, kLargestPicturePixels).
export const kLimits = Object.freeze({
  backgroundBytes: 64800, paletteBytes: 768, scriptBytes: 67108864,
  pictureSide: 16384, picturePixels: 16777216,
});

// The program's memory could not give `size` bytes: one line that says so.
class OutOfMemory extends Error {
  constructor(size, what) {
    super(`the program's memory cannot hold ${what} (${size} bytes)`);
  }
}

export class WasmContract {
  // program: the module createTrickleworks made.
  constructor(program) {
    this.program = program;
    // Where the program writes its flags for the command bar, every frame.
    this.flagSlots = this.allocate(4 * kFlagSlots.length, 'the flags');
    this.flagsView = null;  // over those slots
  }

  allocate(size, what) {
    const at = this.program._malloc(Math.max(size, 1));
    if (at === 0) throw new OutOfMemory(size, what);
    return at;
  }

  // bytes in the program's memory for the length of call(pointer).
  withBytes(bytes, what, call) {
    const at = this.allocate(bytes.length, what);
    try {
      this.program.HEAPU8.set(bytes, at);
      return call(at);
    } finally {
      this.program._free(at);
    }
  }

  // A string in the program's memory, UTF-8, for the length of call(pointer).
  withText(text, call) {
    const size = this.program.lengthBytesUTF8(text) + 1;
    const at = this.allocate(size, 'the text');
    try {
      this.program.stringToUTF8(text, at, size);
      return call(at);
    } finally {
      this.program._free(at);
    }
  }

  // Bytes the program lends: a pointer call(slots) returns and `count`
  // 32-bit numbers it writes into the slots.
  borrow(count, call) {
    const slots = this.allocate(4 * count, 'the numbers');
    try {
      const at = call(slots);
      const numbers = Array.from(this.program.HEAPU32.subarray(slots >> 2, (slots >> 2) + count));
      return { at, numbers };
    } finally {
      this.program._free(slots);
    }
  }

  // `size` bytes the program lent at `at`, copied out.
  copied(at, size) {
    return this.program.HEAPU8.slice(at, at + size);
  }

  key(code, down, repeat) {
    return this.withText(code, (text) => this.program._tw_web_key(text, down, repeat));
  }

  pointer(event, x, y, button) {
    this.program._tw_web_pointer(event, x, y, button);
  }

  focusLost() {
    this.program._tw_web_focus_lost();
  }

  stepSpeed(direction) {
    this.program._tw_web_step_speed(direction);
  }

  // back: the Back button held (down) or let go; else Forward pressed.
  travel(back, down) {
    this.program._tw_web_travel(back ? 1 : 0, down ? 1 : 0);
  }

  // The timeline's slider: the boundary to show.
  goTo(boundary) {
    this.program._tw_web_go_to(boundary >>> 0);
  }

  // A recording played: the page plays on from the moment shown.
  takeOver() {
    this.program._tw_web_take_over();
  }

  // Frames a second, 0 unpaced.
  speed() {
    return this.program._tw_web_speed();
  }

  typedLine(line) {
    this.withText(line, (text) => this.program._tw_web_typed_line(text));
  }

  // null: the next run has no argument.
  restart(argument) {
    if (argument === null) {
      this.program._tw_web_restart(0);
    } else {
      this.withText(argument, (text) => this.program._tw_web_restart(text));
    }
  }

  // The system's flags as the slots hold them, in the order of kFlagSlots; a
  // view into the program's memory, good until the next call.
  systemFlags() {
    this.program._tw_web_system_flags(this.flagSlots);
    // Asked every frame: the view is made again only when the memory grew.
    const heap = this.program.HEAP32;
    if (this.flagsView?.buffer !== heap.buffer) {
      const first = this.flagSlots >> 2;
      this.flagsView = heap.subarray(first, first + kFlagSlots.length);
    }
    return this.flagsView;
  }

  // The scene as a background image file, or null outside a run.
  saveScene() {
    const { at, numbers: [size] } = this.borrow(1, (slots) => this.program._tw_web_save_scene(slots));
    return size === 0 ? null : this.copied(at, size);
  }

  // The picture as the window shows it: red, green, blue a pixel.
  screenshot(square) {
    const { at, numbers: [width, height] } = this.borrow(2, (slots) =>
      this.program._tw_web_screenshot(square ? 1 : 0, slots, slots + 4));
    return { rgb: this.copied(at, 3 * width * height), width, height };
  }

  // RGBA pixels made into a background image file: its bytes (null when
  // they cannot be made into one) and the import's report in words.
  importPicture(rgba, width, height) {
    return this.withBytes(rgba, `a picture of ${width} x ${height}`, (pixels) => {
      const { at, numbers } = this.borrow(kImportReport.count, (report) =>
        this.program._tw_web_import_picture(pixels, width, height, report));
      const size = numbers[kImportReport.fileBytes];
      const summary = this.program.UTF8ToString(this.program._tw_web_import_report()).trim();
      return { bytes: size === 0 ? null : this.copied(at, size), summary };
    });
  }

  gifStart() {
    this.program._tw_web_gif_start();
  }

  // Whether the capture goes on (false once it reached its limit).
  gifAdd(boundary) {
    return this.program._tw_web_gif_add(boundary) !== 0;
  }

  gifFinish() {
    const { at, numbers: [size] } = this.borrow(1, (slot) => this.program._tw_web_gif_finish(slot));
    return this.copied(at, size);
  }

  saveRecording() {
    const { at, numbers: [size] } = this.borrow(1, (slot) => this.program._tw_web_save_recording(slot));
    return this.copied(at, size);
  }

  beginRecording() {
    this.program._tw_web_recording_begin();
  }

  // One piece of the recording, ending at a line end unless it is the last;
  // why the script cannot be played, or ''.
  readRecording(bytes, last) {
    return this.withBytes(bytes, 'the recording', (text) =>
      this.program.UTF8ToString(this.program._tw_web_recording_read(text, bytes.length, last ? 1 : 0)));
  }
}
