// SPDX-License-Identifier: MIT
// The fast particle passes against the general rules, the way video codecs
// check their vector kernels against the plain C: two copies of one run, one
// moved by RunParticlePass, the other by RunGeneralParticlePass (BeginStep,
// MoveParticle and DrawParticle for every particle), compared byte for byte
// after every pass, while the scene, the display, the modes and the
// population are changed from outside as a user changes them. The per-form
// pass counts show that every pass ran the form its mode has: a fast form in
// the one copy, the general rules in the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/line_drawing.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/cursor.h"
#include "runtime/run_settings.h"
#include "shell/program_state.h"
#include "shell/run_setup.h"
#include "sim/change_marks.h"
#include "sim/liquid_pass.h"
#include "sim/motion.h"
#include "sim/particle_drawing.h"
#include "sim/particle_pass.h"
#include "sim/particle_store.h"
#include "sim/pass_counts.h"
#include "sim/smooth_view.h"
#include "sim/step_state.h"
#include "support/screen_fixture.h"

namespace tw::testing {
namespace {

// One copy of everything a pass and the outside changes touch. The program's
// globals hold one copy at a time.
struct World {
  std::unique_ptr<Screen> scene = std::make_unique<Screen>();
  std::unique_ptr<Screen> display = std::make_unique<Screen>();
  std::unique_ptr<Screen> image = std::make_unique<Screen>();
  std::unique_ptr<ParticleStore> store = std::make_unique<ParticleStore>();
  MotionState flags{};
  CursorState cursor_state{};
  // What the writers marked in this world since its readers last looked.
  ScreenMarks written = AllWritten();
  PositionMarks moved = AllMoved();

  static ScreenMarks AllWritten() {
    ScreenMarks all;
    for (auto& reader : all.chunks) {
      for (ChunkMarks& marks : reader) marks.fill(~uint64_t{0});
    }
    return all;
  }

  static PositionMarks AllMoved() {
    PositionMarks all;
    for (MarkedParticles& m : all.of) m = {0, kParticleCapacity};
    return all;
  }

