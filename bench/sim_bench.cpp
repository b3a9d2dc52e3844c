// One particle pass at the full 10001 particles in each mode, per particle,
// against a floor loop that does the least a pass can do.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/screen.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "sim/particle_pass.h"
#include "sim/particle_store.h"
#include "sim/smooth_view.h"
#include "sim/step_state.h"
#include "support/screen_fixture.h"

namespace tw {
namespace {

constexpr uint8_t kFrameColour = 30;

// The screens, particles and flags of a run, so a scene can be restored
// between timed passes.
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

  static void Passes(int n) {
    for (int i = 0; i < n; ++i) RunParticlePass();
  }

  void Save() {
    saved_->scene = *screens_.scene;
    saved_->display = *screens_.display;
    saved_->image = *screens_.image;
    saved_->store = particles;
    saved_->flags = motion;
  }

  void Restore() {
    *screens_.scene = saved_->scene;
    *screens_.display = saved_->display;
    *screens_.image = saved_->image;
    particles = saved_->store;
    motion = saved_->flags;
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

void CountParticles(benchmark::State& state) {
  const auto particles_done = static_cast<double>(state.iterations()) * kParticleCapacity;
  state.SetItemsProcessed(static_cast<int64_t>(particles_done));
  state.counters["ns_per_particle"] = benchmark::Counter(
      particles_done / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Erase the old pixel, test the one below, move, draw: nothing else. The
// particles stay inside the frame, so the pixel below is always on the picture.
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

constexpr int kFallingStart = 10;  // passes after seeding: the block is falling apart
constexpr int kSettlePasses = 3000;

// A pass from the same falling scene every time.
template <void (*Pass)()>
void FromFallingScene(benchmark::State& state) {
  BenchRun run;
  BenchRun::Passes(kFallingStart);
  run.Save();
  for (auto _ : state) {
    state.PauseTiming();
    run.Restore();
    state.ResumeTiming();
    Pass();
    benchmark::ClobberMemory();
  }
  CountParticles(state);
}

// Passes one after another from a scene prepared by `prepare`.
template <void (*Prepare)(), void (*Pass)()>
void Continuous(benchmark::State& state) {
  BenchRun run;
  Prepare();
  for (auto _ : state) {
    Pass();
    benchmark::ClobberMemory();
  }
  CountParticles(state);
}

void Settle() {
  BenchRun::Passes(kSettlePasses);
}
void StartGas() {
  settings.gravity = false;
  BenchRun::Passes(500);
}
void StartGasDrift() {
  settings.gravity = false;
  settings.drift_mode = true;
  BenchRun::Passes(500);
}
void StartBoil() {
  Settle();
  settings.boil_mode = true;
  BenchRun::Passes(200);
}
void StartFire() {
  settings.fire_mode = true;
  BenchRun::Passes(500);
}
void StartSmooth() {
  Settle();
  settings.smooth_view = true;
  CopyScreen(*screens.scene_buffer, *screens.image_buffer);
}
void SmoothPass() {
  RunParticlePass();
  RenderSmooth();
}

void BM_FloorLoopFalling(benchmark::State& s) {
  FromFallingScene<FloorPass>(s);
}
void BM_LiquidFalling(benchmark::State& s) {
  FromFallingScene<RunParticlePass>(s);
}
void BM_FloorLoopSettled(benchmark::State& s) {
  Continuous<Settle, FloorPass>(s);
}
void BM_LiquidSettled(benchmark::State& s) {
  Continuous<Settle, RunParticlePass>(s);
}
void BM_Gas(benchmark::State& s) {
  Continuous<StartGas, RunParticlePass>(s);
}
void BM_GasDrift(benchmark::State& s) {
  Continuous<StartGasDrift, RunParticlePass>(s);
}
void BM_Boil(benchmark::State& s) {
  Continuous<StartBoil, RunParticlePass>(s);
}
void BM_Fire(benchmark::State& s) {
  Continuous<StartFire, RunParticlePass>(s);
}
void BM_SmoothRenderOnly(benchmark::State& s) {
  Continuous<StartSmooth, RenderSmooth>(s);
}
void BM_SmoothWholePass(benchmark::State& s) {
  Continuous<StartSmooth, SmoothPass>(s);
}

BENCHMARK(BM_FloorLoopFalling);
BENCHMARK(BM_LiquidFalling);
BENCHMARK(BM_FloorLoopSettled);
BENCHMARK(BM_LiquidSettled);
BENCHMARK(BM_Gas);
BENCHMARK(BM_GasDrift);
BENCHMARK(BM_Boil);
BENCHMARK(BM_Fire);
BENCHMARK(BM_SmoothRenderOnly);
BENCHMARK(BM_SmoothWholePass);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
