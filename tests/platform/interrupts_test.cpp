// SPDX-License-Identifier: MIT
// Interrupt delivery: once each, in order, never while the system holds
// interrupts off, and never into a running handler.
#include <vector>

#include "gtest/gtest.h"
#include "platform/services.h"

namespace tw::platform {
namespace {

std::vector<int> delivered;

void KeyboardRecorder(uint8_t byte) {
  delivered.push_back(byte);
}
void MouseRecorder(uint8_t byte) {
  delivered.push_back(1000 + byte);
}

// A handler that itself raises another byte: it must wait for this one's end.
void NestingHandler(uint8_t byte) {
  delivered.push_back(byte);
  if (byte == 1) RaiseInterrupt(Irq::kKeyboard, 2);
  delivered.push_back(-byte);
}

class InterruptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delivered.clear();
    SetVector(Irq::kKeyboard, KeyboardRecorder);
    SetVector(Irq::kMouse, MouseRecorder);
  }
  void TearDown() override {
    EnableInterrupts();
    SetVector(Irq::kKeyboard, nullptr);
    SetVector(Irq::kMouse, nullptr);
  }
};

TEST_F(InterruptsTest, DeliversAtOnceWhileEnabled) {
  RaiseInterrupt(Irq::kKeyboard, 0x1E);
  RaiseInterrupt(Irq::kMouse, 0x40);
  EXPECT_EQ(delivered, (std::vector<int>{0x1E, 1000 + 0x40}));
}

TEST_F(InterruptsTest, HoldsBytesWhileDisabledAndDeliversThemInOrderOnEnable) {
  DisableInterrupts();
  RaiseInterrupt(Irq::kKeyboard, 1);
  RaiseInterrupt(Irq::kMouse, 2);
  RaiseInterrupt(Irq::kKeyboard, 3);
  EXPECT_TRUE(delivered.empty());
  EnableInterrupts();
  EXPECT_EQ(delivered, (std::vector<int>{1, 1002, 3}));
}

TEST_F(InterruptsTest, AHandlerRunsToItsEndBeforeTheNextByte) {
  SetVector(Irq::kKeyboard, NestingHandler);
  RaiseInterrupt(Irq::kKeyboard, 1);
  EXPECT_EQ(delivered, (std::vector<int>{1, -1, 2, -2}));
}

TEST_F(InterruptsTest, VectorsSwapAndAnEmptyVectorIgnoresBytes) {
  const InterruptHandler previous = GetVector(Irq::kKeyboard);
  SetVector(Irq::kKeyboard, nullptr);
  RaiseInterrupt(Irq::kKeyboard, 9);
  EXPECT_TRUE(delivered.empty());
  SetVector(Irq::kKeyboard, previous);
  RaiseInterrupt(Irq::kKeyboard, 9);
  EXPECT_EQ(delivered, std::vector<int>{9});
}

}  // namespace
}  // namespace tw::platform
