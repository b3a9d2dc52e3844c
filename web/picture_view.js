// SPDX-License-Identifier: MIT
// The picture: the program's 320 x 200 display on the canvas, scaled by CSS
// to the original screen's 4:3 shape (or square pixels) and letterboxed in
// its black box; and the keyboard and pointer, handed to the program as key
// positions and picture pixels while it has the display.
import { kKeyResult, kPointerEvent } from './wasm_contract.js';

const kWidth = 320;
const kHeight = 200;
// Frames this far apart (in milliseconds) go to the canvas as they come: a
// 70 Hz pace, or the unpaced run's one frame a turn, is about as often as a
// screen shows them.
const kSoonestRedraw = 12;

// Widens `into` to the least rectangle holding it and x, y, width, height
// (width 0: none).
function unite(into, x, y, width, height) {
  if (width === 0) return;
  if (into.width === 0) {
    into.x = x;
    into.y = y;
    into.width = width;
    into.height = height;
    return;
  }
  const right = Math.max(into.x + into.width, x + width);
  const bottom = Math.max(into.y + into.height, y + height);
  into.x = Math.min(into.x, x);
  into.y = Math.min(into.y, y);
  into.width = right - into.x;
  into.height = bottom - into.y;
}

// Elements where typing is text, not keys for the program.
function isTextEntry(target) {
  return target instanceof HTMLElement && target.matches('input, select, textarea, [contenteditable]');
}

export class PictureView {
  constructor({ canvas, box, host }) {
    this.canvas = canvas;
    this.box = box;
    // key(code, down, repeat) -> a kKeyResult; pointer(event, x, y, button)
    // with a kPointerEvent; focusLost()
    this.host = host;
    this.context = canvas.getContext('2d', { alpha: false });
    this.image = null;  // over the program's pixels, in its memory
    // What the canvas has still to take at the next animation frame (rgba
    // null: nothing); kept in one object, as frames come 70 times a second.
    this.pending = { rgba: null, boundary: 0, held: false, changed: { x: 0, y: 0, width: 0, height: 0 } };
    this.drawRequest = 0;
    this.lastDraw = -Infinity;  // when the canvas last took a frame
    this.active = false;
    this.square = false;
    // What a pointer's press stands for: buttonOf(event), isHeld(event, button)
    // (the page's draw/erase switch replaces these mouse rules).
    this.pointerButtons = {
      buttonOf: (event) => event.button,
      isHeld: (event, button) => (event.buttons & (button === 0 ? 1 : 2)) !== 0,
    };
    // The first and the latest frame shown in this run, and when (for the
    // speed benchmark, tools/web-bench.sh).
    this.timing = { first: null, last: null };
    new ResizeObserver(() => this.fit()).observe(box);
    this.listenToKeys();
    this.listenToPointer();
  }

  // A frame: RGBA bytes of 320 x 200 pixels, the boundary they show, and the
  // rectangle of them that changed since the last frame (width 0: none). The
  // canvas takes the frames once an animation frame, the frames between made
  // one; a held frame at once, as it is the picture the run stays on.
  show(rgba, boundary, held, x, y, width, height) {
    const { pending } = this;
    if (pending.rgba === null) pending.changed.width = 0;
    pending.rgba = rgba;
    pending.boundary = boundary;
    pending.held = held;
    unite(pending.changed, x, y, width, height);
    // A frame comes at once when frames come no faster than a screen shows
    // them (an animation frame would cost the browser a turn of its own);
    // faster ones wait for the next animation frame, made one.
    const now = performance.now();
    if (held || (this.drawRequest === 0 && now - this.lastDraw >= kSoonestRedraw)) {
      this.draw(now);
    } else if (this.drawRequest === 0) {
      this.drawRequest = requestAnimationFrame(() => this.draw(performance.now()));
    }
    const { timing } = this;
    timing.first ??= { frame: boundary, time: now };
    if (timing.last === null) {
      timing.last = { frame: boundary, time: now };
    } else {
      timing.last.frame = boundary;
      timing.last.time = now;
    }
  }

  draw(now) {
    if (this.drawRequest !== 0) cancelAnimationFrame(this.drawRequest);
    this.drawRequest = 0;
    this.lastDraw = now;
    const { rgba, boundary, held, changed } = this.pending;
    this.pending.rgba = null;
    // (Memory the program has since replaced has no bytes left to show.)
    if (rgba === null || rgba.length === 0) return;
    if (changed.width > 0) {
      // The canvas reads the program's memory where it is, and only the part
      // that changed; a new view only if that memory was replaced.
      if (this.image?.data.buffer !== rgba.buffer || this.image.data.byteOffset !== rgba.byteOffset) {
        const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
        this.image = new ImageData(pixels, kWidth, kHeight);
      }
      const { x, y, width, height } = changed;
      this.context.putImageData(this.image, 0, 0, x, y, width, height);
    }
    this.canvas.dataset.frame = String(boundary);
    if (this.canvas.dataset.held !== String(held)) this.canvas.dataset.held = String(held);
  }

