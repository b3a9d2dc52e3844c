// SPDX-License-Identifier: MIT
// A run that stops during its set-up gives back what it took: the error stop
// ends the program, not the process, and in-process runs follow each other.
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gtest/gtest.h"
#include "platform/host.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "support/replay_runner.h"

namespace tw::testing {
namespace {

class EarlyStop : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }

  int Run(const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    const int status = RunProgram(args);
    out_ = ::testing::internal::GetCapturedStdout();
    return status;
  }

  std::string out_;
};

TEST_F(EarlyStop, AStopDuringTheSetUpReleasesBothScreens) {
  ReplayDir dir;
  dir.WriteFile("short.raw", std::string(100, '\x07'));
  const std::string short_background = dir.PathOf("short.raw");
  for (int run = 0; run < 2; ++run) {  // the same process, run after run
    ASSERT_EQ(Run({short_background}), 100);
    EXPECT_NE(out_.find("Runtime error 100"), std::string::npos) << out_;
    EXPECT_EQ(screens.image_buffer, nullptr);
    EXPECT_EQ(screens.scene_buffer, nullptr);
    EXPECT_FALSE(screens.graphics_active);
    ResetProgramState();
  }
}

}  // namespace
}  // namespace tw::testing
