// SPDX-License-Identifier: MIT
#include "hosts/common/pointer_packets.h"

namespace tw::hosts {

std::array<uint8_t, 3> EncodeMousePacket(int dx, int dy, MouseButtons buttons) {
  const auto x = static_cast<uint8_t>(dx & 0xFF);
  const auto y = static_cast<uint8_t>(dy & 0xFF);
  // The first byte carries the sync bit 40h, the buttons and the top two
  // bits of each movement; the others the low six bits.
  const int first =
      0x40 | (buttons.left ? 0x20 : 0) | (buttons.right ? 0x10 : 0) | ((y >> 6) << 2) | (x >> 6);
  return {static_cast<uint8_t>(first), static_cast<uint8_t>(x & 0x3F),
          static_cast<uint8_t>(y & 0x3F)};
}

void PointerQueue::MoveTo(PicturePixel target) {
  target_ = target;
  has_target_ = true;
  // A move joins the latest waiting entry: it happened with that entry's
  // buttons, and only where the pointer ends up matters.
  if (count_ > 0) {
    Pending& last = pending_[(head_ + count_ - 1) % kCapacity];
    last.target = target;
    last.moved = true;
    return;
  }
  Push({target, true, buttons_, false});
}

void PointerQueue::SetButtons(MouseButtons buttons) {
  if (buttons == buttons_) return;
  buttons_ = buttons;
  // The cursor is brought under the pointer with the change, so a click
  // acts where it was made.
  Push({target_, has_target_, buttons, true});
}

void PointerQueue::Push(const Pending& pending) {
  if (count_ == kCapacity) {
    // Full: the latest entry takes the change, so a click in between may be
    // lost but the buttons end as the pointer's are and none stays down.
    pending_[(head_ + count_ - 1) % kCapacity] = pending;
    return;
  }
  pending_[(head_ + count_) % kCapacity] = pending;
  ++count_;
}

PointerQueue::Pending PointerQueue::Pop() {
  const Pending next = pending_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return next;
}

void PointerQueue::Handle(PointerEvent event, std::optional<PicturePixel> under,
                          PicturePixel nearest, PointerButton button) {
  MouseButtons buttons = buttons_;
  if (under) {
    MoveTo(*under);
  } else if (buttons.left || buttons.right) {
    MoveTo(nearest);  // a drag goes on to the edge
  }
  if (event == PointerEvent::kMove) return;
  const bool down = event == PointerEvent::kPress;
  if (down && !under) return;  // a click beside the picture is no click on it
  if (button == PointerButton::kLeft) buttons.left = down;
  if (button == PointerButton::kRight) buttons.right = down;
  SetButtons(buttons);
}

}  // namespace tw::hosts
