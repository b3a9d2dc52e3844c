// SPDX-License-Identifier: MIT
// Whole phases of a headless run at the full 10001 particles, in ns per
// particle-step, against two floors: a loop that does the least a pass can
// do, and the real pour's moves replayed with the least work per step.
// Each phase starts from the start positions in its mode; the passes before
// the phase are run once, untimed, and every timed iteration starts again
// from the scene they left. A build with TRICKLEWORKS_CHECK_WRITER_MARKS (the
// ci presets) also times the check's compares after every pass: time a
// build without it.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/screen.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "sim/change_marks.h"
#include "sim/particle_pass.h"
#include "sim/particle_store.h"
#include "sim/smooth_view.h"
#include "sim/step_state.h"
#include "support/screen_fixture.h"

namespace tw {
namespace {

constexpr uint8_t kFrameColour = 30;

// The screens, particles and flags of a run, so a phase can start again
// from the same scene.
struct Snapshot {
  Screen scene{};
  Screen display{};
  Screen image{};
  ParticleStore store{};
  MotionState flags{};
};

class BenchRun {
 public:
  BenchRun() {
    ResetProgramState();
    screens_.Install();
    testing::StartRunningLiquid();
    motion.sway_left = true;
    DrawFrame();
    *screens_.image = *screens_.scene;
    *screens_.display = *screens_.scene;
    SeedParticles(kParticleCapacity, 0);
    particles.particle_count = kParticleCapacity;
  }

  void Save() {
    saved_->scene = *screens_.scene;
    saved_->display = *screens_.display;
    saved_->image = *screens_.image;
    saved_->store = particles;
    saved_->flags = motion;
  }

  // As after a fresh start at this scene: nothing the pass remembers of
  // earlier passes survives.
  void Restore() {
    *screens_.scene = saved_->scene;
    *screens_.display = saved_->display;
    *screens_.image = saved_->image;
    particles = saved_->store;
    motion = saved_->flags;
    ForgetEarlierPasses();
    MarkEverythingChanged();  // the screens and positions were put back whole
  }

 private:
  void DrawFrame() {
    for (int16_t x = 0; x < kScreenWidth; ++x) {
      PutPixel(x, 0, kFrameColour, *screens_.scene);
      PutPixel(x, kScreenHeight - 1, kFrameColour, *screens_.scene);
    }
    for (int16_t y = 0; y < kScreenHeight; ++y) {
      PutPixel(0, y, kFrameColour, *screens_.scene);
      PutPixel(kScreenWidth - 1, y, kFrameColour, *screens_.scene);
    }
  }

