#include "hosts/web/page_pointer.h"

#include <algorithm>

#include "platform/picture_size.h"

namespace tw::hosts {

void PagePointer::Handle(Event event, int x, int y, int button) {
  const bool on_picture = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  MouseButtons buttons = queue_.buttons();
  if (on_picture) {
    queue_.MoveTo({x, y});
  } else if (buttons.left || buttons.right) {
    // A drag goes on to the picture's edge.
    queue_.MoveTo({std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)});
  }
  if (event == Event::kMove) return;
  const bool down = event == Event::kPress;
  if (down && !on_picture) return;
  if (button == kLeftButton) buttons.left = down;
  if (button == kRightButton) buttons.right = down;
  queue_.SetButtons(buttons);
}

}  // namespace tw::hosts
