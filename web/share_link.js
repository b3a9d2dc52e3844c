// SPDX-License-Identifier: MIT
// A scene or a whole run in the page's address, so that either can be shared
// as a link. A scene link's fragment is the background image file of the
// scene as it stands (the walls without particles or marker, with its
// palette, as Save scene saves it); a run link's is the run so far as Save
// recording saves it (a replay script with its files, ending at the boundary
// the page showed). Either is compressed with deflate-raw and written as
// base64url; the particle count and the other settings are the address's
// parameters. Opening a scene link starts the run on exactly that file; a
// run link plays the run, as Open recording plays a script.

import { kOriginalFrameRate } from './url_settings.js';
import { kLimits } from './wasm_contract.js';

const kSceneBytes = 800 + 320 * 200;
// Deflate never makes 64800 bytes much longer; anything longer is no scene.
const kLongestFragment = 100000;
// About the longest address a browser keeps; a run unpacks to no more than
// a replay script may hold.
const kLongestRunFragment = 1024 * 1024;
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

// The link whose fragment is `key`= the bytes packed, with the count (a
// scene's) and the settings as parameters.
async function packedLink(key, bytes, { base, count = null, speed, square }) {
  const params = new URLSearchParams();
  if (count !== null) params.set('n', String(count));
  if (speed !== kOriginalFrameRate) params.set('speed', String(speed));
  if (square) params.set('aspect', 'square');
  const url = new URL(base);
  url.search = params.toString();
  url.hash = `${key}=${toBase64Url(await deflate(bytes))}`;
  return url.href;
}

export const sceneLink = (scene, settings) => packedLink('scene', scene, settings);
// A run's link: its recording, which brings its count and modes with it.
export const runLink = (recording, settings) => packedLink('run', recording, { ...settings, count: null });

export const isRunFragment = (hash) => hash.startsWith('#run=');
// Why a run's link cannot be played, in one line.
export const runRefused = (why) => `This link's run cannot be played: ${why}; the page starts as without it.`;

// The bytes a fragment's text packs: { bytes } (null once they pass
// `limit`: a short link cannot unpack into a large one) or { why } not.
async function unpacked(text, { longest, what, limit }) {
  if (text.length > longest) return { why: `its ${text.length} characters are too many for ${what}` };
  let packed;
  try {
    packed = fromBase64Url(text);
  } catch {
    packed = null;
  }
  if (packed === null || packed.length === 0) return { why: 'it is not base64url text' };
  try {
    return { bytes: await inflate(packed, limit) };
  } catch {
    return { why: 'it is not deflate-raw data (the link may have been cut short)' };
  }
}

// The recording a run link's fragment carries: { bytes } or { error } (one
// line saying why it cannot be played).
export async function runOfFragment(hash) {
  const { bytes, why } = await unpacked(hash.slice('#run='.length),
                                        { longest: kLongestRunFragment, what: 'a link', limit: kLimits.scriptBytes });
  if (why) return { error: runRefused(why) };
  if (bytes === null) return { error: runRefused('it unpacks to more than the 64 MiB a replay script may hold') };
  return { bytes };
}

// The scene a link's fragment carries: null when there is none, else
// { bytes } or { error } (one line saying why it cannot be used).
export async function sceneOfFragment(hash) {
  if (hash === '' || hash === '#') return null;
  const refused = (why) => ({ error: `This link's scene cannot be used: ${why}; nothing was started.` });
  if (!hash.startsWith('#scene=')) return refused('its fragment is not scene=…');
  const { bytes, why } = await unpacked(hash.slice('#scene='.length),
                                        { longest: kLongestFragment, what: 'a scene', limit: kSceneBytes });
  if (why) return refused(why);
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

// The link into the address box beside the buttons, and to the phone's
// share sheet (share(link) says whether it took it) or onto the clipboard
// where the browser allows it.
async function offer(link, what, { box, note, share }) {
  box.value = link;
  box.hidden = false;
  document.body.dataset.link = link;
  if (await share(link)) {
    note(`[A link to ${what} (${link.length} characters) went to the share sheet.]`);
    return;
  }
  try {
    await navigator.clipboard.writeText(link);
    note(`[A link to ${what} (${link.length} characters) is on the clipboard.]`);
  } catch {
    note(`[A link to ${what} (${link.length} characters) is in the box beside the link buttons.]`);
  }
}

// "Copy link to this scene": the scene as it stands; "Copy link to this
// run": the whole run so far, as Save recording saves it.
export function listenForCopyLink({
  button, runButton, box, scene, recording, settings, note, share = async () => false,
}) {
  const linkSettings = () => ({ base: location.href, speed: settings.speed(), square: settings.square() });
  button.addEventListener('click', async () => {
    button.blur();
    const bytes = scene();
    if (bytes === null) {
      note('[There is no scene to link to before the run has begun.]');
      return;
    }
    const count = shownCount() ?? settings.count;
    await offer(await sceneLink(bytes, { ...linkSettings(), count }), 'this scene', { box, note, share });
  });
  runButton.addEventListener('click', async () => {
    runButton.blur();
    const bytes = recording();
    if (bytes === null || bytes.length === 0) {
      note('[There is no run to link to before the run has begun.]');
      return;
    }
    await offer(await runLink(bytes, linkSettings()), 'this run', { box, note, share });
  });
}
