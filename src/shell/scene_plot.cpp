/*
 * Repaints the display in one copy; both screen pointers must be non-null.
 */
#include "shell/scene_plot.h"

namespace tw {

void ShowScene() {
  CopyScreen(*screens.last_screen, *screens.display);
}

}  // namespace tw
