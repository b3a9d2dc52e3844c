// SPDX-License-Identifier: MIT
#include "hosts/web/page_pointer.h"

#include <algorithm>

#include "platform/picture_size.h"

namespace tw::hosts {

void PagePointer::Handle(Event event, int x, int y, int button) {
  const bool on_picture = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  // Any event other than a move or a press counts as a release.
  const PointerEvent pointer_event = event == Event::kMove    ? PointerEvent::kMove
                                     : event == Event::kPress ? PointerEvent::kPress
                                                              : PointerEvent::kRelease;
  const PointerButton pointer_button = button == kLeftButton    ? PointerButton::kLeft
                                       : button == kRightButton ? PointerButton::kRight
                                                                : PointerButton::kOther;
  // The queue gets both the exact pixel, absent when off the picture, and the nearest one on it.
  // At x = -5, y = 250 there is no pixel and the nearest is (0, 199).
  queue_.Handle(pointer_event, on_picture ? std::optional<PicturePixel>({x, y}) : std::nullopt,
                {std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)},
                pointer_button);
}

}  // namespace tw::hosts
