// SPDX-License-Identifier: MIT
#include "sim/idle_fire.h"

#include <cstddef>
#include <cstring>

#include "platform/byte_compare.h"
#include "sim/motion.h"
#include "sim/particle_drawing.h"

namespace tw {

namespace {

// One slot for each gas_rise at a pass's start: when a pass inverts gas_rise
// the passes take turns, and each slot replays every other one.
std::array<IdleFirePass, 2> idle_fire_passes;

// The colour of each heat once cooled, as the draw step gives it.
struct CooledColours {
  uint8_t of[256];
};

CooledColours MakeCooledColours() {
  CooledColours table{};
  for (int h = 0; h < 256; ++h) {
    uint8_t cooled = Cooled(static_cast<uint8_t>(h));
    DrawFire(
        true, false, false, cooled, table.of[h], [] { return int16_t{0}; },
        [] { return int16_t{0}; });
  }
  return table;
}
const CooledColours kCooledColours = MakeCooledColours();

// Sixteen heats at once by their rules: every lane is its own particle.
using HeatLanes = uint8_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline HeatLanes LanesAt(const uint8_t* at) {
  HeatLanes lanes{};
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

[[gnu::always_inline]] inline void HeatsAfter(uint8_t* heat, const uint8_t* cools,
                                              const uint8_t* warms_below, const uint8_t* adds) {
  const HeatLanes h = LanesAt(heat);
  const HeatLanes zero{};
  const HeatLanes cooled = h + (static_cast<HeatLanes>(h != zero) & LanesAt(cools));
  const HeatLanes after =
      cooled + (static_cast<HeatLanes>(cooled < LanesAt(warms_below)) & LanesAt(adds));
  std::memcpy(heat, &after, sizeof after);
}

bool SameRules(const IdleFirePass& pass, const StepState& c) {
  return pass.particle_count == c.particle_count && pass.smooth_view == c.smooth_view &&
         pass.color_on_hit == c.color_on_hit && pass.mark_first_hundred == c.mark_first_hundred;
}

bool PositionsDiffer(const IdleFirePass& pass, const StepState& c) {
  const std::size_t bytes = sizeof(int16_t) * (At(c.particle_count) + 1);
  return BytesDiffer(reinterpret_cast<const uint8_t*>(pass.x.data()),
                     reinterpret_cast<const uint8_t*>(c.particle_x), bytes) ||
         BytesDiffer(reinterpret_cast<const uint8_t*>(pass.y.data()),
                     reinterpret_cast<const uint8_t*>(c.particle_y), bytes);
}

// Where Plot writes a particle's pixel, or nothing off the picture.
bool PixelOf(int16_t x, int16_t y, std::size_t& pixel) {
  if (static_cast<uint16_t>(x) >= kScreenWidth || static_cast<uint16_t>(y) >= kScreenHeight) {
    return false;
  }
  pixel = At(x + kScreenWidth * y);
  return true;
}

// What the draw step does with particle i of the kept pass: its heat rule,
// and the colour it leaves on its pixel.
void Classify(IdleFirePass& pass, int16_t i, IdleFireOwner& owner) {
  const int16_t count = pass.particle_count;
  const bool hit = pass.hit[At(i)] != 0;
  // MarkHit cools every particle it marks; the draw step may warm it.
  pass.cools[At(i)] = hit ? 0xFF : 0;
  pass.warms_below[At(i)] = 0;
  pass.adds[At(i)] = 0;
  owner.by_heat = false;
  owner.colour = kFreeColour;
  if (i == 1 && !pass.smooth_view) {
    owner.colour = kTracerColour;
  } else if (pass.mark_first_hundred && i <= kLastMarked) {
    owner.colour = kMarkedColour;
  } else if (!hit) {
    const int16_t second = SuccessorAmong(SuccessorAmong(i, count), count);
    pass.warms_below[At(i)] = kFreeWarmsBelow;
    pass.adds[At(i)] = static_cast<uint8_t>(ColumnMod5(pass.x[At(second)]));
  } else if (!pass.color_on_hit) {
    const int16_t next = SuccessorAmong(i, count);
    pass.warms_below[At(i)] = kHitWarmsBelow;
    pass.adds[At(i)] = static_cast<uint8_t>(ColumnMod3(pass.x[At(next)]));
    owner.by_heat = !pass.smooth_view;
    owner.colour = kParticleColour;
  }
}

// Per pixel, the last particle on it, while the owners are made.
std::array<uint16_t, kScreenBytes> last_on_pixel;

}  // namespace

const IdleFirePass* IdleFirePassFor(const StepState& c) {
  const IdleFirePass& pass = idle_fire_passes[c.gas_rise ? 1 : 0];
  if (!pass.kept || !SameRules(pass, c)) return nullptr;
  if (PositionsDiffer(pass, c)) return nullptr;
  if (BytesDiffer(pass.scene.data(), c.scene, kScreenBytes)) return nullptr;
  return &pass;
}

IdleFirePass& BeginIdleFirePass(const StepState& c) {
  IdleFirePass& pass = idle_fire_passes[c.gas_rise ? 1 : 0];
  pass.kept = false;
  pass.particle_count = c.particle_count;
  pass.smooth_view = c.smooth_view;
  pass.color_on_hit = c.color_on_hit;
  pass.mark_first_hundred = c.mark_first_hundred;
  std::memcpy(pass.scene.data(), c.scene, kScreenBytes);
  const std::size_t bytes = sizeof(int16_t) * (At(c.particle_count) + 1);
  std::memcpy(pass.x.data(), c.particle_x, bytes);
  std::memcpy(pass.y.data(), c.particle_y, bytes);
  return pass;
}

void FinishIdleFirePass(IdleFirePass& pass, const StepState& c, bool sway_left_before) {
  if (c.particle_count < 1 || PositionsDiffer(pass, c)) return;
  const int16_t count = c.particle_count;
  for (int16_t i = 1; i <= count; ++i) {
    std::size_t pixel = 0;
    if (PixelOf(pass.x[At(i)], pass.y[At(i)], pixel))
      last_on_pixel[pixel] = static_cast<uint16_t>(i);
  }
  int32_t owners = 0;
  for (int16_t i = 1; i <= count; ++i) {
    IdleFireOwner owner{};
    Classify(pass, i, owner);
    std::size_t pixel = 0;
    if (!PixelOf(pass.x[At(i)], pass.y[At(i)], pixel) || last_on_pixel[pixel] != i) continue;
    owner.pixel = static_cast<uint32_t>(pixel);
    owner.particle = static_cast<uint16_t>(i);
    pass.owners[At(owners++)] = owner;
  }
  pass.owner_count = owners;
  pass.inverts_sway_left = c.sway_left != sway_left_before;
  pass.gas_rise_after = c.gas_rise;
  pass.kept = true;
}

void ReplayIdleFirePass(StepState& c, const IdleFirePass& pass) {
  // The colours first: each is drawn from the heat before its own step.
  uint8_t* const scene = c.scene;
  uint8_t* const display = c.display;
  const uint8_t* const heats = c.particle_heat;
  for (int32_t k = 0; k < pass.owner_count; ++k) {
    const IdleFireOwner& owner = pass.owners[At(k)];
    const uint8_t colour = owner.by_heat ? kCooledColours.of[heats[owner.particle]] : owner.colour;
    scene[owner.pixel] = colour;
    if (display != nullptr) display[owner.pixel] = colour;
  }
  // Then the heats, sixteen at a time, the last few through a copy.
  const std::size_t last = At(c.particle_count);
  std::size_t i = 1;
  for (; i + sizeof(HeatLanes) <= last + 1; i += sizeof(HeatLanes)) {
    HeatsAfter(&c.particle_heat[i], &pass.cools[i], &pass.warms_below[i], &pass.adds[i]);
  }
  if (i <= last) {
    const std::size_t n = last + 1 - i;
    std::array<uint8_t, sizeof(HeatLanes)> heat{};
    std::array<uint8_t, sizeof(HeatLanes)> cools{};
    std::array<uint8_t, sizeof(HeatLanes)> warms_below{};
    std::array<uint8_t, sizeof(HeatLanes)> adds{};
    std::memcpy(heat.data(), &c.particle_heat[i], n);
    std::memcpy(cools.data(), &pass.cools[i], n);
    std::memcpy(warms_below.data(), &pass.warms_below[i], n);
    std::memcpy(adds.data(), &pass.adds[i], n);
    HeatsAfter(heat.data(), cools.data(), warms_below.data(), adds.data());
    std::memcpy(&c.particle_heat[i], heat.data(), n);
  }
  c.sway_left = c.sway_left != pass.inverts_sway_left;
  c.gas_rise = pass.gas_rise_after;
}

}  // namespace tw
