// SPDX-License-Identifier: MIT
// The desktop pointer as a Microsoft serial mouse: 3-byte packets that bring
// the system's cursor to the picture pixel under the pointer, with the left
// button as draw and the right button as erase.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "hosts/common/picture_layout.h"

namespace tw::hosts {

struct MouseButtons {
  bool left = false;   // draw
  bool right = false;  // erase
  friend bool operator==(const MouseButtons&, const MouseButtons&) = default;
};

// A packet moves at most this far per axis.
inline constexpr int kLargestPacketMove = 127;

// One packet; dx and dy within -128..127, positive is right and down.
std::array<uint8_t, 3> EncodeMousePacket(int dx, int dy, MouseButtons buttons);

// Pointer moves and button changes waiting for a frame boundary. Moves are
// merged, so the cursor goes straight to where the pointer is; each button
// change waits for a boundary of its own, so a click shorter than a frame
// still draws.
enum class PointerEvent { kMove, kPress, kRelease };
enum class PointerButton { kLeft, kRight, kOther };

class PointerQueue {
 public:
  // The pointer is over this picture pixel.
  void MoveTo(PicturePixel target);
  void SetButtons(MouseButtons buttons);

  // One pointer event, as every host turns it into moves and buttons: over
  // the picture (under), the cursor goes to the pixel; off it, a drag goes on
  // to the nearest pixel of the edge; a press off the picture is no click.
  void Handle(PointerEvent event, std::optional<PicturePixel> under, PicturePixel nearest,
              PointerButton button);

  // Hands the packets due at this boundary to deliver(byte), byte by byte:
  // from the system's cursor to the pointer's pixel, in steps of at most 127.
  template <typename Deliver>
  void HandOver(int32_t cursor_x, int32_t cursor_y, Deliver&& deliver);

  MouseButtons buttons() const { return buttons_; }
  bool empty() const { return count_ == 0; }

 private:
  struct Pending {
    PicturePixel target;
    bool moved = false;
    MouseButtons buttons;
    bool buttons_changed = false;
  };
  static constexpr std::size_t kCapacity = 64;

  void Push(const Pending& pending);
  Pending Pop();

  std::array<Pending, kCapacity> pending_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  PicturePixel target_;
  bool has_target_ = false;
  MouseButtons buttons_;
};

template <typename Deliver>
void PointerQueue::HandOver(int32_t cursor_x, int32_t cursor_y, Deliver&& deliver) {
  // In graphics mode the cursor is on the picture at every boundary; the
  // clamp keeps the packets few whatever is read.
  cursor_x = std::clamp<int32_t>(cursor_x, 0, kScreenWidth - 1);
  cursor_y = std::clamp<int32_t>(cursor_y, 0, kScreenHeight - 1);
  // An entry that needs no packet (the cursor is already there) gives its
  // boundary to the next one.
  bool sent = false;
  while (!sent && count_ > 0) {
    const Pending next = Pop();
    int dx = next.moved ? next.target.x - cursor_x : 0;
    int dy = next.moved ? next.target.y - cursor_y : 0;
    bool must_send = next.buttons_changed;
    while (must_send || dx != 0 || dy != 0) {
      const int step_x = std::clamp(dx, -kLargestPacketMove, kLargestPacketMove);
      const int step_y = std::clamp(dy, -kLargestPacketMove, kLargestPacketMove);
      for (const uint8_t byte : EncodeMousePacket(step_x, step_y, next.buttons)) deliver(byte);
      dx -= step_x;
      dy -= step_y;
      must_send = false;
      sent = true;
    }
  }
}

}  // namespace tw::hosts
