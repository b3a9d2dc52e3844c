// SPDX-License-Identifier: MIT
// A fixture that starts each test from a fresh program and leaves a fresh one
// behind: every module's state, the machine's video memory, palette
// registers and interrupts, the stop hooks and the active host.
#pragma once

#include <gtest/gtest.h>

#include "shell/program_state.h"

namespace tw::testing {

class FreshProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

}  // namespace tw::testing
