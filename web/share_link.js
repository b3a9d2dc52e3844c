// SPDX-License-Identifier: MIT
// A scene in the page's address, so that a drawing can be shared as a link:
// the background image file of the scene as it stands (the walls without
// particles or marker, with its palette, as Save scene saves it), compressed
// with deflate-raw and written in the fragment as base64url; the particle
// count and the other settings are the address's parameters. Opening such a
// link starts the run on exactly that file.

import { kOriginalFrameRate } from './url_settings.js';

const kSceneBytes = 800 + 320 * 200;
// Deflate never makes 64800 bytes much longer; anything longer is no scene.
const kLongestFragment = 100000;
export const kLinkedSceneName = 'linked-scene.raw';

export function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function deflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The inflated bytes, or null once they pass `limit`: a short link cannot
// unpack into a large one.
async function inflate(bytes, limit) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'))
    .getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      await reader.cancel();
      return null;
    }
    parts.push(value);
  }
  const whole = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return whole;
}

// The link to a scene file, with the count and the settings as parameters.
export async function sceneLink(scene, { base, count, speed, square }) {
  const params = new URLSearchParams();
  if (count !== null) params.set('n', String(count));
  if (speed !== kOriginalFrameRate) params.set('speed', String(speed));
  if (square) params.set('aspect', 'square');
  const url = new URL(base);
  url.search = params.toString();
  url.hash = `scene=${toBase64Url(await deflate(scene))}`;
  return url.href;
}

// The scene a link's fragment carries: null when there is none, else
// { bytes } or { error } (one line saying why it cannot be used).
export async function sceneOfFragment(hash) {
  if (hash === '' || hash === '#') return null;
  const refused = (why) => ({ error: `This link's scene cannot be used: ${why}; nothing was started.` });
  if (!hash.startsWith('#scene=')) return refused('its fragment is not scene=…');
  const text = hash.slice('#scene='.length);
  if (text.length > kLongestFragment) return refused(`its ${text.length} characters are too many for a scene`);
  let packed;
  try {
    packed = fromBase64Url(text);
  } catch {
    packed = null;
  }
  if (packed === null) return refused('it is not base64url text');
  let bytes;
  try {
    bytes = await inflate(packed, kSceneBytes);
  } catch {
    return refused('it is not deflate-raw data (the link may have been cut short)');
  }
  if (bytes === null || bytes.length !== kSceneBytes) {
    return refused(`it does not unpack to a scene file of ${kSceneBytes} bytes`);
  }
  return { bytes };
}

// The count the title shows ("Trickleworks - 1001 particles - liquid").
function shownCount() {
  const match = /(\d+) particles?\b/.exec(document.title);
  return match ? Number(match[1]) : null;
}

// "Copy link": the scene as it stands into the address box beside the
// button and onto the clipboard where the browser allows it.
// share(link): whether the phone's share sheet took it instead.
export function listenForCopyLink({ button, box, scene, settings, note, share = async () => false }) {
  button.addEventListener('click', async () => {
    button.blur();
    const bytes = scene();
    if (bytes === null) {
      note('[There is no scene to link to before the run has begun.]');
      return;
    }
    const link = await sceneLink(bytes, {
      base: location.href,
      count: shownCount() ?? settings.count,
      speed: settings.speed(),
      square: settings.square(),
    });
    box.value = link;
    box.hidden = false;
    document.body.dataset.link = link;
    if (await share(link)) {
      note(`[A link to this scene (${link.length} characters) went to the share sheet.]`);
      return;
    }
    try {
      await navigator.clipboard.writeText(link);
      note(`[A link to this scene (${link.length} characters) is on the clipboard.]`);
    } catch {
      note(`[A link to this scene (${link.length} characters) is in the box beside Copy link.]`);
    }
  });
}
