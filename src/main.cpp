// Trickleworks in a terminal: console lines from standard input.
// Not built yet: the window. Until it exists the run is not shown.
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/terminal_input.h"
#include "shell/program.h"

namespace {

class TerminalHost final : public tw::platform::Host {
 public:
  int ReadLine(std::string& line) override { return tw::platform::ReadTerminalLine(line); }
};

}  // namespace

int main(int argc, char** argv) {
  TerminalHost host;
  tw::platform::SetActiveHost(&host);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tw::RunProgram(args);
}
