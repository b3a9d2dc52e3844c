// SPDX-License-Identifier: MIT
// Records how Chromium decodes each picture in a folder through the page's
// own decodePicture (web/site_files.js, from the site served at URL), for
// the native table test that checks the import makes the same scene of it:
//   node record_browser_pixels.mjs --chromium PATH --url URL --folder DIR --work DIR
// (tools/serve-web.sh serves the built site; the web test checks the page
// still decodes every picture as recorded).
// Writes NAME.rgba beside each picture NAME, and DIR/pixels.txt with one
// line a picture: NAME WIDTH HEIGHT, or NAME refused.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { launchChromium } from './chromium.mjs';

const { values: options } = parseArgs({
  options: {
    chromium: { type: 'string' },
    url: { type: 'string' },
    folder: { type: 'string' },
    work: { type: 'string' },
  },
});
for (const name of ['chromium', 'url', 'folder', 'work']) {
  if (!options[name]) throw new Error(`--${name} is missing`);
}

const pictures = fs.readdirSync(options.folder)
  .filter((name) => /\.(png|jpg)$/.test(name))
  .sort();
const browser = await launchChromium(options.chromium, options.work);
const page = await browser.newPage();
await page.goto(options.url);
const lines = [];
for (const name of pictures) {
  const base64 = fs.readFileSync(path.join(options.folder, name)).toString('base64');
  const decoded = await page.evaluate(async (text) => {
    const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    try {
      const { decodePicture } = await import('./site_files.js');
      const { width, height, rgba } = await decodePicture(new Blob([bytes]));
      return { width, height, rgba: Array.from(rgba) };
    } catch {
      return null;
    }
  }, base64);
  if (decoded === null) {
    lines.push(`${name} refused`);
    continue;
  }
  fs.writeFileSync(path.join(options.folder, `${name}.rgba`), Buffer.from(decoded.rgba));
  lines.push(`${name} ${decoded.width} ${decoded.height}`);
}
await browser.close();
fs.writeFileSync(path.join(options.folder, 'pixels.txt'), `${lines.join('\n')}\n`);
console.log(`${pictures.length} pictures recorded in ${options.folder}`);