  void Enter() {
    screens.scene_buffer = scene.get();
    screens.last_screen = scene.get();
    screens.display = display.get();
    screens.image_buffer = image.get();
    particles = *store;
    motion = flags;
    cursor = cursor_state;
    screen_marks = written;
    position_marks = moved;
    // The check's copies were the other world's.
    ForgetWriterCheck();
  }
  void Leave() {
    *store = particles;
    flags = motion;
    cursor_state = cursor;
    written = screen_marks;
    moved = position_marks;
  }
};

constexpr std::size_t kForms = static_cast<std::size_t>(PassForm::kCount);

const char* NameOf(PassForm form) {
  switch (form) {
    case PassForm::kGeneral:
      return "general";
    case PassForm::kLiquid:
      return "liquid";
    case PassForm::kLiquidResting:
      return "liquid with the resting set";
    case PassForm::kBoil:
      return "boil";
    case PassForm::kGas:
      return "gas";
    case PassForm::kGasDrift:
      return "gas with drift";
    case PassForm::kFire:
      return "fire";
    case PassForm::kFireWithoutGravity:
      return "fire without gravity";
    case PassForm::kFireIdle:
      return "fire without gravity, idle pass replayed";
    case PassForm::kSmoothRendered:
      return "smoothed view rendered";
    case PassForm::kSmoothUnchanged:
      return "smoothed view unchanged";
    case PassForm::kCount:
      break;
  }
  return "?";
}

// The fast forms a pass in these modes may take (the liquid pass decides
// for itself whether to leave resting particles out).
std::vector<PassForm> FastFormsFor(const RunSettings& modes) {
  if (modes.fire_mode && modes.gravity) return {PassForm::kFire};
  if (modes.fire_mode) return {PassForm::kFireWithoutGravity, PassForm::kFireIdle};
  if (!modes.gravity) return {modes.drift_mode ? PassForm::kGasDrift : PassForm::kGas};
  if (modes.boil_mode) return {PassForm::kBoil};
  return {PassForm::kLiquid, PassForm::kLiquidResting};
}

// Which forms ran since `before`, each once at most.
std::vector<PassForm> FormsRunSince(const PassCounts& before) {
  std::vector<PassForm> ran;
  for (std::size_t k = 0; k < kForms; ++k) {
    for (uint64_t n = before[k]; n < pass_counts[k]; ++n) ran.push_back(static_cast<PassForm>(k));
  }
  return ran;
}

// How many passes of a run each form made in the fast copy.
using FormTally = std::array<int, kForms>;

int Passes(const FormTally& tally, PassForm form) {
  return tally[static_cast<std::size_t>(form)];
}

// The run made passes of every one of these fast forms.
void ExpectRan(const FormTally& tally, std::initializer_list<PassForm> forms) {
  for (const PassForm form : forms) EXPECT_GT(Passes(tally, form), 0) << NameOf(form);
}

std::string FirstDifference(const char* what, const uint8_t* a, const uint8_t* b, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (a[k] != b[k]) {
      return std::string(what) + " differs first at " + std::to_string(k) + ": " +
             std::to_string(a[k]) + " fast, " + std::to_string(b[k]) + " general";
    }
  }
  return {};
}

template <typename T, std::size_t N>
std::string FirstDifference(const char* what, const std::array<T, N>& a,
                            const std::array<T, N>& b) {
  return FirstDifference(what, reinterpret_cast<const uint8_t*>(a.data()),
                         reinterpret_cast<const uint8_t*>(b.data()), sizeof(T) * N);
}

std::string Differences(const World& fast, const World& general) {
  std::string d = FirstDifference("scene", *fast.scene, *general.scene);
  if (d.empty()) d = FirstDifference("display", *fast.display, *general.display);
  if (d.empty()) d = FirstDifference("image", *fast.image, *general.image);
  if (d.empty()) d = FirstDifference("x", fast.store->particle_x, general.store->particle_x);
  if (d.empty()) d = FirstDifference("y", fast.store->particle_y, general.store->particle_y);
  if (d.empty()) {
    d = FirstDifference("heat", fast.store->particle_heat, general.store->particle_heat);
  }
  if (d.empty() && fast.store->particle_count != general.store->particle_count) d = "count";
  if (d.empty() && fast.flags.sway_left != general.flags.sway_left) d = "sway_left";
  if (d.empty() && fast.flags.gas_rise != general.flags.gas_rise) d = "gas_rise";
  return d;
}

// What a scenario does to the run from outside in a frame, before the
// pass (the cursor's step comes first in a frame) or after it (the command
// keys come after), through the program's own operations on the globals.
struct Change {
  int first;
  int last;  // the frames first..last
  std::function<void(int frame)> before;
  std::function<void(int frame)> after;
};

class TwoWorldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    StartRunningLiquid();
    motion.sway_left = true;
  }
  void TearDown() override { ResetProgramState(); }

  // Both worlds start from what `build` makes of the globals.
  void Start(const std::function<void()>& build) {
    fast_.Enter();
    build();
    fast_.Leave();
    *general_.scene = *fast_.scene;
    *general_.display = *fast_.display;
    *general_.image = *fast_.image;
    *general_.store = *fast_.store;
    general_.flags = fast_.flags;
    general_.cursor_state = fast_.cursor_state;
  }

  // One frame of the main loop in a world, with this frame's changes. Says
  // which forms its pass ran, and which it should have run (none while
  // paused).
  void Frame(World& world, int frame, const std::vector<Change>& changes, bool fast,
             std::vector<PassForm>& ran, std::vector<PassForm>& due) {
    world.Enter();
    for (const Change& c : changes) {
      if (frame >= c.first && frame <= c.last && c.before) c.before(frame);
    }
    UpdateCursor();
    const PassCounts before = pass_counts;
    due.clear();
    if (settings.running) {
      due = fast ? FastFormsFor(settings) : std::vector<PassForm>{PassForm::kGeneral};
      fast ? RunParticlePass() : RunGeneralParticlePass();
    }
    ran = FormsRunSince(before);
    for (const Change& c : changes) {
      if (frame >= c.first && frame <= c.last && c.after) c.after(frame);
    }
    if (settings.smooth_view && settings.running) RenderSmooth();
    DrawPaletteStrips();
    world.Leave();
  }

  // A pass ran exactly one form, one of those due.
  static bool RanOneOf(const std::vector<PassForm>& ran, const std::vector<PassForm>& due) {
    if (due.empty()) return ran.empty();
    return ran.size() == 1 && std::find(due.begin(), due.end(), ran[0]) != due.end();
  }

  static std::string Names(const std::vector<PassForm>& forms) {
    std::string names;
    for (const PassForm form : forms)
      names += std::string(names.empty() ? "" : ", ") + NameOf(form);
    return names.empty() ? "none" : names;
  }

  // Runs both worlds frame by frame. The mode flags are not part of a world:
  // each world's frame starts from the flags as they were before it, and
  // both make the same changes to them. Returns how many passes each form
  // made in the fast world.
  FormTally Run(int frames, const std::vector<Change>& changes) {
    FormTally tally{};
    std::vector<PassForm> ran;
    std::vector<PassForm> due;
    for (int frame = 1; frame <= frames; ++frame) {
      const RunSettings modes = settings;
      Frame(fast_, frame, changes, true, ran, due);
      if (!RanOneOf(ran, due)) {
        ADD_FAILURE() << "frame " << frame << ": the fast pass ran " << Names(ran) << ", not "
                      << Names(due);
        return tally;
      }
      for (const PassForm form : ran) ++tally[static_cast<std::size_t>(form)];
      settings = modes;
      Frame(general_, frame, changes, false, ran, due);
      if (!RanOneOf(ran, due)) {
        ADD_FAILURE() << "frame " << frame << ": the compared pass ran " << Names(ran) << ", not "
                      << Names(due);
        return tally;
      }
      const std::string d = Differences(fast_, general_);
      if (!d.empty()) {
        ADD_FAILURE() << "frame " << frame << ": " << d;
        return tally;
      }
    }
    return tally;
  }

  World fast_;
  World general_;
};

