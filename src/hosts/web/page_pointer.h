// SPDX-License-Identifier: MIT
// The page's pointer over the picture as a Microsoft serial mouse: the left
// button draws, the right erases. The page gives positions in picture pixels;
// they lie outside 0..319 x 0..199 when the pointer is off the picture, which
// it is only during a drag (the page keeps the pointer while a button is held).
#pragma once

#include "hosts/common/pointer_packets.h"
#include "hosts/web/wasm_contract.h"

namespace tw::hosts {

class PagePointer {
 public:
  // The page's events go into this queue, the host's one.
  explicit PagePointer(PointerQueue& queue) : queue_(queue) {}

  using Event = contract::PointerEvent;
  // DOM MouseEvent.button numbers.
  static constexpr int kLeftButton = 0;
  static constexpr int kRightButton = 2;

  void Handle(Event event, int x, int y, int button);

 private:
  PointerQueue& queue_;
};

}  // namespace tw::hosts
