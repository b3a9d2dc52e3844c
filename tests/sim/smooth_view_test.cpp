// SPDX-License-Identifier: MIT
#include "sim/smooth_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "sim/pass_counts.h"
#include "sim_fixture.h"

namespace tw::testing {
namespace {

// The rule as stated, pixel by pixel, for every particle's block.
void ReferenceRenderSmooth() {
  const Screen& scene = *screens.scene_buffer;
  for (int16_t i = 1; i <= particles.particle_count; ++i) {
    const int16_t px = particles.particle_x[static_cast<std::size_t>(i)];
    const int16_t py = particles.particle_y[static_cast<std::size_t>(i)];
    for (int x = px - 1; x <= px + 1; ++x) {
      for (int y = py - 1; y <= py + 1; ++y) {
        const auto at = [&](int dx, int dy) {
          return int{GetPixel(static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy), scene)};
        };
        const int m = at(0, 0);
        const int s = at(-1, -1) + at(0, -1) + at(1, -1) + at(-1, 0) + at(1, 0) + at(-1, 1) +
                      at(0, 1) + at(1, 1);
        const auto v = static_cast<uint8_t>((s + 2 * m) / 9);
        const auto colour = settings.fire_mode ? static_cast<uint8_t>(42 - v / 3) : v;
        PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour, *screens.image_buffer);
      }
    }
  }
  CopyScreen(*screens.image_buffer, *screens.display);
}

class SmoothTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    settings.smooth_view = true;
    FillScreen(*image_, 77);  // what the view was switched on with
  }
};

TEST_F(SmoothTest, SingleParticleGivesSixInTheMiddleAndThreeAround) {
  for (const bool fire : {false, true}) {
    settings.fire_mode = fire;
    Place(1, 100, 50);
    Set(100, 50, 28);
    RenderSmooth();
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const int expected = dx == 0 && dy == 0 ? (fire ? 40 : 6) : (fire ? 41 : 3);
        EXPECT_EQ(Image(100 + dx, 50 + dy), expected) << fire << dx << dy;
      }
    }
    EXPECT_EQ(Image(102, 50), 77);  // outside the block, as it was
    EXPECT_EQ(*display_, *image_);
  }
}

TEST_F(SmoothTest, BlocksAndUniformAreas) {
  struct Case {
    bool fire;
    uint8_t fill;
    int block;  // 0: the whole scene
    int centre;
  };
  for (const Case c : {Case{false, 28, 3, 31}, Case{true, 28, 3, 32}, Case{false, 30, 0, 33},
                       Case{false, 255, 0, 27}, Case{true, 0, 0, 42}}) {
    SetUp();
    settings.fire_mode = c.fire;
    if (c.block == 0) {
      FillScreen(*scene_, c.fill);
    } else {
      for (int x = 99; x <= 101; ++x) {
        for (int y = 49; y <= 51; ++y) Set(x, y, c.fill);
      }
    }
    Place(1, 100, 50);
    RenderSmooth();
    EXPECT_EQ(Image(100, 50), c.centre) << int{c.fill} << c.fire;
  }
}

TEST_F(SmoothTest, EdgeReadsWrapLikeGetPixelAndWritesBeyondAreDropped) {
  Place(1, 0, 50);
  Set(0, 50, 28);
  Set(319, 48, 90);  // read as (-1, 49) around pixel (0, 49)
  RenderSmooth();
  EXPECT_EQ(Image(0, 49), (90 + 28) / 9);
  EXPECT_EQ(Image(0, 50), (2 * 28 + 90) / 9);  // (-1, 49) is (319, 48) too
  EXPECT_EQ(Image(319, 49), 77);               // (-1, 50) is not written, nor its neighbours
  EXPECT_EQ(Image(319, 50), 77);
  // A corner: reads above the top row are 1.
  SetUp();
  Place(1, 0, 0);
  RenderSmooth();
  EXPECT_EQ(Image(0, 0), (3 + 1) / 9);
  EXPECT_EQ(Image(1, 1), 0);
  EXPECT_EQ(Image(2, 1), 77);
}