// Under each choice of leaving resting particles out.
class PassEquivalenceTest : public TwoWorldsTest,
                            public ::testing::WithParamInterface<RestingParticles> {
 protected:
  void SetUp() override {
    TwoWorldsTest::SetUp();
    ChooseRestingParticles(GetParam());
  }

  // Passes that left resting particles out: none if they never do, and
  // otherwise at least as many as given.
  static void ExpectSkipping(const FormTally& tally, int when_always, int when_worth_it) {
    const int skipping = Passes(tally, PassForm::kLiquidResting);
    switch (GetParam()) {
      case RestingParticles::kAlwaysSkipped:
        EXPECT_GE(skipping, when_always);
        break;
      case RestingParticles::kSkippedWhenWorthIt:
        EXPECT_GE(skipping, when_worth_it);
        break;
      case RestingParticles::kNeverSkipped:
        EXPECT_EQ(skipping, 0);
        break;
    }
  }
};

constexpr uint8_t kWall = 30;

// The frame of the picture, and in it a box open at the top, columns
// 95..165, floor at row 120: the start positions (columns 100..129) pour
// into it and settle within a few hundred passes.
void BuildBox() {
  DrawFrame();
  Screen& scene = *screens.scene_buffer;
  DrawLine(95, 60, 95, 120, kWall, scene);
  DrawLine(165, 60, 165, 120, kWall, scene);
  DrawLine(95, 120, 165, 120, kWall, scene);
  *screens.display = scene;
  *screens.image_buffer = scene;
}

// 1449 particles at their start positions over the box, the cursor above it.
void StartInTheBox() {
  BuildBox();
  particles.particle_count = 1449;
  SeedParticles(kParticleCapacity, 0);
  cursor.cursor_x = 130;
  cursor.cursor_y = 40;
}

void Toggle(bool& flag) {
  flag = !flag;
}

// The o key's work: the view switches and the image buffer starts from the scene.
void ToggleSmoothView(int /*frame*/) {
  Toggle(settings.smooth_view);
  CopyScreen(*screens.scene_buffer, *screens.image_buffer);
}

// Particles 5..11 written onto and beyond the picture's edges.
void PutParticlesOnTheEdges(int /*frame*/) {
  particles.particle_x[5] = -1;
  particles.particle_x[6] = 320;
  particles.particle_x[7] = 1;
  particles.particle_y[8] = 0;
  particles.particle_y[9] = 198;
  particles.particle_y[10] = 199;
  particles.particle_x[11] = 318;
  MarkPositions(5, 11);
}

