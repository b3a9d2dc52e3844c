// SPDX-License-Identifier: MIT
// The phone's share sheet (the Web Share API), where the browser has it and
// takes what is offered; elsewhere the caller does what it did before (the
// clipboard, a download).

// Whether the share sheet took `data` ({ url } or { files, title }); false
// when the browser has none or cannot share it. A person closing the sheet
// has had it offered: that counts as taken.
export async function offeredToShare(data) {
  if (typeof navigator.share !== 'function' || typeof navigator.canShare !== 'function') return false;
  if (!navigator.canShare(data)) return false;
  try {
    await navigator.share(data);
    return true;
  } catch (error) {
    return error?.name === 'AbortError';
  }
}
