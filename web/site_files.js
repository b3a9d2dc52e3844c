// SPDX-License-Identifier: MIT
// The page's files: the sample scenes, the user's own background file and
// palette, and the pictures and scenes it saves as downloads.
import { kHeaderBytes, pictureSizeOfHeader } from './picture_header.js';
import { kLimits } from './wasm_contract.js';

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

// Red, green and blue pixels as a PNG, through the browser's encoder.
export function pngOfRgb(rgb, width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  const image = context.createImageData(width, height);
  for (let i = 0, j = 0; i < width * height; ++i, j += 3) {
    image.data[4 * i] = rgb[j];
    image.data[4 * i + 1] = rgb[j + 1];
    image.data[4 * i + 2] = rgb[j + 2];
    image.data[4 * i + 3] = 255;
  }
  context.putImageData(image, 0, 0);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

// Bytes start to end of a file the user chose; a file the browser cannot
// read (gone or changed since it was chosen, a disk error) is one line.
export async function readFileRange(file, start, end) {
  try {
    return new Uint8Array(await file.slice(start, end).arrayBuffer());
  } catch (error) {
    throw new Error(`the browser cannot read the file (${error.name}: ` +
                    `${error.message || 'no reason given'})`);
  }
}

// At most `limit` bytes from the file's start: as much as the program reads.
export function readFileStart(file, limit) {
  return readFileRange(file, 0, Math.min(file.size, limit));
}

function tooLarge(width, height) {
  return width > kLimits.pictureSide || height > kLimits.pictureSide ||
    width * height > kLimits.picturePixels;
}

// The words trickleworks-scene refuses such a picture with (PictureSizeRefusal).
function refusal(width, height) {
  return new Error(`the picture is ${width} x ${height} pixels; a scene is made from at most ` +
                   `${kLimits.pictureSide} on a side and ${kLimits.picturePixels} in all`);
}

// A picture file's pixels as the browser decodes it (the first frame of an
// animation): width, height and RGBA bytes, its colours as stored (no colour
// management). The program fits a large picture into the scene; beyond what
// it takes at all (16384 on a side, 16 million pixels) the picture is
// refused here, as trickleworks-scene import refuses it: from its header
// where the page knows the format, before anything is decoded.
export async function decodePicture(file) {
  const stated = pictureSizeOfHeader(await readFileStart(file, kHeaderBytes));
  if (stated !== null && tooLarge(stated.width, stated.height)) throw refusal(stated.width, stated.height);
  // As trickleworks-scene decodes it: turned as its Exif orientation says.
  const bitmap = await createImageBitmap(file, {
    colorSpaceConversion: 'none',
    premultiplyAlpha: 'none',
    imageOrientation: 'from-image',
  });
  const { width, height } = bitmap;
  if (tooLarge(width, height)) {
    bitmap.close();
    throw refusal(width, height);
  }
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  return { width, height, rgba: context.getImageData(0, 0, width, height).data };
}
