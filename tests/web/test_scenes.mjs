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

// A sky-blue picture (the most common colour: free space) with a red bowl,
// a transparent hole in it, and a band of more than 255 colours for the
// median cut; smaller than the scene, so it sits at the top left.
export function bowlPicture() {
  return makePng(240, 150, (x, y) => {
    if (y >= 130) return [(x % 64) * 4, (Math.floor(x / 64) * 16 + (y - 130)) * 4, 200, 255];
    if (x >= 100 && x < 110 && y >= 100 && y < 110) return [0, 0, 0, 0];
    const bowl = y >= 60 && y < 112 && Math.abs(Math.hypot(x - 120, y - 60) - 48) < 4;
    return bowl ? [220, 30, 30, 255] : [120, 180, 240, 255];
  });
}
