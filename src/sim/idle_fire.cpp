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

// A particle's heat after an idle pass, by the draw step's own rules with
// the successors' columns fixed: kept (the tracer or a marked particle not
// hit), cooled (those hit, or a particle hit while hit colouring leaves it
// undrawn), cooled and then warmed by its successor's column remainder, or
// warmed by its successor's successor's.
enum HeatRule : uint8_t {
  kKept = 0,
  kCooled = 1,
  kCooledThenWarmed = 4,  // + the remainder of 3, -2..2
  kWarmed = 11,           // + the remainder of 5, -4..4
  kHeatRules = 16,
};

struct HeatRuleTable {
  uint8_t after[kHeatRules][256];
  uint8_t cooled_colour[256];
};

HeatRuleTable MakeHeatRuleTable() {
  HeatRuleTable table{};
  for (int h = 0; h < 256; ++h) {
    const auto heat = static_cast<uint8_t>(h);
    table.after[kKept][h] = heat;
    table.after[kCooled][h] = Cooled(heat);
    // A column whose remainder is m is m itself.
    for (int m = -2; m <= 2; ++m) {
      uint8_t warmed = Cooled(heat);
      uint8_t colour = 0;
      DrawFire(
          true, false, false, warmed, colour, [m] { return static_cast<int16_t>(m); },
          [m] { return static_cast<int16_t>(m); });
      table.after[kCooledThenWarmed + m][h] = warmed;
    }
    for (int m = -4; m <= 4; ++m) {
      uint8_t warmed = heat;
      uint8_t colour = 0;
      DrawFire(
          false, false, false, warmed, colour, [m] { return static_cast<int16_t>(m); },
          [m] { return static_cast<int16_t>(m); });
      table.after[kWarmed + m][h] = warmed;
    }
    uint8_t cooled = Cooled(heat);
    DrawFire(
        true, false, false, cooled, table.cooled_colour[h], [] { return int16_t{0}; },
        [] { return int16_t{0}; });
  }
  return table;
}
const HeatRuleTable kHeatRuleTable = MakeHeatRuleTable();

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
void Classify(IdleFirePass& pass, int16_t i, uint8_t& rule, IdleFireOwner& owner) {
  const int16_t count = pass.particle_count;
  const bool hit = pass.hit[At(i)] != 0;
  owner.by_heat = false;
  owner.colour = kFreeColour;
  if (i == 1 && !pass.smooth_view) {
    owner.colour = kTracerColour;
    rule = hit ? kCooled : kKept;
  } else if (pass.mark_first_hundred && i <= kLastMarked) {
    owner.colour = kMarkedColour;
    rule = hit ? kCooled : kKept;
  } else if (!hit) {
    const int16_t second = SuccessorAmong(SuccessorAmong(i, count), count);
    rule = static_cast<uint8_t>(kWarmed + ColumnMod5(pass.x[At(second)]));
  } else if (pass.color_on_hit) {
    rule = kCooled;
  } else {
    const int16_t next = SuccessorAmong(i, count);
    rule = static_cast<uint8_t>(kCooledThenWarmed + ColumnMod3(pass.x[At(next)]));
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
    Classify(pass, i, pass.heat_rule[At(i)], owner);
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
    const uint8_t colour =
        owner.by_heat ? kHeatRuleTable.cooled_colour[heats[owner.particle]] : owner.colour;
    scene[owner.pixel] = colour;
    if (display != nullptr) display[owner.pixel] = colour;
  }
  uint8_t* const heat = c.particle_heat;
  const int16_t count = c.particle_count;
  for (int16_t i = 1; i <= count; ++i) {
    heat[At(i)] = kHeatRuleTable.after[pass.heat_rule[At(i)]][heat[At(i)]];
  }
  c.sway_left = c.sway_left != pass.inverts_sway_left;
  c.gas_rise = pass.gas_rise_after;
}

}  // namespace tw
