#include "sim/smooth_view.h"

namespace tw {

// Not built yet: the blur.
void RenderSmooth() {}

}  // namespace tw
