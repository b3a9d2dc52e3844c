// The page's files: the sample scenes, the user's own background file and
// palette, and the pictures and scenes it saves as downloads.

const kWidth = 320;
const kHeight = 200;
const kSavedScale = 4;  // a saved picture is the picture as shown, 4 times over

export async function loadSceneList() {
  try {
    const response = await fetch('scenes/scenes.json');
    if (!response.ok) return [];
    const names = await response.json();
    return Array.isArray(names) ? names.filter((name) => typeof name === 'string') : [];
  } catch {
    return [];
  }
}

// The scene's bytes, or null when the site has no such scene.
export async function fetchScene(name) {
  try {
    const response = await fetch(`scenes/${encodeURIComponent(name)}.raw`);
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

// A name for the in-memory file system that no file name can turn into a
// path elsewhere: letters, digits, '.', '-' and '_' of the name the user's
// file had, at most 64 of them.
export function safeFileName(name, fallback) {
  const kept = name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '').slice(0, 64);
  return kept.length > 0 ? kept : fallback;
}

function twoDigits(n) {
  return String(n).padStart(2, '0');
}

// prefix-YYYYMMDD-HHMMSS.extension, in local time.
export function timestampedName(prefix, extension, when = new Date()) {
  const date = `${when.getFullYear()}${twoDigits(when.getMonth() + 1)}${twoDigits(when.getDate())}`;
  const time = `${twoDigits(when.getHours())}${twoDigits(when.getMinutes())}${twoDigits(when.getSeconds())}`;
  return `${prefix}-${date}-${time}.${extension}`;
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The picture as shown, 4 times over: 1280 x 960 at 4:3, 1280 x 800 with
// square pixels. Column dx shows picture column dx * 320 / width, row dy
// picture row dy * 200 / height (whole-number division), as the window does.
export function scaledPicture(rgba, square) {
  const width = kWidth * kSavedScale;
  const height = square ? kHeight * kSavedScale : (width * 3) / 4;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  const image = context.createImageData(width, height);
  const target = new Uint32Array(image.data.buffer);
  const source = new Uint32Array(rgba.buffer, rgba.byteOffset, kWidth * kHeight);
  for (let dy = 0; dy < height; ++dy) {
    const row = Math.floor((dy * kHeight) / height) * kWidth;
    for (let dx = 0; dx < width; ++dx) {
      target[dy * width + dx] = source[row + Math.floor((dx * kWidth) / width)];
    }
  }
  context.putImageData(image, 0, 0);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}
