// SPDX-License-Identifier: MIT
#include "shell/drawing_colours.h"

#include "input/cursor.h"
#include "sim/particle_drawing.h"

namespace tw {

namespace {
// The entries the a key fills with the fire colours.
constexpr uint8_t kFirstFireColour = 32;
constexpr uint8_t kLastFireColour = 42;
}  // namespace

std::vector<uint8_t> DrawingColourIndices() {
  std::vector<uint8_t> indices = {kParticleColour, kMarkedColour,   kTracerColour,
                                  kMarkerColour,   kFreehandColour, kLineToolColour};
  for (int i = kFirstFireColour; i <= kLastFireColour; ++i)
    indices.push_back(static_cast<uint8_t>(i));
  return indices;
}

}  // namespace tw
