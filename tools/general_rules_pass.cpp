// SPDX-License-Identifier: MIT
// Linked into trickleworks-replay-general, the replay runner whose every
// particle pass is the general rules (RunGeneralParticlePass) and every
// smoothed view a render from scratch: what the long runs' golden digests
// are made with (tools/make-golden-digests.sh), so that they never come from
// the fast passes they check. The link (tests/sim/CMakeLists.txt) wraps the
// system's calls of RunParticlePass and RenderSmooth; nothing of this is in
// the programs we ship.
#include <cstdio>
#include <cstdlib>

#include "sim/particle_pass.h"
#include "sim/pass_counts.h"
#include "sim/smooth_view.h"

// The names the linker's --wrap gives the wrapped functions: the system's
// calls reach the first two, the last is the original render.
void GeneralRulesPass() __asm__("__wrap__ZN2tw15RunParticlePassEv");
void RenderFromScratch() __asm__("__wrap__ZN2tw12RenderSmoothEv");
void OriginalRender() __asm__("__real__ZN2tw12RenderSmoothEv");

void GeneralRulesPass() {
  tw::RunGeneralParticlePass();
}

void RenderFromScratch() {
  tw::ForgetEarlierRenders();
  OriginalRender();
}

namespace {

// At the end of the run: had any fast form run (the wrap missed a call),
// the dumps are not the general rules' and must not become digests.
struct OnlyTheGeneralRulesRan {
  OnlyTheGeneralRulesRan() = default;
  OnlyTheGeneralRulesRan(const OnlyTheGeneralRulesRan&) = delete;
  OnlyTheGeneralRulesRan& operator=(const OnlyTheGeneralRulesRan&) = delete;
  ~OnlyTheGeneralRulesRan() {
    for (std::size_t k = 0; k < static_cast<std::size_t>(tw::PassForm::kCount); ++k) {
      const auto form = static_cast<tw::PassForm>(k);
      if (form == tw::PassForm::kGeneral || form == tw::PassForm::kSmoothRendered) continue;
      if (tw::PassesOf(form) != 0) {
        std::fprintf(stderr,
                     "trickleworks-replay-general: a fast form (number %zu) ran %llu times: "
                     "these dumps are not the general rules'\n",
                     k, static_cast<unsigned long long>(tw::PassesOf(form)));
        std::_Exit(EXIT_FAILURE);
      }
    }
  }
};
const OnlyTheGeneralRulesRan only_the_general_rules_ran;

}  // namespace
