// SPDX-License-Identifier: MIT
// The run-time error stop: its message, its status, and what it undoes first.
#include "runtime/runtime_error.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "gfx/screen.h"
#include "gtest/gtest.h"
#include "input/serial_mouse.h"
#include "platform/services.h"
#include "runtime/program_exit.h"
#include "shell/program_state.h"
#include "support/fresh_program.h"

namespace tw {
namespace {

// Catches what the program writes to standard output during a test.
class StdoutCapture {
 public:
  // Redirects the descriptor itself rather than a stream object, so output is caught whichever way
  // it is written. The duplicate in saved_ is the only way back to the real output.
  StdoutCapture() : file_(std::tmpfile()), saved_(dup(STDOUT_FILENO)) {
    dup2(fileno(file_), STDOUT_FILENO);
  }
  ~StdoutCapture() {
    Restore();
    std::fclose(file_);
  }
  // Ends the capture before reading, so anything written afterwards goes to the real output. The
  // rewind is needed because the redirected descriptor shares its file position with file_.
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
      text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  void Restore() {
    // saved_ is -1 once the output is back, which lets the destructor call this again after Text.
    if (saved_ < 0) return;
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_;
};

// Turns the ProgramExit thrown by the stop into a plain number. A stop that returned normally
// would give -1, which no test expects.
int StopStatus(int error_number, const char* where) {
  try {
    RuntimeErrorStop(error_number, where);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}

class RuntimeErrorStopTest : public testing::FreshProgramTest {
 protected:
};

TEST_F(RuntimeErrorStopTest, WritesThreeDigitNumberAndLocationAndEndsWithThatStatus) {
  struct Case {
    int error;
    const char* where;
    const char* message;
  } cases[] = {
      {2, "opening file a.raw", "Runtime error 002 at opening file a.raw.\n"},
      {100, "reading file b.raw", "Runtime error 100 at reading file b.raw.\n"},
      {203, "the program", "Runtime error 203 at the program.\n"},
  };
  for (const Case& c : cases) {
    StdoutCapture capture;
    EXPECT_EQ(StopStatus(c.error, c.where), c.error);
    EXPECT_EQ(capture.Text(), c.message);
  }
}

// Does nothing: the tests only compare its address to see which handler is installed.
void RecordMouseByte(uint8_t /*byte*/) {}

TEST_F(RuntimeErrorStopTest, InGraphicsModeRemovesTheMouseHandlerAndLeavesGraphicsFirst) {
  platform::SetVector(platform::Irq::kMouse, RecordMouseByte);
  InstallMouse();
  EnterGraphics();
  // Proves that InstallMouse replaced the handler; without this the last check would pass even if
  // nothing had been put back.
  ASSERT_NE(platform::GetVector(platform::Irq::kMouse), RecordMouseByte);
  StdoutCapture capture;
  EXPECT_EQ(StopStatus(100, "here"), 100);
  EXPECT_FALSE(screens.graphics_active);
  EXPECT_EQ(platform::GetVector(platform::Irq::kMouse), RecordMouseByte);
}

TEST_F(RuntimeErrorStopTest, RestoresOnlyWhatIsStillInstalled) {
  platform::SetVector(platform::Irq::kMouse, RecordMouseByte);
  InstallMouse();
  RemoveMouse();
  // Clears the vector after RemoveMouse, so a second restore during the stop would show up as
  // RecordMouseByte.
  platform::SetVector(platform::Irq::kMouse, nullptr);
  StdoutCapture capture;
  StopStatus(5, "there");
  // The removed handler took its hook with it: nothing is put back.
  EXPECT_NE(platform::GetVector(platform::Irq::kMouse), RecordMouseByte);
}

}  // namespace
}  // namespace tw