// A frame's changes at one frame only.
Change At(int frame, std::function<void(int)> after) {
  return {frame, frame, nullptr, std::move(after)};
}

TEST_P(PassEquivalenceTest, SettledLiquidWithTheSceneChangedFromOutside) {
  Start([] { StartInTheBox(); });
  const std::vector<Change> changes = {
      // Walls drawn into the settled pile and erased again with the cursor.
      {300, 306,
       [](int f) {
         cursor.draw_pressed = true;
         cursor.cursor_x = 100 + 8 * (f - 300);
         cursor.cursor_y = 112;
       },
       nullptr},
      {307, 307, [](int) { cursor.draw_pressed = false; }, nullptr},
      {340, 343,
       [](int f) {
         cursor.erase_pressed = true;
         cursor.cursor_x = 110 + 10 * (f - 340);
         cursor.cursor_y = 116 - (f - 340);
       },
       nullptr},
      {344, 344,
       [](int) {
         cursor.erase_pressed = false;
         cursor.cursor_x = 130;
         cursor.cursor_y = 40;
       },
       nullptr},
      // The cursor's marker sits on the pile's surface, then moves on.
      {380, 400,
       [](int f) {
         cursor.cursor_x = 120 + (f - 380) % 7;
         cursor.cursor_y = 104;
       },
       nullptr},
      // Single pixels over resting particles and beside them, and lines.
      At(420,
         [](int) {
           for (int16_t x = 100; x < 160; x += 3) Plot(x, 110, kWall);
         }),
      At(430,
         [](int) {
           for (int16_t x = 100; x < 160; x += 3) Plot(x, 110, 0);
         }),
      At(440, [](int) { DrawLine(96, 100, 164, 118, 20, *screens.scene_buffer); }),
      At(450, [](int) { DrawLine(96, 118, 164, 100, 0, *screens.scene_buffer); }),
      At(455, [](int) { DrawLine(96, 105, 164, 105, 0, *screens.display); }),
      // The display overwritten, then the scene shown again.
      At(470, [](int) { FillScreen(*screens.display, 7); }),
      At(480,
         [](int) {
           for (int16_t k = 0; k < kScreenBytes / 97; ++k) {
             const int offset = 97 * k;
             PutPixel(static_cast<int16_t>(offset % kScreenWidth),
                      static_cast<int16_t>(offset / kScreenWidth), 0, *screens.display);
           }
         }),
      At(490, [](int) { ShowScene(); }),
      // Colour rules, the smoothed view and other modes in between.
      At(500, [](int) { Toggle(settings.color_on_hit); }),
      At(510, [](int) { Toggle(settings.mark_first_hundred); }),
      At(520, [](int) { Toggle(settings.color_on_hit); }),
      At(530, ToggleSmoothView),
      At(545, ToggleSmoothView),
      At(560, [](int) { Toggle(settings.gravity); }),
      At(563, [](int) { Toggle(settings.gravity); }),
      At(575, [](int) { Toggle(settings.boil_mode); }),
      At(578, [](int) { Toggle(settings.boil_mode); }),
      At(590, [](int) { Toggle(settings.fire_mode); }),
      At(592, [](int) { Toggle(settings.fire_mode); }),
      At(600, [](int) { Toggle(settings.mark_first_hundred); }),
      // Positions written from outside: resting particles taken elsewhere.
      At(640,
         [](int) {
           for (std::size_t i = 900; i <= 1500; i += 50) particles.particle_x[i] = 60;
           particles.particle_y[1400] = 20;
           MarkPositions(900, 1500);
         }),
      // Screens and positions put back from elsewhere, as a restore does:
      // nothing marked but MarkEverythingChanged.
      At(650,
         [](int) {
           Screen& scene = *screens.scene_buffer;
           for (std::size_t k = 100 * kScreenWidth + 100; k < 100 * kScreenWidth + 160; k += 4) {
             scene[k] = kWall;
             (*screens.display)[k] = kWall;
           }
           for (std::size_t i = 1000; i <= 1400; i += 40) particles.particle_y[i] = 30;
           MarkEverythingChanged();
         }),
      // Paused while the scene changes, then one pass at a time.
      At(660, [](int) { settings.running = false; }),
      {661, 669, nullptr, [](int f) { Plot(static_cast<int16_t>(100 + f % 60), 117, 0); }},
      At(670, [](int) { settings.running = true; }),
      // The population: more, fewer, and everything started again.
      At(700, [](int) { AddParticles(); }),
      At(760, [](int) { RemoveParticles(); }),
      At(761, [](int) { RemoveParticles(); }),
      At(800, [](int) { ResetParticles(130); }),
  };
  // The automatic choice leaves resting particles out once the pile has
  // settled, and takes them up again as the scene changes.
  const FormTally tally = Run(1100, changes);
  ExpectSkipping(tally, 1000, 20);
  ExpectRan(tally, {PassForm::kGas, PassForm::kBoil, PassForm::kFire});
  if (GetParam() != RestingParticles::kAlwaysSkipped) ExpectRan(tally, {PassForm::kLiquid});
}

