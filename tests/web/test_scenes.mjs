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
