// Trickleworks in a web page: the program with the web host, run after run.
// The page starts it as  main SPEED HOLD [ARGUMENT]:  frames per second (0:
// unpaced) and the boundary at which the picture holds (0: never), then the
// program's own command line. When a run ends, the page gives the next
// command line.
#include <string>
#include <utility>
#include <vector>

#include "entry/program_wiring.h"
#include "hosts/web/page_arguments.h"
#include "hosts/web/web_host.h"
#include "shell/program_state.h"

namespace {

tw::hosts::WebSettings SettingsFrom(const tw::hosts::PageArguments& page) {
  tw::hosts::WebSettings settings;
  settings.frames_per_second = page.frames_per_second;
  settings.hold_boundary = page.hold_boundary;
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  tw::hosts::PageArguments page = tw::hosts::ReadPageArguments(argc, argv);
  // The host outlives every run; it is large, so it does not live on the stack.
  static tw::hosts::WebHost host(SettingsFrom(page), tw::entry::ViewOfSystem(),
                                 tw::entry::ImportChoicesOfTheProgram());
  std::vector<std::string> page_args = std::move(page.command_line);
  for (;;) {
    // The command line as the native program gets it, every run.
    const std::vector<std::string> args = tw::entry::ProgramArguments(std::move(page_args));
    host.BeginRun(args);
    const int status = tw::entry::RunOnHost(host, args);
    page_args = host.NextCommandLine(status);
    // A fresh program each run.
    tw::ResetProgramState();
  }
}
