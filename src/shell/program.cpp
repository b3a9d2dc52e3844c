// SPDX-License-Identifier: MIT
#include "shell/program.h"

#include "gfx/screen.h"
#include "input/keyboard.h"
#include "input/serial_mouse.h"
#include "platform/services.h"
#include "runtime/console_io.h"
#include "runtime/program_exit.h"
#include "shell/credits.h"
#include "shell/help_pages.h"
#include "shell/main_loop.h"
#include "shell/run_setup.h"
#include "shell/startup_names.h"

namespace tw {

namespace {

constexpr std::size_t kMaxNameLength = 255;

void WriteBanner() {
  ConsoleWriteLine("Trickleworks  v2.9 no crt");
  ConsoleWriteLine(RuleLine());
}

// Where the background comes from: none (the empty frame), the help pages
// for /?, or the file the argument names, which must be there; may end the
// program.
void ChooseBackground(const std::vector<std::string>& args) {
  if (args.empty()) {
    ConsoleWriteLine("Type Trickleworks /? for help");
    ConsoleWriteLine("Using default background : empty frame");
    startup_names.background_name.clear();
    return;
  }
  if (args[0] == "/?") ShowHelp();
  ConsoleWrite("Background file: ");
  ConsoleWriteLine(args[0]);
  startup_names.background_name = args[0].substr(0, kMaxNameLength);
  if (!platform::IsRegularFile(startup_names.background_name)) {
    ConsoleWriteLine("AAAAAAARGHHHH!!!");
    ConsoleWrite("I can find no file named ");
    ConsoleWrite(startup_names.background_name);
    ConsoleWriteLine(" !!!");
    EndProgram(0);
  }
}

// The palette's source: a background brings its own palette; otherwise
// "aa.col" if present.
void ChoosePaletteSource() {
  startup_names.palette_name.clear();
  if (!startup_names.background_name.empty()) return;
  if (platform::IsRegularFile(kPaletteFileName)) startup_names.palette_name = kPaletteFileName;
}

// The screens still held, scene buffer first: the reverse of their allocation.
void ReleaseScreens() {
  for (Screen** screen : {&screens.scene_buffer, &screens.image_buffer}) {
    if (*screen == nullptr) continue;
    screens.last_screen = *screen;
    FreeScreen();
    *screen = nullptr;
  }
}

// A run that ends before its teardown (an error stop during the set-up, or a
// host that gives up) still gives its screens back, so runs can follow each
// other in one process.
struct ScreensGivenBack {
  ScreensGivenBack() = default;
  ScreensGivenBack(const ScreensGivenBack&) = delete;
  ScreensGivenBack& operator=(const ScreensGivenBack&) = delete;
  ~ScreensGivenBack() { ReleaseScreens(); }
};

// The teardown after the loop, in its fixed order: the keyboard and mouse
// handlers out, the screens given back, then text mode again.
void TearDown() {
  RemoveKeyboard();
  RemoveMouse();
  ReleaseScreens();
  LeaveGraphics();
}

void RunStartUp(const std::vector<std::string>& args) {
  platform::PrepareConsole();
  WriteBanner();
  ChooseBackground(args);
  ChoosePaletteSource();
  SetUpRun();
  InstallKeyboard();
  RunSimulation();
  TearDown();
  WriteCredits();
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  const ScreensGivenBack screens_given_back;
  try {
    RunStartUp(args);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

}  // namespace tw
