// SPDX-License-Identifier: MIT
// A picture file's size in pixels as its header states it, read before the
// browser decodes anything: PNG (IHDR), JPEG (its frame header, SOFn), WebP
// (VP8, VP8L or VP8X) and GIF (the logical screen, or the first image where
// that is larger, as browsers show it). So a picture too large for a scene is
// refused without the memory and time its pixels would take.

// How much of a file is looked at for its header: a JPEG's frame header
// comes after its metadata, which can be this long.
export const kHeaderBytes = 256 * 1024;

const kPng = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

function startsWith(bytes, prefix, at = 0) {
  return bytes.length >= at + prefix.length && prefix.every((byte, i) => bytes[at + i] === byte);
}

const ascii = (text) => Array.from(text, (c) => c.charCodeAt(0));
const big16 = (b, at) => (b[at] << 8) | b[at + 1];
const big32 = (b, at) => ((b[at] << 24) >>> 0) + (b[at + 1] << 16) + (b[at + 2] << 8) + b[at + 3];
const little16 = (b, at) => b[at] | (b[at + 1] << 8);
const little24 = (b, at) => b[at] | (b[at + 1] << 8) | (b[at + 2] << 16);

function pngSize(b) {
  if (b.length < 24 || !startsWith(b, ascii('IHDR'), 12)) return null;
  return { width: big32(b, 16), height: big32(b, 20) };
}

// The markers before the frame header, each with its length but for the
// standalone ones (TEM, RSTn); the frame header is any SOFn but DHT (C4),
// JPG (C8) and DAC (CC).
function jpegSize(b) {
  let at = 2;
  while (at + 4 <= b.length) {
    if (b[at] !== 0xff) return null;
    const marker = b[at + 1];
    if (marker === 0xff) {
      at += 1;  // fill byte
      continue;
    }
    if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;
      continue;
    }
    if (marker === 0xd9 || marker === 0xda) return null;  // the end, or the scan, before any frame
    const isFrame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (isFrame) {
      if (at + 9 > b.length) return null;
      return { width: big16(b, at + 7), height: big16(b, at + 5) };
    }
    at += 2 + big16(b, at + 2);
  }
  return null;
}

// The first chunk's data starts at 20; each kind has its size at its own place.
function webpSize(b) {
  const chunk = String.fromCharCode(...b.subarray(12, 16));
  if (chunk === 'VP8 ') {
    if (b.length < 30 || !startsWith(b, [0x9d, 0x01, 0x2a], 23)) return null;
    return { width: little16(b, 26) & 0x3fff, height: little16(b, 28) & 0x3fff };
  }
  if (chunk === 'VP8L') {
    if (b.length < 25 || b[20] !== 0x2f) return null;
    const bits = b[21] | (b[22] << 8) | (b[23] << 16) | ((b[24] << 24) >>> 0);
    return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (chunk === 'VP8X' && b.length >= 30) return { width: little24(b, 24) + 1, height: little24(b, 27) + 1 };
  return null;
}

// The logical screen, then past the colour table and extensions to the first
// image's descriptor: the larger of the two on each side.
function gifSize(b) {
  if (b.length < 13) return null;
  let width = little16(b, 6);
  let height = little16(b, 8);
  let at = 13 + ((b[10] & 0x80) !== 0 ? 3 << ((b[10] & 7) + 1) : 0);
  while (at < b.length) {
    if (b[at] === 0x21) {  // an extension: its label, then blocks until an empty one
      at += 2;
      while (at < b.length && b[at] !== 0) at += b[at] + 1;
      at += 1;
    } else if (b[at] === 0x2c && at + 9 <= b.length) {
      width = Math.max(width, little16(b, at + 1) + little16(b, at + 5));
      height = Math.max(height, little16(b, at + 3) + little16(b, at + 7));
      break;
    } else {
      break;
    }
  }
  return { width, height };
}

// { width, height } as the header states them, or null for a file this
// does not know or whose header is cut short (the browser's decoder then
// says what it makes of it).
export function pictureSizeOfHeader(bytes) {
  if (startsWith(bytes, kPng)) return pngSize(bytes);
  if (startsWith(bytes, [0xff, 0xd8])) return jpegSize(bytes);
  if (startsWith(bytes, ascii('RIFF')) && startsWith(bytes, ascii('WEBP'), 8)) return webpSize(bytes);
  if (startsWith(bytes, ascii('GIF87a')) || startsWith(bytes, ascii('GIF89a'))) return gifSize(bytes);
  return null;
}
