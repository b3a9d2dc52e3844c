// SPDX-License-Identifier: MIT
import { deflateSync } from 'node:zlib';

// Small background image files for the tests, made here: an 800-byte header
// whose bytes 32..799 are the palette (components 0..63), then rows of 320
// palette indices.
const kWidth = 320;
const kHeaderBytes = 800;
const kPaletteOffset = 32;

export function makeScene({ colour, rows, pixel }) {
  const bytes = Buffer.alloc(kHeaderBytes + kWidth * rows);
  for (let index = 0; index < 256; ++index) {
    const [red, green, blue] = colour(index);
    bytes.set([red, green, blue], kPaletteOffset + 3 * index);
  }
  for (let y = 0; y < rows; ++y) {
    for (let x = 0; x < kWidth; ++x) bytes[kHeaderBytes + y * kWidth + x] = pixel(x, y);
  }
  return bytes;
}

// Shelves sloping left and right under the pouring particles, in a palette of
// its own; all 200 rows.
export const shelves = makeScene({
  colour: (i) => (i === 0 ? [0, 0, 0] : [(i * 7) & 63, (i * 13) & 63, (i * 29) & 63]),
  rows: 200,
  pixel: (x, y) => {
    if (y === 199 || x === 0 || x === 319) return 9;
    if (x >= 40 && x < 200 && y === 60 + (x >> 2)) return 17;  // down to the right
    if (x >= 130 && x < 290 && y === 170 - ((x - 130) >> 2)) return 33;  // down to the left
    return 0;
  },
});

// A basin with a gap in its floor; the file holds only 150 rows, so the rest
// of the picture stays free space.
export const basin = makeScene({
  colour: (i) => (i === 0 ? [0, 0, 0] : [63 - (i & 63), (i >> 2) & 63, 40]),
  rows: 150,
  pixel: (x, y) => {
    const wall = (x >= 60 && x <= 62) || (x >= 258 && x <= 260);
    const floor = y >= 140 && y <= 142 && x >= 60 && x <= 260 && (x < 155 || x > 165);
    return (wall && y >= 80 && y <= 142) || floor ? 200 : 0;
  },
});

// A palette file (aa.col): 768 bytes of red, green, blue.
export const palette = Buffer.from(
  Array.from({ length: 768 }, (_, i) => ((i * 5) ^ (i >> 3)) & 63),
);

// ---- PNG pictures -----------------------------------------------------------

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = kCrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// An 8-bit RGBA PNG of width x height pixels, colour(x, y) = [r, g, b, a].
export function makePng(width, height, colour) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (1 + 4 * width));
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) rows.set(colour(x, y), y * (1 + 4 * width) + 1 + 4 * x);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A sky-blue picture (the most common colour: free space) with a red bowl
// and a band of more than 255 colours for the median cut, all opaque;
// smaller than the scene, so it sits at the top left.
export function bowlPicture() {
  return makePng(240, 150, (x, y) => {
    if (y >= 130) return [(x % 64) * 4, (Math.floor(x / 64) * 16 + (y - 130)) * 4, 200, 255];
    const bowl = y >= 60 && y < 112 && Math.abs(Math.hypot(x - 120, y - 60) - 48) < 4;
    return bowl ? [220, 30, 30, 255] : [120, 180, 240, 255];
  });
}

// A ring on a transparent ground, larger than the scene (so it is fitted),
// its edge half transparent in many steps: the browser's premultiplied
// canvas must give the same scene as libpng's exact pixels.
export function ringPicture() {
  return makePng(480, 360, (x, y) => {
    const edge = Math.abs(Math.hypot(x - 240, y - 200) - 120);
    if (edge >= 12) return [0, 0, 0, 0];
    const alpha = edge < 6 ? 255 : Math.round(255 * (12 - edge) / 6);
    return [200 + (x % 50), 40 + (y % 100), 30, alpha];
  });
}

