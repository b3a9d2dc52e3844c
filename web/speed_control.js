// SPDX-License-Identifier: MIT
// The speed control beside the command buttons: slower and faster through
// the host's ladder of frame rates, and the speed the host's pacer runs at.
// The page only asks for a step; the host chooses the rate and says what it
// is, so the keys (F5, F6, F7 held) and the buttons show the same. A speed
// never reaches the system: a run replays the same at any speed.

export class SpeedControl {
  // slower, faster: the buttons; shown: where the rate is written;
  // step(direction): asks the host for one rung slower (-1) or faster (1);
  // afterStep(): where the focus goes back to (the picture).
  constructor({ slower, faster, shown, step, afterStep }) {
    this.shown = shown;
    const listen = (button, direction) =>
      button.addEventListener('click', () => {
        step(direction);
        afterStep();
      });
    listen(slower, -1);
    listen(faster, 1);
  }

  // The host's rate: frames a second (0 unpaced), and its words ("70 fps").
  show(framesPerSecond, text) {
    this.shown.textContent = text;
    document.body.dataset.speed = String(framesPerSecond);
  }
}
