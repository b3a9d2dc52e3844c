// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, as the web tests and the web benchmark start it.
import fs from 'node:fs';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

export function launchChromium(executable, scratch) {
  return puppeteer.launch({
    executablePath: executable,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(scratch, 'chromium-')),
    args: [
      '--headless',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // Chromium's sandbox cannot start as root; as anyone else it stays on.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
}
