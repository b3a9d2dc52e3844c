// SPDX-License-Identifier: MIT
// The page's settings from its address, so that a set-up can be shared as a
// link:  n  the particle count typed at the prompt (without it the page asks),
// scene  a sample scene by name,  arg  the program's command-line argument
// (for example /?),  speed  frames per second (0 unpaced, up to 1000; 70),
// hold  the boundary at which the run stops advancing and keeps its picture,
// aspect  4:3 or square. A value that cannot be used is reported and left out.
// test-hooks  (no value) puts what the tests and the benchmark read on the
// page's window; without it the page adds nothing there.

export const kOriginalFrameRate = 70;
const kFastestFrameRate = 1000;
const kLastBoundary = 4294967295;
const kLongestLine = 4096;

function wholeNumber(text, smallest, largest) {
  if (!/^[0-9]{1,10}$/.test(text)) return null;
  const value = Number(text);
  return value >= smallest && value <= largest ? value : null;
}

export function readUrlSettings(search) {
  const params = new URLSearchParams(search);
  const settings = {
    count: null,
    scene: null,
    argument: null,
    speed: kOriginalFrameRate,
    hold: 0,
    square: false,
    testHooks: params.has('test-hooks'),
    problems: [],
  };
  const problem = (text) => settings.problems.push(text);

  if (params.has('n')) settings.count = params.get('n').slice(0, kLongestLine);
  if (params.has('arg')) settings.argument = params.get('arg').slice(0, kLongestLine);
  if (params.has('scene')) {
    const name = params.get('scene');
    if (/^[A-Za-z0-9_-]{1,64}$/.test(name)) {
      settings.scene = name;
    } else {
      problem(`scene=${name}: a sample scene's name is letters, digits, - and _; no scene is loaded`);
    }
  }
  if (params.has('speed')) {
    const speed = wholeNumber(params.get('speed'), 0, kFastestFrameRate);
    if (speed === null) {
      problem(`speed=${params.get('speed')}: frames per second are 0 (unpaced) to ${kFastestFrameRate}; ${kOriginalFrameRate} is used`);
    } else {
      settings.speed = speed;
    }
  }
  if (params.has('hold')) {
    const hold = wholeNumber(params.get('hold'), 1, kLastBoundary);
    if (hold === null) {
      problem(`hold=${params.get('hold')}: the boundary to hold at is a whole number from 1 to ${kLastBoundary}; the run does not hold`);
    } else {
      settings.hold = hold;
    }
  }
  if (params.has('aspect')) {
    const aspect = params.get('aspect');
    if (aspect === 'square' || aspect === '4:3') {
      settings.square = aspect === 'square';
    } else {
      problem(`aspect=${aspect}: the shapes are 4:3 and square; 4:3 is used`);
    }
  }
  return settings;
}