  // A new run: no frame of it has been shown yet.
  forget() {
    // What was still to be shown of the run before is not.
    if (this.drawRequest !== 0) cancelAnimationFrame(this.drawRequest);
    this.drawRequest = 0;
    this.pending.rgba = null;
    delete this.canvas.dataset.frame;
    delete this.canvas.dataset.held;
    this.timing.first = null;
    this.timing.last = null;
  }

  setActive(on) {
    this.active = on;
    this.canvas.classList.toggle('active', on);
    if (on && !isTextEntry(document.activeElement)) this.canvas.focus({ preventScroll: true });
    if (!on) this.host.focusLost();
  }

  setSquare(square) {
    this.square = square;
    this.box.classList.toggle('square', square);
    this.fit();
  }

  // The largest rectangle of the picture's shape in the box, centred.
  fit() {
    const shape = this.square ? kWidth / kHeight : 4 / 3;
    const width = Math.min(this.box.clientWidth, this.box.clientHeight * shape);
    this.canvas.style.width = `${Math.floor(width)}px`;
    this.canvas.style.height = `${Math.floor(width / shape)}px`;
  }

  listenToKeys() {
    // Esc in fullscreen is the browser's: it leaves fullscreen, and does
    // not end the run as well (its release then goes nowhere either).
    let escapeLeftFullscreen = false;
    const handle = (event, down) => {
      if (!this.active || isTextEntry(event.target)) return;
      if (event.code === 'Escape' && (document.fullscreenElement || escapeLeftFullscreen)) {
        escapeLeftFullscreen = down;
        return;
      }
      // Enter and Space on a focused button (the command bar's, reached
      // with Tab) press that button, not the program's key as well.
      if (event.target instanceof HTMLButtonElement && /^(Enter|NumpadEnter|Space)$/.test(event.code)) {
        return;
      }
      const kind = this.host.key(event.code, down, event.repeat);
      // The page keeps no key the program uses; the browser's own shortcuts
      // (with Ctrl or Meta, and the function keys) stay the browser's, but
      // for the host's own keys (F5 slower, not a reload, while the picture
      // has the keyboard).
      // Tab reaches the program and still moves the focus on, so the
      // keyboard can always leave the picture for the page's controls.
      const mine = kind === kKeyResult.host ||
        (kind === kKeyResult.system && !/^(F[0-9]+|Tab)$/.test(event.code));
      if (mine && !event.ctrlKey && !event.metaKey) event.preventDefault();
    };
    window.addEventListener('keydown', (event) => handle(event, true));
    window.addEventListener('keyup', (event) => handle(event, false));
    window.addEventListener('blur', () => this.host.focusLost());
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) this.host.focusLost();
    });
  }

  // The picture pixel under a pointer event; outside 0..319 x 0..199 when
  // the pointer is off the picture during a drag.
  pixelAt(event) {
    const area = this.canvas.getBoundingClientRect();
    return {
      x: Math.floor(((event.clientX - area.left) * kWidth) / area.width),
      y: Math.floor(((event.clientY - area.top) * kHeight) / area.height),
    };
  }

  listenToPointer() {
    const send = (event, kind, button = -1) => {
      if (!this.active) return;
      const { x, y } = this.pixelAt(event);
      this.host.pointer(kind, x, y, button);
    };
    // A finger's or a pen's press stands for the button the draw/erase
    // switch chooses; a mouse keeps its own.
    const buttonOf = (event) => this.pointerButtons.buttonOf(event);
    const isHeld = (event, button) => this.pointerButtons.isHeld(event, button);
    this.canvas.addEventListener('pointerdown', (event) => {
      // The drag keeps the pointer, so it may go on past the picture's edge.
      this.canvas.setPointerCapture(event.pointerId);
      this.canvas.focus({ preventScroll: true });
      event.preventDefault();
      send(event, kPointerEvent.press, buttonOf(event));
    });
    this.canvas.addEventListener('pointermove', (event) => {
      // A second button pressed or let go during a drag comes as a move.
      const button = event.button === -1 ? -1 : buttonOf(event);
      if (button === 0 || button === 2) {
        send(event, isHeld(event, button) ? kPointerEvent.press : kPointerEvent.release, button);
      } else {
        send(event, kPointerEvent.move);
      }
    });
    this.canvas.addEventListener('pointerup', (event) =>
      send(event, kPointerEvent.release, buttonOf(event)));
    this.canvas.addEventListener('pointercancel', () => this.host.focusLost());
    // No menu on a right click or a long press, no scrolling, zooming or
    // going back a page from a stroke on the picture.
    this.canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    for (const kind of ['touchstart', 'touchmove']) {
      this.canvas.addEventListener(kind, (event) => event.preventDefault(), { passive: false });
    }
  }
}