// Without a frame, over scattered obstacles and a floor on the last row:
// particles on and beyond every edge, where the probes wrap rows or leave
// the picture, beside particles resting in the picture.
TEST_P(PassEquivalenceTest, ParticlesAtAndBeyondTheEdges) {
  Start([] {
    Screen& scene = *screens.scene_buffer;
    for (std::size_t k = 0; k < kScreenBytes; k += 5 + k % 11) scene[k] = kWall;
    for (std::size_t k = kScreenBytes - 2 * kScreenWidth; k < kScreenBytes; ++k) scene[k] = kWall;
    *screens.display = scene;
    particles.particle_count = 1201;
    for (int i = 1; i <= 1201; ++i) {
      particles.particle_x[static_cast<std::size_t>(i)] = static_cast<int16_t>((i * 37) % 326 - 3);
      particles.particle_y[static_cast<std::size_t>(i)] = static_cast<int16_t>((i * 53) % 206 - 3);
    }
    cursor.cursor_x = 0;
    cursor.cursor_y = 199;
  });
  const std::vector<Change> changes = {
      // Walls along and across the edges, drawn and erased.
      At(60, [](int) { DrawLine(0, 150, 319, 190, kWall, *screens.scene_buffer); }),
      At(90, [](int) { DrawLine(319, 0, 319, 199, 0, *screens.scene_buffer); }),
      At(120, [](int) { DrawLine(0, 0, 0, 199, 0, *screens.scene_buffer); }),
      {150, 160,
       [](int f) {
         cursor.draw_pressed = f < 160;
         cursor.cursor_x = 319 - 30 * (f - 150);
         cursor.cursor_y = 198;
       },
       nullptr},
      At(200, [](int) { Toggle(settings.color_on_hit); }),
      At(230, [](int) { FillScreen(*screens.display, 0); }),
      At(260, [](int) { ShowScene(); }),
      At(280,
         [](int) {
           particles.particle_x[5] = -1;
           particles.particle_x[6] = 320;
           particles.particle_y[7] = 199;
           MarkPositions(5, 7);
         }),
  };
  const FormTally tally = Run(320, changes);
  ExpectSkipping(tally, 300, 0);
  if (GetParam() != RestingParticles::kAlwaysSkipped) ExpectRan(tally, {PassForm::kLiquid});
}

using OtherModesTest = TwoWorldsTest;