// An animated GIF of two 160 x 100 frames: the first a yellow bowl on blue,
// the second all red. Returns its bytes and the first frame's RGBA pixels.
// The picture data is LZW with a clear code every 100 pixels, so every code
// stays 8 bits wide (a byte) and no encoder is needed.
export function twoFrameGif() {
  const width = 160;
  const height = 100;
  const colours = [[40, 100, 200], [240, 220, 60], [220, 30, 30]];
  const first = (x, y) => (Math.abs(Math.hypot(x - 80, y - 20) - 60) < 4 && y > 30 ? 1 : 0);
  const frames = [first, () => 2];
  const kMinimumCodeSize = 7;  // 128 colours; codes start 8 bits wide
  const kClear = 128;
  const kEnd = 129;
  const table = Buffer.alloc(128 * 3);
  colours.forEach((colour, i) => table.set(colour, 3 * i));
  const parts = [
    Buffer.from('GIF89a', 'ascii'),
    Buffer.from([width & 255, width >> 8, height & 255, height >> 8, 0xf6, 0, 0]),
    table,
    Buffer.from([0x21, 0xff, 0x0b, ...Buffer.from('NETSCAPE2.0', 'ascii'), 3, 1, 0, 0, 0]),
  ];
  for (const colour of frames) {
    const codes = [];
    for (let i = 0; i < width * height; ++i) {
      if (i % 100 === 0) codes.push(kClear);
      codes.push(colour(i % width, Math.floor(i / width)));
    }
    codes.push(kEnd);
    parts.push(Buffer.from([0x21, 0xf9, 4, 0, 10, 0, 0, 0]));  // a tenth of a second a frame
    parts.push(Buffer.from([0x2c, 0, 0, 0, 0, width & 255, width >> 8, height & 255, height >> 8, 0]));
    parts.push(Buffer.from([kMinimumCodeSize]));
    for (let at = 0; at < codes.length; at += 255) {
      const block = codes.slice(at, at + 255);
      parts.push(Buffer.from([block.length, ...block]));
    }
    parts.push(Buffer.from([0]));
  }
  parts.push(Buffer.from([0x3b]));
  const rgba = Buffer.alloc(4 * width * height);
  for (let i = 0; i < width * height; ++i) {
    rgba.set([...colours[first(i % width, Math.floor(i / width))], 255], 4 * i);
  }
  return { bytes: Buffer.concat(parts), width, height, rgba };
}

// Picture files that are only a header, stating a size larger than any
// scene is fitted from: a page that decoded them before looking at the size
// would say they are damaged instead. One per format the page reads headers
// of, with the size each states.
export function oversizedHeaders() {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(16384, 0);
  ihdr.writeUInt32BE(16384, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const png = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                             chunk('IHDR', ihdr)]);
  // Metadata before the frame header, as a camera's JPEG has.
  const jpeg = Buffer.from([
    0xff, 0xd8, 0xff, 0xe1, 0x00, 0x06, 0x45, 0x78, 0x69, 0x66,
    0xff, 0xc2, 0x00, 0x11, 0x08, 0x30, 0x00, 0x20, 0x00, 0x03,
    0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xd9]);
  const riff = (chunkName, body) => {
    const head = Buffer.alloc(20);
    head.write('RIFF', 0, 'latin1');
    head.writeUInt32LE(12 + body.length, 4);
    head.write('WEBP', 8, 'latin1');
    head.write(chunkName, 12, 'latin1');
    head.writeUInt32LE(body.length, 16);
    return Buffer.concat([head, body]);
  };
  const vp8x = Buffer.alloc(10);
  vp8x.writeUIntLE(20000 - 1, 4, 3);
  vp8x.writeUIntLE(100 - 1, 7, 3);
  const vp8l = Buffer.alloc(5);
  vp8l[0] = 0x2f;
  vp8l.writeUInt32LE((5000 - 1) | ((4000 - 1) << 14), 1);
  const vp8 = Buffer.from([0x10, 0x02, 0x00, 0x9d, 0x01, 0x2a, 0x00, 0x20, 0x00, 0x10]);
  // A small logical screen whose first picture reaches far past it.
  const gif = Buffer.from([
    ...Buffer.from('GIF89a', 'latin1'), 0x0a, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00,
    0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x2c, 0x00, 0x00, 0x00, 0x00, 0x88, 0x13, 0x88, 0x13, 0x00]);
  return [
    { name: 'huge-header.png', bytes: png, width: 16384, height: 16384 },
    { name: 'huge-header.jpg', bytes: jpeg, width: 8192, height: 12288 },
    { name: 'huge-vp8x.webp', bytes: riff('VP8X', vp8x), width: 20000, height: 100 },
    { name: 'huge-vp8l.webp', bytes: riff('VP8L', vp8l), width: 5000, height: 4000 },
    { name: 'huge-vp8.webp', bytes: riff('VP8 ', vp8), width: 8192, height: 4096 },
    { name: 'huge-frame.gif', bytes: gif, width: 5000, height: 5000 },
  ];
}