  testing::FixtureScreens screens_;
  std::unique_ptr<Snapshot> saved_ = std::make_unique<Snapshot>();
};

// Erase the old pixel in both screens, test the one below, move, draw in
// both: nothing else. The particles stay inside the frame, so the pixel below
// is always on the picture. Both screens are read back after every pass
// (ClobberMemory), so neither screen's stores can be dropped.
void FloorPass() {
  uint8_t* const scene = screens.scene_buffer->data();
  uint8_t* const display = screens.display->data();
  int16_t* const xs = particles.particle_x.data();
  int16_t* const ys = particles.particle_y.data();
  const int count = particles.particle_count;
  for (int i = 1; i <= count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    int y = ys[at];
    auto offset = static_cast<std::size_t>(xs[at] + kScreenWidth * y);
    scene[offset] = 0;
    display[offset] = 0;
    if (scene[offset + kScreenWidth] == 0) {
      ++y;
      offset += kScreenWidth;
    }
    ys[at] = static_cast<int16_t>(y);
    scene[offset] = 28;
    display[offset] = 28;
  }
}

// The fair floor of the pour: the real pour's moves, recorded from the
// program's own passes, replayed with the least work a step needs: read the
// particle's position, erase its pixel in both screens, probe the one below,
// move by the recorded step, draw in both. The probes are summed into a value
// read at the end, so that none is dropped.
void PourFloor(benchmark::State& state) {
  constexpr int kPasses = 500;
  BenchRun run;
  run.Save();
  const auto count = static_cast<std::size_t>(particles.particle_count);
  // Per pass and particle, the step as (dx + 1) | (dy + 1) << 2.
  std::vector<uint8_t> moves(kPasses * count);
  for (int pass = 0; pass < kPasses; ++pass) {
    const ParticleStore before = particles;
    RunParticlePass();
    for (std::size_t i = 1; i <= count; ++i) {
      const int dx = particles.particle_x[i] - before.particle_x[i];
      const int dy = particles.particle_y[i] - before.particle_y[i];
      moves[static_cast<std::size_t>(pass) * count + i - 1] =
          static_cast<uint8_t>((dx + 1) | (dy + 1) << 2);
    }
  }
  unsigned probed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.Restore();
    state.ResumeTiming();
    uint8_t* const scene = screens.scene_buffer->data();
    uint8_t* const display = screens.display->data();
    int16_t* const xs = particles.particle_x.data();
    int16_t* const ys = particles.particle_y.data();
    for (int pass = 0; pass < kPasses; ++pass) {
      const uint8_t* move = moves.data() + static_cast<std::size_t>(pass) * count;
      for (std::size_t i = 1; i <= count; ++i) {
        int x = xs[i];
        int y = ys[i];
        auto at = static_cast<std::size_t>(x + kScreenWidth * y);
        scene[at] = 0;
        display[at] = 0;
        probed += scene[at + kScreenWidth];
        x += (move[i - 1] & 3) - 1;
        y += (move[i - 1] >> 2) - 1;
        xs[i] = static_cast<int16_t>(x);
        ys[i] = static_cast<int16_t>(y);
        at = static_cast<std::size_t>(x + kScreenWidth * y);
        scene[at] = 28;
        display[at] = 28;
      }
      benchmark::ClobberMemory();
    }
  }
  benchmark::DoNotOptimize(probed);
  const double steps =
      static_cast<double>(state.iterations()) * kPasses * static_cast<double>(count);
  state.counters["ns_per_particle_step"] =
      benchmark::Counter(steps / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PourFloor)->Name("PourFloor/passes_1_500");

void SmoothPass() {
  RunParticlePass();
  RenderSmooth();
}

// A render whose scene changed since the last, so it renders every block
// again: a pixel under none of them flips.
void RenderAfterASceneChange() {
  (*screens.scene_buffer)[0] ^= 1u;
  MarkBytes(*screens.scene_buffer, 0, 1);
  RenderSmooth();
}

void Liquid() {}
void Gas() {
  settings.gravity = false;
}
void GasDrift() {
  settings.gravity = false;
  settings.drift_mode = true;
}
void Fire() {
  settings.fire_mode = true;
}
void FireWithoutGravity() {
  settings.fire_mode = true;
  settings.gravity = false;
}
void Boil() {
  settings.boil_mode = true;
}
void Smooth() {
  settings.smooth_view = true;
  CopyScreen(*screens.scene_buffer, *screens.image_buffer);
}
void SmoothSettled() {
  Smooth();
  for (int n = 0; n < 500; ++n) SmoothPass();
}
void BoilSettled() {
  for (int n = 0; n < 3000; ++n) RunParticlePass();
  settings.boil_mode = true;
}

// Passes first..last of a run in the mode `start` sets, each iteration from
// the scene the passes before `first` leave.
template <void (*Start)(), void (*Pass)(), int kFirst, int kLast>
void Phase(benchmark::State& state) {
  BenchRun run;
  Start();
  for (int n = 1; n < kFirst; ++n) Pass();
  run.Save();
  for (auto _ : state) {
    state.PauseTiming();
    run.Restore();
    state.ResumeTiming();
    for (int n = kFirst; n <= kLast; ++n) {
      Pass();
      benchmark::ClobberMemory();
    }
  }
  const double steps =
      static_cast<double>(state.iterations()) * (kLast - kFirst + 1) * particles.particle_count;
  state.counters["ns_per_particle_step"] =
      benchmark::Counter(steps / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor loop from the start positions, as in the pour and the fall.
BENCHMARK(Phase<Liquid, FloorPass, 1, 500>)->Name("Floor/passes_1_500");
BENCHMARK(Phase<Liquid, FloorPass, 501, 8500>)->Name("Floor/passes_501_8500");

BENCHMARK(Phase<Liquid, RunParticlePass, 1, 500>)->Name("Pour/passes_1_500");
BENCHMARK(Phase<Liquid, RunParticlePass, 15, 315>)->Name("Falling/passes_15_315");
BENCHMARK(Phase<Liquid, RunParticlePass, 501, 8500>)->Name("Settled/passes_501_8500");
BENCHMARK(Phase<Smooth, SmoothPass, 501, 8500>)->Name("SmoothedSettled/passes_501_8500");
BENCHMARK(Phase<Gas, RunParticlePass, 501, 4500>)->Name("Gas/passes_501_4500");
BENCHMARK(Phase<Fire, RunParticlePass, 501, 4500>)->Name("Fire/passes_501_4500");
BENCHMARK(Phase<FireWithoutGravity, RunParticlePass, 501, 4500>)
    ->Name("FireWithoutGravity/passes_501_4500");
BENCHMARK(Phase<GasDrift, RunParticlePass, 501, 1500>)->Name("GasDrift/passes_501_1500");
BENCHMARK(Phase<Boil, RunParticlePass, 501, 1500>)->Name("Boil/passes_501_1500");
BENCHMARK(Phase<BoilSettled, RunParticlePass, 1, 1000>)->Name("BoilAfter3000/passes_1_1000");
BENCHMARK(Phase<SmoothSettled, RenderSmooth, 1, 1000>)->Name("SmoothRenderOnlyAfter500/1000");
BENCHMARK(Phase<SmoothSettled, RenderAfterASceneChange, 1, 1000>)
    ->Name("SmoothRenderSceneChangedAfter500/1000");

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