// Gas with and without drift, and fire with and without gravity, each in
// every colour rule and view, over walls drawn into the moving particles,
// with particles started beyond the right edge.
TEST_F(OtherModesTest, GasAndFireWithTheSceneChangedFromOutside) {
  Start([] {
    StartInTheBox();
    settings.gravity = false;
  });
  const std::vector<Change> changes = {
      At(40, [](int) { Toggle(settings.drift_mode); }),
      {50, 58,
       [](int f) {
         cursor.draw_pressed = f < 58;
         cursor.cursor_x = 100 + 7 * (f - 50);
         cursor.cursor_y = 70 + (f - 50);
       },
       nullptr},
      At(60, [](int) { settings.drift_period = 1; }),
      At(80, [](int) { settings.drift_period = 7; }),
      At(100, [](int) { Toggle(settings.drift_mode); }),
      At(110, [](int) { Toggle(settings.color_on_hit); }),
      At(130, [](int) { Toggle(settings.mark_first_hundred); }),
      At(150, ToggleSmoothView),
      At(170, ToggleSmoothView),
      At(190, [](int) { Toggle(settings.gravity); }),
      At(195, [](int) { Toggle(settings.boil_mode); }),
      At(200, [](int) { Toggle(settings.fire_mode); }),
      At(230, [](int) { DrawLine(96, 90, 164, 110, kWall, *screens.scene_buffer); }),
      At(250, [](int) { Toggle(settings.color_on_hit); }),
      At(260, [](int) { Toggle(settings.mark_first_hundred); }),
      At(280, [](int) { Toggle(settings.gravity); }),
      At(285, [](int) { Toggle(settings.drift_mode); }),
      At(290, ToggleSmoothView),
      At(295, ToggleSmoothView),
      At(300, [](int) { Toggle(settings.gravity); }),
      At(320, ToggleSmoothView),
      At(340, ToggleSmoothView),
      At(360, [](int) { FillScreen(*screens.display, 7); }),
      At(380, [](int) { ResetParticles(315); }),
      At(420, [](int) { AddParticles(); }),
      At(440, [](int) { RemoveParticles(); }),
      At(450, [](int) { Toggle(settings.gravity); }),
      At(470, [](int) { Toggle(settings.boil_mode); }),
      At(480, [](int) { Toggle(settings.drift_mode); }),
  };
  const FormTally tally = Run(500, changes);
  ExpectRan(tally, {PassForm::kGas, PassForm::kGasDrift, PassForm::kLiquid, PassForm::kBoil,
                    PassForm::kFire, PassForm::kFireWithoutGravity});
}

// Fire without gravity until nothing moves, then passes that start as an
// earlier one did are replayed; each change from outside breaks that
// (heats, the flags, a pixel, a position, the colour rules, the view, the
// population) and the replay comes back once nothing moves again.
TEST_F(OtherModesTest, IdleFireWithoutGravityAfterChangesFromOutside) {
  Start([] {
    StartInTheBox();
    settings.gravity = false;
    settings.fire_mode = true;
  });
  const std::vector<Change> changes = {
      At(400, [](int) { particles.particle_heat[700] = 3; }),
      At(410, [](int) { Toggle(motion.sway_left); }),
      At(420, [](int) { Toggle(motion.gas_rise); }),
      At(430,
         [](int) {
           Plot(static_cast<int16_t>(particles.particle_x[900] + 1), particles.particle_y[900],
                kWall);
         }),
      At(460,
         [](int) {
           particles.particle_y[1200] = static_cast<int16_t>(particles.particle_y[1200] - 1);
           MarkPosition(1200);
         }),
      // The general rules take these, and the draw leaves some off the picture.
      At(470, PutParticlesOnTheEdges),
      At(480, ToggleSmoothView),
      At(501, ToggleSmoothView),
      At(520, [](int) { Toggle(settings.mark_first_hundred); }),
      At(541, [](int) { Toggle(settings.mark_first_hundred); }),
      At(640, [](int) { Toggle(settings.color_on_hit); }),
      At(660, ToggleSmoothView),
      At(681, ToggleSmoothView),
      At(700, [](int) { RemoveParticles(); }),
      At(720, [](int) { AddParticles(); }),
      At(740, [](int) { settings.running = false; }),
      At(742, [](int) { settings.running = true; }),
  };
  const FormTally changed = Run(840, changes);
  ExpectRan(changed, {PassForm::kFireWithoutGravity, PassForm::kFireIdle});
  const FormTally after = Run(100, {});
  ExpectRan(after, {PassForm::kFireIdle});
}

// One mode held for a whole run, from the box start: what users change from
// outside meets every part of that mode's fast pass.
struct HeldMode {
  const char* name;
  bool gravity;
  bool boil_mode;
  bool fire_mode;
  bool drift_mode;
  uint16_t drift_period;
  PassForm form;
  // The form its passes take once nothing moves, if it has one.
  PassForm idle_form = PassForm::kCount;
};

void PrintTo(const HeldMode& mode, std::ostream* out) {
  *out << mode.name;
}

class HeldModeTest : public TwoWorldsTest, public ::testing::WithParamInterface<HeldMode> {};