TEST_F(SmoothTest, EveryUniformValueAsTheRuleGivesIt) {
  // Sums up to 10 x 255, and the wrap of values from 231 up.
  particles.particle_count = 3;
  Place(1, 100, 50);
  Place(2, 0, 0);
  Place(3, 319, 199);
  for (const bool fire : {false, true}) {
    settings.fire_mode = fire;
    for (int value = 0; value <= 255; ++value) {
      FillScreen(*scene_, static_cast<uint8_t>(value));
      ReferenceRenderSmooth();
      const Screen expected = *image_;
      FillScreen(*image_, 77);
      RenderSmooth();
      ASSERT_EQ(*image_, expected) << value << fire;
      FillScreen(*image_, 77);
    }
  }
}

TEST_F(SmoothTest, WithoutParticlesTheImageIsStillCopied) {
  particles.particle_count = 0;
  RenderSmooth();
  EXPECT_EQ(*display_, *image_);
}

TEST_F(SmoothTest, MatchesTheRuleOnABusyScene) {
  uint32_t lcg_state = 12345;
  const auto next = [&lcg_state] {
    lcg_state = lcg_state * 1103515245u + 12345u;
    return lcg_state >> 16;
  };
  Screen expected_image{};
  Screen expected_display{};
  constexpr int16_t kCount = 2001;
  // More renders than the stamp generations, so their wrap is crossed.
  for (int render = 0; render < 270; ++render) {
    settings.fire_mode = render % 3 == 0;
    for (int k = 0; k < 500; ++k) {
      const auto value = static_cast<uint8_t>(next());
      const auto at = static_cast<int>(next() % 64000);
      Set(at % 320, at / 320, value);
    }
    // Every third render the particles stay where they were, over a changed
    // scene, and every fifth one fewer of them are live.
    particles.particle_count = render % 5 == 0 ? kCount / 2 : kCount;
    for (int16_t i = 1; i <= kCount && render % 3 != 1; ++i) {
      // Clusters, duplicates and positions on and beyond every edge.
      const int16_t x = static_cast<int16_t>(static_cast<int>(next() % 324) - 2);
      const int16_t y = static_cast<int16_t>(static_cast<int>(next() % 204) - 2);
      Place(i, i % 4 == 0 ? X(static_cast<int16_t>(i - 1)) : x, y);
    }
    const Screen before = *image_;
    ReferenceRenderSmooth();
    expected_image = *image_;
    expected_display = *display_;
    CopyScreen(before, *image_);
    FillScreen(*display_, 0);
    RenderSmooth();
    ASSERT_EQ(*image_, expected_image) << render;
    ASSERT_EQ(*display_, expected_display) << render;
  }
}

// At rest a render finds its inputs as the last one left them and leaves the
// image alone; whatever changed in between, by the passes or from outside,
// is rendered as the rule gives it.
TEST_F(SmoothTest, ARenderWithItsInputsUnchangedLeavesTheImageAsTheRuleGivesIt) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool renders;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a scene pixel a block reads", [this] { Set(102, 50, 200); }, true},
      {"an image pixel under a block", [this] { PutPixel(100, 50, 201, *image_); }, true},
      {"the fire colours", [] { settings.fire_mode = !settings.fire_mode; }, true},
      {"a particle's row", [] { Place(2, 200, 120); }, true},
      {"the count", [] { particles.particle_count = 2; }, true},
  };
  for (const Case& c : cases) {
    SetUp();
    particles.particle_count = 3;
    Place(1, 100, 50);
    Place(2, 200, 100);
    Place(3, 0, 199);
    for (int k = 0; k < kScreenBytes; k += 7) Set(k % 320, k / 320, static_cast<uint8_t>(k % 251));
    RenderSmooth();  // marks the centres
    RenderSmooth();  // with the marks current: keeps its inputs
    const uint64_t rendered = PassesOf(PassForm::kSmoothRendered);
    const uint64_t unchanged = PassesOf(PassForm::kSmoothUnchanged);
    c.change();
    const Screen before = *image_;
    ReferenceRenderSmooth();
    const Screen expected = *image_;
    CopyScreen(before, *image_);
    FillScreen(*display_, 0);
    RenderSmooth();
    EXPECT_EQ(*image_, expected) << c.what;
    EXPECT_EQ(*display_, expected) << c.what;
    EXPECT_EQ(PassesOf(PassForm::kSmoothRendered) - rendered, c.renders ? 1u : 0u) << c.what;
    EXPECT_EQ(PassesOf(PassForm::kSmoothUnchanged) - unchanged, c.renders ? 0u : 1u) << c.what;
  }
}

}  // namespace
}  // namespace tw::testing
