// SPDX-License-Identifier: MIT
#include "sim/particle_pass.h"

#include "sim/boil_pass.h"
#include "sim/change_marks.h"
#include "sim/fire_pass.h"
#include "sim/flag_dispatch.h"
#include "sim/gas_pass.h"
#include "sim/liquid_pass.h"
#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim/pass_counts.h"
#include "sim/step_state.h"

namespace tw {

PassCounts pass_counts{};

namespace {

// The general rules for every live particle, on a copy of the step state.
void GeneralLoop(StepState& c) {
  CountPass(PassForm::kGeneral);
  const int16_t count = c.particle_count;
  for (int16_t i = 1; i <= count; ++i) {
    BeginStep(c, i);
    MoveParticle(c);
    DrawParticle(c);
  }
}

// Compiled once per combination of the flags that steer most of the work
// (sim/flag_dispatch.h); fixing them in a local copy of the step state lets
// the compiler drop the other branches.
template <bool kGravity, bool kFire, bool kSmooth>
void PassLoop(StepState& shared) {
  if constexpr (kGravity && !kFire) {
    if (!shared.boil_mode && (kSmooth || shared.display != nullptr)) {
      RunLiquidPass(shared);
      return;
    }
  }
  // Other passes change what a resting set would have to catch up with.
  ForgetRestingParticles();
  MarkWholePass(shared.display != nullptr);
  if (kSmooth || shared.display != nullptr) {
    if constexpr (kFire) {
      RunFirePass(shared);
      return;
    }
    if constexpr (kGravity) {
      RunBoilPass(shared);
      return;
    }
    RunGasPass(shared);
    return;
  }
  StepState c = shared;
  c.gravity = kGravity;
  c.fire_mode = kFire;
  c.smooth_view = kSmooth;
  GeneralLoop(c);
  shared = c;
}

}  // namespace

// MoveParticle and DrawParticle for every live particle in index order, each
// completely before the next, on one step state; the alternation flags go
// back to the globals at the end.
void RunParticlePass() {
  CheckWriterMarks("a writer before the particle pass");
  StepState c = LoadStepState();
  WithFlagsFixed(
      [&c]<bool kGravity, bool kFire, bool kSmooth>() { PassLoop<kGravity, kFire, kSmooth>(c); },
      c.gravity, c.fire_mode, c.smooth_view);
  StoreStepState(c);
  CheckWriterMarks("the particle pass");
}

void RunGeneralParticlePass() {
  CheckWriterMarks("a writer before the particle pass");
  StepState c = LoadStepState();
  MarkWholePass(c.display != nullptr);
  GeneralLoop(c);
  StoreStepState(c);
  CheckWriterMarks("the particle pass");
}

void ForgetEarlierPasses() {
  ChooseRestingParticles(RestingParticles::kSkippedWhenWorthIt);
}

}  // namespace tw