TEST_P(HeldModeTest, EveryPassAsTheGeneralRulesWithTheSceneChangedFromOutside) {
  const HeldMode mode = GetParam();
  Start([&mode] {
    StartInTheBox();
    settings.gravity = mode.gravity;
    settings.boil_mode = mode.boil_mode;
    settings.fire_mode = mode.fire_mode;
    settings.drift_mode = mode.drift_mode;
    settings.drift_period = mode.drift_period;
  });
  const std::vector<Change> changes = {
      // Walls drawn across the moving particles with the cursor, then erased.
      {40, 48,
       [](int f) {
         cursor.draw_pressed = f < 48;
         cursor.cursor_x = 98 + 8 * (f - 40);
         cursor.cursor_y = 100 + (f - 40);
       },
       nullptr},
      {70, 76,
       [](int f) {
         cursor.erase_pressed = f < 76;
         cursor.cursor_x = 100 + 9 * (f - 70);
         cursor.cursor_y = 104;
       },
       nullptr},
      At(90, [](int) { DrawLine(96, 80, 164, 118, kWall, *screens.scene_buffer); }),
      At(100, [](int) { Toggle(settings.color_on_hit); }),
      At(120, [](int) { Toggle(settings.mark_first_hundred); }),
      At(140, ToggleSmoothView),
      At(150, [](int) { Toggle(settings.color_on_hit); }),
      At(160, ToggleSmoothView),
      At(170, [](int) { FillScreen(*screens.display, 7); }),
      At(175, [](int) { ShowScene(); }),
      At(180,
         [](int f) {
           PutParticlesOnTheEdges(f);
           // The bottom right corner opened: particles move onto the last
           // row in the last columns.
           DrawLine(300, 199, 319, 199, 0, *screens.scene_buffer);
           DrawLine(319, 180, 319, 199, 0, *screens.scene_buffer);
           for (std::size_t i = 12; i <= 40; ++i) {
             particles.particle_x[i] = static_cast<int16_t>(312 + i % 8);
             particles.particle_y[i] = static_cast<int16_t>(196 + i % 4);
           }
           // A successor far left of the picture, at a negative multiple of
           // every drift period held here.
           particles.particle_x[41] = -20;
           MarkPositions(5, 41);
         }),
      At(190, [](int) { settings.running = false; }),
      {191, 194, nullptr, [](int f) { Plot(static_cast<int16_t>(100 + f), 110, kWall); }},
      At(195, [](int) { settings.running = true; }),
      At(200, [](int) { AddParticles(); }),
      At(220, [](int) { RemoveParticles(); }),
      At(240, [](int) { ResetParticles(315); }),
      At(260, [](int) { Toggle(settings.mark_first_hundred); }),
  };
  const FormTally tally = Run(300, changes);
  const int idle = mode.idle_form == PassForm::kCount ? 0 : Passes(tally, mode.idle_form);
  EXPECT_EQ(Passes(tally, mode.form) + idle, 300 - 5)
      << "every running pass in the held mode's form";
  if (mode.idle_form != PassForm::kCount) {
    EXPECT_GT(idle, 0) << NameOf(mode.idle_form);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HeldModeTest,
    ::testing::Values(HeldMode{"Boil", true, true, false, false, 4, PassForm::kBoil},
                      HeldMode{"FireWithoutGravity", false, false, true, false, 4,
                               PassForm::kFireWithoutGravity, PassForm::kFireIdle},
                      HeldMode{"FireWithoutGravityDrifting", false, false, true, true, 1,
                               PassForm::kFireWithoutGravity, PassForm::kFireIdle},
                      HeldMode{"FireBoiling", true, true, true, false, 4, PassForm::kFire},
                      HeldMode{"DriftEveryPass", false, false, false, true, 1, PassForm::kGasDrift},
                      HeldMode{"DriftEvery20", false, false, false, true, 20, PassForm::kGasDrift}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

INSTANTIATE_TEST_SUITE_P(Choices, PassEquivalenceTest,
                         ::testing::Values(RestingParticles::kSkippedWhenWorthIt,
                                           RestingParticles::kAlwaysSkipped,
                                           RestingParticles::kNeverSkipped),
                         [](const auto& param_info) {
                           switch (param_info.param) {
                             case RestingParticles::kSkippedWhenWorthIt:
                               return "WhenWorthIt";
                             case RestingParticles::kAlwaysSkipped:
                               return "Always";
                             case RestingParticles::kNeverSkipped:
                               break;
                           }
                           return "Never";
                         });

}  // namespace
}  // namespace tw::testing
