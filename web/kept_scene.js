// SPDX-License-Identifier: MIT
// Nothing lost on reload: the scene as it stands (the walls as Save scene
// saves them), the background it started from, the count, the speed and the
// modes, kept in the browser's localStorage, and read back when the page is
// opened again without a link. The scene is kept as it is, not compressed,
// as the page keeps it while it is being left, when nothing can wait.
// What was kept is checked before it is used: stored data that is bad or too
// large is refused in one line, never used.
import { fromBase64Url, toBase64Url } from './share_link.js';
import { kFlagSlots } from './wasm_contract.js';

const kKey = 'trickleworks-kept';
const kVersion = 1;
const kSceneBytes = 800 + 320 * 200;
// Two scene files in base64 and the rest: anything much larger is not ours.
const kLargestStored = 200000;
const kFastestFrameRate = 1000;

function bytesOf(text, largest) {
  if (typeof text !== 'string') return null;
  let bytes;
  try {
    bytes = fromBase64Url(text);
  } catch {
    return null;
  }
  return bytes !== null && bytes.length <= largest ? bytes : null;
}

// state: { scene, baseName, base (bytes or null), count (text or null),
// speed, flags (kFlagSlots' values), square }. Returns why it could not be
// kept, or null.
export function keepState(storage, state) {
  const stored = JSON.stringify({
    version: kVersion,
    scene: toBase64Url(state.scene),
    baseName: state.baseName,
    base: state.base === null ? null : toBase64Url(state.base),
    count: state.count,
    speed: state.speed,
    flags: Array.from(state.flags),
    square: state.square,
    keptAt: Date.now(),
  });
  try {
    storage.setItem(kKey, stored);
    return null;
  } catch (error) {
    return error?.name === 'QuotaExceededError'
      ? "the browser's storage for this site is full"
      : `the browser does not let the page store it (${error?.name ?? error})`;
  }
}

// null: nothing kept; { kept } as keepState took it (the scene in bytes);
// { problem }: what was stored cannot be used (and is forgotten).
export function readKept(storage) {
  let text;
  try {
    text = storage.getItem(kKey);
  } catch {
    return null;
  }
  if (text === null) return null;
  const refused = (why) => {
    forgetKept(storage);
    return { problem: `The scene kept from last time is ignored: ${why}.` };
  };
  if (text.length > kLargestStored) return refused(`its ${text.length} characters are too many`);
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return refused('it is not what this page stores');
  }
  if (value?.version !== kVersion) return refused('it is not what this page stores');
  const scene = bytesOf(value.scene, kSceneBytes);
  if (scene === null || scene.length !== kSceneBytes) return refused(`it is not a scene file of ${kSceneBytes} bytes`);
  const base = value.base === null ? null : bytesOf(value.base, kSceneBytes);
  const baseName = value.baseName;
  const nameOk = baseName === null || (typeof baseName === 'string' && /^[^\0]{1,255}$/.test(baseName));
  if ((value.base !== null && base === null) || !nameOk) return refused('its background is not a file');
  const count = value.count;
  if (count !== null && !(typeof count === 'string' && /^[0-9]{1,5}$/.test(count))) {
    return refused('its particle count is not a number');
  }
  const speed = value.speed;
  if (!Number.isInteger(speed) || speed < 0 || speed > kFastestFrameRate) return refused('its speed is not one');
  const flags = value.flags;
  if (!Array.isArray(flags) || flags.length !== kFlagSlots.length || !flags.every(Number.isInteger)) {
    return refused('its modes are not the ones this page keeps');
  }
  return {
    kept: {
      scene, base, baseName, count, speed, flags, square: value.square === true,
      keptAt: Number.isFinite(value.keptAt) ? new Date(value.keptAt) : null,
    },
  };
}

export function forgetKept(storage) {
  try {
    storage.removeItem(kKey);
  } catch {
    // Storage the page may not touch holds nothing of it either.
  }
}

// The scene file drawn on a 320 x 200 canvas, its palette's 6-bit components
// widened as the program shows them.
export function drawScene(canvas, scene) {
  const context = canvas.getContext('2d');
  const image = context.createImageData(320, 200);
  const widen = (c) => ((c & 63) << 2) | ((c & 63) >> 4);
  for (let i = 0; i < 320 * 200; ++i) {
    const entry = scene[800 + i];
    image.data[4 * i] = widen(scene[32 + 3 * entry]);
    image.data[4 * i + 1] = widen(scene[33 + 3 * entry]);
    image.data[4 * i + 2] = widen(scene[34 + 3 * entry]);
    image.data[4 * i + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}
